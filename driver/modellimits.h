#pragma once

#include "driver/labelpage.h"

namespace driver {

// What the printer model of a PPD can print: its resolution
// (*DefaultResolution), the dots across its head (*sbplHeadWidth) and the
// longest label it takes (*sbplMaxLength). A PPD that cannot be read, or a
// value it lacks, leaves the limits of the commands themselves.
ModelLimits readModelLimits(const char *ppdPath);

} // namespace driver
