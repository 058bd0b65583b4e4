// Times the label check: `sakurabe-cli check --all` over 9999 products as a
// script runs it, each run a whole process from its start to its end (the
// labels are composed to find those that do not fit), and one product's
// check inside a process, as the registration screen runs it on every edit.
//
// Run by hand: ./bench/bench_check [RUNS [CLI]]   (default 11 runs of the
// sakurabe-cli built beside it)

#include "bench/wholeprocess.h"
#include "check/labelcheck.h"
#include "store/cp932.h"
#include "store/datalocation.h"
#include "store/productfile.h"
#include "store/textfile.h"
#include "store/usersettings.h"
#include "tests/support/checkedlabel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <vector>


namespace {

// Ends the bench with status 1 at the first failed step, so only results from successful runs are
// printed.
void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "bench_check: %s failed\n", what);
        std::exit(1);
    }
}

// The kinds of label a shop keeps, as a shop writes them: most are in order,
// some forget an allergen, one in eight runs off its label.
QList<store::ProductRecord> shopLabels()
{
    // Every kind starts from the same clean label and applies "field=value" changes, so the kinds
    // differ only in the fields listed.
    const store::ProductRecord base = testsupport::cleanLabel();
    const auto label = [&](const QStringList &changes) { return testsupport::changed(base, changes); };
    // Eight kinds in a fixed order. main cycles the 9999 products through them, and index 5 is
    // timed alone at the end.
    return {
        label({QStringLiteral("productName=品名:豆大福"), QStringLiteral("categoryName=名称:和生菓子"),
               QStringLiteral("ingredients=原材料名:砂糖、もち米(国産)、小豆、赤えんどう豆、水あめ、食塩／トレハロース、酵素")}),
        label({QStringLiteral("productName=品名:みたらし団子"), QStringLiteral("labelSize=28×38"),
               QStringLiteral("storage=保存方法:直射日光を避けて保存"),
               QStringLiteral("ingredients=原材料名:米粉(国産)、砂糖、しょうゆ、水あめ、でん粉／加工デンプン、調味料(アミノ酸等)")}),
        label({QStringLiteral("productName=品名:カスタードシュー"), QStringLiteral("categoryName=名称:洋生菓子"),
               QStringLiteral("ingredients=原材料名:カスタードクリーム(国内製造)、生クリーム、小麦粉、卵、砂糖、バター／香料、(一部に卵・乳成分・小麦を含む)"),
               QStringLiteral("spare1=アレルギー物質:卵・乳")}),
        label({QStringLiteral("productName=品名:ポテトサラダ"), QStringLiteral("categoryName=名称:そうざい"),
               QStringLiteral("ingredients=原材料名:じゃがいも(国産)、きゅうり、人参、玉ねぎ、ハム、マヨネーズ、食塩、こしょう／調味料(アミノ酸等)、pH調整剤、リン酸塩(Na)、酸化防止剤(V.C)、発色剤(亜硝酸Na)")}),
        label({QStringLiteral("productName=品名:若鶏の唐揚げ"), QStringLiteral("labelSize=65×45(ヨコ)"),
               QStringLiteral("ingredients=原材料名:鶏肉(国産)、しょうゆ、でん粉、小麦粉、にんにく、しょうが、食塩、こしょう、揚げ油(なたね油)／調味料(アミノ酸等)、(一部に小麦・大豆・鶏肉を含む)")}),
        label({QStringLiteral("productName=品名:幕の内弁当"), QStringLiteral("categoryName=名称:弁当"),
               QStringLiteral("ingredients=原材料名:ご飯(国産米)、鮭塩焼き、玉子焼き、鶏唐揚げ、煮物(里芋、人参、椎茸、こんにゃく)？ポテトサラダ、スパゲッティ、漬物、ごま／調味料(アミノ酸等)、pH調整剤、グリシン、着色料(カロチノイド、赤106)、(一部に小麦・卵・乳成分・大豆・鶏肉・さけ・ごまを含む)"),
               QStringLiteral("barcode=4901234567894")}),
        label({QStringLiteral("productName=品名:メロンパン"), QStringLiteral("categoryName=名称:菓子パン"),
               QStringLiteral("ingredients=原材料名:小麦粉、砂糖、マーガリン、卵、ショートニング、イースト、脱脂粉乳、食塩／乳化剤、香料、(一部に小麦・卵・乳成分・大豆を含む)"),
               QStringLiteral("storage=保存方法:直射日光、高温多湿を避けて保存")}),
        label({QStringLiteral("productName=品名:ソース焼きそば弁当"), QStringLiteral("categoryName=名称:弁当"),
               QStringLiteral("ingredients=原材料名:焼きそば(小麦を含む)、キャベツ、豚肉、人参、もやし、ウスターソース、紅しょうが、青のり、かつお節、ご飯(国産米)、目玉焼き(卵を含む)、ウインナー、ブロッコリー、ミニトマト、ポテトサラダ、たくあん、桜でんぶ／調味料(アミノ酸等)、かんすい、着色料(カラメル、赤102)、酸味料、pH調整剤、グリシン、酸化防止剤(V.C)、発色剤(亜硝酸Na)")}),
    };
}

// Sorts its own copy of the times. The median is the element at size/2, which for an even count is
// the upper middle value (4 runs: index 2). times must not be empty, and every caller passes at
// least one value because runs is at least 1.
void report(const char *what, std::vector<double> times, const char *unit = "ms")
{
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %8.3f %s  (%.3f to %.3f, %zu runs)\n", what, times[times.size() / 2], unit, times.front(),
                times.back(), times.size());
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets QGuiApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    // The second argument names the CLI to run. Without it, the compiled-in default is used.
    const QByteArray cli = argc > 2 ? QByteArray(argv[2]) : QByteArray(SAKURABE_CLI);
    QTemporaryDir dir;
    require(dir.isValid(), "the working folder");
    // Child processes inherit this variable, so the CLI's runtime folder lies inside the temporary
    // folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));

    store::UserSettings settings = store::UserSettings::defaults();
    settings.printer = QStringLiteral("SATO_T408v");
    settings.dataLocation = store::kLocationHardDisk.toString();
    // The CLI is run with this folder as --workdir, where it finds these settings beside the
    // product file written below.
    require(store::writeUserSettings(dir.path(), settings).ok, "writing user.dat");

    const QList<store::ProductRecord> kinds = shopLabels();
    QByteArray content = store::toCp932(store::productFileHeader()) + "\r\n";
    for (int n = 1; n <= 9999; ++n) {
        // Product n takes kind (n-1) mod 8: products 1, 9 and 17 get the first kind, and 8 and 16
        // get the last.
        store::ProductRecord product = kinds.at((n - 1) % kinds.size());
        product.number = QString::number(n).rightJustified(4, u'0');
        // Appending n makes every product name distinct while keeping its kind's fields.
        product.productName += QString::number(n);
        content += store::toCp932(product.recordText()) + "\r\n";
    }
    const store::ProductFilePaths paths = store::productFilePaths(dir.path());
    require(store::replaceFileContent(paths.product, paths.work, content).ok, "writing the product file");

    // Whole processes.
    for (const bool json : {false, true}) {
        QStringList args{QStringLiteral("--workdir"), dir.path(), QStringLiteral("check"), QStringLiteral("--all")};
        if (json)
            args.append(QStringLiteral("--json"));
        bench::runProcess(cli, args, true); // the first run warms the caches of files and libraries
        std::vector<double> times;
        double peak = 0;
        for (int i = 0; i < runs; ++i) {
            const std::optional<bench::ProcessRun> run = bench::runProcess(cli, args, true);
            // Status 1 is required here because the kinds include faulty labels. Any other status,
            // or a process that fails to run, stops the bench.
            require(run && run->status == 1, "sakurabe-cli check finding the errors it should");
            times.push_back(run->ms);
            // The printed peak is the largest of any run, not the median.
            peak = std::max(peak, run->peakMiB);
        }
        report(json ? "cli check --all --json, 9999 products" : "cli check --all, 9999 products", times);
        std::printf("%-44s %8.1f MiB peak\n", "", peak);
    }

    // One product inside a process: the mean of 200 checks, per kind.
    check::LabelChecker checker(settings);
    // A fixed date, so every run checks against the same day.
    const QDate today(2026, 3, 10);
    std::vector<double> worst;
    // Each run times 200 checks of every kind and keeps the slowest kind's mean per check. The
    // report then gives the median of these per-run maxima.
    for (int r = 0; r < runs; ++r) {
        double slowest = 0;
        for (const store::ProductRecord &product : kinds) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < 200; ++i)
                checker.check(product, today);
            // Nanoseconds divided by 1e6 give milliseconds, and dividing by 200 gives one check:
            // 40,000,000 ns over 200 checks is 0.2 ms.
            slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6 / 200);
        }
        worst.push_back(slowest);
    }
    report("check of one product, the slowest kind", worst);
    // One more pass per kind, printed by name. mid(3) drops the three-character prefix that every
    // name here starts with.
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 200; ++i)
            checker.check(kinds.at(k), today);
        std::printf("  %-42s %8.3f ms\n", qPrintable(kinds.at(k).productName.mid(3)),
                    double(timer.nsecsElapsed()) / 1e6 / 200);
    }
    std::vector<double> text;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 200; ++i)
            check::checkLabelText(kinds.at(5), today);
        text.push_back(double(timer.nsecsElapsed()) / 1e6 / 200);
    }
    report("the texts alone, without composing: 幕の内弁当", text);
    return 0;
}
