#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace driver {

// A label's picture, one bit a dot: rows from top to bottom, each
// `bytesPerRow` bytes, the most significant bit leftmost, 1 black.
struct LabelBitmap
{
    int rows = 0;
    int bytesPerRow = 0;
    std::vector<std::uint8_t> bits;

    LabelBitmap() = default;
    LabelBitmap(int width, int height)
        : rows(height), bytesPerRow((width + 7) / 8),
          bits(static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(height), 0)
    {
    }

    std::uint8_t *row(int y) { return bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytesPerRow); }
    const std::uint8_t *row(int y) const
    {
        return bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytesPerRow);
    }
};

} // namespace driver
