#pragma once

// One raster page becomes one label: what its header says (start), its rows
// cut to the label (lines), and its commands (end). The page's state is the
// LabelPage value handed from one step to the next.

#include "driver/labelbitmap.h"
#include "driver/sbplcommands.h"

#include <cups/raster.h>

#include <cstdint>
#include <optional>
#include <string>

namespace driver {

// What the printer model can print, from its PPD; a filter started without
// one takes what the commands can express.
struct ModelLimits
{
    int resolution = 0;   // dots per inch; 0: any
    int headDots = 8 * kMaxPictureBlocks;
    int maxLengthDots = kMaxPosition;
};

// Where the settings of the job travel in the page header. The PPD's
// choices set them with setpagedevice.
//   cupsInteger[0]  print darkness, 1 to 5; 0 as the printer is set
//   cupsInteger[1]  print speed; 0 as the printer is set
//   cupsInteger[2]  the label's width in dots, cut from the middle of a page
//                   as wide as the head; 0 the whole page
//   cupsInteger[3]  the label's length in dots, from the top of the page;
//                   0 the whole page
//   cupsReal[0..1]  the base reference point's offset, across and down, dots
//   cupsReal[2]     the cut's offset from the middle, dots, to the right
struct LabelPage
{
    int pageWidth = 0;      // dots of one raster row
    int pageRows = 0;
    unsigned bytesPerLine = 0;
    bool whiteIsOne = false; // a luminance raster: 1 is white
    int cutLeft = 0;        // the page's dot that becomes the label's first
    int labelWidth = 0;
    int labelLength = 0;
    long long quantity = 1;
    LabelOptions options;
    LabelBitmap picture;
};

// Checks a page header against the model; the page, or nothing with a
// message for the queue's status. `jobCopies` counts when the header says
// nothing of copies.
std::optional<LabelPage> startPage(const cups_page_header2_t &header, const ModelLimits &limits, int jobCopies,
                                   std::string *error);

// One raster row of the page, row `y` from the top, into the label's picture.
void outputLine(LabelPage &page, int y, const std::uint8_t *row);

// The label's commands, without its quantity and end.
std::string endPage(const LabelPage &page);

} // namespace driver
