// Times `sakurabe-cli print 0001 --copies N` as a script runs it: each run
// a whole process of its own, from its start to its end, one collated job
// on the built-in PDF printer. Prints the median, fastest and slowest run
// and the largest peak memory of any run, for one label and for 1000.
// bench_labels pdf 1000 times the same job inside one process.
//
// Run by hand: ./bench/bench_cliprint [RUNS [CLI]]   (default 11 runs of
// the sakurabe-cli built beside it; CLI names another build to compare)

#include "bench/wholeprocess.h"
#include "platform/pdfprinter.h"
#include "store/datalocation.h"
#include "store/productfile.h"
#include "store/usersettings.h"
#include "tests/support/sampleproduct.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>


namespace {

void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "bench_cliprint: %s failed\n", what);
        std::exit(1);
    }
}

// One whole process that must succeed.
bench::ProcessRun runOnce(const QByteArray &cli, const QStringList &args)
{
    const std::optional<bench::ProcessRun> run = bench::runProcess(cli, args);
    require(run.has_value(), "starting sakurabe-cli");
    require(run->status == 0, "sakurabe-cli print");
    return *run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const QByteArray cli = argc > 2 ? QByteArray(argv[2]) : QByteArray(SAKURABE_CLI);
    QTemporaryDir dir;
    require(dir.isValid(), "the working folder");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));

    store::UserSettings settings = store::UserSettings::defaults();
    settings.printer = platform::pdfPrinterName();
    settings.collatedPrinting = store::kCollatedOn.toString();
    settings.dataLocation = store::kLocationHardDisk.toString();
    require(store::writeUserSettings(dir.path(), settings).ok, "writing user.dat");
    store::ProductRecord product = testsupport::sampleProduct(QStringLiteral("0001"), QStringLiteral("品名:幕の内弁当<m>春の新商品"));
    product.expiryFormat = QStringLiteral("<b>yyyy.mm.dd");
    require(store::ProductFile(store::productFilePaths(dir.path())).saveRecord(product).ok, "saving the product");

    for (const int copies : {1, 1000}) {
        const QStringList args{QStringLiteral("--workdir"), dir.path(), QStringLiteral("print"), QStringLiteral("0001"),
                               QStringLiteral("--copies"), QString::number(copies)};
        runOnce(cli, args); // the first run warms the caches of fonts and libraries
        std::vector<double> times;
        double peak = 0;
        for (int i = 0; i < runs; ++i) {
            QDir(platform::PdfPrinter::outputFolder(dir.path())).removeRecursively();
            const bench::ProcessRun run = runOnce(cli, args);
            times.push_back(run.ms);
            peak = std::max(peak, run.peakMiB);
        }
        std::sort(times.begin(), times.end());
        std::printf("cli print %5d labels %8.1f ms median (%.1f to %.1f, %d runs) %7.1f MiB peak\n", copies,
                    times[times.size() / 2], times.front(), times.back(), runs, peak);
    }
    return 0;
}
