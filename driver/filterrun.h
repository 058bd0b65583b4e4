#pragma once

// The filter's page loop: every raster page becomes a label; a label that
// repeats the one before it joins it as a larger quantity.

#include "driver/labelpage.h"
#include "driver/rasterstream.h"

#include <csignal>
#include <string>
#include <string_view>

namespace driver {

// Where finished labels go, each whole in one call.
class LabelSink
{
public:
    virtual ~LabelSink() = default;
    // False when the label could not be sent.
    virtual bool send(std::string_view label, long long quantity) = 0;
};

struct FilterResult
{
    bool ok = true;
    bool cancelled = false;
    int labels = 0;      // labels sent, each with its quantity
    std::string error;   // for the queue's status when not ok
};

// Reads every page of `raster` and sends its labels to `sink`. A page that
// cannot be printed, or that the data cuts short, ends the run with an
// error; the labels before it are sent, nothing of it is. When `cancelled`
// turns true the run stops between two reads and sends nothing more.
FilterResult runFilter(RasterStream &raster, const ModelLimits &limits, int jobCopies, LabelSink &sink,
                       const volatile std::sig_atomic_t &cancelled);

} // namespace driver
