#pragma once

// Reading CUPS raster: the page headers and the rows of each page, from a
// file descriptor (the filter) or from memory (the fuzz target), with an end
// of the data told apart from data that stops where it should not.

#include <cups/raster.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <span>

namespace driver {

// Where raster bytes come from. read() returns the number of bytes given,
// 0 at the end of the data, -1 on an error or when the job is cancelled.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual long read(std::uint8_t *buffer, std::size_t length) = 0;
};

// A file descriptor; a read interrupted by a signal is tried again unless
// the job has been cancelled.
class FdSource final : public ByteSource
{
public:
    FdSource(int fd, const volatile std::sig_atomic_t &cancelled) : m_fd(fd), m_cancelled(&cancelled) {}
    long read(std::uint8_t *buffer, std::size_t length) override;

private:
    int m_fd = -1;
    const volatile std::sig_atomic_t *m_cancelled = nullptr;
};

class MemorySource final : public ByteSource
{
public:
    explicit MemorySource(std::span<const std::uint8_t> data) : m_data(data) {}
    long read(std::uint8_t *buffer, std::size_t length) override;

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_position = 0;
};

class RasterStream
{
public:
    enum class Header { Page, End, Broken };

    explicit RasterStream(ByteSource &source);
    ~RasterStream();
    RasterStream(const RasterStream &) = delete;
    RasterStream &operator=(const RasterStream &) = delete;

    // False when the data does not even begin as CUPS raster.
    bool isOpen() const { return m_raster != nullptr; }

    // The next page's header. End: the data ended cleanly after the last
    // page. Broken: a header that cannot be read, or data that ends inside one.
    Header nextPage(cups_page_header2_t &header);

    // One row of the page, whole; false when the data ends early or breaks.
    bool readRow(std::uint8_t *row, unsigned length);

private:
    static ssize_t readBytes(void *context, unsigned char *buffer, size_t length);

    ByteSource *m_source = nullptr;
    cups_raster_t *m_raster = nullptr;
    bool m_ended = false;        // the source said there is no more
    std::size_t m_delivered = 0; // bytes handed to libcups since the last look
};

} // namespace driver
