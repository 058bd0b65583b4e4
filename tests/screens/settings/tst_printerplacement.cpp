#include "screens/settings/printerdefaults.h"
#include "tests/support/clirunner.h"
#include "tests/support/sbplproof.h"
#include "tests/support/spooler.h"

#include <QTemporaryDir>
#include <QTest>

using testsupport::DotPicture;

// The start positions the settings screen gives each printer family, on the
// pages of our SBPL driver's PPDs: every label lands whole on the label the
// driver cuts out of the page, portrait, landscape and small. The jobs go to
// the private spooler's proof queues (the driver's PPDs, the job kept as the
// PDF the raster is made from), rendered at the printer's dots.


class TestPrinterPlacement : public QObject
{
    Q_OBJECT

    testsupport::CliRunner m_cli;
    QTemporaryDir m_scratch;

private slots:
    void initTestCase()
    {
        QVERIFY2(testsupport::spoolerRunning(), testsupport::kNoSpooler);
        QVERIFY2(testsupport::sbplQueuesRunning(), testsupport::kNoSbplQueues);
        QVERIFY(m_scratch.isValid());
    }

    void labelLandsWhole_data()
    {
        QTest::addColumn<QString>("queueName");  // as the README says to name the queue
        QTest::addColumn<int>("answer");         // the model window's answer for a family code
        QTest::addColumn<QString>("proofQueue"); // a queue of the family's PPD
        QTest::addColumn<QString>("golden");
        struct Model
        {
            const char *label;
            const char *name;
            int answer;
            const char *proof;
        };
        const Model models[] = {
            {"T8", "SATO_T8_R8", 1, "SATO_PROOF_T408"},         {"T408", "SATO_T8_T408", 2, "SATO_PROOF_T408"},
            {"T408v", "SATO_T408v", 0, "SATO_PROOF_T408v"},     {"T12", "SATO_T12_R12", 1, "SATO_PROOF_T412"},
            {"T412", "SATO_T12_T412", 2, "SATO_PROOF_T412"},    {"T412v", "SATO_T412v", 0, "SATO_PROOF_T412v"},
            {"2130", "SATO_2130", 0, "SATO_PROOF_2130"},
        };
        for (const Model &m : models) {
            QTest::addRow("%s portrait", m.label) << m.name << m.answer << m.proof << "portrait-print-two-marks";
            QTest::addRow("%s landscape", m.label) << m.name << m.answer << m.proof << "landscape-print-no-mark";
            QTest::addRow("%s small", m.label) << m.name << m.answer << m.proof << "small-print-2130-second-label";
        }
    }
    void labelLandsWhole()
    {
        QFETCH(QString, queueName);
        QFETCH(int, answer);
        QFETCH(QString, proofQueue);
        QFETCH(QString, golden);
        const screens::PrinterDefaults defaults = screens::printerDefaults(
            queueName, true, [&](screens::ModelFamily) { return std::optional<int>(answer); });
        QVERIFY2(defaults.values, "the settings screen recognises the queue's name");
        const screens::StartPositions &start = *defaults.values;
        const bool small = golden.startsWith(u"small");
        const bool headWide = !proofQueue.endsWith(u"2130");
        const int dpi = proofQueue.contains(u"T412") ? 305 : 203;
        QString paper = start.paperForm;
        if (small && headWide)
            paper = testsupport::paperNumber(proofQueue, QStringLiteral("38 x 28 mm Label"));

        QVERIFY(m_cli.renewWorkDir());
        m_cli.writeUserSettings({proofQueue, start.positions[0], start.positions[1], QStringLiteral("しない"),
                                 QStringLiteral("ハードディスク"), paper, QStringLiteral("ソフトウェアにて生成"),
                                 start.positions[2], start.positions[3]});
        const testsupport::CliRun saved = m_cli.run({QStringLiteral("products"), QStringLiteral("save")},
                                                    testsupport::goldenRecord(golden));
        QVERIFY2(saved.code == 0, qPrintable(saved.err));
        const QStringList before = testsupport::spooledJobs(proofQueue, QStringLiteral("pdf"));
        const testsupport::CliRun run = m_cli.run({QStringLiteral("print"), QStringLiteral("0001"), QStringLiteral("--copies"),
                                                   QStringLiteral("1"), QStringLiteral("--date"),
                                                   QStringLiteral("2026-03-05 09:07")});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QStringList jobs = testsupport::waitForNewJobs(proofQueue, QStringLiteral("pdf"), before, 1);
        QCOMPARE(jobs.size(), 1);
        const QList<DotPicture> pages = testsupport::renderPdf(jobs.first(), dpi, m_scratch.filePath(QStringLiteral("pages")));
        QVERIFY(!pages.isEmpty());

        // The first page carries the label itself; a second one only the
        // ingredients' rest.
        const DotPicture &page = pages.first();
        const int width = testsupport::labelDots(small ? 38 : 45, dpi);
        const int length = testsupport::labelDots(small ? 28 : 65, dpi);
        const QRect label = headWide ? QRect((page.width - width) / 2, 0, width, length) : QRect(0, 0, page.width, page.height);
        const QRect ink = page.inkBox();
        const double mm = 25.4 / dpi;
        qInfo("%s %s: label %dx%d dots at (%d, %d) of a %dx%d page; ink left %.1f top %.1f right %.1f bottom %.1f mm "
              "inside its edges",
              qPrintable(queueName), qPrintable(golden), label.width(), label.height(), label.x(), label.y(), page.width,
              page.height, (ink.left() - label.left()) * mm, (ink.top() - label.top()) * mm,
              (label.right() - ink.right()) * mm, (label.bottom() - ink.bottom()) * mm);
        QVERIFY(!ink.isEmpty());
        for (const DotPicture &each : pages)
            QCOMPARE(each.inkOutside(label), 0);
    }
};

QTEST_GUILESS_MAIN(TestPrinterPlacement)
#include "tst_printerplacement.moc"
