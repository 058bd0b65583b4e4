/*
 * Decides whether a record field is a mandatory item: the fixed field names in kMandatoryItems and
 * expiryTitle always count, and a spare field counts only when its stored text's title is 添加物.
 */
#include "check/mandatoryitems.h"

#include "check/allergenreading.h"
#include "check/labelreader.h"

#include <algorithm>

namespace check {

bool isMandatoryItem(const store::ProductRecord &record, QStringView field)
{
    if (std::any_of(std::begin(kMandatoryItems), std::end(kMandatoryItems),
                    [&](const char *item) { return field == QLatin1String(item); }))
        return true;
    if (field == u"expiryTitle")
        return true;
    if (field.startsWith(u"spare"))
        return readField(fieldValue(record, field)).title == kAdditivesTitle;
    return false;
}

} // namespace check
