// The SBPL filter's page loop on any bytes as its raster input: it never
// crashes or hangs, and whatever it sends, finished or stopped by an error,
// is whole labels only, each picture inside its label.
#include "driver/filterrun.h"
#include "driver/rasterstream.h"
#include "tests/support/sbplreader.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class Collect final : public driver::LabelSink
{
public:
    std::string out;
    bool send(std::string_view label, long long) override
    {
        out.append(label);
        return true;
    }
};

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

} // namespace

// libcups takes a page's row buffer as large as its header says before the
// filter sees the header (up to 4 GiB of address space, never touched when
// the filter refuses the page). Such an allocation is not a finding: the
// limit on single allocations is raised above it, the limit on memory in
// use stays as scripts/fuzz.sh sets it.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static std::vector<char *> arguments;
    static char limit[] = "-malloc_limit_mb=20480";
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, limit);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const volatile std::sig_atomic_t notCancelled = 0;
    // A 203-dpi model with a 4-inch head, as the T408v's PPD says.
    driver::ModelLimits limits;
    limits.resolution = 203;
    limits.headDots = 832;
    limits.maxLengthDots = 3200;
    driver::MemorySource source({data, size});
    driver::RasterStream raster(source);
    Collect sink;
    const driver::FilterResult result = driver::runFilter(raster, limits, 2, sink, notCancelled);
    check(result.ok || !result.error.empty(), "a failure says why");
    const testsupport::SbplDocument doc = testsupport::readSbpl(sink.out);
    check(doc.error.empty(), "only whole labels go out");
    check(static_cast<int>(doc.labels.size()) == result.labels, "every label sent is counted");
    for (const testsupport::SbplLabel &label : doc.labels) {
        check(label.inkOutside == 0, "the picture stays on its label");
        check(label.width <= limits.headDots && label.length <= limits.maxLengthDots, "the label fits the model");
        check(label.quantity >= 1, "a label is printed at least once");
    }
    return 0;
}
