#include "driver/rasterstream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace driver {

long FdSource::read(std::uint8_t *buffer, std::size_t length)
{
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, length);
        if (count >= 0)
            return static_cast<long>(count);
        if (errno != EINTR || *m_cancelled)
            return -1;
    }
}

long MemorySource::read(std::uint8_t *buffer, std::size_t length)
{
    const std::size_t count = std::min(length, m_data.size() - m_position);
    if (count > 0)
        std::memcpy(buffer, m_data.data() + m_position, count);
    m_position += count;
    return static_cast<long>(count);
}

RasterStream::RasterStream(ByteSource &source)
    : m_source(&source)
{
    m_raster = cupsRasterOpenIO(&RasterStream::readBytes, this, CUPS_RASTER_READ);
}

RasterStream::~RasterStream()
{
    if (m_raster)
        cupsRasterClose(m_raster);
}

ssize_t RasterStream::readBytes(void *context, unsigned char *buffer, size_t length)
{
    auto *stream = static_cast<RasterStream *>(context);
    const long count = stream->m_source->read(buffer, length);
    if (count <= 0)
        stream->m_ended = true;
    else
        stream->m_delivered += static_cast<std::size_t>(count);
    return count;
}

RasterStream::Header RasterStream::nextPage(cups_page_header2_t &header)
{
    if (!m_raster)
        return Header::Broken;
    m_delivered = 0;
    std::memset(&header, 0, sizeof header);
    if (cupsRasterReadHeader2(m_raster, &header))
        return Header::Page;
    // libcups says the same for the end of the data and for a header it
    // cannot use: only an end with nothing read since the last page is clean.
    // (Compressed raster, version 2, is read ahead by libcups, so a stream
    // cut inside the next header can end with nothing left to read here and
    // pass as a clean end. What CUPS's renderers hand a label printer's
    // filter is uncompressed, where the cut is always seen.)
    return m_ended && m_delivered == 0 ? Header::End : Header::Broken;
}

bool RasterStream::readRow(std::uint8_t *row, unsigned length)
{
    return m_raster && cupsRasterReadPixels(m_raster, row, length) == length;
}

} // namespace driver
