/*
 * Drives the raster filter. runFilter reads the pages in order and turns each into a label body
 * through startPage, outputLine and endPage. A Run holds the latest body back so that consecutive
 * identical bodies merge into one quantity. flush sends the held label, and fail records the error
 * in the shared FilterResult. Cancelling returns without flushing, so a held label is never sent.
 */
#include "driver/filterrun.h"

#include "driver/sbplcommands.h"

#include <vector>

namespace driver {
namespace {

// The last label read, held back until it is known whether the next page
// repeats it.
struct HeldLabel
{
    std::string body;
    long long quantity = 0;
};

class Run
{
public:
    explicit Run(LabelSink &sink) : m_sink(&sink) {}

    FilterResult result;

    // Holds a finished label, sending the one held before when it differs.
    bool hold(std::string body, long long quantity)
    {
        // The quantity > 0 test keeps the empty held state from matching; page quantities are at
        // least 1, so a held label always passes it.
        if (m_held.quantity > 0 && m_held.body == body) {
            m_held.quantity += quantity;
            return true;
        }
        if (!flush())
            return false;
        m_held = {std::move(body), quantity};
        return true;
    }

    bool flush()
    {
        if (m_held.quantity == 0)
            return true;
        // A quantity beyond what one label command carries goes out as
        // several labels.
        for (long long left = m_held.quantity; left > 0; left -= kMaxQuantity) {
            const long long quantity = left < kMaxQuantity ? left : kMaxQuantity;
            if (!m_sink->send(m_held.body + labelEnd(static_cast<int>(quantity)), quantity))
                return fail("The label could not be sent to the printer.");
            ++result.labels;
        }
        // Clearing the held label makes a second flush send nothing.
        m_held = {};
        return true;
    }

    bool fail(std::string message)
    {
        result.ok = false;
        result.error = std::move(message);
        return false;
    }

    // A page that could not be printed: the labels before it go out first.
    FilterResult failPage(std::string message)
    {
        // If flush fails, its send error stays in the result and this page's reason is not
        // recorded.
        const std::string reason = std::move(message);
        if (flush())
            fail(reason);
        return result;
    }

    FilterResult cancel()
    {
        result.cancelled = true;
        return result;
    }

private:
    LabelSink *m_sink = nullptr;
    HeldLabel m_held;
};

} // namespace

FilterResult runFilter(RasterStream &raster, const ModelLimits &limits, int jobCopies, LabelSink &sink,
                       const volatile std::sig_atomic_t &cancelled)
{
    Run run(sink);
    if (!raster.isOpen()) {
        run.fail("The job holds no CUPS raster data.");
        return run.result;
    }
    std::vector<std::uint8_t> row;
    for (int number = 1;; ++number) {
        if (cancelled)
            return run.cancel();
        cups_page_header2_t header;
        const RasterStream::Header next = raster.nextPage(header);
        if (next == RasterStream::Header::End)
            break;
        if (next == RasterStream::Header::Broken)
            return cancelled ? run.cancel()
                             : run.failPage("The raster data breaks off at page " + std::to_string(number) + ".");
        std::string problem;
        std::optional<LabelPage> page = startPage(header, limits, jobCopies, &problem);
        if (!page)
            return run.failPage("Page " + std::to_string(number) + ": " + problem);
        // The row buffer is resized to this page's own line length, since pages may differ.
        row.assign(page->bytesPerLine, 0);
        for (int y = 0; y < page->pageRows; ++y) {
            if (cancelled)
                return run.cancel();
            if (!raster.readRow(row.data(), page->bytesPerLine))
                return cancelled ? run.cancel()
                                 : run.failPage("The raster data ends in the middle of page " + std::to_string(number) + ".");
            outputLine(*page, y, row.data());
        }
        // A false return means sending the earlier label failed, and the result already holds that
        // error.
        if (!run.hold(endPage(*page), page->quantity))
            return run.result;
    }
    if (cancelled)
        return run.cancel();
    if (!run.flush())
        return run.result;
    // A run with no pages sends nothing, so it ends in an error even though no step failed.
    if (run.result.labels == 0)
        run.fail("The job has no pages.");
    return run.result;
}

} // namespace driver
