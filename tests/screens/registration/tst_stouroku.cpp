/*
 * Drives the product registration screen S_Touroku through its widgets, found by object name, and
 * checks what the form shows, what reaches the product file and what the screen asked the user.
 * Each slot builds its own RegistrationFixture, may seed the product file through f.products(),
 * then opens the screen. The fixture members messages, confirmation, pictureChooser and exit
 * record the screen's requests, so a slot queues an answer with answerNext or pickNext before the
 * press that asks, then reads asked() or shown(). The anonymous-namespace helpers type, click
 * switch captions and read palette colours, which are compared with kOn, kOff and kUnavailable.
 */
#include "print/ui/previewwindow.h"
#include "screens/registration/switchcaption.h"
#include "store/productconversion.h"
#include "tests/screens/registration/registrationfixture.h"
#include "tests/support/sampleproduct.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QDir>
#include <QImage>

using screens::S_Touroku;

namespace {

// Replaces a line edit's whole text rather than appending to it, so a default caption such as
// "品名:" is overwritten. Focus comes first because the screen moves the cursor when a box is
// entered, and selectAll must run after that. The keys then go through testsupport::typeText, so
// the screen's own key handling sees them.
void typeInto(QWidget *screen, const char *name, const QString &text)
{
    QLineEdit *line = box(screen, name);
    line->setFocus();
    line->selectAll();
    testsupport::typeText(line, text);
}

// The captions that act as ruled-line switches are SwitchCaption controls, so one left click
// toggles them; their state is read back with captionColour.
void clickCaption(QWidget *screen, const char *name)
{
    QTest::mouseClick(control<screens::SwitchCaption>(screen, name), Qt::LeftButton);
}

// A switch caption's state is shown only by its WindowText colour, so comparing it with kOn, kOff
// or kUnavailable is how these tests read a switch.
QColor captionColour(QWidget *screen, const char *name)
{
    return control<QLabel>(screen, name)->palette().color(QPalette::WindowText);
}

// Boxes and counter labels show warnings through the Text role, for example red for an overflowing
// counter.
QColor textColour(QWidget *widget)
{
    return widget->palette().color(QPalette::Text);
}

// Caption colour of a switch that is on.
const QColor kOn(128, 128, 255);
// Caption colour of a switch that is off but can be clicked.
const QColor kOff(0, 0, 0);
// Caption colour of a switch the chosen label size has no room for; clicks on it change nothing,
// as switches() shows.
const QColor kUnavailable(204, 204, 204);

} // namespace

// "商品情報の登録": the form, its list and the product file behind them.
class TestStouroku : public QObject
{
    Q_OBJECT

private slots:
    // With 0001 and 0003 stored, the number box offers 0004, so the gap at 0002 is not reused. The
    // stored name 品名:鮭弁<m>大 is listed as "0003:大": the list shows neither the caption nor what
    // comes before the tag.
    void opens()
    {
        RegistrationFixture f;
        QVERIFY(f.products().saveRecord(testsupport::sampleProduct(QStringLiteral("0001"))).ok);
        QVERIFY(f.products().saveRecord(testsupport::sampleProduct(QStringLiteral("0003"), QStringLiteral("品名:鮭弁<m>大"))).ok);
        const auto screen = f.open();
        // The screen is still open after construction, unlike in
        // missingPrinterEndsBeforeTheScreenShows.
        QVERIFY(!screen->ended());
        QCOMPARE(screen->windowTitle(), QStringLiteral("商品情報の登録"));
        QCOMPARE(shown(screen.get(), "Label1"), QStringLiteral("商品情報の登録・編集"));
        QCOMPARE(shown(screen.get(), "Text1"), QStringLiteral("0004"));
        QCOMPARE(listed(screen.get()), (QStringList{QStringLiteral("0001:幕の内弁当"), QStringLiteral("0003:大")}));
        const QStringList defaults{shown(screen.get(), "Text2"), shown(screen.get(), "Text3"), shown(screen.get(), "Text4"),
                                   shown(screen.get(), "Text5"), shown(screen.get(), "Text7"), shown(screen.get(), "Text8")};
        // A new product starts with each field holding only its caption and a half-width colon,
        // which is what the cursor and Backspace tests depend on.
        QCOMPARE(defaults, (QStringList{"品名:", "名称:", "原材料名:", "内 容 量:", "保存方法:", "製造者:"}));
        QCOMPARE(shown(screen.get(), "Combo1"), QStringLiteral("ｇ"));
        QCOMPARE(shown(screen.get(), "Combo2"), QStringLiteral("消費期限:"));
        QCOMPARE(shown(screen.get(), "Combo6"), QStringLiteral("YYYY年MM月DD日"));
        QCOMPARE(shown(screen.get(), "Combo4"), QStringLiteral("なし"));
        QCOMPARE(shown(screen.get(), "Combo7"), QStringLiteral("65×45(タテ)"));
        // These counts pin the choices each combo box offers, so a change to one of those lists
        // must change them too.
        QCOMPARE(control<QComboBox>(screen.get(), "Combo6")->count(), 30);
        QCOMPARE(control<QComboBox>(screen.get(), "Combo5")->count(), 16);
        QCOMPARE(control<QComboBox>(screen.get(), "Combo1")->count(), 13);
        // Nothing is loaded at opening, so delete (Command4) and picture delete (Command7) start
        // disabled.
        QVERIFY(!control<QPushButton>(screen.get(), "Command4")->isEnabled());
        QVERIFY(!control<QPushButton>(screen.get(), "Command7")->isEnabled());
        // With no switch on, Command5 reads 罫線なし; switches() shows it turning to 罫線あり.
        QCOMPARE(shown(screen.get(), "Command5"), QStringLiteral("罫線なし"));
        // Names for a screen reader where the control has no caption of its own.
        QCOMPARE(control<QComboBox>(screen.get(), "Combo1")->accessibleName(), QStringLiteral("内容量の単位"));
        QCOMPARE(control<QComboBox>(screen.get(), "Combo7")->accessibleName(), QStringLiteral("ラベルサイズ"));
        QCOMPARE(box(screen.get(), "Text13")->accessibleName(), QStringLiteral("リサイクル補足1"));
        QCOMPARE(control<QListWidget>(screen.get(), "List1")->accessibleName(), QStringLiteral("■登録商品一覧■"));
        QCOMPARE(control<QLabel>(screen.get(), "Label21")->accessibleDescription(), QStringLiteral("品名の文字数"));
        QCOMPARE(control<QLabel>(screen.get(), "Label35")->accessibleDescription(), QStringLiteral("原材料名の文字数"));
    }

    // A file of the older version is converted as the screen opens, after
    // the user has read why.
    void convertsAnOldFile()
    {
        // Writes a file the way the older version did, straight to the product path: CP932 text,
        // tab-separated fields and CRLF line ends, starting with a 0000 row.
        RegistrationFixture f;
        QFile old(f.products().paths().product);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Only the 0001 row becomes a product, which is why exactly one list entry is expected
        // below.
        old.write(store::toCp932(QStringLiteral("0000\t品名\t名称\t\r\n0001\tざるそば\tそば\t小麦粉\t200\tｇ\t消費期限\t\r\n")));
        old.close();
        const auto screen = f.open();
        QCOMPARE(f.messages.shown(), QStringList{QString::fromUtf16(store::kConversionNotice)});
        // After conversion the file starts with a version field "1.08" and a tab.
        QVERIFY(f.productBytes().startsWith("1.08\t"));
        QCOMPARE(listed(screen.get()).size(), 1);
    }

    // The printer check runs inside the constructor. So the screen is built directly from the
    // fixture's context rather than opened, and it has already ended, asked for the program to
    // exit and shown one message.
    void missingPrinterEndsBeforeTheScreenShows()
    {
        RegistrationFixture f;
        QStringList lines = store::readUserSettings(f.work.path())->lines();
        // The test relies on the first line of the user settings naming the printer; this name
        // matches no installed driver.
        lines[0] = QStringLiteral("SATO_GONE");
        f.writeUserDat(lines);
        S_Touroku screen(f.context());
        QVERIFY(screen.ended());
        QVERIFY(f.exit.requested());
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().constFirst().startsWith(QStringLiteral("■■■指定されたプリンターのドライバーが見つかりません■■■")));
    }

    // Type a product, save it as new, save it again over itself, delete it.
    void aUsersPath()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        // Typing and focus changes only reach the boxes once the window is active, so every slot
        // that types waits for this first.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        typeInto(screen.get(), "Text2", QStringLiteral("品名:幕の内弁当"));
        auto *ingredients = control<QPlainTextEdit>(screen.get(), "Text4");
        ingredients->setFocus();
        // The full-width 、 ( ) are kept here; once the box is left they become the half-width ､
        // and (), as expected.ingredients below shows.
        ingredients->setPlainText(QStringLiteral("原材料名:ご飯、鮭（国産）"));
        typeInto(screen.get(), "Text16", QStringLiteral("予備:冷凍"));
        clickCaption(screen.get(), "Label3"); // 品名 ruled
        box(screen.get(), "Text2")->setFocus(); // the ingredients are tidied when left
        // Command1 saves the form under the number in Text1.
        press(screen.get(), "Command1");

        // A new save raises a single notice rather than a question: only the right-hand はい button
        // is shown, and line3 carries the result.
        QCOMPARE(f.confirmation.asked().size(), 1);
        QCOMPARE(f.confirmation.asked().at(0).line3, QStringLiteral("新規保存しました"));
        QVERIFY(!f.confirmation.asked().at(0).leftVisible);
        QCOMPARE(f.confirmation.asked().at(0).rightCaption, QStringLiteral("はい"));
        QCOMPARE(listed(screen.get()), QStringList{QStringLiteral("0001:幕の内弁当")});
        // The next product starts afresh, but keeps spare 2 and the switches.
        QCOMPARE(shown(screen.get(), "Text1"), QStringLiteral("0002"));
        QCOMPARE(shown(screen.get(), "Text2"), QStringLiteral("品名:"));
        QCOMPARE(shown(screen.get(), "Text16"), QStringLiteral("予備:冷凍"));
        QCOMPARE(captionColour(screen.get(), "Label3"), kOn);

        // The file holds exactly what the store writes for the record.
        store::ProductRecord expected;
        expected.number = QStringLiteral("0001");
        expected.productName = QStringLiteral("品名:幕の内弁当");
        expected.categoryName = QStringLiteral("名称:");
        expected.ingredients = QStringLiteral("原材料名:ご飯､鮭(国産)");
        expected.netContent = QStringLiteral("内 容 量:");
        expected.netContentUnit = QStringLiteral("ｇ");
        expected.expiryTitle = QStringLiteral("消費期限:");
        expected.expiryFormat = QStringLiteral("YYYY年MM月DD日");
        expected.storage = QStringLiteral("保存方法:");
        expected.spare2 = QStringLiteral("予備:冷凍");
        expected.responsible = QStringLiteral("製造者:");
        expected.recycleMark = QStringLiteral("なし");
        expected.labelSize = QStringLiteral("65×45(タテ)");
        expected.ruledLines = QStringLiteral("oxxxxxxxxxx");
        // A second ProductFile in a separate temporary folder writes the expected record. The byte
        // comparison therefore needs no copy of the file format here, and it catches any field the
        // screen fills differently.
        QTemporaryDir other;
        const store::ProductFile reference(store::productFilePaths(other.path()));
        QVERIFY(reference.saveRecord(expected).ok);
        QFile written(reference.paths().product);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(f.productBytes(), written.readAll());

        // Saved again over itself.
        typeInto(screen.get(), "Text1", QStringLiteral("1"));
        QTest::keyClick(box(screen.get(), "Text1"), Qt::Key_Return);
        QCOMPARE(shown(screen.get(), "Text2"), QStringLiteral("品名:幕の内弁当"));
        QCOMPARE(shown(screen.get(), "Text4"), QStringLiteral("原材料名:ご飯､鮭(国産)"));
        typeInto(screen.get(), "Text3", QStringLiteral("名称:弁当"));
        press(screen.get(), "Command1");
        // The product was loaded by Enter, so this second save overwrites it without a question
        // and only reports 上書き保存しました.
        QCOMPARE(f.confirmation.asked().last().line3, QStringLiteral("上書き保存しました"));
        QCOMPARE(shown(screen.get(), "Text3"), QStringLiteral("名称:弁当"));
        // After an overwrite the list keeps the saved product selected, here row 0.
        QCOMPARE(control<QListWidget>(screen.get(), "List1")->currentRow(), 0);

        // Deleted after "はい(Y)".
        f.confirmation.answerNext(screens::ConfirmationAnswer::Left);
        press(screen.get(), "Command4");
        const screens::ConfirmationRequest asked = f.confirmation.asked().last();
        QCOMPARE(asked.line1, QStringLiteral("登録番号:0001を削除します"));
        QCOMPARE(asked.line2, QStringLiteral("よろしいですか？"));
        QCOMPARE(asked.leftCaption, QStringLiteral("はい(Y)"));
        QCOMPARE(asked.rightCaption, QStringLiteral("いいえ(N)"));
        // Deleting the only product empties the list and the file, and the number box falls back
        // to 0001 as the next free number.
        QVERIFY(listed(screen.get()).isEmpty());
        QVERIFY(!f.products().findRecord(u"0001").recordText);
        QCOMPARE(shown(screen.get(), "Text1"), QStringLiteral("0001"));
        // Every question and notice on this path went through the confirmation recorder, so the
        // plain message recorder stays empty.
        QVERIFY(f.messages.shown().isEmpty());
    }

    // A stored number typed into the form and left with Tab loads nothing:
    // saving then asks before the other product is replaced, and "いいえ"
    // keeps it. A product loaded by Enter is saved over without a question.
    void savingOverAProductNotLoaded_data()
    {
        // Each row types a number into Text1 and leaves the box by Tab or Enter; asked says
        // whether the overwrite question is expected, and yes says whether it is answered はい.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");   // "tab" or "enter"
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("yes");
        QTest::newRow("typed and left: いいえ") << "0001" << "tab" << true << false;
        QTest::newRow("typed and left: はい") << "0001" << "tab" << true << true;
        // 0000 is not used as a number: on leaving, the box shows 0001, as it does for "0" in
        // numberBox. Since nothing was loaded, the save still asks.
        QTest::newRow("0000 becomes 0001") << "0000" << "tab" << true << false;
        QTest::newRow("loaded by Enter") << "0001" << "enter" << false << false;
    }
    // Tab settles the number without loading the product, so the form still holds defaults while a
    // stored product has the same number. The save must therefore ask before replacing it.
    void savingOverAProductNotLoaded()
    {
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(bool, asked);
        QFETCH(bool, yes);
        RegistrationFixture f;
        QVERIFY(f.products().saveRecord(testsupport::sampleProduct()).ok);
        const QByteArray before = f.productBytes();
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        typeInto(screen.get(), "Text1", typed);
        // Enter loads the stored product; Tab only moves on.
        QTest::keyClick(box(screen.get(), "Text1"), leave == u"tab" ? Qt::Key_Tab : Qt::Key_Return);
        QCOMPARE(shown(screen.get(), "Text1"), QStringLiteral("0001"));
        typeInto(screen.get(), "Text3", QStringLiteral("名称:おにぎり"));
        // With nothing queued, the question gets the recorder's default answer, which these rows
        // treat as いいえ.
        if (yes)
            f.confirmation.answerNext(screens::ConfirmationAnswer::Left);
        press(screen.get(), "Command1");
        // For "typed and left: いいえ": asked is true and yes false, so overwritten is false and one
        // confirmation is expected. For "loaded by Enter", overwritten is true and the one
        // confirmation is the 上書き notice; for はい there are two.
        const bool overwritten = !asked || yes;
        if (asked) {
            const screens::ConfirmationRequest question = f.confirmation.asked().constFirst();
            QCOMPARE(question.line1, QStringLiteral("登録番号:0001は登録済みです"));
            QCOMPARE(question.line2, QStringLiteral("上書きしますか？"));
            QCOMPARE(question.leftCaption, QStringLiteral("はい"));
            QCOMPARE(question.rightCaption, QStringLiteral("いいえ"));
        }
        QCOMPARE(f.confirmation.asked().size(), (asked ? 1 : 0) + (overwritten ? 1 : 0));
        if (overwritten) {
            QCOMPARE(f.confirmation.asked().last().line3, QStringLiteral("上書き保存しました"));
            // Reads the stored 0001 back through the store to check that the new 名称 replaced the
            // old one.
            QCOMPARE(store::ProductRecord::fromRecordText(*f.products().findRecord(u"0001").recordText)->categoryName,
                     QStringLiteral("名称:おにぎり"));
        } else {
            // A refused overwrite leaves the file byte for byte as it was.
            QCOMPARE(f.productBytes(), before);
        }
    }

    // With no answer queued, the delete question is refused, so the product stays listed.
    void deleteCanBeRefused()
    {
        RegistrationFixture f;
        QVERIFY(f.products().saveRecord(testsupport::sampleProduct()).ok);
        const auto screen = f.open();
        auto *list = control<QListWidget>(screen.get(), "List1");
        // Selecting a list row enables delete even before the product is loaded into the form.
        list->setCurrentRow(0);
        QVERIFY(control<QPushButton>(screen.get(), "Command4")->isEnabled());
        QTest::keyClick(list, Qt::Key_Delete); // the Delete key asks as the button does
        QCOMPARE(f.confirmation.asked().size(), 1);
        QCOMPARE(listed(screen.get()).size(), 1);
    }

    // Enter on a list row loads that product, including its remarks, label size, ruled-line
    // switches and picture state.
    void listLoadsARecord()
    {
        RegistrationFixture f;
        store::ProductRecord product = testsupport::sampleProduct(QStringLiteral("0007"));
        product.recycleMark = QStringLiteral("缶");     // not a mark of the list: shown as なし
        product.labelSize = QStringLiteral("65×45(ヨコ)");
        // The second position is on, so Label4 is on and Label3 off below.
        product.ruledLines = QStringLiteral("xoxxxxxxxxx");
        product.remarks = QStringLiteral("価格,398円");
        QVERIFY(f.products().saveRecord(product).ok);
        // An empty 0007.bmp in the fixture's folder is enough: its existence alone enables picture
        // delete (Command7) once 0007 is loaded.
        QFile picture(f.path(QStringLiteral("0007.bmp")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.close();
        const auto screen = f.open();
        auto *list = control<QListWidget>(screen.get(), "List1");
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(shown(screen.get(), "Text1"), QStringLiteral("0007"));
        QCOMPARE(shown(screen.get(), "Text2"), product.productName);
        QCOMPARE(shown(screen.get(), "Text11"), QStringLiteral("価格,398円"));
        QCOMPARE(shown(screen.get(), "Combo4"), QStringLiteral("なし"));
        QCOMPARE(shown(screen.get(), "Combo7"), QStringLiteral("65×45(ヨコ)"));
        QCOMPARE(captionColour(screen.get(), "Label4"), kOn);
        QCOMPARE(captionColour(screen.get(), "Label3"), kOff);
        // Any switch on makes Command5 read 罫線あり.
        QCOMPARE(shown(screen.get(), "Command5"), QStringLiteral("罫線あり"));
        QVERIFY(control<QPushButton>(screen.get(), "Command7")->isEnabled());
    }

    void numberBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("loads");
        // "0" is padded to 0001, and because 0001 is stored it loads.
        QTest::newRow("0 is 0001, and 0001 loads") << "0" << "0001" << true;
        // Numbers above four digits are clamped to 9999, where nothing is stored, so nothing
        // loads.
        QTest::newRow("12345 is 9999") << "12345" << "9999" << false;
        // A full-width digit is read as its half-width value.
        QTest::newRow("full-width digits") << "１" << "0001" << true;
    }
    // insert() puts the whole string in as one edit, as an input method commit would, rather than
    // key by key. Then Enter settles it, and in every row the focus moves on to Text2.
    void numberBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, loads);
        RegistrationFixture f;
        QVERIFY(f.products().saveRecord(testsupport::sampleProduct()).ok);
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QLineEdit *number = box(screen.get(), "Text1");
        number->setFocus();
        number->selectAll();
        number->insert(typed);
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(number->text(), shown);
        // The local QString named shown hides the helper function, so the helper is reached
        // through the global scope.
        QCOMPARE(::shown(screen.get(), "Text2") == testsupport::sampleProduct().productName, loads);
        QCOMPARE(QApplication::focusWidget(), box(screen.get(), "Text2"));
    }

    // A pasted number that never went through Enter or a focus change is
    // still made four digits before it is used.
    void pastedNumberIsSettledBeforeSaving()
    {
        // setText bypasses keys and focus, so the four-digit rule must be applied again when the
        // save button is pressed; 12345 is saved as 9999.
        RegistrationFixture f;
        const auto screen = f.open();
        QLineEdit *number = box(screen.get(), "Text1");
        number->setText(QStringLiteral("12345"));
        press(screen.get(), "Command1");
        QVERIFY(f.products().findRecord(u"9999").recordText);
        QVERIFY(!f.productBytes().contains("12345\t"));
        QCOMPARE(number->text().size(), 4);
        // An empty box saves nothing.
        const QByteArray before = f.productBytes();
        // After clearing the box, the product file must stay byte-identical.
        box(screen.get(), "Text1")->clear();
        press(screen.get(), "Command1");
        QCOMPARE(f.productBytes(), before);
    }

    // Clicking one expiry caption switches all four together. Command5's caption and background
    // follow whether any switch is on: rgb(255, 192, 192) with 罫線あり and rgb(192, 192, 255) with
    // 罫線なし.
    void switches()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        // The four expiry captions are one switch.
        clickCaption(screen.get(), "Label9");
        for (const char *name : {"Label7", "Label8", "Label9", "Label10"})
            QCOMPARE(captionColour(screen.get(), name), kOn);
        QCOMPARE(shown(screen.get(), "Command5"), QStringLiteral("罫線あり"));
        QCOMPARE(control<QPushButton>(screen.get(), "Command5")->styleSheet().contains(QStringLiteral("rgb(255, 192, 192)")), true);
        clickCaption(screen.get(), "Label7");
        QCOMPARE(captionColour(screen.get(), "Label10"), kOff);
        QCOMPARE(shown(screen.get(), "Command5"), QStringLiteral("罫線なし"));
        QCOMPARE(control<QPushButton>(screen.get(), "Command5")->styleSheet().contains(QStringLiteral("rgb(192, 192, 255)")), true);

        // "28×38" turns every switch off and spare 3 and the remarks grey.
        press(screen.get(), "Command5");
        QCOMPARE(captionColour(screen.get(), "Label16"), kOn);
        auto *size = control<QComboBox>(screen.get(), "Combo7");
        // setCurrentIndex does not emit activated, and activated is the signal the screen answers,
        // so the test emits it by hand. Index 2 is 28×38.
        size->setCurrentIndex(2);
        emit size->activated(2);
        for (const char *name : {"Label3", "Label4", "Label7", "Label14"})
            QCOMPARE(captionColour(screen.get(), name), kOff);
        QCOMPARE(captionColour(screen.get(), "Label15"), kUnavailable);
        QCOMPARE(captionColour(screen.get(), "Label16"), kUnavailable);
        QCOMPARE(captionColour(screen.get(), "Label19"), kUnavailable);
        clickCaption(screen.get(), "Label3"); // 品名 never on with 28×38
        QCOMPARE(captionColour(screen.get(), "Label3"), kOff);
        // A greyed caption ignores clicks and stays kUnavailable.
        clickCaption(screen.get(), "Label15");
        QCOMPARE(captionColour(screen.get(), "Label15"), kUnavailable);

        // Back on 65×45(タテ), spare 3 and the remarks are clickable again.
        size->setCurrentIndex(0);
        emit size->activated(0);
        QCOMPARE(captionColour(screen.get(), "Label15"), kOff);
        QCOMPARE(captionColour(screen.get(), "Label19"), kOff);
        clickCaption(screen.get(), "Label15");
        QCOMPARE(captionColour(screen.get(), "Label15"), kOn);
    }

    // Double-clicking these two captions shows an explanation rather than toggling, and the
    // messages come in click order.
    void doubleClickedCaptionsExplain()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        QTest::mouseDClick(control<QLabel>(screen.get(), "Label18"), Qt::LeftButton);
        QTest::mouseDClick(control<QLabel>(screen.get(), "Label19"), Qt::LeftButton);
        QCOMPARE(f.messages.shown(), (QStringList{QStringLiteral("バーコードの外側に罫線表示は行なえません"),
                                                  QStringLiteral("リサイクルマークの外側に罫線表示は行なえません")}));
    }

    // The small label has no spare 3, remarks, barcode or marks: their boxes
    // are switched off in pale green and their counters hidden.
    void smallLabelSize()
    {
        // Choosing index 2 disables the listed boxes, paints their base rgb(192, 255, 192) and
        // hides their counters.
        RegistrationFixture f;
        const auto screen = f.open();
        auto *size = control<QComboBox>(screen.get(), "Combo7");
        size->setCurrentIndex(2);
        emit size->activated(2);
        for (const char *name : {"Text9", "Text11", "Text12", "Combo4", "Text13", "Text14"}) {
            QWidget *w = control<QWidget>(screen.get(), name);
            QVERIFY2(!w->isEnabled(), name);
            QCOMPARE(w->palette().color(QPalette::Base), QColor(192, 255, 192));
        }
        for (const char *name : {"Label27", "Label29", "Label30", "Label31", "Label32"})
            QVERIFY2(!control<QLabel>(screen.get(), name)->isVisible(), name);
        // The counters now count against the small label's room.
        QCOMPARE(shown(screen.get(), "Label21"), QStringLiteral("(5/37) "));
        // Moving back to index 1 re-enables the boxes; the counter limit becomes 45.
        size->setCurrentIndex(1);
        emit size->activated(1);
        QVERIFY(box(screen.get(), "Text12")->isEnabled());
        QCOMPARE(shown(screen.get(), "Label21"), QStringLiteral("(5/45) "));
    }

    // With the <w> tag the 品名 limit reads 20. Ten あ fill it exactly; twenty overflow, so the
    // counter reads 文字数超過 in red.
    void countersFollowTheText()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        typeInto(screen.get(), "Text2", QStringLiteral("<w>") + QString(20, QChar(u'あ')));
        QCOMPARE(shown(screen.get(), "Label21"), QStringLiteral("文字数超過"));
        QCOMPARE(textColour(control<QLabel>(screen.get(), "Label21")), QColor(255, 0, 0));
        typeInto(screen.get(), "Text2", QStringLiteral("<w>") + QString(10, QChar(u'あ')));
        QCOMPARE(shown(screen.get(), "Label21"), QStringLiteral("(20/20) "));
        auto *ingredients = control<QPlainTextEdit>(screen.get(), "Text4");
        // A "?" splits the ingredients. Label23 then counts the part before it, 原材料名:小麦 =
        // 4×2+1+2×2 = 13, and Label35 counts 大豆 = 4. Label36 appears and the text turns blue.
        ingredients->setPlainText(QStringLiteral("原材料名:小麦?大豆"));
        QVERIFY(control<QLabel>(screen.get(), "Label36")->isVisible());
        QCOMPARE(shown(screen.get(), "Label23"), QStringLiteral("(13) "));
        QCOMPARE(shown(screen.get(), "Label35"), QStringLiteral("(4) "));
        QCOMPARE(textColour(ingredients), QColor(0, 0, 255));
        // Without a "?", Label36 and Label23 are hidden, Label35 counts the whole text (13) and
        // the text is black again.
        ingredients->setPlainText(QStringLiteral("原材料名:小麦"));
        QVERIFY(!control<QLabel>(screen.get(), "Label36")->isVisible());
        QVERIFY(!control<QLabel>(screen.get(), "Label23")->isVisible());
        QCOMPARE(shown(screen.get(), "Label35"), QStringLiteral("(13) "));
        QCOMPARE(textColour(ingredients), QColor(0, 0, 0));
    }

    void barcodeBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("notice");
        // Twelve digits get a thirteenth added by the EAN rule. The odd places sum to 24, the even
        // places 34×3 = 102, the total is 126, so the check digit is 4.
        QTest::newRow("12 digits") << "490123456789" << "4901234567894" << "バーコードの13桁目のチェック";
        // Seven digits get an eighth. With weights 3,1,3,1,3,1,3, 9638507 sums to 86, so the check
        // digit is 4.
        QTest::newRow("7 digits") << "9638507" << "96385074" << "バーコードの 8桁目のチェック";
        // A thirteenth digit that fails the check is kept as typed; only the notice reports it.
        QTest::newRow("a wrong 13th") << "4901234567890" << "4901234567890" << "13桁目のﾁｪｯｸﾃﾞｨｼﾞｯﾄが異常です";
        // Non-digits are dropped while typing. Four digits are neither 7, 12 nor 13 long, so no
        // notice appears.
        QTest::newRow("letters are dropped") << "49a0b1" << "4901" << "";
    }
    // The check runs when the barcode box is left, here by focusing Text13. Any notice is a
    // confirmation with only the 了解 button.
    void barcodeBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, notice);
        RegistrationFixture f;
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        typeInto(screen.get(), "Text12", typed);
        box(screen.get(), "Text13")->setFocus();
        QCOMPARE(shown(screen.get(), "Text12"), kept);
        QCOMPARE(f.confirmation.asked().size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty()) {
            QCOMPARE(f.confirmation.asked().constFirst().line1, notice);
            QCOMPARE(f.confirmation.asked().constFirst().rightCaption, QStringLiteral("了解"));
        }
    }

    // Digits pasted beyond thirteen are cut off at once, without a focus change, and the cursor is
    // left at the end.
    void pastedBarcodeIsCut()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        QLineEdit *barcode = box(screen.get(), "Text12");
        barcode->setFocus();
        barcode->insert(QStringLiteral("490123456789012"));
        QCOMPARE(barcode->text(), QStringLiteral("4901234567890"));
        QCOMPARE(barcode->cursorPosition(), 13);
        QCOMPARE(shown(screen.get(), "Label30"), QStringLiteral("(15/13) "));
    }

    // Backspace right behind "品名:" asks first; "いいえ" keeps the colon.
    void captionSeparatorIsProtected()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QLineEdit *name = box(screen.get(), "Text2");
        name->setFocus();
        QCOMPARE(name->cursorPosition(), 3); // behind the caption
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(name->text(), QStringLiteral("品名:"));
        // The question went to the message recorder, and with nothing queued it was refused, so
        // the colon stayed.
        QCOMPARE(f.messages.asked(), QStringList{QStringLiteral("項目名区切り文字「：」を削除しようとしています。よろしいですか？")});
        // Queued true accepts the next question, so this Backspace removes the colon.
        f.messages.answerNext(true);
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(name->text(), QStringLiteral("品名"));
        // Deleting a character that is not the separator asks nothing.
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(name->text(), QStringLiteral("品"));
        // The third Backspace removed 名 without a question, so the recorder still holds just the
        // two asked above.
        QCOMPARE(f.messages.asked().size(), 2);
    }

    // Entering a field that ends with its caption puts the cursor behind
    // it, whatever brought the focus: what the input method commits then
    // goes after "名称:" and never replaces it. A field that does not end
    // with the separator keeps Qt's own way (Tab selects its text).
    void cursorBehindTheCaption_data()
    {
        QTest::addColumn<QString>("from");  // the box the focus comes from
        QTest::addColumn<QString>("how");   // Enter, Tab, Backtab or a click
        QTest::addColumn<QString>("into");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("Enter") << "Text2" << "enter" << "Text3" << "名称:" << "名称:あ";
        QTest::newRow("Tab") << "Text2" << "tab" << "Text3" << "名称:" << "名称:あ";
        QTest::newRow("Shift+Tab") << "Text5" << "backtab" << "Text4" << "原材料名:" << "原材料名:あ";
        // A full-width colon counts as the separator too, so the cursor lands behind 名称：.
        QTest::newRow("a click at the start") << "Text2" << "click" << "Text3" << "名称：" << "名称：あ";
        QTest::newRow("a click, several lines") << "Text2" << "click" << "Text8" << "製造者:" << "製造者:あ";
        // Without a caption at the end, Tab selects the whole text, so the committed あ replaces
        // 名称:弁当.
        QTest::newRow("no caption at the end: Qt's way") << "Text2" << "tab" << "Text3" << "名称:弁当" << "あ";
    }
    // Sets the target's text, gives the focus to the start box, enters the target the chosen way,
    // then commits あ as an input method would. The result shows where the cursor was left.
    void cursorBehindTheCaption()
    {
        QFETCH(QString, from);
        QFETCH(QString, how);
        QFETCH(QString, into);
        QFETCH(QString, before);
        QFETCH(QString, after);
        RegistrationFixture f;
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        // Object names are plain ASCII, so converting them with toLatin1 keeps them unchanged for
        // the lookup.
        auto *target = control<QWidget>(screen.get(), into.toLatin1().constData());
        if (auto *line = qobject_cast<QLineEdit *>(target))
            line->setText(before);
        else
            qobject_cast<QPlainTextEdit *>(target)->setPlainText(before);
        auto *start = control<QWidget>(screen.get(), from.toLatin1().constData());
        start->setFocus();
        if (how == u"click") {
            // A QPlainTextEdit receives mouse input on its viewport, so the click must go there.
            // Point (3, 6) is near the start of the text.
            QWidget *surface = qobject_cast<QPlainTextEdit *>(target) ? qobject_cast<QPlainTextEdit *>(target)->viewport() : target;
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(3, 6));
        } else {
            QTest::keyClick(start, how == u"enter" ? Qt::Key_Return : Qt::Key_Tab,
                            how == u"backtab" ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QCOMPARE(QApplication::focusWidget(), target);
        // The text is committed through testsupport::commitText rather than typed, which is what
        // the screen's cursor placement has to handle.
        testsupport::commitText(target, QStringLiteral("あ"));
        QCOMPARE(shown(screen.get(), into.toLatin1().constData()), after);
    }

    // A window made larger gives its room to the boxes of several lines,
    // which stay where they are, under 名称, rather than float in it.
    void aLargerWindowGrowsTheIngredients()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        auto *ingredients = control<QPlainTextEdit>(screen.get(), "Text4");
        // The opening minimum height is the yardstick for both checks below.
        const int before = ingredients->minimumHeight(); // three lines, as it opens
        const QSize larger(screen->width() + 200, screen->height() + 300);
        screen->resize(larger);
        // A resize reaches the window asynchronously, so QTRY_ waits for the size and then for the
        // layout.
        QTRY_COMPARE(screen->size(), larger);
        QTRY_VERIFY2(ingredients->height() >= before + 150,
                     qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(ingredients->height())));
        // Of the 300 extra pixels, at least 150 must go to Text4, whose top stays less than 12
        // pixels below Text3.
        QVERIFY(ingredients->y() - box(screen.get(), "Text3")->geometry().bottom() < 12);
        QVERIFY(control<QPlainTextEdit>(screen.get(), "Text8")->height() > before / 2);
    }

    // Enter moves the focus along a fixed order. From the last box of the first group, Text8, it
    // lands on Command3, and the barcode group from Text9 on ends on Command3 as well.
    void enterPath()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        box(screen.get(), "Text2")->setFocus();
        QStringList visited;
        // Each Enter goes to whatever has the focus, so the loop follows the screen's own order
        // rather than a fixed widget.
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, (QStringList{"Text3", "Text4", "Text5", "Combo1", "Combo2", "Combo6", "Text6", "Combo5", "Text7",
                                       "Text15", "Text16", "Text8", "Command3"}));
        // Enter is never typed into a box of several lines.
        QCOMPARE(shown(screen.get(), "Text4"), QStringLiteral("原材料名:"));
        box(screen.get(), "Text9")->setFocus();
        visited.clear();
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, (QStringList{"Text11", "Text12", "Combo4", "Text13", "Text14", "Command3"}));
    }

    // Leaving Text6 rewrites 1.50 as 1.5. Extra digits are cut to five while typing, with no focus
    // change needed.
    void addDaysAreWrittenPlainly()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        typeInto(screen.get(), "Text6", QStringLiteral("1.50"));
        box(screen.get(), "Text7")->setFocus();
        QCOMPARE(shown(screen.get(), "Text6"), QStringLiteral("1.5"));
        typeInto(screen.get(), "Text6", QStringLiteral("1234567"));
        QCOMPARE(shown(screen.get(), "Text6"), QStringLiteral("12345"));
    }

    // Command3 opens the print preview. The visible PreviewWindow is found among the top-level
    // widgets, since the screen hands back no pointer to it.
    void previewShowsTheLabel()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        typeInto(screen.get(), "Text2", QStringLiteral("品名:幕の内弁当"));
        press(screen.get(), "Command3");
        print::PreviewWindow *preview = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *p = qobject_cast<print::PreviewWindow *>(window); p && p->isVisible())
                preview = p;
        }
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("印刷出力の確認"));
        // Something dark was drawn on the first label.
        const QImage label = preview->shownImage(engine::TargetKind::First);
        // Every second pixel in both directions is sampled; more than 50 samples with a gray level
        // under 100 count as something drawn.
        int dark = 0;
        for (int y = 0; y < label.height(); y += 2)
            for (int x = 0; x < label.width(); x += 2)
                dark += qGray(label.pixel(x, y)) < 100 ? 1 : 0;
        QVERIFY(dark > 50);
        QVERIFY(f.messages.shown().isEmpty());
    }

    // Command6 copies a chosen picture to the product's number with a lowercase .bmp, and Command7
    // deletes it. Both need the number to hold a stored product.
    void pictures()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        box(screen.get(), "Text1")->setText(QStringLiteral("0005"));
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath(QStringLiteral("logo.BMP"));
        QVERIFY(red.save(chosen, "BMP"));
        const QString target = f.path(QStringLiteral("0005.bmp"));

        // Not saved yet: no picture is copied for it, and the dialog does
        // not even open.
        press(screen.get(), "Command6");
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("先に商品情報を登録して下さい")});
        QVERIFY(!QFile::exists(target));
        QCOMPARE(f.pictureChooser.calls(), 0);
        f.messages.clear();
        QVERIFY(f.products().saveRecord(testsupport::sampleProduct(QStringLiteral("0005"))).ok);

        f.pictureChooser.pickNext(chosen);
        press(screen.get(), "Command6");
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("画像を登録しました")});
        QCOMPARE(QImage(target).pixel(1, 1), QColor(Qt::red).rgb());
        QVERIFY(control<QPushButton>(screen.get(), "Command7")->isEnabled());

        // Replacing it, then choosing the product's own picture: no harm done.
        red.fill(Qt::blue);
        QVERIFY(red.save(chosen, "BMP"));
        f.pictureChooser.pickNext(chosen);
        press(screen.get(), "Command6");
        QCOMPARE(QImage(target).pixel(1, 1), QColor(Qt::blue).rgb());
        // Choosing the product's own picture as the source leaves it intact, still blue.
        f.pictureChooser.pickNext(target);
        press(screen.get(), "Command6");
        QCOMPARE(QImage(target).pixel(1, 1), QColor(Qt::blue).rgb());
        QCOMPARE(f.messages.shown().size(), 3);

        // A copy that fails says so and changes nothing.
        f.messages.clear();
        // Picking a folder makes the copy fail: one message is shown, the blue picture is kept and
        // no 0005.bmp.tmp is left behind.
        f.pictureChooser.pickNext(elsewhere.path()); // a folder, not a picture
        press(screen.get(), "Command6");
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().constFirst().startsWith(QStringLiteral("画像の登録に失敗しました")));
        QCOMPARE(QImage(target).pixel(1, 1), QColor(Qt::blue).rgb());
        QVERIFY(!QFile::exists(target + QStringLiteral(".tmp")));

        // Deleted after the question.
        f.messages.clear();
        f.confirmation.answerNext(screens::ConfirmationAnswer::Left);
        press(screen.get(), "Command7");
        QCOMPARE(f.confirmation.asked().last().line1, QStringLiteral("0005.bmpを削除します"));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("画像ファイルを削除しました")});
        QVERIFY(!control<QPushButton>(screen.get(), "Command7")->isEnabled());
        // Cancelled dialog: nothing happens.
        press(screen.get(), "Command6");
        // Five chooser calls so far: red, blue, the picture itself, the folder, and this one with
        // nothing queued, which counts as cancelled.
        QCOMPARE(f.pictureChooser.calls(), 5);
        // A picture left behind by a product deleted elsewhere is not
        // deleted in the name of a number that holds no product.
        QVERIFY(red.save(target, "BMP"));
        typeInto(screen.get(), "Text1", QStringLiteral("5"));
        QTest::keyClick(box(screen.get(), "Text1"), Qt::Key_Return);
        QVERIFY(control<QPushButton>(screen.get(), "Command7")->isEnabled());
        // The record is then deleted through the store behind the screen's back, so Command7 must
        // check the file again and refuse, keeping the picture.
        QVERIFY(f.products().deleteRecord(u"0005").ok);
        f.messages.clear();
        press(screen.get(), "Command7");
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("先に商品情報を登録して下さい")});
        QVERIFY(QFile::exists(target));
        QCOMPARE(f.messages.shown().size(), 1);
    }

    void returning_data()
    {
        // closeBox picks between the window's close box and Command2; yes picks whether the
        // question is answered はい.
        QTest::addColumn<bool>("closeBox"); // the window's close box, or メインメニューへ戻る
        QTest::addColumn<bool>("yes");
        QTest::newRow("button, はい") << false << true;
        QTest::newRow("button, いいえ") << false << false;
        QTest::newRow("close box, はい") << true << true;
        QTest::newRow("close box, いいえ") << true << false;
    }
    // Both ways of leaving ask the same question once. The window only closes when it is answered
    // はい (Left).
    void returning()
    {
        QFETCH(bool, closeBox);
        QFETCH(bool, yes);
        RegistrationFixture f;
        const auto screen = f.open();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        if (yes)
            f.confirmation.answerNext(screens::ConfirmationAnswer::Left);
        if (closeBox)
            screen->close(); // what the window manager's close box asks for
        else
            press(screen.get(), "Command2");
        QCOMPARE(f.confirmation.asked().size(), 1);
        const screens::ConfirmationRequest asked = f.confirmation.asked().constFirst();
        QCOMPARE(asked.line1, QStringLiteral("商品情報の登録を終了します"));
        QCOMPARE(asked.leftCaption, QStringLiteral("はい"));
        QCOMPARE(asked.rightCaption, QStringLiteral("いいえ"));
        QCOMPARE(screen->isVisible(), !yes);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot. The moc file is
// included because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestStouroku)
#include "tst_stouroku.moc"
