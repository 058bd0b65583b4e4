// Times the registration screen over a product file of 9999 products: the
// screen opened until its first paint, and a record loaded from the number
// box (typed number and Enter). Targets: under 200 ms to open, under 50 ms
// for a lookup. With --catalogue the products live in a catalogue on a
// private PostgreSQL server instead, and the first opening on a workstation
// without a copy is timed on its own.
// Run by hand: ./bench/bench_app_registration [runs] [--catalogue]

#include "bench/benchsupport.h"
#include "platform/clock.h"
#include "platform/fakeprintersystem.h"
#include "platform/messagesink.h"
#include "platform/programexit.h"
#include "platform/removabledrive.h"
#include "screens/common/appcontext.h"
#include "screens/common/confirmation.h"
#include "screens/registration/stouroku.h"
#include "store/cp932.h"
#include "store/productrecord.h"
#include "store/settingssource.h"
#include "store/usersettings.h"
#include "tests/support/sampleproduct.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {


// 9999 products, written as the store writes them.
void writeProducts(const QString &dir)
{
    // Built the same way as the issuing benchmark's file: header, then one CP932 record per line,
    // each ended with CRLF.
    QByteArray bytes = store::toCp932(store::productFileHeader()) + "\r\n";
    for (int n = 1; n <= 9999; ++n) {
        const store::ProductRecord r = testsupport::sampleProduct(QString::number(n).rightJustified(4, u'0'),
                                                                  QStringLiteral("品名:特製ざるそば%1号").arg(n));
        bytes += store::toCp932(r.recordText()) + "\r\n";
    }
    // The product file name is written directly into the folder.
    QFile file(dir + QStringLiteral("/商品情報.tsv"));
    // A failed open or a short write ends the benchmark with code 1 and no message.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As in the issuing benchmark, a first argument starting with '-' is a flag, not a run count.
    // The default here is 10, and a count below 1 becomes 1.
    const int runs = argc > 1 && argv[1][0] != '-' ? std::max(1, atoi(argv[1])) : 10;

    QTemporaryDir dir;
    store::UserSettings settings = store::UserSettings::defaults();
    settings.printer = QStringLiteral("SATO_T408v");
    settings.dataLocation = store::kLocationHardDisk.toString();
    if (!store::writeUserSettings(dir.path(), settings).ok)
        return 1;
    writeProducts(dir.path());
    std::unique_ptr<bench::CatalogueSetUp> catalogue;
    // The products are moved into the catalogue only when asked. A failed move ends with 1 before
    // any screen is made.
    if (bench::wantsCatalogue(argc, argv) && !(catalogue = bench::moveIntoCatalogue(dir.path())))
        return 1;

    platform::FakePrinterSystem printers;
    printers.addPrinter({QStringLiteral("SATO_T408v"), 203, platform::FakePrinterSystem::labelPrinterForms()});
    platform::RecordingMessageSink messages;
    platform::RecordingProgramExit exit;
    platform::SystemClock clock;
    platform::FixedDriveFinder drive;
    screens::ScriptedConfirmation confirmation;
    const store::FileSettingsSource source(dir.path());
    screens::AppContext context{dir.path(), &messages, &exit, &clock, &drive};
    context.printers = &printers;
    context.confirmation = &confirmation;
    context.settings = &source;

    // Used only for the single catalogue opening. It times from constructing the screen to its
    // first paint, and the screen is destroyed when the lambda returns.
    const auto openOnce = [&] {
        QElapsedTimer timer;
        timer.start();
        screens::S_Touroku screen(context);
        bench::FirstPaint paint(&screen);
        screen.show();
        // processEvents() without a time limit. A screen that never paints hangs the benchmark.
        while (!paint.painted)
            QCoreApplication::processEvents();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    if (catalogue)
        bench::report("first opening, no copy on this workstation", {openOnce()});
    std::vector<double> opening;
    std::vector<double> lookups;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // A fresh screen is made on every run and destroyed at the end of the loop body, after
        // both timings have been stored, so its destruction is never measured.
        screens::S_Touroku screen(context);
        bench::FirstPaint paint(&screen);
        screen.show();
        while (!paint.painted)
            QCoreApplication::processEvents();
        opening.push_back(double(timer.nsecsElapsed()) / 1e6);

        auto *number = screen.findChild<QLineEdit *>(QStringLiteral("Text1"));
        number->setText(QStringLiteral("9998"));
        timer.restart();
        // keyClick sends the press and release synchronously, so the measured time includes the
        // screen's handling of Enter.
        QTest::keyClick(number, Qt::Key_Return);
        lookups.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Any message shown during the runs means some opening or lookup did not go through unnoticed.
    // The messages are printed and nothing is reported.
    if (!messages.shown().isEmpty()) {
        std::fprintf(stderr, "bench_app_registration: %s\n", qPrintable(messages.shown().join(u'\n')));
        return 1;
    }
    // The label says whether the timings were taken against the catalogue or the product file.
    bench::report(catalogue ? "registration screen opened (9999, catalogue)" : "registration screen opened (9999 products)",
                  opening);
    bench::report("record 9998 loaded by Enter", lookups);
    return 0;
}
