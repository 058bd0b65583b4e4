#include "tests/support/clirunner.h"
#include "tests/support/sbplproof.h"
#include "tests/support/spooler.h"

#include <QTemporaryDir>
#include <QTest>

using testsupport::DotPicture;
using testsupport::SbplDocument;

// Golden labels printed by sakurabe-cli through the private spooler's queues
// of our SBPL driver (scripts/test.sh starts it with the built filter and
// PPDs): what the printer receives is read back into pictures and compared
// with the same job on the proof queue of the same PPD, whose backend keeps
// the PDF the raster would be made from, rendered at the printer's dots.

namespace {

const QString kDate = QStringLiteral("2026-03-05 09:07");

// A printer family as the settings screen sets it up: its queues and the
// start positions and paper form it gives that model.
struct Family
{
    QString sbplQueue;
    QString proofQueue;
    int dpi = 203;
    bool headWide = true; // pages as wide as the head, the label cut from the middle
    QStringList starts;   // user.dat lines 2, 3, 8, 9
    QString paper;        // user.dat line 6
};

Family family(const QString &name)
{
    if (name == u"T412v")
        return {QStringLiteral("SATO_SBPL_T412v"), QStringLiteral("SATO_PROOF_T412v"), 305, true,
                {QStringLiteral("1800"), QStringLiteral("100"), QStringLiteral("1800"), QStringLiteral("100")},
                QStringLiteral("0000")};
    if (name == u"2130")
        return {QStringLiteral("SATO_SBPL_2130"), QStringLiteral("SATO_PROOF_2130"), 203, false,
                {QStringLiteral("150"), QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0")},
                QStringLiteral("0514")};
    return {QStringLiteral("SATO_SBPL_T408v"), QStringLiteral("SATO_PROOF_T408v"), 203, true,
            {QStringLiteral("1810"), QStringLiteral("80"), QStringLiteral("1770"), QStringLiteral("80")},
            QStringLiteral("0000")};
}

// Where the label lies on a page of the queue's PPD, in dots.
QRect labelRect(const Family &f, const DotPicture &page, bool small)
{
    if (!f.headWide)
        return QRect(0, 0, page.width, page.height);
    const int width = testsupport::labelDots(small ? 38 : 45, f.dpi);
    const int length = testsupport::labelDots(small ? 28 : 65, f.dpi);
    return QRect((page.width - width) / 2, 0, width, length);
}

// The widths of the bars and of the spaces between them where a line
// across the picture crosses a whole symbol (30 bars or more, none wider
// than four modules and a little): along a row for upright bars, down a
// column for bars lying across.
struct Crossing
{
    QList<int> bars;
    QList<int> spaces;
};

std::optional<Crossing> crossBars(const DotPicture &p, bool upright, int module)
{
    const int limit = 4 * module + 2;
    const int lines = upright ? p.height : p.width;
    const int along = upright ? p.width : p.height;
    for (int line = 0; line < lines; ++line) {
        QList<std::pair<int, int>> chain; // start and width of each bar
        const auto crossing = [&]() -> std::optional<Crossing> {
            if (chain.size() < 30)
                return std::nullopt;
            Crossing c;
            for (qsizetype i = 0; i < chain.size(); ++i) {
                c.bars.append(chain.at(i).second);
                if (i > 0)
                    c.spaces.append(chain.at(i).first - chain.at(i - 1).first - chain.at(i - 1).second);
            }
            return c;
        };
        int start = -1;
        for (int i = 0; i <= along; ++i) {
            const bool ink = i < along && (upright ? p.black(i, line) : p.black(line, i));
            if (ink && start < 0)
                start = i;
            if (ink || start < 0)
                continue;
            const int width = i - start;
            const bool near = !chain.isEmpty() && start - (chain.last().first + chain.last().second) <= limit;
            if (width > limit || !near) {
                if (const auto c = crossing())
                    return c;
                chain.clear();
            }
            if (width <= limit)
                chain.append({start, width});
            start = -1;
        }
        if (const auto c = crossing())
            return c;
    }
    return std::nullopt;
}

} // namespace

class TestSbplSpooler : public QObject
{
    Q_OBJECT

    testsupport::CliRunner m_cli;
    QTemporaryDir m_scratch;

    void prepare(const Family &f, const QString &queue, const QString &collated, const QString &paper)
    {
        m_cli.writeUserSettings({queue, f.starts.at(0), f.starts.at(1), collated, QStringLiteral("ハードディスク"), paper,
                                 QStringLiteral("ソフトウェアにて生成"), f.starts.at(2), f.starts.at(3)});
    }

    void save(const QString &folder, const QString &number)
    {
        const testsupport::CliRun run = m_cli.run({QStringLiteral("products"), QStringLiteral("save")},
                                                  testsupport::goldenRecord(folder, number));
        QVERIFY2(run.code == 0, qPrintable(run.err));
    }

    // Prints with `args` and returns the files the queue's backend kept.
    QStringList print(const QString &queue, const QString &ext, const QStringList &args, int jobs = 1)
    {
        const QStringList before = testsupport::spooledJobs(queue, ext);
        const testsupport::CliRun run = m_cli.run(QStringList{QStringLiteral("print")} + args);
        if (run.code != 0) {
            qWarning("%s", qPrintable(run.err));
            return {};
        }
        return testsupport::waitForNewJobs(queue, ext, before, jobs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(testsupport::spoolerRunning(), testsupport::kNoSpooler);
        QVERIFY2(testsupport::sbplQueuesRunning(), testsupport::kNoSbplQueues);
        QVERIFY(m_scratch.isValid());
    }

    void init()
    {
        QVERIFY(m_cli.renewWorkDir());
    }

    // Every label the printer gets is the label the program drew: it lands
    // whole on the label, it matches the PDF dot for dot within what two
    // renderers differ by, and its barcode reads, upright and turned.
    void labelIsThePdfsLabel_data()
    {
        QTest::addColumn<QString>("familyName");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<bool>("hasBarcode");
        for (const char *name : {"T408v", "T412v", "2130"}) {
            QTest::addRow("%s portrait", name) << name << "portrait-print-two-marks" << true;
            QTest::addRow("%s portrait ruled", name) << name << "portrait-print-ruled" << true;
            QTest::addRow("%s landscape, two labels", name) << name << "landscape-print-no-mark" << true;
            QTest::addRow("%s small, two labels", name) << name << "small-print-2130-second-label" << false;
        }
    }
    void labelIsThePdfsLabel()
    {
        QFETCH(QString, familyName);
        QFETCH(QString, golden);
        QFETCH(bool, hasBarcode);
        const Family f = family(familyName);
        const bool small = golden.startsWith(u"small");
        QString paper = f.paper;
        if (small && f.headWide) {
            paper = testsupport::paperNumber(f.sbplQueue, QStringLiteral("38 x 28 mm Label"));
            QVERIFY(paper != u"0000");
        }
        save(golden, QStringLiteral("0001"));
        const QStringList args{QStringLiteral("0001"), QStringLiteral("--copies"), QStringLiteral("1"),
                               QStringLiteral("--date"), kDate};
        prepare(f, f.sbplQueue, QStringLiteral("しない"), paper);
        const QStringList sbpl = print(f.sbplQueue, QStringLiteral("sbpl"), args);
        prepare(f, f.proofQueue, QStringLiteral("しない"), paper);
        const QStringList pdf = print(f.proofQueue, QStringLiteral("pdf"), args);
        QCOMPARE(sbpl.size(), 1);
        QCOMPARE(pdf.size(), 1);

        const SbplDocument doc = testsupport::readSbplFile(sbpl.first());
        QVERIFY2(doc.error.empty(), doc.error.c_str());
        const QList<DotPicture> pages = testsupport::renderPdf(pdf.first(), f.dpi, m_scratch.filePath(QStringLiteral("pages")));
        QVERIFY(!pages.isEmpty());
        QCOMPARE(int(doc.labels.size()), pages.size());
        for (qsizetype k = 0; k < pages.size(); ++k) {
            const testsupport::SbplLabel &label = doc.labels.at(size_t(k));
            const QRect rect = labelRect(f, pages.at(k), small);
            QCOMPARE(label.quantity, 1);
            QCOMPARE(label.inkOutside, 0);
            if (f.headWide) {
                QCOMPARE(label.width, rect.width());
                QCOMPARE(label.length, rect.height());
            }
            // The whole label lands on the label: no ink of the page outside it.
            QCOMPARE(pages.at(k).inkOutside(rect), 0);
            const DotPicture printed(label);
            const testsupport::Likeness like = testsupport::likeness(printed, pages.at(k).cropped(rect));
            const QRect ink = printed.inkBox();
            const double mm = 25.4 / f.dpi;
            qInfo("%s %s label %lld: ink %lld (SBPL) / %lld (PDF), %.1f%% / %.1f%% in both (shift %d,%d), ink differs %.1f%%; "
                  "margins left %.1f top %.1f right %.1f bottom %.1f mm; %d bytes",
                  qPrintable(familyName), qPrintable(golden), static_cast<long long>(k + 1), like.inkA, like.inkB,
                  100 * like.shareOfA(), 100 * like.shareOfB(), like.shift.x(), like.shift.y(), 100 * like.inkDifference(), ink.left() * mm,
                  ink.top() * mm, (label.width - 1 - ink.right()) * mm, (label.length - 1 - ink.bottom()) * mm,
                  int(QFileInfo(sbpl.first()).size()));
            QVERIFY(like.shareOfA() >= 0.85);
            QVERIFY(like.shareOfB() >= 0.85);
            QVERIFY(like.inkDifference() < 0.15);
        }
        if (hasBarcode) {
            const QString read = testsupport::scanBarcode(DotPicture(doc.labels.front()),
                                                          m_scratch.filePath(QStringLiteral("label.png")));
            QCOMPARE(read, QStringLiteral("EAN-13:4901234567894"));
            // The bars are whole dots on the printer's grid, turned or not:
            // every bar and space a whole number of modules.
            const int module = f.dpi == 203 ? 2 : 3;
            const DotPicture first(doc.labels.front());
            std::optional<Crossing> crossing = crossBars(first, true, module);
            if (!crossing)
                crossing = crossBars(first, false, module);
            QVERIFY(crossing);
            for (int width : crossing->bars + crossing->spaces)
                QVERIFY2(width % module == 0 && width <= 4 * module, qPrintable(QString::number(width)));
        }
    }

    // Copies and issue lists reach the printer as the labels of the job in
    // its order, each with its quantity: repeated pages become one label.
    void copiesBecomeQuantities_data()
    {
        QTest::addColumn<QString>("collated");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<int>>("quantities"); // of the labels in order
        QTest::addColumn<QList<int>>("kinds");      // which label each is: 1 first, 2 second
        QTest::newRow("two collated copies") << "する" << "portrait-print-two-marks" << 2 << QList<int>{2} << QList<int>{1};
        QTest::newRow("printer copies") << "しない" << "portrait-print-two-marks" << 3 << QList<int>{3} << QList<int>{1};
        QTest::newRow("collated copies of two labels") << "する" << "landscape-print-no-mark" << 2
                                                       << QList<int>{1, 1, 1, 1} << QList<int>{1, 2, 1, 2};
        QTest::newRow("printer copies of two labels") << "しない" << "landscape-print-no-mark" << 2
                                                      << QList<int>{2, 2} << QList<int>{1, 2};
    }
    void copiesBecomeQuantities()
    {
        QFETCH(QString, collated);
        QFETCH(QString, golden);
        QFETCH(int, copies);
        QFETCH(QList<int>, quantities);
        QFETCH(QList<int>, kinds);
        const Family f = family(QStringLiteral("T408v"));
        save(golden, QStringLiteral("0001"));
        prepare(f, f.sbplQueue, collated, f.paper);
        const QStringList jobs = print(f.sbplQueue, QStringLiteral("sbpl"),
                                       {QStringLiteral("0001"), QStringLiteral("--copies"), QString::number(copies),
                                        QStringLiteral("--date"), kDate});
        QCOMPARE(jobs.size(), 1);
        const SbplDocument doc = testsupport::readSbplFile(jobs.first());
        QVERIFY2(doc.error.empty(), doc.error.c_str());
        QCOMPARE(int(doc.labels.size()), quantities.size());
        for (qsizetype i = 0; i < quantities.size(); ++i) {
            QCOMPARE(doc.labels.at(size_t(i)).quantity, quantities.at(i));
            // The same kind of label is the same picture, the other is not.
            for (qsizetype j = 0; j < i; ++j)
                QCOMPARE(doc.labels.at(size_t(i)).dots == doc.labels.at(size_t(j)).dots, kinds.at(i) == kinds.at(j));
        }
    }

    // An issue list of several kinds: one job a kind, in the list's order,
    // each with its copies.
    void issueListKeepsItsOrder()
    {
        const Family f = family(QStringLiteral("T408v"));
        save(QStringLiteral("portrait-print-two-marks"), QStringLiteral("0001"));
        save(QStringLiteral("portrait-print-ruled"), QStringLiteral("0002"));
        save(QStringLiteral("landscape-print-no-mark"), QStringLiteral("0003"));
        prepare(f, f.sbplQueue, QStringLiteral("する"), f.paper);
        m_cli.write(QStringLiteral("list.txt"), "0002 3 2026-03-05 09:07\n0003 1 2026-03-05 09:07\n0001 2 2026-03-05 09:07\n");
        const QStringList jobs = print(f.sbplQueue, QStringLiteral("sbpl"),
                                       {QStringLiteral("--list"), m_cli.path(QStringLiteral("list.txt"))}, 3);
        QCOMPARE(jobs.size(), 3);
        QList<SbplDocument> docs;
        for (const QString &job : jobs)
            docs.append(testsupport::readSbplFile(job));
        for (const SbplDocument &doc : docs)
            QVERIFY2(doc.error.empty(), doc.error.c_str());
        QCOMPARE(int(docs.at(0).labels.size()), 1);
        QCOMPARE(docs.at(0).labels.front().quantity, 3);
        QCOMPARE(int(docs.at(1).labels.size()), 2); // the landscape label and its second label
        QCOMPARE(docs.at(1).labels.front().quantity, 1);
        QCOMPARE(int(docs.at(2).labels.size()), 1);
        QCOMPARE(docs.at(2).labels.front().quantity, 2);
        // Each job is its own product's label.
        QVERIFY(docs.at(0).labels.front().dots != docs.at(2).labels.front().dots);
        QCOMPARE(testsupport::scanBarcode(DotPicture(docs.at(2).labels.front()), m_scratch.filePath(QStringLiteral("list.png"))),
                 QStringLiteral("EAN-13:4901234567894"));
    }
};

QTEST_GUILESS_MAIN(TestSbplSpooler)
#include "tst_sbplspooler.moc"
