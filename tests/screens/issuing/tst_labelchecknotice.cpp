#include "print/labeljobfill.h"
#include "screens/issuing/insatsu.h"
#include "screens/issuing/labelchecknotice.h"
#include "tests/support/checkedlabel.h"
#include "tests/support/screenfixture.h"
#include "tests/support/typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using screens::Insatsu;

namespace {

const QString kPrinter = u"SATO_T408v"_s;

// A shop with a clean product 0001, one whose mayonnaise hides its egg
// (0002) and one with walnuts (0003); the clock stands at 2024-03-05, when
// walnuts were not yet mandatory.
struct NoticeFixture : testsupport::ScreenFixture
{
    NoticeFixture()
    {
        printers->addPrinter({kPrinter, 203, platform::FakePrinterSystem::labelPrinterForms()});
        writeUserDat({kPrinter, u"1740"_s, u"110"_s, u"しない"_s, u"ハードディスク"_s, u"0000"_s, u"ソフトウェアにて生成"_s,
                      u"1740"_s, u"20"_s});
        save(testsupport::cleanLabel());
        save(withIngredients(u"0002"_s, u"原材料名:米､ツナ､マヨネーズ､のり"_s));
        save(withIngredients(u"0003"_s, u"原材料名:小麦粉､砂糖､ウォールナッツ"_s));
    }

    static store::ProductRecord withIngredients(const QString &number, const QString &ingredients)
    {
        store::ProductRecord record = testsupport::cleanLabel();
        record.number = number;
        record.ingredients = ingredients;
        return record;
    }
    void save(const store::ProductRecord &record) const
    {
        QVERIFY(print::productFileFor(work.path(), settings.readOrDefaults(), QString()).saveRecord(record).ok);
    }

    std::unique_ptr<Insatsu> open()
    {
        auto screen = std::make_unique<Insatsu>(context());
        screen->show();
        screen->activateWindow();
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("the issuing screen did not become active");
        return screen;
    }
};

QLineEdit *box(QWidget *screen, const char *name)
{
    return screen->findChild<QLineEdit *>(QLatin1String(name));
}

screens::LabelCheckNotice *notice(QWidget *screen)
{
    return screen->findChild<screens::LabelCheckNotice *>(u"LabelCheckNotice"_s);
}

// Types into a box, its text replaced, as a user does.
void type(QWidget *screen, const char *name, const QString &typed)
{
    QLineEdit *edit = box(screen, name);
    edit->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
}

void lookUp(QWidget *screen, const QString &number)
{
    type(screen, "Text1", number);
    QTest::keyClick(box(screen, "Text1"), Qt::Key_Return);
}

} // namespace

// The issuing screen's notice: a product about to be printed with an
// error-level finding says so in red, and printing goes on as before.
class TestLabelCheckNotice : public QObject
{
    Q_OBJECT

private slots:
    void errorIsNoticed()
    {
        NoticeFixture f;
        const auto screen = f.open();
        screens::LabelCheckNotice *label = notice(screen.get());
        QVERIFY(label);
        QVERIFY(!label->isVisible());
        QCOMPARE(label->accessibleDescription(), u"表示チェック"_s);
        // Its text is its name: a screen reader says the value.
        QCOMPARE(label->accessibleName(), QString());

        lookUp(screen.get(), u"2"_s);
        QTRY_VERIFY(label->isVisible());
        QVERIFY2(label->text().startsWith(u"表示チェック: 要確認 1件　原材料名の「マヨネーズ」には卵が含まれますが"_s),
                 qPrintable(label->text()));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));

        // A product without errors: the notice goes.
        lookUp(screen.get(), u"1"_s);
        QTRY_VERIFY(!label->isVisible());
        QVERIFY(f.messages.shown().isEmpty());
    }

    // The check is made for the labels' base date: walnuts are mandatory
    // from 1 April 2025, a warning before, and a warning is no notice.
    void baseDateDecides()
    {
        NoticeFixture f;
        const auto screen = f.open();
        screens::LabelCheckNotice *label = notice(screen.get());
        lookUp(screen.get(), u"3"_s);
        label->checkNow(); // what the pause after the lookup would do
        QVERIFY(!label->isVisible());
        type(screen.get(), "Text7", u"2025"_s);
        type(screen.get(), "Text8", u"4"_s);
        QTRY_VERIFY(label->isVisible());
        QVERIFY2(label->text().contains(u"ウォールナッツ"_s), qPrintable(label->text()));
    }

    // Nothing new is asked: the label prints as it always did.
    void printingGoesOn()
    {
        NoticeFixture f;
        const auto screen = f.open();
        lookUp(screen.get(), u"2"_s);
        QTRY_VERIFY(notice(screen.get())->isVisible());
        type(screen.get(), "Text4", u"1"_s);
        QTest::mouseClick(screen->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
        QCOMPARE(f.printers->record(kPrinter).documents.size(), 1);
        QVERIFY(f.messages.shown().isEmpty());
        QVERIFY(f.confirmation.asked().isEmpty());
    }

    // The room for the notice is kept: nothing of the screen moves when it comes.
    void formStaysPut()
    {
        NoticeFixture f;
        const auto screen = f.open();
        QWidget *print = screen->findChild<QPushButton *>(u"Command1"_s);
        const QPoint before = print->mapTo(screen.get(), QPoint());
        const QSize size = screen->size();
        lookUp(screen.get(), u"2"_s);
        QTRY_VERIFY(notice(screen.get())->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(print->mapTo(screen.get(), QPoint()), before);
        QCOMPARE(screen->size(), size);
    }
};

QTEST_MAIN(TestLabelCheckNotice)
#include "tst_labelchecknotice.moc"
