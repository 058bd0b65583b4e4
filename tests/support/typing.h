#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Types `text` into `widget` key by key, Japanese as the input method would
// commit it: each character a key press carrying that text.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// What an input method such as Mozc does: `text` is composed first (shown
// underlined, not yet in the box) and then committed in one piece.
inline void commitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent composing(text, {});
    QCoreApplication::sendEvent(widget, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(widget, &commit);
}

} // namespace testsupport
