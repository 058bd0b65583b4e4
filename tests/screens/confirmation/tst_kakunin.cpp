/*
 * Drives the Kakunin window through QtTest: first what a ConfirmationRequest puts on it, then
 * which ConfirmationAnswer each way of leaving it returns from Kakunin::ask. Because ask opens the
 * window as a modal and waits for an answer, each answering test first hands
 * testsupport::answerNextModal a callback that receives the opened window and acts on it, and only
 * then calls ask. Focus matters as well: Y and N are typed into the left button, and a separate
 * test shows that the same keys on the right button leave the window open.
 */
#include "screens/confirmation/kakunin.h"
#include "tests/support/modalanswer.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using screens::ConfirmationAnswer;
using screens::ConfirmationRequest;
using screens::Kakunin;

// Registers ConfirmationAnswer with Qt's meta-type system so it can be a data column and be read
// back with QFETCH in answers.
Q_DECLARE_METATYPE(screens::ConfirmationAnswer)

namespace {

// A two-button question: two text lines and both captions, which showsTheRequest expects on
// Label1, Label2, Command1 and Command2, with Label3 left empty.
ConfirmationRequest deleteQuestion()
{
    return ConfirmationRequest::question(QStringLiteral("登録番号:0001を削除します"), QStringLiteral("よろしいですか？"),
                                         QStringLiteral("はい(Y)"), QStringLiteral("いいえ(N)"));
}

// The settings screen's acknowledgement: the right button only.
ConfirmationRequest acknowledgement()
{
    // The left caption is empty; hiddenLeftButton expects Command1 hidden and disabled and the
    // focus on Command2.
    return ConfirmationRequest::acknowledgement(QStringLiteral("設定を登録しました"), QStringLiteral("メインメニューに戻ります"),
                                                {}, QStringLiteral("はい"));
}

QPushButton *button(QWidget *window, const char *name)
{
    // Looks the button up by object name; Qt gives null when no child has that name.
    return window->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

// "確認": three lines, two buttons as the caller asks, and one answer back.
class TestKakunin : public QObject
{
    Q_OBJECT

private slots:
    void showsTheRequest()
    {
        Kakunin window(deleteQuestion());
        window.show();
        // The focus check at the end only means something once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("確認"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("登録番号:0001を削除します"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("よろしいですか？"));
        // The third line has no text yet still carries its accessible description.
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label3"))->text(), QString());
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label3"))->accessibleDescription(), QStringLiteral("確認3"));
        QCOMPARE(button(&window, "Command1")->text(), QStringLiteral("はい(Y)"));
        QCOMPARE(button(&window, "Command2")->text(), QStringLiteral("いいえ(N)"));
        // ApplicationModal blocks input to every other window of the program, not just to a
        // parent.
        QCOMPARE(window.windowModality(), Qt::ApplicationModal);
        // The left button starts with the focus, so Y or N can be typed at once.
        QVERIFY(button(&window, "Command1")->hasFocus());
    }

    // Each way out of the window, and the answer it gives.
    void answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<ConfirmationAnswer>("answer");
        // The action column is read by answers: a Command name is clicked, "close" closes the
        // window, "Esc" is pressed, and anything else is typed into Command1.
        QTest::newRow("left button") << "Command1" << ConfirmationAnswer::Left;
        QTest::newRow("right button") << "Command2" << ConfirmationAnswer::Right;
        QTest::newRow("Y") << "Y" << ConfirmationAnswer::Left;
        QTest::newRow("y") << "y" << ConfirmationAnswer::Left;
        QTest::newRow("N") << "N" << ConfirmationAnswer::Right;
        QTest::newRow("n") << "n" << ConfirmationAnswer::Right;
        // Closing the window and Esc give the same answer as the right button.
        QTest::newRow("close box") << "close" << ConfirmationAnswer::Right;
        QTest::newRow("Esc") << "Esc" << ConfirmationAnswer::Right;
    }
    void answers()
    {
        QFETCH(QString, action);
        QFETCH(ConfirmationAnswer, answer);
        // The callback is handed over before ask is called, so it can act on the window that ask
        // opens and then waits on.
        testsupport::answerNextModal<Kakunin>([action](Kakunin *window) {
            // Keys go to the button that has the focus: the window's, once it is active.
            QVERIFY(QTest::qWaitForWindowActive(window));
            // Only Command1 and Command2 start with "Command"; Y, y, N and n fall through to the
            // last branch and go to the left button, which holds the focus.
            if (action.startsWith(u"Command"))
                QTest::mouseClick(button(window, action == u"Command1" ? "Command1" : "Command2"), Qt::LeftButton);
            else if (action == u"close")
                window->close();
            else if (action == u"Esc")
                QTest::keyClick(window, Qt::Key_Escape);
            else
                QTest::keyClicks(button(window, "Command1"), action);
        });
        // No parent window; the answer ask returns must match the row.
        QCOMPARE(Kakunin::ask(deleteQuestion(), nullptr), answer);
    }

    // Y and N act only while the left button has the focus.
    void keysOnTheRightButtonDoNothing()
    {
        Kakunin window(deleteQuestion());
        window.show();
        button(&window, "Command2")->setFocus();
        QTest::keyClicks(button(&window, "Command2"), QStringLiteral("y"));
        // Still visible: a y typed into Command2 did not answer the question.
        QVERIFY(window.isVisible());
    }

    // The settings screen's acknowledgement can only be answered by "はい".
    void hiddenLeftButton()
    {
        testsupport::answerNextModal<Kakunin>([](Kakunin *window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            QVERIFY(!button(window, "Command1")->isVisible());
            QVERIFY(!button(window, "Command1")->isEnabled());
            QCOMPARE(button(window, "Command2")->text(), QStringLiteral("はい"));
            QVERIFY(button(window, "Command2")->hasFocus());
            // Space presses the focused push button, as usual in Qt, which gives the right answer.
            QTest::keyClick(button(window, "Command2"), Qt::Key_Space);
        });
        QCOMPARE(Kakunin::ask(acknowledgement(), nullptr), ConfirmationAnswer::Right);
    }

    // Another window of the program taking the activation does not leave the
    // question behind it.
    void takesTheActivationBack()
    {
        QWidget screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        Kakunin window(deleteQuestion(), &screen);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // QTRY_VERIFY polls, because the question can only take the activation back after further
        // events have run.
        screen.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
    }
};

QTEST_MAIN(TestKakunin)
#include "tst_kakunin.moc"
