#include "screens/issuing/fieldcleaning.h"

#include "screens/common/numbertext.h"
#include "store/cp932.h"

namespace screens {

namespace {

QString withoutControls(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x20)
            kept.append(c);
    }
    return kept;
}

} // namespace

QString cleanedBoxText(QStringView text)
{
    return store::cp932Normalized(withoutControls(text));
}

QString cleanedNumberBoxText(QStringView text)
{
    // The signs first: code page 932 has no U+2212 and would make it "〓".
    return store::cp932Normalized(asciiNumberText(withoutControls(text)));
}

} // namespace screens
