/*
 * Starts the label program and wires its services into the main menu. Before any Qt object exists
 * it handles --help and a missing display. It then prepares the working folder, makes each
 * platform and store service as a local of main, and collects pointers to them in one AppContext
 * that the menu and every screen it opens share. Because these locals live in main's scope, they
 * outlive the event loop that uses them. The menu's start() may already have asked the program to
 * end, for example when a second copy was refused, and in that case main returns that code without
 * entering the loop.
 */
#include "app/applicationsetup.h"
#include "app/dialogpicturechooser.h"
#include "app/exitaftershow.h"
#include "app/mainmenu.h"
#include "app/qtmessagesink.h"
#include "app/qtprogramexit.h"
#include "app/screenopeners.h"
#include "engine/render/markpictures.h"
#include "platform/clock.h"
#include "platform/cupsprintersystem.h"
#include "platform/heaptuning.h"
#include "platform/pdfprinter.h"
#include "platform/sysfsdrivefinder.h"
#include "platform/workingfolder.h"
#include "screens/common/appcontext.h"
#include "screens/confirmation/kakunin.h"
#include "store/productstores.h"
#include "store/settingssource.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] =
    "sakurabe: food-content labels for SATO label printers\n"
    "\n"
    "Usage: sakurabe [--help]\n"
    "\n"
    "Environment:\n"
    "  SAKURABE_WORKDIR=DIR       keep user.dat, the phrase file and the pictures in DIR\n"
    "                             instead of the per-user working folder\n"
    "  SAKURABE_EXIT_AFTER_SHOW=1 end as soon as the main menu has been drawn (start-up timing)\n"
    "\n"
    "The program needs a display. Without one, run it under a virtual display:\n"
    "  xvfb-run -a scripts/run.sh\n";

// QApplication aborts without a display; say so plainly instead.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char *argv[])
{
    // Every argument is scanned, not only the first, so --help or -h anywhere prints the usage and
    // exits with 0 before a QApplication is made.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // Exit code 2 tells a missing display apart from the working-folder failure below, which
    // returns 1.
    if (!hasDisplay()) {
        std::fputs("sakurabe: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "run it under a virtual display with: xvfb-run -a scripts/run.sh\n",
                   stderr);
        return 2;
    }

    // Runs before the QApplication is constructed.
    platform::keepHeapForPrintRuns();
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(sakurabe); // the icon lives in the app library
    app::setUpApplication(application);

    app::QtMessageSink messages;
    QString error;
    // An empty result means the folder could not be prepared, and `error` then holds the text that
    // the message sink shows before the program exits with 1.
    const QString workDir = platform::prepareWorkingFolder(qEnvironmentVariable("SAKURABE_WORKDIR"), &error);
    if (workDir.isEmpty()) {
        messages.information(error);
        return 1;
    }
    engine::ensureMarkPictures(workDir);

    platform::SystemClock clock;
    platform::SysfsDriveFinder drive;
    app::QtProgramExit programExit;
    platform::CupsPrinterSystem printers(clock, platform::PdfPrinter::outputFolder(workDir));
    const store::FileSettingsSource settings(workDir);
    app::DialogPictureChooser pictureChooser;
    // The aggregate takes the first five members in order. The remaining pointers are set one by
    // one below and must all be in place before the menu copies the context.
    screens::AppContext context{workDir, &messages, &programExit, &clock, &drive};
    context.printers = &printers;
    context.pictureChooser = &pictureChooser;
    context.settings = &settings;
    // The lambda captures `drive` by reference. This is sound because `drive` is declared earlier
    // in the same scope and is destroyed after `products`.
    const store::WorkstationProducts products(workDir, [&drive] { return drive.usbRoot(); });
    context.products = &products;

    screens::KakuninConfirmation confirmation;
    context.confirmation = &confirmation;

    app::MainMenu menu(context, app::programScreens(context));
    // Only the exact value "1" enables the early exit. Any other value, or none, leaves the
    // program running normally.
    if (qEnvironmentVariable("SAKURABE_EXIT_AFTER_SHOW") == QLatin1String("1"))
        new app::ExitAfterShow(&menu);
    menu.start();
    // When start() refused a second copy, the exit it requested carries a code, and main returns
    // it without running the event loop. Otherwise exec() runs until a later exit.
    if (const auto code = programExit.requested())
        return *code;
    return QApplication::exec();
}
