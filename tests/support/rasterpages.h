#pragma once

// Makes CUPS raster in memory, as the spooler's PDF-to-raster step makes it
// for the SATO PPDs: 1 bit a dot, black 1, with the label's settings in the
// page header. For the filter's tests and the fuzz target's seeds. No Qt.

#include <cups/raster.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// One page: its picture (rows of bytesPerLine bytes) and its header.
struct RasterPage
{
    cups_page_header2_t header{};
    std::vector<std::uint8_t> rows;

    // A blank page of `width` x `height` dots at `dpi`, of the label
    // `labelWidth` x `labelLength` dots (0: the whole page).
    RasterPage(unsigned width, unsigned height, unsigned dpi, unsigned labelWidth = 0, unsigned labelLength = 0)
    {
        std::memset(&header, 0, sizeof header);
        header.HWResolution[0] = header.HWResolution[1] = dpi;
        header.PageSize[0] = width * 72 / dpi;
        header.PageSize[1] = height * 72 / dpi;
        header.cupsWidth = width;
        header.cupsHeight = height;
        header.cupsBitsPerColor = 1;
        header.cupsBitsPerPixel = 1;
        header.cupsBytesPerLine = (width + 7) / 8;
        header.cupsColorOrder = CUPS_ORDER_CHUNKED;
        header.cupsColorSpace = CUPS_CSPACE_K;
        header.cupsNumColors = 1;
        header.NumCopies = 1;
        header.cupsInteger[2] = labelWidth;
        header.cupsInteger[3] = labelLength;
        rows.assign(static_cast<std::size_t>(header.cupsBytesPerLine) * height, 0);
    }

    bool black(unsigned x, unsigned y) const
    {
        return (rows[y * header.cupsBytesPerLine + x / 8] >> (7 - x % 8)) & 1;
    }
    void set(unsigned x, unsigned y)
    {
        rows[y * header.cupsBytesPerLine + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    void fill(unsigned left, unsigned top, unsigned width, unsigned height)
    {
        for (unsigned y = top; y < top + height && y < header.cupsHeight; ++y)
            for (unsigned x = left; x < left + width && x < header.cupsWidth; ++x)
                set(x, y);
    }
};

// The pages as one raster stream; `compressed` writes the format with
// run-length rows, which libcups reads ahead.
inline std::string rasterStream(const std::vector<RasterPage> &pages, bool compressed = false)
{
    std::string out;
    const auto write = [](void *context, unsigned char *buffer, size_t length) -> ssize_t {
        static_cast<std::string *>(context)->append(reinterpret_cast<const char *>(buffer), length);
        return static_cast<ssize_t>(length);
    };
    cups_raster_t *raster = cupsRasterOpenIO(write, &out, compressed ? CUPS_RASTER_WRITE_COMPRESSED : CUPS_RASTER_WRITE);
    if (!raster)
        return {};
    for (const RasterPage &page : pages) {
        cups_page_header2_t header = page.header;
        cupsRasterWriteHeader2(raster, &header);
        std::vector<std::uint8_t> rows = page.rows;
        // libcups writes a page in rows of the page's own width.
        for (unsigned y = 0; y < header.cupsHeight; ++y)
            cupsRasterWritePixels(raster, rows.data() + static_cast<std::size_t>(y) * header.cupsBytesPerLine,
                                  header.cupsBytesPerLine);
    }
    cupsRasterClose(raster);
    return out;
}

} // namespace testsupport
