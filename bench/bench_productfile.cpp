// Times the product file operations on a full file of 9999 products, as the
// registration screen runs them. Run by hand: ./bench/bench_productfile [runs]

#include "bench/benchtiming.h"
#include "store/cp932.h"
#include "store/productfile.h"
#include "tests/support/sampleproduct.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Builds the sample product for a number, zero-padded to four characters (42 becomes "0042"), with
// a name that carries the number so records differ.
store::ProductRecord product(int number)
{
    return testsupport::sampleProduct(QString::number(number).rightJustified(4, u'0'),
                                      QStringLiteral("品名:特製ざるそば%1号").arg(number));
}

// Ends the bench with status 1 at the first failed step, so no timing is printed from a failed
// call.
void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "bench_productfile: %s failed\n", what);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // With no argument there are 15 runs. Zero, negative or non-numeric input is raised to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir dir;
    require(dir.isValid(), "temporary folder");
    const store::ProductFile file(store::productFilePaths(dir.path()));

    // The full file is built in memory as CP932 with CRLF line ends and written once, before any
    // timing.
    QByteArray content = store::toCp932(store::productFileHeader()) + "\r\n";
    for (int n = 1; n <= 9999; ++n)
        content += store::toCp932(product(n).recordText()) + "\r\n";
    QFile out(file.paths().product);
    // A short write stops the bench instead of timing a truncated file.
    require(out.open(QIODevice::WriteOnly) && out.write(content) == content.size(), "writing the file");
    out.close();

    const auto nothing = [] {};
    const store::ProductRecord middle = product(5000);
    // 5000 exists, so every timed save is an overwrite.
    const double overwrite = bench::medianMs(runs, nothing, [&] { require(file.saveRecord(middle).ok, "overwrite"); });
    // Before each timed delete, the first lambda saves 5000 back, so the delete must remove
    // exactly one record.
    const double remove = bench::medianMs(
        runs, [&] { require(file.saveRecord(middle).ok, "re-insert"); },
        [&] { require(file.deleteRecord(u"5000").removed == 1, "delete"); });
    const double insert = bench::medianMs(
        runs, [&] { require(file.deleteRecord(u"5000").ok, "delete before insert"); },
        [&] { require(file.saveRecord(middle).state == store::SaveState::Inserted, "insert"); });
    int listed = 0;
    // The count is only stored inside the timed lambda and checked once afterwards, which keeps
    // the check out of the timing.
    const double list = bench::medianMs(runs, nothing, [&] { listed = static_cast<int>(file.listEntries().entries.size()); });
    require(listed == 9999, "listing");
    // Looks up 9998, close to the end of the file.
    const double find = bench::medianMs(runs, nothing, [&] { require(file.findRecord(u"9998").recordText.has_value(), "find"); });

    std::printf("product file: 9999 products, %.1f MB, median of %d runs\n", content.size() / 1e6, runs);
    std::printf("  save, overwrite middle  %8.2f ms\n", overwrite);
    std::printf("  save, insert middle     %8.2f ms\n", insert);
    std::printf("  delete middle           %8.2f ms\n", remove);
    std::printf("  listEntries             %8.2f ms\n", list);
    std::printf("  findRecord near the end %8.2f ms\n", find);
    return 0;
}
