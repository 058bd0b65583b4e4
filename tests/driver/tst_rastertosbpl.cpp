#include "tests/support/rasterpages.h"
#include "tests/support/sbplreader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstring>

using testsupport::RasterPage;
using testsupport::SbplDocument;
using testsupport::SbplLabel;

// The filter rastertosbpl as CUPS runs it: raster on stdin, the queue's PPD
// in $PPD, SBPL on stdout, "ERROR:" lines on stderr.

namespace {

const QString kFilter = QStringLiteral(SAKURABE_BINARY_DIR "/driver/rastertosbpl");
const QString kPpdDir = QStringLiteral(SAKURABE_BINARY_DIR "/driver/ppd");

struct FilterRun
{
    int code = -1;
    QByteArray out;
    QByteArray err;
    SbplDocument doc;
};

FilterRun runFilter(const std::string &raster, const QString &ppd = QStringLiteral("sato-t408v"),
                    const QString &copies = QStringLiteral("1"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!ppd.isEmpty())
        environment.insert(QStringLiteral("PPD"), kPpdDir + u'/' + ppd + QStringLiteral(".ppd"));
    else
        environment.remove(QStringLiteral("PPD"));
    process.setProcessEnvironment(environment);
    process.start(kFilter, {QStringLiteral("1"), QStringLiteral("user"), QStringLiteral("title"), copies, QString()});
    process.write(raster.data(), static_cast<qint64>(raster.size()));
    process.closeWriteChannel();
    FilterRun run;
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    run.doc = testsupport::readSbpl(std::string_view(run.out.constData(), static_cast<std::size_t>(run.out.size())));
    return run;
}

// A 45 x 65 mm label's page at 203 dpi as the T408v's PPD makes it: as wide
// as the head, 115.6 mm long, the label 360 x 520 dots in its middle and top.
RasterPage headWidePage()
{
    return RasterPage(832, 924, 203, 360, 520);
}

// Something on the page no other page has: a block and a diagonal.
void draw(RasterPage &page, unsigned seed)
{
    page.fill(236 + seed % 50, 10 + seed % 300, 40, 30);
    for (unsigned i = 0; i < 200; ++i)
        page.set(240 + i, 100 + i + seed % 7);
}

// The label the filter should have made of `page`: the dots of the cut.
bool sameDots(const SbplLabel &label, const RasterPage &page, int cutLeft)
{
    for (int y = 0; y < label.length; ++y) {
        for (int x = 0; x < label.width; ++x) {
            const int px = cutLeft + x;
            const bool expected = px >= 0 && px < int(page.header.cupsWidth) && y < int(page.header.cupsHeight)
                && page.black(unsigned(px), unsigned(y));
            if (label.black(x, y) != expected)
                return false;
        }
    }
    return true;
}

struct Expected
{
    int count;
    int quantity;
};

} // namespace

class TestRasterToSbpl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kFilter), qPrintable(kFilter));
        QVERIFY(QDir(kPpdDir).exists(QStringLiteral("sato-t408v.ppd")));
    }

    // A page becomes one label of the label's own size: the middle of a
    // head-wide page, or the whole page of a 2130 label; in either raster
    // format libcups writes.
    void pageBecomesLabel_data()
    {
        QTest::addColumn<QString>("ppd");
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<int>("labelLength");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("T408v 45x65") << "sato-t408v" << 832 << 924 << 203 << 360 << 520 << false;
        QTest::newRow("T408v 45x65 compressed") << "sato-t408v" << 832 << 924 << 203 << 360 << 520 << true;
        QTest::newRow("T8 38x28") << "sato-t8" << 832 << 224 << 203 << 304 << 224 << false;
        QTest::newRow("T412v 45x65") << "sato-t412v" << 1248 << 1388 << 305 << 540 << 780 << true;
        QTest::newRow("2130 47x65, the page") << "sato-2130" << 375 << 519 << 203 << 0 << 0 << false;
        QTest::newRow("no PPD") << "" << 100 << 50 << 600 << 0 << 0 << false;
    }
    void pageBecomesLabel()
    {
        QFETCH(QString, ppd);
        QFETCH(int, pageWidth);
        QFETCH(int, pageRows);
        QFETCH(int, dpi);
        QFETCH(int, labelWidth);
        QFETCH(int, labelLength);
        QFETCH(bool, compressed);
        RasterPage page{unsigned(pageWidth), unsigned(pageRows), unsigned(dpi), unsigned(labelWidth), unsigned(labelLength)};
        const int width = labelWidth ? labelWidth : pageWidth;
        const int length = labelLength ? labelLength : pageRows;
        const int cutLeft = (pageWidth - width) / 2;
        // Ink on the label's four edges, and beside it where the cut drops it.
        page.fill(unsigned(cutLeft), 0, unsigned(width), 1);
        page.fill(unsigned(cutLeft), unsigned(length - 1), unsigned(width), 1);
        page.fill(unsigned(cutLeft), 0, 1, unsigned(length));
        page.fill(unsigned(cutLeft + width - 1), 0, 1, unsigned(length));
        page.fill(unsigned(cutLeft + 3), 5, unsigned(width / 3), 9);
        if (cutLeft > 0)
            page.fill(0, 0, unsigned(cutLeft), 3);

        const FilterRun run = runFilter(testsupport::rasterStream({page}, compressed), ppd);
        QCOMPARE(run.code, 0);
        QVERIFY2(run.doc.error.empty(), run.doc.error.c_str());
        QCOMPARE(int(run.doc.labels.size()), 1);
        const SbplLabel &label = run.doc.labels.front();
        QCOMPARE(label.width, width);
        QCOMPARE(label.length, length);
        QCOMPARE(label.quantity, 1);
        QVERIFY(label.hasReference);
        QCOMPARE(label.referenceH, 0);
        QCOMPARE(label.darkness, 0);
        QCOMPARE(label.inkOutside, 0);
        QVERIFY(sameDots(label, page, cutLeft));
        QVERIFY(run.err.contains("PAGE: 1 1"));
    }

    // Pages that repeat the one before go out once, with the quantities of
    // all of them; the order of the labels stays as it was.
    void repeatsBecomeQuantities_data()
    {
        QTest::addColumn<QList<int>>("pages");       // which picture each page shows
        QTest::addColumn<int>("numCopies");          // the header's copies
        QTest::addColumn<QString>("jobCopies");      // the filter's copies argument
        QTest::addColumn<QList<int>>("labelPictures");
        QTest::addColumn<QList<int>>("quantities");
        QTest::newRow("collated copies") << QList<int>{1, 1, 1} << 1 << "1" << QList<int>{1} << QList<int>{3};
        QTest::newRow("kinds in order") << QList<int>{1, 1, 2, 3, 3, 1} << 1 << "1" << QList<int>{1, 2, 3, 1}
                                        << QList<int>{2, 1, 2, 1};
        QTest::newRow("printer copies") << QList<int>{1, 2} << 4 << "4" << QList<int>{1, 2} << QList<int>{4, 4};
        QTest::newRow("both") << QList<int>{5, 5} << 3 << "1" << QList<int>{5} << QList<int>{6};
        QTest::newRow("copies only in the arguments") << QList<int>{7} << 0 << "12" << QList<int>{7} << QList<int>{12};
    }
    void repeatsBecomeQuantities()
    {
        QFETCH(QList<int>, pages);
        QFETCH(int, numCopies);
        QFETCH(QString, jobCopies);
        QFETCH(QList<int>, labelPictures);
        QFETCH(QList<int>, quantities);
        std::vector<RasterPage> raster;
        for (int picture : pages) {
            RasterPage page = headWidePage();
            page.header.NumCopies = unsigned(numCopies);
            draw(page, unsigned(picture) * 37);
            raster.push_back(page);
        }
        const FilterRun run = runFilter(testsupport::rasterStream(raster), QStringLiteral("sato-t408v"), jobCopies);
        QCOMPARE(run.code, 0);
        QVERIFY2(run.doc.error.empty(), run.doc.error.c_str());
        QCOMPARE(int(run.doc.labels.size()), labelPictures.size());
        for (qsizetype i = 0; i < labelPictures.size(); ++i) {
            RasterPage expected = headWidePage();
            draw(expected, unsigned(labelPictures.at(i)) * 37);
            QVERIFY(sameDots(run.doc.labels.at(size_t(i)), expected, 236));
            QCOMPARE(run.doc.labels.at(size_t(i)).quantity, quantities.at(i));
        }
    }

    // The queue's choices arrive in the page header and go out with every label.
    void settingsGoWithTheLabel()
    {
        RasterPage page = headWidePage();
        page.header.cupsInteger[0] = 3;   // darkness
        page.header.cupsInteger[1] = 4;   // speed
        page.header.cupsReal[0] = -8;     // base reference point across
        page.header.cupsReal[1] = 16;     // and down
        page.header.cupsReal[2] = 8;      // the cut 8 dots to the right
        page.fill(244, 0, 8, 8);          // the label's first byte once cut 8 dots right
        const FilterRun run = runFilter(testsupport::rasterStream({page}));
        QCOMPARE(run.code, 0);
        QCOMPARE(int(run.doc.labels.size()), 1);
        const SbplLabel &label = run.doc.labels.front();
        QCOMPARE(label.darkness, 3);
        QCOMPARE(label.speed, 4);
        QCOMPARE(label.referenceH, -8);
        QCOMPARE(label.referenceV, 16);
        QVERIFY(run.out.contains("\x1b" "A3H-0008V+0016"));
        QVERIFY(sameDots(label, page, 236 + 8));
        QVERIFY(label.black(0, 0));
    }

    // Only bands with ink are sent, and of a band only the runs with ink.
    void whiteCostsNothing()
    {
        RasterPage blank = headWidePage();
        const FilterRun empty = runFilter(testsupport::rasterStream({blank}));
        QCOMPARE(empty.code, 0);
        QCOMPARE(int(empty.doc.labels.size()), 1);
        QCOMPARE(empty.doc.labels.front().pieces, 0);
        QVERIFY2(empty.out.size() < 60, empty.out.constData());

        RasterPage small = headWidePage();
        small.fill(300, 200, 16, 16);
        const FilterRun one = runFilter(testsupport::rasterStream({small}));
        QCOMPARE(one.code, 0);
        QCOMPARE(one.doc.labels.front().pieces, 1);
        QVERIFY(one.out.size() < 60 + 30 + 2 * 16);
        QVERIFY(sameDots(one.doc.labels.front(), small, 236));

        // Two rules down the label's edges and nothing between them cost
        // two narrow pieces, not the label's width.
        RasterPage ruled = headWidePage();
        ruled.fill(240, 0, 2, 520);
        ruled.fill(590, 0, 2, 520);
        const FilterRun rules = runFilter(testsupport::rasterStream({ruled}));
        QCOMPARE(rules.doc.labels.front().pieces, 2);
        QVERIFY(rules.out.size() < 2 * 520 + 200);
        QVERIFY(sameDots(rules.doc.labels.front(), ruled, 236));
    }

    // A page that cannot be printed ends the job with an ERROR line and a
    // failure; the labels before it are sent whole, nothing of it is.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("raster");
        QTest::addColumn<int>("goodLabels");
        QTest::addColumn<QByteArray>("message");

        RasterPage first = headWidePage();
        draw(first, 1);
        RasterPage second = headWidePage();
        draw(second, 2);
        const std::string two = testsupport::rasterStream({first, second});
        const std::string one = testsupport::rasterStream({first});
        const auto bytes = [](const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); };

        QTest::newRow("ends inside the second page") << bytes(two).chopped(5000) << 1 << QByteArray("middle of page 2");
        QTest::newRow("ends inside a header") << (bytes(one) + bytes(two).mid(qsizetype(one.size()), 200)) << 1
                                              << QByteArray("breaks off at page 2");
        QTest::newRow("stray bytes after the last page") << (bytes(one) + QByteArray(2000, 'x')) << 1
                                                        << QByteArray("breaks off at page 2");
        QTest::newRow("ends inside the first page") << bytes(one).chopped(1) << 0 << QByteArray("middle of page 1");
        QTest::newRow("not raster") << QByteArray("%PDF-1.4\n") << 0 << QByteArray("no CUPS raster");
        QTest::newRow("nothing") << QByteArray() << 0 << QByteArray("no CUPS raster");
        QTest::newRow("no pages") << bytes(testsupport::rasterStream({})) << 0 << QByteArray("no pages");

        RasterPage grey = headWidePage();
        grey.header.cupsBitsPerColor = grey.header.cupsBitsPerPixel = 8;
        grey.header.cupsColorSpace = CUPS_CSPACE_W;
        grey.header.cupsBytesPerLine = 832;
        grey.rows.assign(832u * 924u, 0xff);
        QTest::newRow("8 bits a dot") << bytes(testsupport::rasterStream({first, grey})) << 1
                                      << QByteArray("one bit a dot");
        RasterPage colour = headWidePage();
        colour.header.cupsColorSpace = CUPS_CSPACE_RGB;
        QTest::newRow("colour") << bytes(testsupport::rasterStream({colour})) << 0 << QByteArray("in colour");
        // A colour space no CUPS names: the header holds whatever the data says.
        RasterPage unknown = headWidePage();
        const unsigned space = 77;
        std::memcpy(&unknown.header.cupsColorSpace, &space, sizeof space);
        QTest::newRow("no such colour space") << bytes(testsupport::rasterStream({first, unknown})) << 1
                                              << QByteArray("in colour");
        RasterPage wide(1248, 100, 203);
        QTest::newRow("wider than the head") << bytes(testsupport::rasterStream({first, wide})) << 1
                                             << QByteArray("wider than the printer's 832 dots");
        RasterPage longLabel(832, 3300, 203, 360, 3300);
        QTest::newRow("longer than the printer takes") << bytes(testsupport::rasterStream({longLabel})) << 0
                                                       << QByteArray("longer than the printer's 3200 dots");
        RasterPage fine(832, 100, 300, 360, 100);
        QTest::newRow("another resolution") << bytes(testsupport::rasterStream({fine})) << 0
                                            << QByteArray("made for 300 dpi");
    }
    void badInput()
    {
        QFETCH(QByteArray, raster);
        QFETCH(int, goodLabels);
        QFETCH(QByteArray, message);
        const FilterRun run = runFilter(raster.toStdString());
        QVERIFY2(run.code > 0, run.err.constData());
        QVERIFY2(run.err.contains("ERROR: "), run.err.constData());
        QVERIFY2(run.err.contains(message), run.err.constData());
        QVERIFY2(run.doc.error.empty(), run.doc.error.c_str());
        QCOMPARE(int(run.doc.labels.size()), goodLabels);
    }

    // A cancelled job stops at once, between two labels, and sends nothing
    // more: a label held back for its repeats is dropped with the rest.
    void cancelStopsCleanly()
    {
        RasterPage page = headWidePage();
        draw(page, 3);
        const std::string raster = testsupport::rasterStream({page, page});
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PPD"), kPpdDir + QStringLiteral("/sato-t408v.ppd"));
        process.setProcessEnvironment(environment);
        process.start(kFilter, {QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("1"), QString()});
        QVERIFY(process.waitForStarted());
        // The first page whole and half of the second; then the spooler waits.
        process.write(raster.data(), qint64(raster.size() - raster.size() / 4));
        QVERIFY(process.waitForBytesWritten());
        QTest::qWait(200);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(5000));
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QByteArray out = process.readAllStandardOutput();
        QVERIFY(out.isEmpty());
        QVERIFY(!process.readAllStandardError().contains("ERROR"));
    }
};

QTEST_GUILESS_MAIN(TestRasterToSbpl)
#include "tst_rastertosbpl.moc"
