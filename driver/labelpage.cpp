/*
 * Checks a CUPS page header against ModelLimits and carries one page's state in a LabelPage.
 * startPage checks the raster format, resolution and sizes, and reads the job's settings from
 * cupsInteger and cupsReal. outputLine copies each raster row, cut and inverted as needed, into
 * the label's bitmap. endPage turns the bitmap into printer commands. Calls go in that order:
 * startPage, outputLine for each row, then endPage.
 */
#include "driver/labelpage.h"

#include "driver/labelpicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace driver {
namespace {

constexpr int kMaxDarkness = 5;
constexpr int kMaxSpeed = 99;

// A header value of a setting that may be negative; anything odd counts as 0.
int dotsOf(float value, int limit)
{
    // NaN or infinity gives 0; other values are clamped to ±limit and then rounded. For example,
    // with a limit of 100, 3.6 gives 4 and -250 gives -100.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::lround(std::clamp(value, static_cast<float>(-limit), static_cast<float>(limit))));
}

// An enumeration of the header as the number it holds: the data may hold
// any number there, and reading it as the enumeration would not be sound.
template <typename Enum>
unsigned numberIn(const Enum &field)
{
    static_assert(sizeof(Enum) == sizeof(unsigned));
    unsigned value = 0;
    // Copying the raw bits avoids ever holding an enumeration value outside its declared range.
    std::memcpy(&value, &field, sizeof value);
    return value;
}

int inRange(unsigned value, int highest)
{
    // A value above the highest allowed falls back to 0, the printer's own setting; for example, a
    // darkness of 7 becomes 0.
    return value <= static_cast<unsigned>(highest) ? static_cast<int>(value) : 0;
}

std::string text(const char *what, long long value, const char *unit)
{
    return what + std::to_string(value) + unit;
}

} // namespace

std::optional<LabelPage> startPage(const cups_page_header2_t &header, const ModelLimits &limits, int jobCopies,
                                   std::string *error)
{
    const auto refuse = [&](std::string message) {
        *error = std::move(message);
        return std::nullopt;
    };
    const unsigned space = numberIn(header.cupsColorSpace);
    const bool black = space == CUPS_CSPACE_K;
    const bool white = space == CUPS_CSPACE_W || space == CUPS_CSPACE_SW;
    if (header.cupsBitsPerColor != 1 || header.cupsBitsPerPixel != 1
        || numberIn(header.cupsColorOrder) != CUPS_ORDER_CHUNKED)
        return refuse(text("The page has ", header.cupsBitsPerPixel, " bits a dot;") +
                      " the printer prints one bit a dot, black or white.");
    if (!(black || white))
        return refuse("The page is in colour; the printer prints one bit a dot, black or white.");
    // Rows must be packed with no padding, because outputLine indexes bytes by dot; for example, a
    // width of 801 needs exactly 101 bytes.
    if (header.cupsWidth == 0 || header.cupsHeight == 0 || header.cupsBytesPerLine != (header.cupsWidth + 7) / 8)
        return refuse("The page has no size, or rows that do not fit it.");
    if (limits.resolution > 0
        && (header.HWResolution[0] != static_cast<unsigned>(limits.resolution)
            || header.HWResolution[1] != static_cast<unsigned>(limits.resolution)))
        return refuse(text("The page is made for ", header.HWResolution[0], " dpi,") +
                      text(" the printer prints at ", limits.resolution, " dpi."));
    if (header.cupsWidth > static_cast<unsigned>(kMaxPosition) || header.cupsHeight > 100000u)
        return refuse(text("The page is too large for a label (", header.cupsWidth, " dots wide)."));

    LabelPage page;
    page.pageWidth = static_cast<int>(header.cupsWidth);
    page.pageRows = static_cast<int>(header.cupsHeight);
    page.bytesPerLine = header.cupsBytesPerLine;
    page.whiteIsOne = white;
    // The 100000 cap keeps the unsigned-to-int conversion in range before the comparisons with the
    // model's limits.
    page.labelWidth = header.cupsInteger[2] > 0 ? static_cast<int>(std::min(header.cupsInteger[2], 100000u)) : page.pageWidth;
    page.labelLength = header.cupsInteger[3] > 0 ? static_cast<int>(std::min(header.cupsInteger[3], 100000u)) : page.pageRows;
    if (page.labelWidth > limits.headDots)
        return refuse(text("The label is ", page.labelWidth, " dots wide,") +
                      text(" wider than the printer's ", limits.headDots, " dots."));
    if (page.labelLength > limits.maxLengthDots)
        return refuse(text("The label is ", page.labelLength, " dots long,") +
                      text(" longer than the printer's ", limits.maxLengthDots, " dots."));
    // The label is centred, then shifted right. For example, a page of 832 dots, a label of 640
    // and an offset of 8 give 96 + 8 = 104. The result may be negative or run past the page;
    // outputLine allows for both.
    page.cutLeft = (page.pageWidth - page.labelWidth) / 2 + dotsOf(header.cupsReal[2], limits.headDots);
    page.quantity = header.NumCopies > 0 ? header.NumCopies : std::max(jobCopies, 1);
    page.options.darkness = inRange(header.cupsInteger[0], kMaxDarkness);
    page.options.speed = inRange(header.cupsInteger[1], kMaxSpeed);
    page.options.referenceH = dotsOf(header.cupsReal[0], std::min(limits.headDots, kMaxReferenceOffset));
    page.options.referenceV = dotsOf(header.cupsReal[1], std::min(limits.maxLengthDots, kMaxReferenceOffset));
    page.picture = LabelBitmap(page.labelWidth, page.labelLength);
    return page;
}

void outputLine(LabelPage &page, int y, const std::uint8_t *row)
{
    // Rows past the label's length are dropped, so the label keeps the top labelLength rows of the
    // page.
    if (y < 0 || y >= page.labelLength)
        return;
    std::uint8_t *out = page.picture.row(y);
    // Only label dots with a source dot in the row are copied. For example, a cutLeft of -4 makes
    // first 4, and the bitmap's zeroed dots stay white.
    const int first = std::max(0, -page.cutLeft);
    const int last = std::min(page.labelWidth, page.pageWidth - page.cutLeft);
    // A luminance raster is inverted so that 1 means ink in the label's picture.
    const std::uint8_t flip = page.whiteIsOne ? 0xff : 0x00;
    if (page.cutLeft % 8 == 0 && first == 0) {
        // Whole bytes, as for a label as wide as the page or cut on a byte.
        const int bytes = (last + 7) / 8;
        const std::uint8_t *from = row + page.cutLeft / 8;
        for (int x = 0; x < bytes; ++x)
            out[x] = static_cast<std::uint8_t>(from[x] ^ flip);
        // The dots past the page or the label in the last byte stay white.
        if (last > 0 && last % 8 != 0)
            out[(last - 1) / 8] &= static_cast<std::uint8_t>(0xff << (8 - last % 8));
    } else {
        for (int x = first; x < last; ++x) {
            const int source = page.cutLeft + x;
            const bool ink = ((row[source / 8] ^ flip) >> (7 - source % 8)) & 1;
            if (ink)
                out[x / 8] = static_cast<std::uint8_t>(out[x / 8] | (0x80 >> (x % 8)));
        }
    }
}

std::string endPage(const LabelPage &page)
{
    // The commands are built fresh from the page's size and options; the quantity and the label's
    // end are added when the filter sends it.
    LabelCommands commands(page.labelLength, page.labelWidth, page.options);
    addLabelPicture(commands, page.picture);
    return commands.body();
}

} // namespace driver
