/*
 * Drives the in-store code window through its header, item and price boxes (2, 5 and 4 digits).
 * Command2 computes the code into Text4, Command1 registers it and Command3 closes. Modal runs go
 * through `answerNextModal`, which acts inside the window while `Nonplu::ask` blocks and then
 * returns the registered code or nothing. Error messages go to the recording sink shared by all
 * slots and emptied before each one, so `shown()` and `titles()` see a single test's messages.
 */
#include "screens/registration/nonplu.h"
#include "tests/screens/registration/registrationfixture.h"
#include "tests/support/modalanswer.h"
#include "tests/support/typing.h"

#include <QApplication>

using screens::Nonplu;

namespace {

// Selecting all before typing makes the typed text replace the old contents, sending each key
// through the box's own filtering.
void fill(Nonplu *window, const char *name, const QString &text)
{
    QLineEdit *field = window->findChild<QLineEdit *>(QLatin1String(name));
    field->setFocus();
    field->selectAll();
    testsupport::typeText(field, text);
}

QString text(QWidget *window, const char *name)
{
    // Counters and some results may be labels rather than line edits, so a line edit is looked for
    // first and a label second.
    if (auto *field = window->findChild<QLineEdit *>(QLatin1String(name)))
        return field->text();
    return window->findChild<QLabel *>(QLatin1String(name))->text();
}

QColor colour(QWidget *window, const char *name)
{
    // The Text role is the one the window colours to show under, full or over width.
    return window->findChild<QWidget *>(QLatin1String(name))->palette().color(QPalette::Text);
}

} // namespace

// "インストアコード入力ウィンドウ": an in-store code from its three parts,
// handed to the registration screen's barcode box.
class TestNonplu : public QObject
{
    Q_OBJECT

    platform::RecordingMessageSink m_messages;

private slots:
    void init() { m_messages.clear(); }

    void fieldsKeepTheirWidth()
    {
        Nonplu window(m_messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("インストアコード入力ウィンドウ"));
        // Before any typing the counter has no trailing space, unlike the counters shown after an
        // edit.
        QCOMPARE(text(&window, "Label2"), QStringLiteral("(0/2桁)"));
        fill(&window, "Text2", QStringLiteral("123456"));
        QCOMPARE(text(&window, "Text2"), QStringLiteral("12345"));
        QCOMPARE(text(&window, "Label4"), QStringLiteral("(5/5桁) "));
        QCOMPARE(colour(&window, "Text2"), QColor(0, 0, 255));
        // A full-width digit is a digit like any other.
        fill(&window, "Text1", QStringLiteral("１"));
        // Unlike `instoreField`, the window stores a full-width digit as its ASCII form, so it
        // counts one place and stays black.
        QCOMPARE(text(&window, "Text1"), QStringLiteral("1"));
        QCOMPARE(text(&window, "Label2"), QStringLiteral("(1/2桁) "));
        QCOMPARE(colour(&window, "Text1"), QColor(0, 0, 0));
        fill(&window, "Text3", QStringLiteral("19"));
        QCOMPARE(colour(&window, "Text3"), QColor(0, 0, 0));
        QCOMPARE(text(&window, "Label6"), QStringLiteral("(2/4桁) "));
        // Left, a field is padded to its width.
        fill(&window, "Text1", QStringLiteral("7"));
        // Enter pads the header "7" to "07" and moves the focus on to the item box.
        QTest::keyClick(window.findChild<QLineEdit *>(QStringLiteral("Text1")), Qt::Key_Return);
        QCOMPARE(text(&window, "Text1"), QStringLiteral("07"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text2"));
    }

    // With Japanese input on, Mozc commits full-width digits: the boxes keep
    // them as digits, pad them as digits, and the code is the right one.
    void inputMethodDigits()
    {
        Nonplu window(m_messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The loop depends on Return moving the focus to the next box, which is checked before
        // each commit.
        const std::array<std::pair<const char *, QString>, 3> typed{
            std::pair{"Text1", QStringLiteral("２１")}, std::pair{"Text2", QStringLiteral("１２３４５")},
            std::pair{"Text3", QStringLiteral("３９８")}};
        for (const auto &[name, text] : typed) {
            auto *box = window.findChild<QLineEdit *>(QLatin1String(name));
            QCOMPARE(QApplication::focusWidget(), box);
            testsupport::commitText(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(text(&window, "Text1"), QStringLiteral("21"));
        QCOMPARE(text(&window, "Text2"), QStringLiteral("12345"));
        // The committed "３９８" becomes ASCII and is padded to four places on Return.
        QCOMPARE(text(&window, "Text3"), QStringLiteral("0398"));
        QCOMPARE(text(&window, "Label6"), QStringLiteral("(4/4桁) "));
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        // 21 + 12345 + 7 + 0398 + 5: the last digit is the check of the first twelve, 20 + 3×25 =
        // 95, giving 5.
        QCOMPARE(text(&window, "Text4"), QStringLiteral("2112345703985"));
        // Anything but a digit never gets in, typed or committed.
        auto *header = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
        header->setFocus();
        header->selectAll();
        // From "あ１" only the digit survives, and the typed "x" is dropped without any message.
        testsupport::commitText(header, QStringLiteral("あ１"));
        testsupport::typeText(header, QStringLiteral("x"));
        QCOMPARE(text(&window, "Text1"), QStringLiteral("1"));
        QVERIFY(m_messages.shown().isEmpty());
    }

    // By mouse, or by Enter alone: Enter on the button that has the focus
    // presses it.
    void computesAndHandsOver_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("clicks") << false;
        QTest::newRow("Enter") << true;
    }
    void computesAndHandsOver()
    {
        QFETCH(bool, keyboard);
        // With the keyboard row, focus must already be on the button: Return in the price box
        // moves it to Command2, and computing moves it to Command1.
        testsupport::answerNextModal<Nonplu>([keyboard](Nonplu *window) {
            const auto press = [window, keyboard](const char *name) {
                auto *button = window->findChild<QPushButton *>(QLatin1String(name));
                if (keyboard) {
                    QCOMPARE(window->focusWidget(), button);
                    QTest::keyClick(button, Qt::Key_Return);
                } else {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            };
            fill(window, "Text1", QStringLiteral("02"));
            fill(window, "Text2", QStringLiteral("12345"));
            fill(window, "Text3", QStringLiteral("0198"));
            QTest::keyClick(window->findChild<QLineEdit *>(QStringLiteral("Text3")), Qt::Key_Return);
            press("Command2");
            QCOMPARE(text(window, "Text4"), QStringLiteral("0212345501986"));
            QCOMPARE(window->focusWidget()->objectName(), QStringLiteral("Command1"));
            press("Command1");
        });
        // The code computed and then registered is what `ask` hands back.
        QCOMPARE(Nonplu::ask(m_messages, nullptr), std::optional<QString>(QStringLiteral("0212345501986")));
        QVERIFY(m_messages.shown().isEmpty());
    }

    // A change after computing empties the code; "登録" then says so, under
    // its title, and a part of the wrong length is refused.
    void refusals()
    {
        testsupport::answerNextModal<Nonplu>([](Nonplu *window) {
            // The first registration is tried with nothing computed, which gives the first
            // message.
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
            fill(window, "Text1", QStringLiteral("02"));
            fill(window, "Text2", QStringLiteral("12345"));
            fill(window, "Text3", QStringLiteral("0198"));
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
            // Changing the price after computing empties the code, so the following registration
            // gives the second message.
            fill(window, "Text3", QStringLiteral("0199"));
            QCOMPARE(text(window, "Text4"), QString());
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
            // Computed with the price box still holding two digits (no focus
            // change: it is never padded).
            fill(window, "Text3", QStringLiteral("19"));
            // "19" is left unpadded because the box never loses the focus, so computing is refused
            // with the third message and its own title.
            window->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
            window->close();
        });
        // Closing the window without registering makes `ask` return no value.
        QCOMPARE(Nonplu::ask(m_messages, nullptr), std::optional<QString>());
        QCOMPARE(m_messages.shown(), (QStringList{QStringLiteral("バーコードが算出されていません"),
                                                  QStringLiteral("バーコードが算出されていません"),
                                                  QStringLiteral("入力されたコードや価格に異常があります。\rコードや価格を再度確認して下さい")}));
        QCOMPARE(m_messages.titles(),
                 (QStringList{QStringLiteral("エラー"), QStringLiteral("エラー"), QStringLiteral("入力されたデータが異常です")}));
    }

    // A double click on the barcode box opens the calculator; its code lands
    // in the box and the focus on the recycling mark.
    void fromTheRegistrationScreen()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        // The prefilled "111" shows that a registered code replaces the box's contents.
        box(screen.get(), "Text12")->setText(QStringLiteral("111"));
        testsupport::answerNextModal<Nonplu>([](Nonplu *window) {
            QVERIFY(window->isModal());
            fill(window, "Text1", QStringLiteral("02"));
            fill(window, "Text2", QStringLiteral("12345"));
            fill(window, "Text3", QStringLiteral("0198"));
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        QTest::mouseDClick(box(screen.get(), "Text12"), Qt::LeftButton);
        QCOMPARE(shown(screen.get(), "Text12"), QStringLiteral("0212345501986"));
        // After the handover the focus lands on Combo4, the box after the barcode.
        QCOMPARE(screen->focusWidget(), control<QWidget>(screen.get(), "Combo4"));

        // Closed with "閉じる": the box keeps what it had.
        testsupport::answerNextModal<Nonplu>(
            [](Nonplu *window) { QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton); });
        // Closing with Command3 leaves the earlier code in the barcode box.
        QTest::mouseDClick(box(screen.get(), "Text12"), Qt::LeftButton);
        QCOMPARE(shown(screen.get(), "Text12"), QStringLiteral("0212345501986"));
    }
};

QTEST_MAIN(TestNonplu)
#include "tst_nonplu.moc"
