#include "store/numericvalue.h"

#include <QString>

namespace store {

double numericValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    // Whole numbers of up to 15 digits, what the files and boxes hold, are
    // exact in a double: no need to go through the text conversion.
    const bool negative = text[start] == u'-';
    const qsizetype first = start + ((negative || text[start] == u'+') ? 1 : 0);
    if (!point && i - first <= 15) {
        double whole = 0;
        for (qsizetype k = first; k < i; ++k)
            whole = whole * 10 + (text[k].unicode() - u'0');
        return negative ? -whole : whole;
    }
    bool ok = false;
    const double value = text.sliced(start, i - start).toString().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace store
