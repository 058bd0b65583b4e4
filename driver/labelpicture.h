#pragma once

#include "driver/labelbitmap.h"
#include "driver/sbplcommands.h"

namespace driver {

// Adds a label's picture to its commands in pieces: the picture is cut into
// bands of 8 rows, and in each band only the runs of bytes with ink go out,
// so blank bands and the white margins and gaps of a band cost nothing.
// Runs that continue unchanged down the next bands go out as one taller piece.
void addLabelPicture(LabelCommands &commands, const LabelBitmap &picture);

} // namespace driver
