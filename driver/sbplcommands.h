#pragma once

// The SBPL commands the filter sends, and nothing else of the label
// language: every byte that goes to the printer is written here.

#include <cstdint>
#include <span>
#include <string>

namespace driver {

// The job's settings that travel with every label. 0 leaves darkness and
// speed as the printer is set.
struct LabelOptions
{
    int darkness = 0;       // ESC #E: 1 (lightest) to 5
    int speed = 0;          // ESC CS: inches per second
    int referenceH = 0;     // ESC A3: the base reference point's offset across, in dots
    int referenceV = 0;     // and along the feed
};

// One label's commands from its start to its picture. The quantity and the
// end of the label are added only when it is sent, so that a label that
// repeats can be sent once with the sum of the quantities.
class LabelCommands
{
public:
    // STX, ESC A, the label size (ESC A1, length then width in dots), the
    // options (ESC #E, ESC CS, ESC A3).
    LabelCommands(int lengthDots, int widthDots, const LabelOptions &options);

    // One piece of the picture at (across, down) dots from the label's top
    // left corner: ESC V, ESC H, then ESC GB with the width in bytes and the
    // height in blocks of 8 rows, then the rows, top to bottom, each
    // `widthBytes` bytes, most significant bit leftmost, 1 black. `rows`
    // holds heightBlocks * 8 rows.
    void addPicture(int across, int down, int widthBytes, int heightBlocks, std::span<const std::uint8_t> rows);

    const std::string &body() const { return m_body; }

private:
    std::string m_body;
};

// What ends a label: ESC Q with the number of labels to print, ESC Z, ETX.
std::string labelEnd(int quantity);

// The largest numbers the commands can carry.
inline constexpr int kMaxPosition = 9999;     // ESC V, ESC H, ESC A1: four digits
inline constexpr int kMaxPictureBlocks = 999; // ESC GB: three digits
inline constexpr int kMaxQuantity = 999999;   // ESC Q: six digits
inline constexpr int kMaxReferenceOffset = 9999;

} // namespace driver
