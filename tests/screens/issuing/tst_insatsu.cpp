/*
 * Tests the Insatsu issuing screen end to end against a ScreenFixture. IssuingFixture installs a
 * fake label printer, writes a user.dat that names it and saves four sample products; each test
 * then opens the screen, drives it with real key, mouse and input-method events, and reads the
 * results back from the widgets, the fake printer's record and the messages the fixture collected.
 * The helpers near the top act as a user does: type focuses a box and replaces all of its text,
 * lookUp adds Enter and leave adds Tab, so the screen's Enter and focus-out handling runs as it
 * would for a person. Most tests end by checking that no unexpected message was shown and nothing
 * unexpected printed.
 */
#include "print/issuingjob.h"
#include "print/ui/previewwindow.h"
#include "screens/common/settingsprinter.h"
#include "screens/issuing/insatsu.h"
#include "store/cataloguesettings.h"
#include "store/offlinecopy.h"
#include "store/productstore.h"
#include "tests/support/sampleproduct.h"
#include "tests/support/screenfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using screens::Insatsu;

namespace {

using testsupport::child;
using testsupport::click;

// The printer that the fixture installs and writes on user.dat's first line; printed() reads the
// fake record kept under this name.
const QString kPrinter = QStringLiteral("SATO_T408v");
// The exact texts shown when printing finds no product behind the number, and when the base date
// names no real day; tests compare them whole.
const QString kNoProductToPrint = QStringLiteral("登録番号に対する商品情報が見当りませんでした為、印刷を行いませんでした");
const QString kInvalidDate = QStringLiteral("存在しない日付を指定されました");

// The nine user.dat lines the screen reads when it starts; in these tests only the printer name
// changes, and collated keeps its default.
QStringList lines(const QString &printer, const QString &collated = QStringLiteral("しない"))
{
    return {printer, QStringLiteral("1740"), QStringLiteral("110"), collated, QStringLiteral("ハードディスク"),
            QStringLiteral("0000"), QStringLiteral("ソフトウェアにて生成"), QStringLiteral("1740"), QStringLiteral("20")};
}

// A shop with four products and a label printer; the clock stands at
// 2024-03-05 09:07.
struct IssuingFixture : testsupport::ScreenFixture
{
    IssuingFixture()
    {
        // Added before user.dat names it, so the screen finds the printer on start;
        // missingPrinterEndsTheProgram writes a name that is never added.
        printers->addPrinter({kPrinter, 203, platform::FakePrinterSystem::labelPrinterForms()});
        writeUserDat(lines(kPrinter));
        save(testsupport::sampleProduct(QStringLiteral("0001")));
        // 0002 carries text after <m> and its own label size, so List1 shows it as 0002:朝の便 and
        // the label box takes a second pair of colours.
        store::ProductRecord memo = testsupport::sampleProduct(QStringLiteral("0002"), QStringLiteral("品名:鮭おにぎり<m>朝の便"));
        memo.labelSize = QStringLiteral("28×38");
        save(memo);
        // 0003's name holds a comma, used by the keyword rows; 0012 shows that a typed 12 is
        // padded to four digits.
        save(testsupport::sampleProduct(QStringLiteral("0003"), QStringLiteral("品名:焼きそば, 大盛")));
        save(testsupport::sampleProduct(QStringLiteral("0012"), QStringLiteral("品名:特製ざるそば")));
    }

    store::ProductFile products() const
    {
        // Built anew on each call from the work folder and the current settings, so it follows any
        // settings a test has written; the empty third argument is passed on as it is.
        return print::productFileFor(work.path(), settings.readOrDefaults(), QString());
    }
    // On failure QVERIFY returns only from this helper; QtTest has recorded the failure, but the
    // caller carries on.
    void save(const store::ProductRecord &record) const { QVERIFY(products().saveRecord(record).ok); }
    QByteArray productBytes() const
    {
        QFile file(products().paths().product);
        // The raw file for byte comparisons; a missing or unopenable file gives an empty array
        // instead of a failure.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The screen as the menu opens it, active, the focus where it starts.
    std::unique_ptr<Insatsu> open()
    {
        auto screen = std::make_unique<Insatsu>(context());
        screen->show();
        screen->activateWindow();
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("the issuing screen did not become active");
        return screen;
    }

    // Every document sent to kPrinter, with its copies and page images.
    const platform::FakePrinterRecord &printed() const { return printers->record(kPrinter); }
};

QLineEdit *box(QWidget *screen, const char *name)
{
    return child<QLineEdit>(screen, name);
}

QString text(QWidget *screen, const char *name)
{
    // A combo box of that name gives its current text; any other name must be a line edit.
    if (auto *combo = screen->findChild<QComboBox *>(QLatin1String(name)))
        return combo->currentText();
    return box(screen, name)->text();
}

QColor textColour(QWidget *screen, const char *name)
{
    // The Text colour of the box's palette, which the screen turns red for a changed value and
    // black otherwise.
    return box(screen, name)->palette().color(QPalette::Text);
}

// Half-width text as keys; Japanese as the input method commits it.
void keyIn(QWidget *widget, const QString &typed)
{
    // Every character below 0x80 is sent as a key click; one character at or above it, such as
    // full-width １ or そば, makes the whole string one input-method commit.
    bool latin1 = true;
    for (const QChar c : typed)
        latin1 = latin1 && c.unicode() < 0x80;
    if (latin1) {
        QTest::keyClicks(widget, typed);
        return;
    }
    // One commit carries the whole string, with no preedit stage.
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QApplication::sendEvent(widget, &commit);
}

// Types into a box as a user does: focus, the whole text replaced.
void type(QWidget *screen, const char *name, const QString &typed)
{
    QLineEdit *edit = box(screen, name);
    edit->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents(); // what taking the focus does comes before the first key
    // With everything selected the typed text replaces the old one; an empty text becomes a
    // Delete, which removes the selection.
    edit->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        keyIn(edit, typed);
}

void enter(QWidget *screen, const char *name)
{
    // Return on the named control; enterMovesOn shows where the focus goes from each box.
    QTest::keyClick(child(screen, name), Qt::Key_Return);
}

// Leaves a box for another control of the screen, as Tab does.
void leave(QWidget *screen, const char *name)
{
    QTest::keyClick(child(screen, name), Qt::Key_Tab);
}

// The number typed and looked up with Enter.
void lookUp(QWidget *screen, const QString &number)
{
    type(screen, "Text1", number);
    enter(screen, "Text1");
}

QStringList entries(QWidget *screen, const char *name)
{
    // The texts of the list in row order.
    auto *list = child<QListWidget>(screen, name);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->item(i)->text());
    return shown;
}

// What the issuing boxes show of a product: name, category, content, add-days, size, expiry.
QStringList shownProduct(QWidget *screen)
{
    return {text(screen, "Text2"), text(screen, "Text3"), text(screen, "Text5"), text(screen, "Text13"),
            text(screen, "Text14"), text(screen, "Text12")};
}

// The boxes after looking up 0001 with the fixture clock: add-days 1 puts the expiry one day after
// the base date, day 5 giving day 6.
const QStringList kFirstProduct{QStringLiteral("品名:幕の内弁当"), QStringLiteral("名称:弁当"), QStringLiteral("内容量:1個"),
                                QStringLiteral("1"), QStringLiteral("65×45(タテ)"), QStringLiteral("消費期限:2024/03/06")};
// All six boxes empty, as on opening and after a look-up that finds nothing.
const QStringList kNothingShown{"", "", "", "", "", ""};

// The colour painted in the middle of a control.
QColor paintedColour(QWidget *control)
{
    // Renders the control and samples the pixel at its horizontal centre, four pixels above the
    // bottom edge, which is where a button's background colour is read.
    const QImage image = control->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() - 4);
}

} // namespace

// "印刷処理": looking products up, changing values for one issue, the base
// date, searching, and printing one kind or a list.
class TestInsatsu : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTodayAndEveryProduct()
    {
        IssuingFixture f;
        const auto screen = f.open();
        QCOMPARE(screen->windowTitle(), QStringLiteral("印刷処理"));
        QCOMPARE(child<QLabel>(screen.get(), "Label1")->text(), QStringLiteral("印 刷 処 理"));
        QCOMPARE(text(screen.get(), "Text1"), QStringLiteral("0000"));
        QCOMPARE(shownProduct(screen.get()), kNothingShown);
        // Year, month, day, hour and minute of the fixture clock, written without leading zeros.
        const QStringList today{"2024", "3", "5", "9", "7"};
        const char *dateBoxes[] = {"Text7", "Text8", "Text9", "Text10", "Text11"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(text(screen.get(), dateBoxes[i]), today.at(i));
            QCOMPARE(textColour(screen.get(), dateBoxes[i]), QColor(0, 0, 0));
        }
        auto *methods = child<QComboBox>(screen.get(), "Combo5");
        // 18 display methods, index 0 computing the date from add-days; the combo is editable, so
        // a text can also be typed in.
        QCOMPARE(methods->count(), 18);
        QCOMPARE(methods->currentIndex(), 0);
        QCOMPARE(methods->currentText(), QStringLiteral("加算日計算での日付表示"));
        QCOMPARE(methods->itemText(17), QStringLiteral("側面右部に記載"));
        QVERIFY(methods->isEditable());
        // List1 holds exactly what the product file lists, in that order; entry 1 shows 0002's
        // text after <m> and not its name.
        QCOMPARE(entries(screen.get(), "List1"), f.products().listEntries().entries);
        QCOMPARE(entries(screen.get(), "List1").at(1), QStringLiteral("0002:朝の便"));
        // The one-kind mode; the dump button is out of sight.
        QCOMPARE(child<QPushButton>(screen.get(), "Command1")->text(), QStringLiteral("印刷"));
        QCOMPARE(child<QPushButton>(screen.get(), "Command6")->text(), QStringLiteral("1種類ずつ発行"));
        // QVERIFY2 prints the control's name when one of them is visible.
        for (const char *hidden : {"List2", "Command7", "Command8", "Command5"})
            QVERIFY2(!child(screen.get(), hidden)->isVisible(), hidden);
        QVERIFY(box(screen.get(), "Text14")->isReadOnly());
        QVERIFY(box(screen.get(), "Text12")->isReadOnly());
        QCOMPARE(box(screen.get(), "Text2")->font().family(), QStringLiteral("ＭＳ ゴシック"));
        // The number box has the focus, its text selected for the first number.
        QTRY_COMPARE(QApplication::focusWidget(), child(screen.get(), "Text1"));
        // QTRY because the text may only be selected after further events.
        QTRY_COMPARE(box(screen.get(), "Text1")->selectedText(), QStringLiteral("0000"));
        QVERIFY(f.messages.shown().isEmpty());
    }

    void everyControlHasItsName_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // The accessible name of each control, or the caption for a button that has none.
        const QList<std::pair<const char *, const char *>> names{
            {"Text1", "登録番号"}, {"Text2", "品名"}, {"Text3", "名称"}, {"Text5", "内容量"}, {"Text13", "加算日"},
            {"Text14", "ラベル"}, {"Text12", "期限表示"}, {"Text7", "年"}, {"Text8", "月"},
            {"Text9", "日"}, {"Text10", "時"}, {"Text11", "分"},
            {"Combo5", "期限表示方法"}, {"Text4", "印刷枚数"}, {"Text6", "キーワードで検索"},
            {"List1", "■登録商品一覧■"}, {"List2", "■発行予定ラベル一覧■"}, {"Command1", "印刷"},
            {"Command2", "印刷結果の表示"}, {"Command3", "終了する"}, {"Command4", "検索"},
            {"Command6", "1種類ずつ発行"}, {"Command7", "印刷"}, {"Command8", "指定行を削除"}, {"Command5", "ダンプ出力"}};
        for (const auto &[control, name] : names)
            QTest::newRow(control) << QString::fromUtf8(control) << QString::fromUtf8(name);
    }
    void everyControlHasItsName()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        IssuingFixture f;
        // Not shown: the names have to be set when the screen is built.
        Insatsu screen(f.context());
        QWidget *widget = screen.findChild<QWidget *>(control);
        QVERIFY(widget);
        // A control with an empty accessible name is expected to be a push button, whose text is
        // read instead.
        const QString spoken = widget->accessibleName().isEmpty() ? qobject_cast<QPushButton *>(widget)->text()
                                                                 : widget->accessibleName();
        QCOMPARE(spoken, name);
    }

    // The printer of user.dat line 1 is not installed: the user is told, the
    // program ends, and nothing else is read.
    void missingPrinterEndsTheProgram()
    {
        IssuingFixture f;
        f.writeUserDat(lines(QStringLiteral("SATO_GONE")));
        Insatsu screen(f.context());
        // The constructor itself ends the screen: one message, an exit request, and List1 never
        // filled.
        QVERIFY(screen.ended());
        QCOMPARE(f.messages.shown(), QStringList{screens::settingsPrinterMissingMessage()});
        QVERIFY(f.exit.requested());
        QVERIFY(entries(&screen, "List1").isEmpty());
    }

    void lookUpByNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        // Typed text becomes a four-digit number: 12 gives 0012, 1.5 rounds to 0002, full-width １
        // gives 0001, and 99999 is kept as 9999, which has no product.
        QTest::newRow("12") << "12" << "0012" << "品名:特製ざるそば";
        QTest::newRow("1.5 rounds to 2") << "1.5" << "0002" << "品名:鮭おにぎり<m>朝の便";
        QTest::newRow("full-width digits") << "１" << "0001" << "品名:幕の内弁当";
        QTest::newRow("99999: none") << "99999" << "9999" << "";
    }
    void lookUpByNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QFETCH(QString, name);
        IssuingFixture f;
        const auto screen = f.open();
        lookUp(screen.get(), typed);
        QCOMPARE(text(screen.get(), "Text1"), number);
        QCOMPARE(text(screen.get(), "Text2"), name);
        // When nothing is found, the focus stays in the number box with its text selected for
        // retyping; a product that is found moves the focus on to the copies box Text4.
        if (name.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text1"));
            QCOMPARE(box(screen.get(), "Text1")->selectedText(), number);
        } else {
            QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text4"));
        }
        QVERIFY(f.messages.shown().isEmpty());
    }

    // Leaving the number box looks it up too; the product's values show,
    // the label size in its colours, the expiry date from the base date.
    void leavingTheNumberShowsTheProduct()
    {
        IssuingFixture f;
        const auto screen = f.open();
        type(screen.get(), "Text1", QStringLiteral("1"));
        leave(screen.get(), "Text1");
        QCOMPARE(text(screen.get(), "Text1"), QStringLiteral("0001"));
        QCOMPARE(shownProduct(screen.get()), kFirstProduct);
        // The label box's colours follow the label size: 65×45 here, and 28×38 for 0002 below.
        QCOMPARE(box(screen.get(), "Text14")->palette().color(QPalette::Base), QColor(192, 192, 255));
        QCOMPARE(textColour(screen.get(), "Text14"), QColor(0, 0, 153));
        for (const char *name : {"Text2", "Text3", "Text5", "Text13"})
            QCOMPARE(textColour(screen.get(), name), QColor(0, 0, 0));
        // Leaving by Tab also lands on the copies box, just as Enter does.
        QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text4"));

        lookUp(screen.get(), QStringLiteral("2"));
        QCOMPARE(text(screen.get(), "Text14"), QStringLiteral("28×38"));
        QCOMPARE(box(screen.get(), "Text14")->palette().color(QPalette::Base), QColor(255, 255, 136));
        QCOMPARE(textColour(screen.get(), "Text14"), QColor(51, 51, 0));
    }

    // "0" or "abc" looks nothing up: the product stays, and so does its
    // label, with its own picture, though the box says 0000.
    void lookupOfNoNumberKeepsTheProduct_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("0") << "0";
        QTest::newRow("abc") << "abc";
    }
    // A shop whose catalogue server is away prints from the copy its
    // workstation kept, and is told so once, with the copy's time.
    void catalogueAwayPrintsFromTheCopy()
    {
        IssuingFixture f;
        store::CatalogueSettings away;
        // A PostgreSQL conninfo whose socket directory does not exist, so the connection fails;
        // connect_timeout limits the wait to two seconds.
        away.conninfo = QStringLiteral("host=/nonexistent/sakurabe dbname=x connect_timeout=2");
        // An empty error text means the settings were written.
        QCOMPARE(store::writeCatalogueSettings(f.work.path(), away), QString());
        const QDateTime copied(QDate(2024, 3, 4), QTime(18, 30), Qt::UTC);
        // The copy keeps the current product bytes along with the copied time, which the notice
        // has to show.
        QCOMPARE(store::OfflineCopy(f.work.path()).write(f.productBytes(), {away.conninfo, QStringLiteral("id"), 9, copied, {}}),
                 QString());
        // With the product file gone, the four entries can only come from the copy.
        QVERIFY(QFile::remove(f.products().paths().product));

        const auto screen = f.open();
        QCOMPARE(entries(screen.get(), "List1").size(), 4);
        // Exactly one notice, on opening; the look-up, printing and search that follow add only
        // the search's own message.
        QCOMPARE(f.messages.shown(), QStringList{store::offlineNotice({true, copied})});
        QVERIFY(f.messages.shown().first().contains(store::shownTime(copied)));
        lookUp(screen.get(), QStringLiteral("12"));
        QCOMPARE(text(screen.get(), "Text2"), QStringLiteral("品名:特製ざるそば"));
        type(screen.get(), "Text4", QStringLiteral("2"));
        click(screen.get(), "Command1");
        QCOMPARE(f.printed().documents.size(), 1);
        type(screen.get(), "Text6", QStringLiteral("焼きそば"));
        click(screen.get(), "Command4");
        QCOMPARE(entries(screen.get(), "List1"), QStringList{QStringLiteral("0003:品名:焼きそば, 大盛")});
        QCOMPARE(f.messages.shown().size(), 2);
        QCOMPARE(f.messages.shown().at(1), QStringLiteral("検索しました"));
    }

    void lookupOfNoNumberKeepsTheProduct()
    {
        QFETCH(QString, typed);
        IssuingFixture f;
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::black);
        // A black picture for 0001 in the fixture folder; the second print must carry the same
        // page image as the first.
        QVERIFY(picture.save(f.path(QStringLiteral("0001.bmp")), "BMP"));
        const auto screen = f.open();
        lookUp(screen.get(), QStringLiteral("1"));
        type(screen.get(), "Text4", QStringLiteral("1"));
        click(screen.get(), "Command1");
        QCOMPARE(f.printed().documents.size(), 1);

        // Both 0 and abc show 0000 in the box yet keep product 0001, its values and its picture.
        lookUp(screen.get(), typed);
        QCOMPARE(text(screen.get(), "Text1"), QStringLiteral("0000"));
        QCOMPARE(shownProduct(screen.get()), kFirstProduct);
        type(screen.get(), "Text4", QStringLiteral("1"));
        click(screen.get(), "Command1");
        QCOMPARE(f.printed().documents.size(), 2);
        QCOMPARE(f.printed().documents.at(1).pages.constFirst().image, f.printed().documents.at(0).pages.constFirst().image);
        QVERIFY(f.messages.shown().isEmpty());
    }

    void failedLookupEmptiesTheProduct()
    {
        IssuingFixture f;
        const auto screen = f.open();
        lookUp(screen.get(), QStringLiteral("1"));
        // The copies typed for 0001 are cleared along with the product when 99 finds nothing.
        type(screen.get(), "Text4", QStringLiteral("2"));
        lookUp(screen.get(), QStringLiteral("99"));
        QCOMPARE(text(screen.get(), "Text1"), QStringLiteral("0099"));
        QCOMPARE(shownProduct(screen.get()), kNothingShown);
        QCOMPARE(text(screen.get(), "Text4"), QString());
        QCOMPARE(box(screen.get(), "Text1")->selectedText(), QStringLiteral("0099"));

        type(screen.get(), "Text4", QStringLiteral("2"));
        click(screen.get(), "Command1");
        // Copies alone print nothing: the message is shown, the focus goes back to the number box,
        // and the button stays enabled.
        QCOMPARE(f.messages.shown(), QStringList{kNoProductToPrint});
        QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text1"));
        QVERIFY(child(screen.get(), "Command1")->isEnabled());
        // The preview button has its own message for a missing product.
        click(screen.get(), "Command2");
        QCOMPARE(f.messages.shown().constLast(), QStringLiteral("商品情報が選択されていません\r商品情報を選択して下さい"));
        QVERIFY(f.printed().documents.isEmpty());
    }

    // A shop that has registered nothing yet: an empty list, and a number
    // that finds nothing, without a word until printing is asked for.
    void noProductFileYet()
    {
        IssuingFixture f;
        QVERIFY(QFile::remove(f.products().paths().product));
        const auto screen = f.open();
        QVERIFY(entries(screen.get(), "List1").isEmpty());
        lookUp(screen.get(), QStringLiteral("1"));
        QCOMPARE(shownProduct(screen.get()), kNothingShown);
        QVERIFY(f.messages.shown().isEmpty());
        type(screen.get(), "Text4", QStringLiteral("1"));
        click(screen.get(), "Command1");
        QCOMPARE(f.messages.shown(), QStringList{kNoProductToPrint});
        QVERIFY(f.printed().documents.isEmpty());
        // Trying to print does not create the product file.
        QVERIFY(!QFile::exists(f.products().paths().product));
    }

    // A product file that is there but cannot be read is said at every
    // reading, never shown as an empty shop.
    void unreadableProductFile()
    {
        IssuingFixture f;
        const QString path = f.products().paths().product;
        QVERIFY(QFile::remove(path));
        // A directory stands where the product file should be, so the path exists but cannot be
        // read as a file.
        QVERIFY(QDir().mkdir(path));
        const auto screen = f.open();
        QVERIFY(entries(screen.get(), "List1").isEmpty());
        // Opening reports the failure once; each later reading, by look-up and then by search,
        // reports it again.
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().constLast().startsWith(QStringLiteral("商品情報の読み込みに失敗しました")));
        lookUp(screen.get(), QStringLiteral("1"));
        QCOMPARE(shownProduct(screen.get()), kNothingShown);
        QCOMPARE(f.messages.shown().size(), 2);
        QVERIFY(f.messages.shown().constLast().startsWith(QStringLiteral("商品情報の読み込みに失敗しました")));
        click(screen.get(), "Command4");
        QCOMPARE(f.messages.shown().size(), 3);
        QVERIFY(f.messages.shown().constLast().startsWith(QStringLiteral("商品情報の読み込みに失敗しました")));
        QVERIFY(entries(screen.get(), "List1").isEmpty());
    }

    // A changed name is red, prints, and leaves the product file alone;
    // typed back it is black again.
    void valuesChangedForThisIssue()
    {
        IssuingFixture f;
        const QByteArray before = f.productBytes();
        const auto screen = f.open();
        lookUp(screen.get(), QStringLiteral("1"));
        type(screen.get(), "Text2", QStringLiteral("品名:特製幕の内"));
        // The name no longer matches the stored product, so it is red; add-days below turns red
        // the same way.
        QCOMPARE(textColour(screen.get(), "Text2"), QColor(255, 0, 0));
        type(screen.get(), "Text13", QStringLiteral("3"));
        QCOMPARE(textColour(screen.get(), "Text13"), QColor(255, 0, 0));
        // Leaving add-days works the expiry out again: base day 5 plus 3 gives day 8.
        leave(screen.get(), "Text13");
        QCOMPARE(text(screen.get(), "Text12"), QStringLiteral("消費期限:2024/03/08"));
        type(screen.get(), "Text4", QStringLiteral("3"));
        click(screen.get(), "Command1");
        QCOMPARE(f.printed().documents.size(), 1);
        // One document with three copies; afterwards the focus moves to the keyword box and the
        // product file keeps its bytes.
        QCOMPARE(f.printed().documents.constFirst().copies, 3);
        QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text6"));
        QCOMPARE(f.productBytes(), before);
        type(screen.get(), "Text2", QStringLiteral("品名:幕の内弁当"));
        // Typed back to the stored name, it is black again: the colour compares the text with the
        // stored product, not with what was typed before.
        QCOMPARE(textColour(screen.get(), "Text2"), QColor(0, 0, 0));
        QVERIFY(f.messages.shown().isEmpty());
    }

    // Passing through the number box without changing it keeps the values
    // changed for this issue; Enter in it looks the product up again.
    void passingThroughTheNumberKeepsChanges()
    {
        IssuingFixture f;
        const auto screen = f.open();
        lookUp(screen.get(), QStringLiteral("1"));
        type(screen.get(), "Text2", QStringLiteral("品名:特製幕の内"));
        // Focus in and Tab out without typing: no look-up happens, so the changed name stays.
        box(screen.get(), "Text1")->setFocus(Qt::MouseFocusReason);
        leave(screen.get(), "Text1");
        QCOMPARE(text(screen.get(), "Text2"), QStringLiteral("品名:特製幕の内"));
        // Enter looks the same number up again, bringing back the stored name.
        enter(screen.get(), "Text1");
        QCOMPARE(text(screen.get(), "Text2"), QStringLiteral("品名:幕の内弁当"));
    }

    void leavingADateBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("red");
        // An out-of-range value gives way to the previous one and stays black; an accepted value
        // that differs from the clock's is red. 08 is shown as 8, and the letter in x6 is never
        // accepted, leaving 6.
        QTest::newRow("year 1989") << "Text7" << "1989" << "2024" << false;
        QTest::newRow("year 2025") << "Text7" << "2025" << "2025" << true;
        QTest::newRow("month 13") << "Text8" << "13" << "3" << false;
        QTest::newRow("day 32") << "Text9" << "32" << "5" << false;
        QTest::newRow("hour 24") << "Text10" << "24" << "9" << false;
        QTest::newRow("minute 60") << "Text11" << "60" << "7" << false;
        QTest::newRow("minute 08") << "Text11" << "08" << "8" << true;
        QTest::newRow("letters are not typed") << "Text9" << "x6" << "6" << true;
    }
    void leavingADateBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, red);
        IssuingFixture f;
        const auto screen = f.open();
        lookUp(screen.get(), QStringLiteral("1"));
        // Object names are Latin-1; the array holds the char pointer the helpers take and lives
        // until the end of the test.
        const QByteArray name = box.toLatin1();
        type(screen.get(), name.constData(), typed);
        leave(screen.get(), name.constData());
        QCOMPARE(text(screen.get(), name.constData()), kept);
        QCOMPARE(textColour(screen.get(), name.constData()), red ? QColor(255, 0, 0) : QColor(0, 0, 0));
        QVERIFY(f.messages.shown().isEmpty());
    }

    // 30 February: said once the box is left, here by a click on the print
    // button, which then prints nothing; the preview does nothing either,
    // and nothing more is said.
    void baseDateThatNamesNoDay()
    {
        IssuingFixture f;
        const auto screen = f.open();
        lookUp(screen.get(), QStringLiteral("1"));
        type(screen.get(), "Text9", QStringLiteral("30"));
        enter(screen.get(), "Text9");
        // Enter on the day moves on to the hour; day 30 plus add-days 1 gives an expiry of 03/31.
        QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text10"));
        QCOMPARE(text(screen.get(), "Text12"), QStringLiteral("消費期限:2024/03/31"));
        type(screen.get(), "Text4", QStringLiteral("1"));
        // Month 2 with day 30 names no day, yet nothing is said while the month box keeps the
        // focus.
        type(screen.get(), "Text8", QStringLiteral("2"));
        QVERIFY(f.messages.shown().isEmpty());
        // Said when the month is left, and again by the print button.
        click(screen.get(), "Command1");
        // QTRY because the messages arrive through the month box's focus-out and the click; two
        // identical texts, both under the error title.
        QTRY_COMPARE(f.messages.shown(), QStringList(2, kInvalidDate));
        QCOMPARE(f.messages.titles(), QStringList(2, QStringLiteral("エラー(異常)")));
        QCOMPARE(text(screen.get(), "Text8"), QStringLiteral("2"));
        QCOMPARE(text(screen.get(), "Text9"), QStringLiteral("30"));
        // The expiry box is emptied for the date that does not exist.
        QCOMPARE(text(screen.get(), "Text12"), QString());
        QVERIFY(f.printed().documents.isEmpty());
        auto *print = child<QPushButton>(screen.get(), "Command1");
        // The message does not leave the print button disabled or pressed down.
        QVERIFY(print->isEnabled() && !print->isDown());
        QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text6"));
        // The preview adds only a third copy of the same message and prints nothing.
        click(screen.get(), "Command2");
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.shown(), QStringList(3, kInvalidDate));
        QVERIFY(f.printed().documents.isEmpty());
    }

    void displayMethodChangesTheExpiryText_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Method 0 computes the date, 1 takes the product's alternative text saved below, 6 is one
        // of the fixed placements, and -1 means free text is typed into the editable combo instead
        // of an index being chosen.
        QTest::newRow("computed") << 0 << "" << "消費期限:2024/03/06";
        QTest::newRow("alternative text") << 1 << "" << "消費期限:別途記載";
        QTest::newRow("a placement") << 6 << "" << "消費期限:表面上部に記載";
        QTest::newRow("typed") << -1 << "ふたに記載" << "消費期限:ふたに記載";
    }
    void displayMethodChangesTheExpiryText()
    {
        QFETCH(int, method);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        IssuingFixture f;
        store::ProductRecord product = testsupport::sampleProduct(QStringLiteral("0001"));
        product.expiryAltText = QStringLiteral("別途記載");
        f.save(product);
        const auto screen = f.open();
        lookUp(screen.get(), QStringLiteral("1"));
        auto *methods = child<QComboBox>(screen.get(), "Combo5");
        if (method >= 0) {
            // setCurrentIndex does not emit activated, which Qt keeps for the user's choices, so
            // the test emits it as a choice from the list would.
            methods->setCurrentIndex(method);
            emit methods->activated(method);
        } else {
            methods->setFocus();
            methods->lineEdit()->selectAll();
            // The commit goes to the combo, which passes input-method events on to its line edit.
            keyIn(methods, typed);
        }
        QCOMPARE(text(screen.get(), "Text12"), shown);
    }

    // Enter goes along the fixed path and is never typed.
    void enterMovesOn_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("name") << "Text2" << "Text3";
        QTest::newRow("category") << "Text3" << "Text5";
        QTest::newRow("content") << "Text5" << "Text13";
        QTest::newRow("add-days") << "Text13" << "Text4";
        // From the copies box Enter goes to the print button, from the minute to the method combo,
        // and from the combo back to the name; an empty keyword sends the focus to the number box.
        QTest::newRow("copies") << "Text4" << "Command1";
        QTest::newRow("year") << "Text7" << "Text8";
        QTest::newRow("month") << "Text8" << "Text9";
        QTest::newRow("day") << "Text9" << "Text10";
        QTest::newRow("hour") << "Text10" << "Text11";
        QTest::newRow("minute") << "Text11" << "Combo5";
        QTest::newRow("method") << "Combo5" << "Text2";
        QTest::newRow("empty keyword") << "Text6" << "Text1";
    }
    void enterMovesOn()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        IssuingFixture f;
        const auto screen = f.open();
        lookUp(screen.get(), QStringLiteral("1"));
        QWidget *start = screen->findChild<QWidget *>(from);
        start->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen->findChild<QWidget *>(to));
        // Enter in any box must not look the product up again or change what is shown.
        QCOMPARE(shownProduct(screen.get()), kFirstProduct);
        QVERIFY(f.messages.shown().isEmpty());
    }

    // The keyboard path of a shop: number, Enter, copies, Enter, Enter.
    void printingFromTheKeyboard()
    {
        IssuingFixture f;
        const auto screen = f.open();
        // Starts from the focus the screen gives, the number box: Enter looks up 0012 and moves to
        // the copies, Enter moves to the print button, and Enter on the button prints.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.printed().documents.size(), 1);
        QCOMPARE(f.printed().documents.constFirst().copies, 2);
        // After printing the focus waits in the keyword box; a keyword and Enter move it to the
        // search button.
        QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text6"));
        keyIn(QApplication::focusWidget(), QStringLiteral("そば"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Command4"));
    }

    void choosingFromTheProductList()
    {
        IssuingFixture f;
        const auto screen = f.open();
        auto *list = child<QListWidget>(screen.get(), "List1");
        // Row 2 is the third entry, 0003.
        QListWidgetItem *third = list->item(2);
        const QRect where = list->visualItemRect(third);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where.center());
        QCOMPARE(text(screen.get(), "Text1"), QStringLiteral("0000")); // a single click chooses nothing yet
        // Only a double click chooses the entry and looks it up.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where.center());
        QCOMPARE(text(screen.get(), "Text1"), QStringLiteral("0003"));
        QCOMPARE(text(screen.get(), "Text2"), QStringLiteral("品名:焼きそば, 大盛"));

        list->setFocus();
        list->setCurrentRow(3);
        // Enter on the current row chooses 0012 and moves the focus on to the copies box.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(text(screen.get(), "Text1"), QStringLiteral("0012"));
        QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text4"));
    }

    void keywordSearch_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("message");
        // Search results show each product's full stored name, 0002's text after <m> included,
        // unlike the list on opening; an empty keyword lists all four.
        QTest::newRow("empty: every product as stored")
            << "" << QStringList{"0001:品名:幕の内弁当", "0002:品名:鮭おにぎり<m>朝の便", "0003:品名:焼きそば, 大盛",
                                 "0012:品名:特製ざるそば"}
            << "検索しました";
        QTest::newRow("the memo shows") << "朝の便" << QStringList{"0002:品名:鮭おにぎり<m>朝の便"} << "検索しました";
        QTest::newRow("a comma") << "," << QStringList{"0003:品名:焼きそば, 大盛"} << "検索しました";
        // A keyword matching a field other than the shown name still finds products, here every
        // one of the four.
        QTest::newRow("another field") << "名称:弁当" << QStringList{"0001:品名:幕の内弁当", "0002:品名:鮭おにぎり<m>朝の便",
                                                                "0003:品名:焼きそば, 大盛", "0012:品名:特製ざるそば"}
                                    << "検索しました";
    }
    void keywordSearch()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, listed);
        QFETCH(QString, message);
        IssuingFixture f;
        const auto screen = f.open();
        type(screen.get(), "Text6", keyword);
        click(screen.get(), "Command4");
        QCOMPARE(entries(screen.get(), "List1"), listed);
        QCOMPARE(f.messages.shown(), QStringList{message});
    }

    void keywordFoundNowhere()
    {
        IssuingFixture f;
        const auto screen = f.open();
        type(screen.get(), "Text6", QStringLiteral("カレー"));
        click(screen.get(), "Command4");
        // When nothing is found, the message is shown, the focus stays for retyping, and the list
        // keeps what it showed before.
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("入力されたキーワードに対する商品がありません")});
        QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text6"));
        QCOMPARE(entries(screen.get(), "List1"), f.products().listEntries().entries);
    }

    void f12ShowsAndHidesTheDumpButton()
    {
        IssuingFixture f;
        const auto screen = f.open();
        QWidget *keyword = child(screen.get(), "Text6");
        keyword->setFocus();
        // F12 sent to the keyword box shows Command5, and a second F12 hides it again.
        QTest::keyClick(keyword, Qt::Key_F12);
        QVERIFY(child(screen.get(), "Command5")->isVisible());
        QTest::keyClick(keyword, Qt::Key_F12);
        QVERIFY(!child(screen.get(), "Command5")->isVisible());
    }

    // The several-kinds mode: the list collects entries, prints them in
    // order, and starts empty each time the mode is entered.
    void severalKinds()
    {
        IssuingFixture f;
        const auto screen = f.open();
        auto *list1 = child(screen.get(), "List1");
        // List1's height in the one-kind mode, kept for the checks after each switch.
        const int fullHeight = list1->height();
        // The mode button's background: one colour for one kind, another for several kinds.
        QCOMPARE(paintedColour(child(screen.get(), "Command6")), QColor(255, 224, 192));
        click(screen.get(), "Command6");
        QCOMPARE(child<QPushButton>(screen.get(), "Command6")->text(), QStringLiteral("複数種類をまとめて発行"));
        QCOMPARE(paintedColour(child(screen.get(), "Command6")), QColor(192, 192, 255));
        QCOMPARE(child<QPushButton>(screen.get(), "Command1")->text(), QStringLiteral("登録"));
        for (const char *shown : {"List2", "Command7", "Command8"})
            QVERIFY2(child(screen.get(), shown)->isVisible(), shown);
        // QTRY because List1 may only reach its smaller height, making room for List2, after
        // layout has run.
        QTRY_VERIFY(list1->height() < fullHeight * 2 / 3);

        // In this mode Command1 registers instead of printing: each number and its copies add a
        // line to List2 in the order entered, and the focus returns to the number box.
        for (const auto &[number, copies] : {std::pair{"1", "2"}, std::pair{"12", "3"}, std::pair{"2", "1"}}) {
            lookUp(screen.get(), QLatin1String(number));
            type(screen.get(), "Text4", QLatin1String(copies));
            click(screen.get(), "Command1");
            QCOMPARE(QApplication::focusWidget(), child(screen.get(), "Text1"));
        }
        QCOMPARE(entries(screen.get(), "List2"), (QStringList{"0001 品名:幕の内弁当 2枚", "0012 品名:特製ざるそば 3枚",
                                                              "0002 品名:鮭おにぎり<m>朝の便 1枚"}));
        QVERIFY(f.printed().documents.isEmpty());

        // With no row selected nothing is removed; removing row 0 leaves no selection, so the next
        // click removes nothing either.
        click(screen.get(), "Command8"); // nothing selected: nothing goes
        child<QListWidget>(screen.get(), "List2")->setCurrentRow(0);
        click(screen.get(), "Command8");
        click(screen.get(), "Command8"); // the next line is not chosen for the user
        QCOMPARE(entries(screen.get(), "List2"), (QStringList{"0012 品名:特製ざるそば 3枚", "0002 品名:鮭おにぎり<m>朝の便 1枚"}));
        // Printing the list sends one document per line, in list order, with that line's copies;
        // the list and the button both stay.
        click(screen.get(), "Command7");
        QCOMPARE(f.printed().documents.size(), 2);
        QCOMPARE(f.printed().documents.at(0).copies, 3);
        QCOMPARE(f.printed().documents.at(1).copies, 1);
        QVERIFY(child(screen.get(), "Command7")->isEnabled());

        // Back to one kind: the list stays, hidden; the next switch empties it.
        click(screen.get(), "Command6");
        QVERIFY(!child(screen.get(), "List2")->isVisible());
        QCOMPARE(entries(screen.get(), "List2").size(), 2);
        QTRY_COMPARE(list1->height(), fullHeight);
        click(screen.get(), "Command6");
        QVERIFY(entries(screen.get(), "List2").isEmpty());
        click(screen.get(), "Command7");
        // Printing an empty list gives this message and nothing else.
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("印刷する商品が登録されていません。\rまずは登録を行って下さい")});
    }

    void dumpOutputFillsTheIssueList()
    {
        IssuingFixture f;
        const auto screen = f.open();
        click(screen.get(), "Command6");
        QWidget *keyword = child(screen.get(), "Text6");
        keyword->setFocus();
        QTest::keyClick(keyword, Qt::Key_F12);
        // Command5 appears only after F12; it fills List2 with every product at one copy each,
        // prints nothing, and leaves both buttons enabled.
        click(screen.get(), "Command5");
        QCOMPARE(entries(screen.get(), "List2"),
                 (QStringList{"0001 品名:幕の内弁当 1枚", "0002 品名:鮭おにぎり<m>朝の便 1枚", "0003 品名:焼きそば, 大盛 1枚",
                              "0012 品名:特製ざるそば 1枚"}));
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("ダンプ印刷を完了しました")});
        QVERIFY(f.printed().documents.isEmpty());
        QVERIFY(child(screen.get(), "Command1")->isEnabled());
        QVERIFY(child(screen.get(), "Command5")->isEnabled());
    }

    void previewOpensItsWindow()
    {
        IssuingFixture f;
        const auto screen = f.open();
        lookUp(screen.get(), QStringLiteral("1"));
        click(screen.get(), "Command2");
        // The preview opens as its own top-level window, so every top-level widget is checked for
        // a visible PreviewWindow.
        const auto previewShown = [] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (qobject_cast<print::PreviewWindow *>(window) && window->isVisible())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(previewShown());
        QVERIFY(f.printed().documents.isEmpty());
        QVERIFY(f.messages.shown().isEmpty());
    }

    // What a box keeps of a paste: no line breaks, half-width digits.
    void pastesAreCleaned()
    {
        IssuingFixture f;
        const auto screen = f.open();
        QLineEdit *number = box(screen.get(), "Text1");
        number->setFocus();
        number->selectAll();
        // insert() puts the text in as a paste does: the line break and the tab are dropped,
        // full-width digits become half-width, and the year keeps only its digits.
        number->insert(QStringLiteral("１２\r\n"));
        QCOMPARE(number->text(), QStringLiteral("12"));
        QLineEdit *name = box(screen.get(), "Text2");
        name->setFocus();
        name->selectAll();
        name->insert(QStringLiteral("幕の\t内"));
        QCOMPARE(name->text(), QStringLiteral("幕の内"));
        QLineEdit *year = box(screen.get(), "Text7");
        year->setFocus();
        year->selectAll();
        year->insert(QStringLiteral("２０２５年"));
        QCOMPARE(year->text(), QStringLiteral("2025"));
    }

    void closingButton()
    {
        IssuingFixture f;
        const auto screen = f.open();
        click(screen.get(), "Command3");
        // Command3 hides the screen; the unique_ptr still owns it, so only its visibility is
        // checked.
        QVERIFY(!screen->isVisible());
    }
};

QTEST_MAIN(TestInsatsu)
#include "tst_insatsu.moc"
