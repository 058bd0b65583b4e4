/*
 * Entry point of the tool: command groups add themselves to a list through GroupRegistrar statics,
 * and main strips an optional leading --workdir, picks the group named by the first word, prepares
 * the working folder and runs that group with a Context. A command's out reaches stdout only on
 * status 0 or when it set statusIsAnswer, and its err goes to stderr after that. Qt's message
 * handler is wrapped so that two known warnings are dropped.
 */
#include "tools/commandgroup.h"

#include "platform/clock.h"
#include "platform/heaptuning.h"
#include "platform/removabledrive.h"
#include "platform/sysfsdrivefinder.h"
#include "platform/workingfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace cli {
namespace {

std::vector<CommandGroup> &groups()
{
    // A function-local static exists by the time any registrar in another file calls
    // registerGroup, whatever order the files' statics are initialised in.
    static std::vector<CommandGroup> all;
    return all;
}

QString helpText()
{
    QString text = QStringLiteral(
        "sakurabe-cli: Sakurabe's stored data and printers, for scripts\n"
        "\n"
        "Usage: sakurabe-cli [--workdir DIR] COMMAND ...\n"
        "\n"
        "  --workdir DIR   work on DIR instead of the per-user working folder\n"
        "  --help          show this text\n"
        "\n"
        "Commands:\n");
    // Sorting a copy leaves the registration order in groups() untouched.
    auto sorted = groups();
    std::sort(sorted.begin(), sorted.end(), [](const CommandGroup &a, const CommandGroup &b) {
        return qstrcmp(a.name, b.name) < 0;
    });
    for (const CommandGroup &group : sorted)
        text += QString::fromUtf8(group.usage);
    text += QStringLiteral("\nOutput is UTF-8. On an error the tool writes a message to stderr and exits non-zero.\n");
    return text;
}

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // Flushing after each write keeps stdout and stderr text in the order written when both reach
    // one terminal.
    std::fflush(stream);
}

// The handler that was in place before, to which every message that is not dropped is passed on.
QtMessageHandler qtHandler = nullptr;

// Qt's notice that the session has no runtime folder says nothing about the
// tool's work, and a script run from cron or over ssh would get it on every call.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    // The database driver's note that a statement could not be freed on a
    // connection that has gone: the tool has said what that means already.
    if (type == QtWarningMsg && message.startsWith(u"Unable to free statement"))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

void registerGroup(const CommandGroup &group)
{
    groups().push_back(group);
}

QByteArray Context::readStdin() const
{
    QFile in;
    // If stdin cannot be opened the result is empty, the same as empty input.
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

} // namespace cli

int main(int argc, char *argv[])
{
    platform::keepHeapForPrintRuns();
    // Printing needs QtGui (fonts, the PDF writer) but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before QGuiApplication is built, so warnings raised while it starts are filtered
    // too.
    cli::qtHandler = qInstallMessageHandler(cli::quietMessages);
    QGuiApplication app(argc, argv);
    platform::setProgramIdentity();

    QStringList args = app.arguments().mid(1);
    QString workDirOverride;
    // --workdir is recognised only as the first argument and needs a value after it; a lone
    // "--workdir" stays and is then treated as an unknown command.
    if (args.size() >= 2 && args.first() == QLatin1String("--workdir")) {
        workDirOverride = args.at(1);
        args.remove(0, 2);
    }
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        cli::write(stdout, cli::helpText());
        // No command at all shows the help and exits 2; an explicit help request exits 0.
        return args.isEmpty() ? 2 : 0;
    }

    const QString name = args.takeFirst();
    const auto &all = cli::groups();
    // Names match exactly; if two groups share a name, the one registered first wins.
    const auto group = std::find_if(all.begin(), all.end(), [&](const cli::CommandGroup &g) {
        return name == QLatin1String(g.name);
    });
    if (group == all.end()) {
        cli::write(stderr, QStringLiteral("sakurabe-cli: unknown command \"%1\" (see --help)\n").arg(name));
        return 2;
    }

    QString error;
    const QString workDir =
        platform::prepareWorkingFolder(workDirOverride, &error, platform::CurrentFolder::Unchanged);
    // An empty path means the folder could not be prepared, with the reason in error.
    if (workDir.isEmpty()) {
        cli::write(stderr, QStringLiteral("sakurabe-cli: %1\n").arg(error));
        // The group decides this status, so a command whose 1 means something else can exit with
        // another code.
        return group->cannotRunStatus;
    }

    // The drive finder and clock live on main's stack; the context only points at them, which
    // holds for as long as run is executing.
    platform::SysfsDriveFinder drive;
    const platform::SystemClock clock;
    cli::Context context;
    context.workDir = workDir;
    context.drive = &drive;
    context.clock = &clock;
    const int rc = group->run(context, args);
    // A check that exits 1 with statusIsAnswer still prints its report; any other failure prints
    // nothing to stdout.
    if (rc == 0 || context.statusIsAnswer)
        cli::write(stdout, context.out);
    if (!context.err.isEmpty())
        cli::write(stderr, context.err);
    return rc;
}
