/*
 * Drives the program from a first start with no user.dat through the printer choice, the menu, the
 * registration screen and a change of data location. It uses a screen fixture with a CUPS printer
 * system whose output goes to a PDF folder. After each step it checks the saved user.dat lines,
 * the confirmations and messages the fixture recorded, and whether the program asked to exit.
 */
#include "app/mainmenu.h"
#include "app/screenopeners.h"
#include "platform/cupsprintersystem.h"
#include "platform/pdfprinter.h"
#include "screens/registration/stouroku.h"
#include "screens/settings/settei.h"
#include "tests/support/combolist.h"
#include "tests/support/screenfixture.h"
#include "tests/support/spooler.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

// Returns the visible settings window among the top-level widgets, or null when none is open.
screens::Settei *openSettings()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *settings = qobject_cast<screens::Settei *>(window); settings && settings->isVisible())
            return settings;
    }
    return nullptr;
}

} // namespace

// A shop's first start: no user.dat, no USB memory, a label printer on the
// spooler. The program asks for the printer before anything else.
class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    // Every case needs a running spooler; without one the test fails with the support library's
    // message.
    void initTestCase() { QVERIFY2(testsupport::spoolerRunning(), testsupport::kNoSpooler); }

    void choosesThePrinterThenShowsTheMenu()
    {
        testsupport::ScreenFixture f;
        platform::CupsPrinterSystem cups(f.clock, platform::PdfPrinter::outputFolder(f.work.path()));
        f.printerSystem = &cups;
        const screens::AppContext context = f.context();
        app::MainMenu menu(context, app::programScreens(context));
        menu.start();
        // With no user.dat the menu stays hidden, and the settings screen opens first.
        QVERIFY(!menu.isVisible());
        screens::Settei *settings = openSettings();
        QVERIFY(settings);

        auto *printer = settings->findChild<QComboBox *>(QStringLiteral("Combo1"));
        QCOMPARE(printer->currentText(), QStringLiteral("ﾌﾟﾘﾝﾀｰをお選び下さい"));
        testsupport::chooseFromList(printer, QStringLiteral("SATO_CT4-LX_2130"));
        QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

        const auto saved = store::readUserSettings(f.work.path());
        QVERIFY(saved);
        // The nine lines user.dat holds after the first save: the chosen printer, then values the
        // test never set.
        QCOMPARE(saved->lines(), (QStringList{"SATO_CT4-LX_2130", "150", "0", "しない", "ハードディスク", "0514",
                                              "ソフトウェアにて生成", "100", "0"}));
        QCOMPARE(f.confirmation.asked().size(), 1);
        QCOMPARE(f.confirmation.asked().constFirst().line1, QStringLiteral("設定を登録しました"));
        // QTRY_VERIFY keeps the event loop running until the menu shows or the wait times out.
        QTRY_VERIFY(menu.isVisible());
        QVERIFY(!openSettings());
        QVERIFY(f.messages.shown().isEmpty());
        QVERIFY(!f.exit.requested());

        // The registration screen opens from the menu on that printer, and
        // leads back to it.
        QTest::mouseClick(menu.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        screens::S_Touroku *registration = nullptr;
        // Finds the registration window the same way as the settings window, among the visible
        // top-level widgets.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *s = qobject_cast<screens::S_Touroku *>(window); s && s->isVisible())
                registration = s;
        }
        QVERIFY(registration);
        QVERIFY(!menu.isVisible());
        // Queues the left answer for the next confirmation the fake records, so closing with
        // Command2 goes on without a dialog.
        f.confirmation.answerNext(screens::ConfirmationAnswer::Left);
        QTest::mouseClick(registration->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        QTRY_VERIFY(menu.isVisible());

        // With a USB memory in, moving the products ends the program.
        QVERIFY(QDir(f.work.path()).mkdir(QStringLiteral("usb")));
        // A "usb" folder inside the work folder now serves as the memory drive, so the location
        // combo is enabled.
        f.drive = platform::FixedDriveFinder(f.path(QStringLiteral("usb/")));
        QTest::mouseClick(menu.findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
        settings = openSettings();
        QVERIFY(settings);
        auto *location = settings->findChild<QComboBox *>(QStringLiteral("Combo3"));
        QVERIFY(location->isEnabled());
        location->setCurrentIndex(location->findText(QStringLiteral("ＵＳＢメモリ")));
        QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        // Changing the location shows this single message, with two CRs between its sentences,
        // asks the program to exit, and has already stored the new location in user.dat.
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("商品情報の保存先を変更しましたので、ソフトウェアを一旦終了します\r\r"
                                                                "恐れ入りますが、さくらべを再度起動して下さい")});
        QVERIFY(f.exit.requested());
        QCOMPARE(store::readUserSettings(f.work.path())->dataLocation, QStringLiteral("ＵＳＢメモリ"));
    }
};

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
