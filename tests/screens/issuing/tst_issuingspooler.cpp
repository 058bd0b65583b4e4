/*
 * GUI tests that drive the issuing screen, Insatsu, with key clicks, input-method commits and
 * mouse clicks, then check what reached a real spooler queue. init gives each test a fresh fixture
 * and installs a JobNotingSystem as its printer system, so job ids are recorded. It also writes
 * user settings naming the queue and saves two sample products. Helpers find widgets by object
 * name. arrived waits for each noted job's PDF, whose pages and text the tests then read.
 * initTestCase fails the run at once when no spooler is running.
 */
#include "print/issuingjob.h"
#include "print/ui/previewwindow.h"
#include "screens/issuing/insatsu.h"
#include "tests/spooler/pdfprobe.h"
#include "tests/support/jobnotingsystem.h"
#include "tests/support/sampleproduct.h"
#include "tests/support/screenfixture.h"
#include "tests/support/spooler.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

// A shop's day on the issuing screen, printing on a label printer queue of
// the private spooler; what came out is read back from the queue's PDFs.
class TestIssuingSpooler : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ScreenFixture> m_f;
    // Holds the id of each job submitted, in submission order; arrived walks them.
    std::unique_ptr<testsupport::JobNotingSystem> m_spooler;

    QLineEdit *box(QWidget *screen, const char *name) const { return screen->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(QWidget *screen, const char *name) const
    {
        return screen->findChild<QPushButton *>(QLatin1String(name));
    }
    // A value as the input method commits it, over the whole box.
    void commit(QWidget *screen, const char *name, const QString &text) const
    {
        // Focusing and selecting everything first makes the commit string replace the box's whole
        // text instead of being inserted at the cursor.
        QLineEdit *edit = box(screen, name);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    }
    // Typed into the box that has the focus, then Enter.
    void type(const QString &typed) const
    {
        // The focus widget is looked up at each call, so the Enter goes to whichever widget has
        // the focus once the typing is done.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Returns one path per noted job, in order; an empty string means that job's PDF never showed
    // up, which the callers check for.
    QStringList arrived(const QString &queue = QStringLiteral("SATO_T408v")) const
    {
        QStringList pdfs;
        for (const int job : std::as_const(m_spooler->jobs))
            pdfs.append(testsupport::waitForSpoolerJob(queue, job));
        return pdfs;
    }
    // The screen is shown and activated so that key events can reach it; callers still wait for
    // the window to be active before typing.
    std::unique_ptr<screens::Insatsu> open() const
    {
        auto screen = std::make_unique<screens::Insatsu>(m_f->context());
        screen->show();
        screen->activateWindow();
        return screen;
    }

private slots:
    void initTestCase() { QVERIFY2(testsupport::spoolerRunning(), testsupport::kNoSpooler); }

    void init()
    {
        m_f = std::make_unique<testsupport::ScreenFixture>();
        // The job-noting system gets the fixture's clock and a PDF directory under the fixture,
        // then replaces the fixture's printer system for this test.
        m_spooler = std::make_unique<testsupport::JobNotingSystem>(m_f->clock, m_f->path(QStringLiteral("PDF")));
        m_f->printerSystem = m_spooler.get();
        // Collated copies on the 45 x 65 mm paper, the label from where it fits on it.
        m_f->writeUserDat({QStringLiteral("SATO_T408v"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("する"),
                           QStringLiteral("ハードディスク"), QStringLiteral("0515"), QStringLiteral("ソフトウェアにて生成"),
                           QStringLiteral("1740"), QStringLiteral("20")});
        // The products are saved to the file that the printing code chooses for these settings, so
        // the screen finds them on lookup.
        const store::ProductFile products = print::productFileFor(m_f->work.path(), m_f->settings.readOrDefaults(), QString());
        QVERIFY(products.saveRecord(testsupport::sampleProduct(QStringLiteral("0001"))).ok);
        QVERIFY(products.saveRecord(testsupport::sampleProduct(QStringLiteral("0012"), QStringLiteral("品名:特製ざるそば"))).ok);
    }

    // Number, a name changed for today, 3 copies and Enter on 印刷: one job
    // of three identical pages, each with the expiry date the screen showed.
    void oneKindThreeCollatedCopies()
    {
        const auto screen = open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        // Typing 1 and Enter looks up product 0001; Text12 then shows a date in yyyy/mm/dd form
        // that every printed page must repeat.
        type(QStringLiteral("1"));
        const QString shown = box(screen.get(), "Text12")->text();
        const QString date = QRegularExpression(QStringLiteral("\\d{4}/\\d{2}/\\d{2}")).match(shown).captured();
        QVERIFY2(!date.isEmpty(), qPrintable(shown));
        commit(screen.get(), "Text2", QStringLiteral("品名:特製幕の内"));
        box(screen.get(), "Text4")->setFocus(Qt::MouseFocusReason);
        type(QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter on the print button
        QVERIFY2(m_f->messages.shown().isEmpty(), qPrintable(m_f->messages.shown().join(u'\n')));

        // One kind makes one job, and because the copies are collated, all three pages must carry
        // identical text.
        const QStringList pdfs = arrived();
        QCOMPARE(pdfs.size(), 1);
        QVERIFY2(!pdfs.constFirst().isEmpty(), "the job never arrived");
        QCOMPARE(testsupport::pdfPageCount(pdfs.constFirst()), 3);
        const QStringList pages = testsupport::pdfText(pdfs.constFirst()).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        for (const QString &page : pages) {
            QCOMPARE(page, pages.constFirst());
            QVERIFY2(page.contains(date), qPrintable(page));
            QVERIFY2(page.contains(QStringLiteral("特製幕の内")), qPrintable(page));
        }
    }

    // Three entries, the first deleted: two jobs, in the list's order.
    void severalKindsPrintTheList()
    {
        const auto screen = open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QTest::mouseClick(button(screen.get(), "Command6"), Qt::LeftButton);
        // Each pass types a number with Enter, then a count of 1 into the box the focus moves to,
        // then presses Enter on the next focused widget. Product 1 is entered twice.
        for (const char *number : {"1", "12", "1"}) {
            box(screen.get(), "Text1")->setFocus(Qt::MouseFocusReason);
            box(screen.get(), "Text1")->selectAll();
            type(QLatin1String(number));
            type(QStringLiteral("1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter on 登録
        }
        auto *list = screen->findChild<QListWidget *>(QStringLiteral("List2"));
        QCOMPARE(list->count(), 3);
        // Deleting row 0 with Command8 removes the first 0001 entry and leaves 12 then 1, the
        // order in which the two jobs must arrive.
        list->setCurrentRow(0);
        QTest::mouseClick(button(screen.get(), "Command8"), Qt::LeftButton);
        QCOMPARE(list->count(), 2);
        QTest::mouseClick(button(screen.get(), "Command7"), Qt::LeftButton);
        QVERIFY2(m_f->messages.shown().isEmpty(), qPrintable(m_f->messages.shown().join(u'\n')));

        const QStringList pdfs = arrived();
        QCOMPARE(pdfs.size(), 2);
        QVERIFY2(!pdfs.at(0).isEmpty() && !pdfs.at(1).isEmpty(), "a job never arrived");
        QVERIFY(testsupport::pdfText(pdfs.at(0)).contains(QStringLiteral("特製ざるそば")));
        QVERIFY(testsupport::pdfText(pdfs.at(1)).contains(QStringLiteral("幕の内弁当")));
    }

    // The queue is closed while the shop prints its list (labels being
    // changed): the reason is said, nothing ends, the list stays, and once
    // the queue is open again the same list prints.
    void closedQueueKeepsTheListToPrintAgain()
    {
        // A separate queue, because this test rejects it with cupsreject and a reason, and the
        // shown message must quote both the queue name and that reason.
        const QString queue = QStringLiteral("SATO_T408_toggled");
        QStringList lines{queue, QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("する"),
                          QStringLiteral("ハードディスク"), QStringLiteral("0515"), QStringLiteral("ソフトウェアにて生成"),
                          QStringLiteral("1740"), QStringLiteral("20")};
        m_f->writeUserDat(lines);
        QCOMPARE(QProcess::execute(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("用紙切れ"), queue}), 0);
        const auto screen = open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QTest::mouseClick(button(screen.get(), "Command6"), Qt::LeftButton);
        for (const char *number : {"1", "12"}) {
            box(screen.get(), "Text1")->setFocus(Qt::MouseFocusReason);
            box(screen.get(), "Text1")->selectAll();
            type(QLatin1String(number));
            type(QStringLiteral("2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter on 登録
        }
        QTest::mouseClick(button(screen.get(), "Command7"), Qt::LeftButton);
        // The one message joins the detection line, the queue's refusal and the reject reason,
        // separated by CRs.
        QCOMPARE(m_f->messages.shown(),
                 QStringList{QStringLiteral("プリンター出力の際に異常を検出しました\r"
                                            "プリンター「SATO_T408_toggled」は印刷を受け付けていません\r用紙切れ")});
        // The exit is not requested, the screen stays open, both entries remain, the print button
        // stays enabled and no job reaches the spooler.
        QVERIFY(!m_f->exit.requested());
        QVERIFY(screen->isVisible());
        QCOMPARE(screen->findChild<QListWidget *>(QStringLiteral("List2"))->count(), 2);
        QVERIFY(button(screen.get(), "Command7")->isEnabled());
        QVERIFY(m_spooler->jobs.isEmpty());

        // After cupsaccept, the same button prints the kept list and no new message appears. Each
        // entry had a count of 2, so the first job has two pages.
        QCOMPARE(QProcess::execute(QStringLiteral("cupsaccept"), {queue}), 0);
        QTest::mouseClick(button(screen.get(), "Command7"), Qt::LeftButton);
        QCOMPARE(m_f->messages.shown().size(), 1);
        const QStringList pdfs = arrived(queue);
        QCOMPARE(pdfs.size(), 2);
        QVERIFY2(!pdfs.at(0).isEmpty() && !pdfs.at(1).isEmpty(), "a job never arrived");
        QCOMPARE(testsupport::pdfPageCount(pdfs.at(0)), 2);
        QVERIFY(testsupport::pdfText(pdfs.at(1)).contains(QStringLiteral("特製ざるそば")));
    }

    // The preview opens with the label, sized for the queue's head.
    void previewOpens()
    {
        const auto screen = open();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        type(QStringLiteral("12"));
        QTest::mouseClick(button(screen.get(), "Command2"), Qt::LeftButton);
        print::PreviewWindow *preview = nullptr;
        // The preview is found among the visible top-level windows; if several match, the last one
        // wins.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *p = qobject_cast<print::PreviewWindow *>(window); p && p->isVisible())
                preview = p;
        }
        QVERIFY(preview);
        QCOMPARE(preview->geometry().shown.twips.width(), 5600.0); // a 203-dpi head
        const QImage label = preview->shownImage(engine::TargetKind::First);
        // Every second pixel in each direction is sampled. More than 50 dark samples shows the
        // label was actually drawn, and the empty job list shows that previewing printed nothing.
        int dark = 0;
        for (int y = 0; y < label.height(); y += 2)
            for (int x = 0; x < label.width(); x += 2)
                dark += qGray(label.pixel(x, y)) < 100 ? 1 : 0;
        QVERIFY(dark > 50);
        QVERIFY(m_spooler->jobs.isEmpty());
    }
};

// The same main and moc include as the rules test, for this class.
QTEST_MAIN(TestIssuingSpooler)
#include "tst_issuingspooler.moc"
