/*
 * Drives one Cursor over the whole stream and turns each block from STX through ESC A, the ESC A1
 * size, any setting, position and graphics commands, then ESC Q, ESC Z and ETX into an SbplLabel
 * appended to the SbplDocument. Cursor's take, number and bytes move forward only when they
 * succeed. At the first byte that does not fit, reading stops: the document keeps the labels
 * finished before it, and error names the problem and the byte offset where the cursor stood. An
 * ESC V and ESC H pair is used up by the next ESC GB, so each graphics piece needs its own
 * position. An empty stream gives no labels and no error.
 */
#pragma once

// Reads what the SBPL filter sends back into labels: each label's size, its
// settings, its quantity and its picture, one byte a dot (1 black), with the
// pieces of binary graphics put where their positions say. Anything that is
// not a whole label in the commands the filter uses is an error, so a test or
// the fuzz target sees every byte out of place. No Qt: the fuzz target uses it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct SbplLabel
{
    int length = 0; // dots along the feed (ESC A1)
    int width = 0;  // dots across
    int darkness = 0;
    int speed = 0;
    bool hasReference = false;
    int referenceH = 0;
    int referenceV = 0;
    int quantity = 0;
    int pieces = 0;          // ESC GB commands
    long long inkOutside = 0; // black dots that fall off the label
    std::vector<std::uint8_t> dots; // width * length, row by row

    // Callers keep x in 0..width-1 and y in 0..length-1; nothing checks the bounds.
    bool black(int x, int y) const { return dots[static_cast<std::size_t>(y) * width + x] != 0; }
};

struct SbplDocument
{
    std::vector<SbplLabel> labels;
    std::string error; // empty when every byte was understood
};

namespace sbpldetail {

class Cursor
{
public:
    // Only a view is kept, so the bytes being read must outlive the cursor.
    explicit Cursor(std::string_view data) : m_data(data) {}
    bool atEnd() const { return m_pos >= m_data.size(); }
    std::size_t position() const { return m_pos; }
    bool take(std::string_view text)
    {
        if (m_data.substr(m_pos, text.size()) != text)
            return false;
        m_pos += text.size();
        return true;
    }
    // Exactly `digits` characters, all decimal: "0480" with 4 gives 480. On short input or a
    // non-digit it returns nothing and does not move.
    std::optional<int> number(std::size_t digits)
    {
        if (m_pos + digits > m_data.size())
            return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const char c = m_data[m_pos + i];
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        m_pos += digits;
        return value;
    }
    // One to `most` digits.
    std::optional<int> digitsUpTo(std::size_t most)
    {
        // Counts the run of digits, then reads that many: "123" with most 2 gives 12 and leaves
        // "3" for the next command.
        std::size_t count = 0;
        while (count < most && m_pos + count < m_data.size() && m_data[m_pos + count] >= '0' && m_data[m_pos + count] <= '9')
            ++count;
        if (count == 0)
            return std::nullopt;
        return number(count);
    }
    // The sign is required: "+0012" gives 12 and "-0005" gives -5. If the digits then fail, the
    // sign stays consumed.
    std::optional<int> signedNumber(std::size_t digits)
    {
        int sign = 1;
        if (take("-"))
            sign = -1;
        else if (!take("+"))
            return std::nullopt;
        const auto value = number(digits);
        return value ? std::optional<int>(sign * *value) : std::nullopt;
    }
    // The result points into the stream being read; nothing is copied.
    std::optional<std::string_view> bytes(std::size_t count)
    {
        if (m_pos + count > m_data.size())
            return std::nullopt;
        const std::string_view out = m_data.substr(m_pos, count);
        m_pos += count;
        return out;
    }

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
};

// A one-byte string, so command prefixes can be built with operator+.
inline const std::string kEsc(1, '\x1b');

} // namespace sbpldetail

inline SbplDocument readSbpl(std::string_view stream)
{
    using sbpldetail::kEsc;
    SbplDocument doc;
    sbpldetail::Cursor in(stream);
    // Returns a copy of the document with the labels finished so far, and the offset reached when
    // the bad input was seen.
    const auto fail = [&](const std::string &what) {
        doc.error = what + " at byte " + std::to_string(in.position());
        return doc;
    };
    while (!in.atEnd()) {
        if (!in.take("\x02"))
            return fail("no STX");
        if (!in.take(kEsc + "A"))
            return fail("no ESC A");
        if (!in.take(kEsc + "A1"))
            return fail("no label size");
        SbplLabel label;
        // Length comes before width: ESC A1 then "04800384" gives length 480 and width 384.
        const auto length = in.number(4);
        const auto width = in.number(4);
        if (!length || !width || *length == 0 || *width == 0)
            return fail("bad label size");
        label.length = *length;
        label.width = *width;
        label.dots.assign(static_cast<std::size_t>(label.width) * static_cast<std::size_t>(label.length), 0);
        // -1 means no position has been given since the last graphics piece.
        int down = -1;
        int across = -1;
        for (;;) {
            if (in.take(kEsc + "#E")) {
                const auto value = in.number(1);
                // A single digit, 1 to 5.
                if (!value || *value < 1 || *value > 5)
                    return fail("bad darkness");
                label.darkness = *value;
            } else if (in.take(kEsc + "CS")) {
                const auto value = in.digitsUpTo(2);
                if (!value)
                    return fail("bad speed");
                label.speed = *value;
            } else if (in.take(kEsc + "A3H")) {
                const auto h = in.signedNumber(4);
                if (!h || !in.take("V"))
                    return fail("bad reference point");
                const auto v = in.signedNumber(4);
                if (!v)
                    return fail("bad reference point");
                label.hasReference = true;
                label.referenceH = *h;
                label.referenceV = *v;
            } else if (in.take(kEsc + "V")) {
                const auto value = in.number(4);
                if (!value)
                    return fail("bad vertical position");
                down = *value;
            } else if (in.take(kEsc + "H")) {
                const auto value = in.number(4);
                if (!value)
                    return fail("bad horizontal position");
                across = *value;
            } else if (in.take(kEsc + "GB")) {
                const auto widthBytes = in.number(3);
                const auto blocks = in.number(3);
                if (!widthBytes || !blocks || *widthBytes == 0 || *blocks == 0)
                    return fail("bad graphics size");
                if (down < 0 || across < 0)
                    return fail("graphics without a position");
                // Each block is 8 rows: "GB006010" means 6 bytes (48 dots) across and 80 rows, so
                // 480 data bytes follow. The top bit of each byte is the leftmost dot.
                const std::size_t rows = static_cast<std::size_t>(*blocks) * 8;
                const auto data = in.bytes(static_cast<std::size_t>(*widthBytes) * rows);
                if (!data)
                    return fail("graphics cut short");
                ++label.pieces;
                for (std::size_t y = 0; y < rows; ++y) {
                    for (int x = 0; x < *widthBytes * 8; ++x) {
                        const auto byte = static_cast<std::uint8_t>((*data)[y * static_cast<std::size_t>(*widthBytes) + x / 8]);
                        if (!((byte >> (7 - x % 8)) & 1))
                            continue;
                        const int px = across + x;
                        const int py = down + static_cast<int>(y);
                        // Positions are never negative, so only the right and bottom edges can be
                        // passed. Dots beyond them are counted rather than written, so a wide
                        // piece cannot wrap into the next row.
                        if (px < label.width && py < label.length)
                            label.dots[static_cast<std::size_t>(py) * label.width + px] = 1;
                        else
                            ++label.inkOutside;
                    }
                }
                // Clearing both means a second ESC GB without new positions fails instead of
                // drawing over the first piece.
                down = across = -1;
            } else if (in.take(kEsc + "Q")) {
                const auto value = in.digitsUpTo(6);
                // One to six digits, not zero. The quantity ends the label, so ESC Z and ETX must
                // follow at once.
                if (!value || *value == 0)
                    return fail("bad quantity");
                label.quantity = *value;
                if (!in.take(kEsc + "Z"))
                    return fail("no ESC Z after the quantity");
                if (!in.take("\x03"))
                    return fail("no ETX");
                break;
            } else {
                // Input that ends inside a label is reported apart from a byte that starts no
                // known command.
                return fail(in.atEnd() ? "label cut short" : "unknown command");
            }
        }
        doc.labels.push_back(std::move(label));
    }
    return doc;
}

} // namespace testsupport
