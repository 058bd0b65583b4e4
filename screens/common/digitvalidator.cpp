/*
 * Filters a number box's text to digits and, when allowed, a leading minus and points, after
 * asciiNumberText has turned full-width forms into ASCII; validate applies that filter and keeps
 * the cursor in place.
 */
#include "screens/common/digitvalidator.h"

#include "screens/common/numbertext.h"

namespace screens {

DigitValidator::DigitValidator(Allow allow, QObject *parent) : QValidator(parent), m_allow(allow) {}

QString DigitValidator::filtered(const QString &text) const
{
    QString kept;
    for (const QChar c : asciiNumberText(text)) {
        const bool digit = c >= u'0' && c <= u'9';
        // kept.isEmpty() lets a minus in only as the first kept character, so "1-2" keeps "12".
        const bool minus = m_allow.leadingMinus && kept.isEmpty() && c == u'-';
        const bool point = m_allow.point && c == u'.';
        if (digit)
            kept += c;
        else if (minus)
            kept += u'-';
        else if (point)
            kept += u'.';
    }
    if (m_allow.maxLength > 0)
        kept.truncate(m_allow.maxLength);
    return kept;
}

QValidator::State DigitValidator::validate(QString &input, int &pos) const
{
    // The cursor stays behind the characters it was behind.
    const QString before = filtered(input.left(pos));
    input = filtered(input);
    pos = static_cast<int>(std::min(before.size(), input.size()));
    return Acceptable;
}

} // namespace screens
