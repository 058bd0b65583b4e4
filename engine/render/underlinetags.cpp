/*
 * Turns a label line holding <u> and </u> tags into plain text plus toggle positions where
 * underlining switches, counted with store::cp932CharWidth; the tags are then cut out of the text.
 */
#include "engine/render/underlinetags.h"

#include "store/cp932.h"

namespace engine {

UnderlinePlan planUnderlines(QStringView text)
{
    UnderlinePlan plan;
    // Most label lines carry no tag at all.
    if (!text.contains(u"<u>") && !text.contains(u"</u>")) {
        plan.text = text.toString();
        return plan;
    }
    // Positions start at 1; on each tag, 3 or 4 is taken back for the tag's own characters.
    int p = 1;
    QString window = QStringLiteral("    ");
    for (const QChar c : text) {
        p += store::cp932CharWidth(c.unicode());
        // A sliding window of the last four characters read, so a tag is seen on its final
        // character.
        window = window.right(3) + c;
        if (window.endsWith(u"<u>")) {
            p -= 3;
            plan.toggles.append(p);
        } else if (window == u"</u>") {
            p -= 4;
            plan.toggles.append(p);
        }
    }

    plan.text = text.toString();
    if (plan.toggles.isEmpty())
        return plan;
    const qsizetype length = plan.text.size();
    for (qsizetype i = 0; i < length; ++i) {
        if (QStringView(plan.text).mid(i, 3) == u"<u>")
            plan.text.remove(i, 3);
        if (QStringView(plan.text).mid(i, 4) == u"</u>")
            plan.text.remove(i, 4);
    }
    return plan;
}

} // namespace engine
