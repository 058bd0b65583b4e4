#include "driver/labelpicture.h"

#include <algorithm>
#include <vector>

namespace driver {
namespace {

constexpr int kBandRows = 8;
// Two runs of ink closer than this many bytes go out as one: a piece of its
// own costs about 20 bytes of commands, more than the white it would save.
constexpr int kShortestGap = 3;

// A run of bytes with ink, [first, end), across the band.
struct Run
{
    int first = 0;
    int end = 0;
    bool operator==(const Run &) const = default;
};

// A piece of the picture still growing downward.
struct Piece
{
    Run run;
    int firstBand = 0;
    int bands = 0;
};

std::vector<Run> inkRuns(const LabelBitmap &picture, int band, std::vector<std::uint8_t> &used)
{
    std::fill(used.begin(), used.end(), 0);
    const int last = std::min(picture.rows, (band + 1) * kBandRows);
    for (int y = band * kBandRows; y < last; ++y) {
        const std::uint8_t *row = picture.row(y);
        for (int x = 0; x < picture.bytesPerRow; ++x)
            used[static_cast<std::size_t>(x)] |= row[x];
    }
    std::vector<Run> runs;
    for (int x = 0; x < picture.bytesPerRow; ++x) {
        if (!used[static_cast<std::size_t>(x)])
            continue;
        if (!runs.empty() && x - runs.back().end < kShortestGap)
            runs.back().end = x + 1;
        else
            runs.push_back({x, x + 1});
    }
    return runs;
}

void send(LabelCommands &commands, const LabelBitmap &picture, const Piece &piece)
{
    const int width = piece.run.end - piece.run.first;
    const int rows = piece.bands * kBandRows;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0);
    const int top = piece.firstBand * kBandRows;
    for (int y = 0; y < rows && top + y < picture.rows; ++y)
        std::copy_n(picture.row(top + y) + piece.run.first, width, data.begin() + static_cast<std::ptrdiff_t>(y) * width);
    commands.addPicture(piece.run.first * 8, top, width, piece.bands, data);
}

} // namespace

void addLabelPicture(LabelCommands &commands, const LabelBitmap &picture)
{
    const int bands = (picture.rows + kBandRows - 1) / kBandRows;
    std::vector<std::uint8_t> used(static_cast<std::size_t>(picture.bytesPerRow), 0);
    std::vector<Piece> open;
    for (int band = 0; band <= bands; ++band) {
        const std::vector<Run> runs = band < bands ? inkRuns(picture, band, used) : std::vector<Run>();
        std::vector<Piece> next;
        for (const Run &run : runs) {
            const auto same = std::find_if(open.begin(), open.end(), [&](const Piece &p) { return p.run == run; });
            if (same != open.end() && same->bands < kMaxPictureBlocks) {
                ++same->bands;
                next.push_back(*same);
                open.erase(same);
            } else {
                next.push_back({run, band, 1});
            }
        }
        // What did not go on in this band is finished.
        for (const Piece &piece : open)
            send(commands, picture, piece);
        open = std::move(next);
    }
}

} // namespace driver
