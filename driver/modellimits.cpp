#include "driver/modellimits.h"

#include <cstdlib>

// The PPD calls are deprecated, but a filter still reads its printer's PPD
// through them, as CUPS's own filters do.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace driver {
namespace {

// A whole number of the PPD between 1 and `highest`, or `fallback`.
int numberOf(ppd_file_t *ppd, const char *keyword, int highest, int fallback)
{
    ppd_attr_t *attribute = ppdFindAttr(ppd, keyword, nullptr);
    if (!attribute || !attribute->value)
        return fallback;
    char *end = nullptr;
    const long value = std::strtol(attribute->value, &end, 10);
    if (end == attribute->value || value < 1 || value > highest)
        return fallback;
    return static_cast<int>(value);
}

} // namespace

ModelLimits readModelLimits(const char *ppdPath)
{
    ModelLimits limits;
    if (!ppdPath || !*ppdPath)
        return limits;
    ppd_file_t *ppd = ppdOpenFile(ppdPath);
    if (!ppd)
        return limits;
    // "203dpi": the number before "dpi".
    limits.resolution = numberOf(ppd, "DefaultResolution", 2400, 0);
    limits.headDots = numberOf(ppd, "sbplHeadWidth", limits.headDots, limits.headDots);
    limits.maxLengthDots = numberOf(ppd, "sbplMaxLength", limits.maxLengthDots, limits.maxLengthDots);
    ppdClose(ppd);
    return limits;
}

} // namespace driver

#pragma GCC diagnostic pop
