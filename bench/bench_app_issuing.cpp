// Times the issuing screen on a full product file of 9999 products: opening
// until the first paint, a lookup, keyword searches, a keystroke in a box
// and registering on a long issue list. With --catalogue the products live in
// a catalogue on a private PostgreSQL server instead, and the first opening
// on a workstation without a copy is timed on its own.
// Run by hand: ./bench/bench_app_issuing [runs] [--catalogue]
// It runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench/benchsupport.h"
#include "platform/clock.h"
#include "platform/fakeprintersystem.h"
#include "platform/messagesink.h"
#include "platform/programexit.h"
#include "platform/removabledrive.h"
#include "screens/common/appcontext.h"
#include "screens/common/confirmation.h"
#include "screens/issuing/insatsu.h"
#include "store/cp932.h"
#include "store/productfile.h"
#include "store/settingssource.h"
#include "store/usersettings.h"
#include "tests/support/sampleproduct.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The same name is registered with the fake printer system and written into user.dat, so the
// screen finds the printer that user.dat names.
const QString kPrinter = QStringLiteral("SATO_T408v");

void require(bool ok, const char *what)
{
    // Any failed setup or check ends the whole run with exit code 1, so no timings from a screen
    // in the wrong state are reported.
    if (!ok) {
        std::fprintf(stderr, "bench_app_issuing: %s failed\n", what);
        std::exit(1);
    }
}

// before() runs outside the measured span on every run, and only operation() is timed. Nanoseconds
// are divided by 1e6, so 2,500,000 ns is reported as 2.5 ms.
std::vector<double> timed(int runs, const std::function<void()> &before, const std::function<void()> &operation)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        before();
        QElapsedTimer timer;
        timer.start();
        operation();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// sendEvent delivers the press and release synchronously, so the screen's handling has finished
// when press() returns, and a timed press includes it.
void press(QWidget *widget, int key, const QString &text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

// A working folder with user.dat and a product file of 9999 products.
struct Shop
{
    Shop()
    {
        require(dir.isValid(), "temporary folder");
        printers.addPrinter({kPrinter, 203, platform::FakePrinterSystem::labelPrinterForms()});
        store::UserSettings lines = store::UserSettings::defaults();
        lines.printer = kPrinter;
        lines.dataLocation = store::kLocationHardDisk.toString();
        require(store::writeUserSettings(dir.path(), lines).ok, "user.dat");
        const store::ProductFile file(store::productFilePaths(dir.path()));
        // The file is a header line followed by 9999 records, each converted to CP932 and ended
        // with CRLF.
        QByteArray content = store::toCp932(store::productFileHeader()) + "\r\n";
        for (int n = 1; n <= 9999; ++n) {
            // Numbers are zero-padded to four digits, so 7 becomes "0007" and 9999 stays "9999".
            const QString number = QString::number(n).rightJustified(4, u'0');
            store::ProductRecord product = testsupport::sampleProduct(number, QStringLiteral("品名:特製ざるそば%1号").arg(n));
            // Every product gets the same responsible line, which is why the "㈱さくら食品, 東京" search
            // below expects all 9999 products.
            product.responsible = QStringLiteral("製造者:㈱さくら食品, 東京都千代田区1-1");
            content += store::toCp932(product.recordText()) + "\r\n";
        }
        QFile out(file.paths().product);
        // This checks both that the file opened and that every byte was written. A short write
        // counts as a failure.
        require(out.open(QIODevice::WriteOnly) && out.write(content) == content.size(), "the product file");
        // The size is kept for the MB figure in the final report: bytes / 1e6.
        bytes = content.size();
    }

    screens::AppContext context()
    {
        // The context holds pointers to Shop's members, so it is valid only while this Shop
        // exists. In main, the Shop lives until the end.
        screens::AppContext c{dir.path(), &messages, &exit, &clock, &drive};
        c.printers = &printers;
        c.confirmation = &confirmation;
        c.settings = &settings;
        return c;
    }

    QTemporaryDir dir;
    qint64 bytes = 0;
    platform::FakePrinterSystem printers;
    platform::RecordingMessageSink messages;
    platform::RecordingProgramExit exit;
    platform::FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7))};
    platform::FixedDriveFinder drive;
    screens::ScriptedConfirmation confirmation;
    store::FileSettingsSource settings{dir.path()};
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A first argument starting with '-' is read as a flag, not as a run count, and the default is
    // then 15. A non-numeric count gives atoi 0, which std::max raises to 1.
    const int runs = argc > 1 && argv[1][0] != '-' ? std::max(1, std::atoi(argv[1])) : 15;
    Shop shop;
    const screens::AppContext context = shop.context();
    std::unique_ptr<bench::CatalogueSetUp> catalogue;
    if (bench::wantsCatalogue(argc, argv)) {
        // The products are moved before any screen is made, so every timed opening after this
        // reads from the catalogue.
        catalogue = bench::moveIntoCatalogue(shop.dir.path());
        require(catalogue != nullptr, "the catalogue");
        // A single untimed-setup run. The screen opened here is destroyed when the lambda returns.
        const std::vector<double> first = timed(1, [] {}, [&] {
            screens::Insatsu opened(context);
            bench::FirstPaint paint(&opened);
            opened.show();
            while (!paint.painted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
        bench::report("first opening, no copy on this workstation", first);
    }

    // The screen is kept outside the timed lambda so that the last one opened stays for the steps
    // below. before() resets it, so destroying the previous screen is never part of a measurement.
    std::unique_ptr<screens::Insatsu> screen;
    const std::vector<double> opening = timed(
        runs, [&] { screen.reset(); },
        [&] {
            screen = std::make_unique<screens::Insatsu>(context);
            bench::FirstPaint paint(screen.get());
            screen->show();
            // This wait has no time limit. A screen that never paints hangs the benchmark.
            while (!paint.painted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
    // Checks that the opened screen lists all 9999 products before anything else is measured.
    require(screen->findChild<QListWidget *>(QStringLiteral("List1"))->count() == 9999, "listing");
    screen->activateWindow();

    auto *number = screen->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *name = screen->findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto *keyword = screen->findChild<QLineEdit *>(QStringLiteral("Text6"));
    auto *search = screen->findChild<QPushButton *>(QStringLiteral("Command4"));
    auto *list = screen->findChild<QListWidget *>(QStringLiteral("List1"));
    const auto nothing = [] {};

    // The number is set outside the timed span, and only the Enter key is measured. The name check
    // that follows confirms the lookup loaded record 9998.
    const std::vector<double> lookup = timed(
        runs, [&] { number->setText(QStringLiteral("9998")); },
        [&] { press(number, Qt::Key_Return); });
    require(name->text() == u"品名:特製ざるそば9998号", "lookup");

    // Each run sets the keyword and clears the recorded messages before the timed click. require()
    // inside the timed span checks the list count after every search.
    const auto searchFor = [&](const QString &word, int expected) {
        return timed(
            runs, [&] { keyword->setText(word); shop.messages.clear(); },
            [&] {
                search->click();
                require(list->count() == expected, "keyword search");
            });
    };
    const std::vector<double> oneFound = searchFor(QStringLiteral("9998号"), 1);
    const std::vector<double> allFound = searchFor(QStringLiteral("弁当"), 9999); // every category is 弁当
    // "㈱" is stored in two ways and the comma as its escape; "〓" is what a
    // broken byte reads as, so no line is passed over undecoded.
    const std::vector<double> allByTwin = searchFor(QStringLiteral("㈱さくら食品, 東京"), 9999);
    const std::vector<double> allDecoded = searchFor(QStringLiteral("〓"), 9999);
    // A keyword that matches nothing still expects 9999 rows, because the list is filled again
    // with every product. An empty keyword below gives the same result.
    const std::vector<double> noneFound = searchFor(QStringLiteral("カレー"), 9999);
    const std::vector<double> emptyKeyword = searchFor(QString(), 9999);

    name->setFocus();
    // before() does nothing here, so each run types one more "a" into the 品名 box.
    const std::vector<double> keystroke = timed(runs, nothing, [&] { press(name, Qt::Key_A, QStringLiteral("a")); });

    screen->findChild<QPushButton *>(QStringLiteral("Command6"))->click();
    number->setText(QStringLiteral("0001"));
    press(number, Qt::Key_Return);
    screen->findChild<QLineEdit *>(QStringLiteral("Text4"))->setText(QStringLiteral("1"));
    auto *main = screen->findChild<QPushButton *>(QStringLiteral("Command1"));
    // Each click of Command1 adds one entry to List2. The first 999 clicks are untimed, so only
    // the 1000th is measured against a long list.
    for (int i = 0; i < 999; ++i)
        main->click();
    const std::vector<double> register1000 = timed(1, nothing, [&] { main->click(); });
    // After 999 untimed clicks plus the timed one, List2 must hold exactly 1000 entries.
    require(screen->findChild<QListWidget *>(QStringLiteral("List2"))->count() == 1000, "issue list");

    // The product file size is shown in MB (bytes / 1e6), next to the run count.
    std::printf("issuing screen: 9999 products, %.1f MB, %d runs\n", static_cast<double>(shop.bytes) / 1e6, runs);
    bench::report("open until painted", opening);
    bench::report("lookup (Enter in 登録番号)", lookup);
    bench::report("search, one product", oneFound);
    bench::report("search, every product", allFound);
    bench::report("search, every product, \"㈱…, …\" (four forms)", allByTwin);
    bench::report("search, \"〓\" (every line decoded, none found)", allDecoded);
    bench::report("search, none (the list filled again)", noneFound);
    bench::report("search, empty keyword", emptyKeyword);
    bench::report("keystroke in 品名", keystroke);
    bench::report("register the 1000th issue entry", register1000);
    return 0;
}
