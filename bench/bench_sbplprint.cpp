// Times labels from `sakurabe-cli print` through the spooler to SBPL, each
// run a whole process from the tool's start until the last byte the SATO
// driver sends has been written by the backend; and counts the bytes a
// label costs. Runs, on a 45 x 65 mm label at 203 dpi (SATO_SBPL_T408v):
//   collated   1000 collated copies: 1000 pages, sent as one label x 1000
//   copies     1000 copies by the printer: one page, one label x 1000
//   list       an issue list of 10 kinds x 100 collated copies: 10 jobs
// and the same collated run at 305 dpi (SATO_SBPL_T412v).
//
// Run by hand: ./bench/bench_sbplprint [RUNS]  (default 3)
// It starts the private spooler of tests/spooler/spooler.sh with this
// build's driver for each case, and adopts it, so that when the spooler
// stops, the processor time of every program of the chain (the tool,
// cupsd, pdftopdf, Ghostscript, rastertosbpl, the backend) is counted: the
// software time, apart from what the rest of a busy machine takes.

#include "store/datalocation.h"
#include "store/productfile.h"
#include "store/usersettings.h"
#include "tests/support/sampleproduct.h"
#include "tests/support/spooler.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "bench_sbplprint: %s failed\n", what);
        std::exit(1);
    }
}

// A working folder with ten products and a user.dat for `queue`.
void prepare(const QString &dir, const QString &queue, bool collated)
{
    store::UserSettings settings = store::UserSettings::defaults();
    settings.printer = queue;
    settings.portraitStartX = queue.endsWith(u"412v") ? QStringLiteral("1800") : QStringLiteral("1810");
    settings.portraitStartY = queue.endsWith(u"412v") ? QStringLiteral("100") : QStringLiteral("80");
    settings.collatedPrinting = (collated ? store::kCollatedOn : store::kCollatedOff).toString();
    settings.dataLocation = store::kLocationHardDisk.toString();
    settings.paperForm = store::kNoPaperForm.toString();
    require(store::writeUserSettings(dir, settings).ok, "writing user.dat");
    const store::ProductFile products(store::productFilePaths(dir));
    for (int i = 1; i <= 10; ++i) {
        store::ProductRecord product = testsupport::sampleProduct(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                                                                  QStringLiteral("品名:幕の内弁当 その%1").arg(i));
        product.expiryFormat = QStringLiteral("<b>yyyy.mm.dd");
        require(products.saveRecord(product).ok, "saving a product");
    }
}

struct Run
{
    double ms = 0;
    double cliCpuMs = 0;
    qint64 bytes = 0;
    int labels = 0; // labels in the SBPL, each with its quantity
};

double cpuMs(const rusage &u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// One print from the tool's start until `jobs` new SBPL files are there.
Run runOnce(const QString &cli, const QString &dir, const QString &queue, const QStringList &args, int jobs)
{
    const QString ext = QStringLiteral("sbpl");
    const QStringList before = testsupport::spooledJobs(queue, ext);
    QElapsedTimer clock;
    clock.start();
    rusage start{};
    getrusage(RUSAGE_CHILDREN, &start);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(cli, QStringList{QStringLiteral("--workdir"), dir, QStringLiteral("print")} + args);
    require(process.waitForFinished(-1) && process.exitCode() == 0, "sakurabe-cli print");
    rusage end{};
    getrusage(RUSAGE_CHILDREN, &end);
    const QStringList fresh = testsupport::waitForNewJobs(queue, ext, before, jobs, 600000);
    require(fresh.size() >= jobs, "the SBPL jobs");
    Run run;
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    run.cliCpuMs = cpuMs(end) - cpuMs(start);
    for (const QString &path : fresh) {
        QFile file(path);
        require(file.open(QIODevice::ReadOnly), "reading an SBPL job");
        const QByteArray sbpl = file.readAll();
        run.bytes += sbpl.size();
        run.labels += int(sbpl.count("\x1bZ"));
    }
    return run;
}

// One line a case: the wall time from the tool's start to the last SBPL
// byte, the processor time of the whole chain and of the tool alone, and the
// bytes a label costs.
void report(const char *what, int count, std::vector<Run> runs, double chainCpuMs)
{
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.ms < b.ms; });
    const Run &median = runs[runs.size() / 2];
    std::printf("%-26s %5d labels: %8.1f ms to the last byte (median; %.1f to %.1f); processor %8.1f ms "
                "(the tool %.1f ms); %lld bytes in %d label command(s), %.0f bytes a label\n",
                what, count, median.ms, runs.front().ms, runs.back().ms, chainCpuMs, median.cliCpuMs,
                static_cast<long long>(median.bytes), median.labels, double(median.bytes) / std::max(1, median.labels));
}

// The private spooler of the tests with this build's driver; its cupsd is
// adopted (the bench is its subreaper), so stopping it counts its time.
class Spooler
{
public:
    explicit Spooler(const QString &state) : m_state(state)
    {
        QProcess start;
        start.start(QStringLiteral("bash"), {kScript, QStringLiteral("start"), m_state,
                                             QStringLiteral(SAKURABE_BINARY_DIR "/driver")});
        require(start.waitForFinished(60000) && start.exitCode() == 0, "starting the spooler");
        const QRegularExpression line(QStringLiteral("^export (\\w+)=(.*)$"));
        for (const QString &l : QString::fromUtf8(start.readAllStandardOutput()).split(u'\n')) {
            const auto m = line.match(l);
            if (m.hasMatch())
                qputenv(m.captured(1).toUtf8().constData(), m.captured(2).toUtf8());
        }
    }
    ~Spooler()
    {
        QProcess stop;
        stop.start(QStringLiteral("bash"), {kScript, QStringLiteral("stop"), m_state});
        stop.waitForFinished(30000);
        // Reap the adopted cupsd, and with it the time of its children.
        int status = 0;
        while (waitpid(-1, &status, 0) > 0 || errno == EINTR) {
        }
    }

private:
    inline static const QString kScript = QStringLiteral(SAKURABE_SOURCE_DIR "/tests/spooler/spooler.sh");
    QString m_state;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QString cli = QStringLiteral(SAKURABE_CLI);
    QTemporaryDir sandbox;
    require(sandbox.isValid(), "the sandbox");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sandbox.path()));
    require(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0, "adopting the spooler");

    QTemporaryDir work;
    require(work.isValid(), "the working folder");
    const QStringList copies1000{QStringLiteral("0001"), QStringLiteral("--copies"), QStringLiteral("1000")};
    QFile list(work.filePath(QStringLiteral("list.txt")));
    require(list.open(QIODevice::WriteOnly), "writing the list");
    for (int i = 1; i <= 10; ++i)
        list.write(QStringLiteral("%1 100\n").arg(i, 4, 10, QLatin1Char('0')).toUtf8());
    list.close();

    struct Case
    {
        const char *name;
        QString queue;
        bool collated;
        QStringList args;
        int jobs;
    };
    const Case cases[] = {
        {"collated copies, 203 dpi", QStringLiteral("SATO_SBPL_T408v"), true, copies1000, 1},
        {"printer copies, 203 dpi", QStringLiteral("SATO_SBPL_T408v"), false, copies1000, 1},
        {"list 10 x 100, 203 dpi", QStringLiteral("SATO_SBPL_T408v"), true, {QStringLiteral("--list"), list.fileName()}, 10},
        {"collated copies, 305 dpi", QStringLiteral("SATO_SBPL_T412v"), true, copies1000, 1},
    };
    // What starting and stopping the spooler costs by itself, without a job.
    int number = 0;
    rusage idleBefore{};
    getrusage(RUSAGE_CHILDREN, &idleBefore);
    {
        const Spooler idle(sandbox.filePath(QStringLiteral("spooler-%1").arg(++number)));
    }
    rusage idleAfter{};
    getrusage(RUSAGE_CHILDREN, &idleAfter);
    const double idleMs = cpuMs(idleAfter) - cpuMs(idleBefore);

    for (const Case &c : cases) {
        prepare(work.path(), c.queue, c.collated);
        rusage before{};
        getrusage(RUSAGE_CHILDREN, &before);
        std::vector<Run> times;
        {
            const Spooler spooler(sandbox.filePath(QStringLiteral("spooler-%1").arg(++number)));
            runOnce(cli, work.path(), c.queue, c.args, c.jobs); // warms caches
            for (int i = 0; i < runs; ++i)
                times.push_back(runOnce(cli, work.path(), c.queue, c.args, c.jobs));
        }
        rusage after{};
        getrusage(RUSAGE_CHILDREN, &after);
        report(c.name, 1000, times, (cpuMs(after) - cpuMs(before) - idleMs) / (runs + 1));
    }
    return 0;
}
