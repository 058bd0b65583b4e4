#pragma once

#include <QString>
#include <QStringView>

namespace screens {

// What a number box is given, as an input method or a paste gives it, in the
// ASCII characters the box works with: full-width digits ("１２") become
// "12", the full-width point "．" becomes ".", and a minus sign standing
// first (after blanks) becomes "-", whichever of the many dashes it came as
// (Mozc commits "−", U+2212). Every other character is left as it is.
QString asciiNumberText(QStringView text);

// A character that stands for a minus sign when it comes first in a number.
bool isMinusSign(QChar c);

} // namespace screens
