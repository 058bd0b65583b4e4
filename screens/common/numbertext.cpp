#include "screens/common/numbertext.h"

namespace screens {

bool isMinusSign(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case 0x2212: // MINUS SIGN, what Mozc commits
    case 0xFF0D: // FULLWIDTH HYPHEN-MINUS
    case 0xFE63: // SMALL HYPHEN-MINUS
    case 0x30FC: // the prolonged sound mark the "-" key gives in kana input
        return true;
    default:
        // Hyphens and dashes, U+2010 to U+2015, as a paste brings them.
        return c.unicode() >= 0x2010 && c.unicode() <= 0x2015;
    }
}

QString asciiNumberText(QStringView text)
{
    QString ascii;
    ascii.reserve(text.size());
    bool first = true;
    for (const QChar c : text) {
        if (c >= u'０' && c <= u'９')
            ascii += QChar(u'0' + (c.unicode() - u'０'));
        else if (c == u'．')
            ascii += u'.';
        else if (first && isMinusSign(c))
            ascii += u'-';
        else
            ascii += c;
        if (c != u' ' && c != u'\t')
            first = false;
    }
    return ascii;
}

} // namespace screens
