/*
 * Exercises print::IssuingJob against a fake printer system, user settings written to a temporary
 * folder, and recording sinks for messages, program exit and previews. The job takes a shown
 * product or a registered issue list through copy-count checks, date checks and paper setup to a
 * printer. IssuingFixture writes user.dat first and only then builds the job. Several tests
 * rewrite the settings afterwards, which shows that the job reads them when it prints, not only
 * when it is built. Each test checks the outcome and its focus, the messages shown, whether exit
 * was requested, and what the fake printer recorded: documents, pages, copies and calls.
 */
#include "engine/render/expirydate.h"
#include "engine/render/imagepreviewhost.h"
#include "engine/render/previewgeometry.h"
#include "engine/render/recording.h"
#include "platform/fakeprintersystem.h"
#include "platform/messagesink.h"
#include "platform/programexit.h"
#include "print/copycount.h"
#include "print/issuingjob.h"
#include "store/settingssource.h"
#include "store/usersettings.h"
#include "tests/support/sampleproduct.h"

#include <QTemporaryDir>
#include <QTest>

using print::IssuingInput;
using print::IssuingJob;

namespace {

const QString kPrinter = QStringLiteral("SATO_T408v");

// sampleProduct with its label size replaced. The default is the portrait label size;
// unknownLabelSizeEndsAnEmptyDocument passes "A4" as a size the job does not know.
store::ProductRecord product(const QString &number, const QString &name, const QString &size = QString::fromUtf16(engine::kPortraitLabel))
{
    store::ProductRecord record = testsupport::sampleProduct(number, name);
    record.labelSize = size;
    return record;
}

// A working folder with user.dat and the product file, a fake label printer
// and the job over them.
struct IssuingFixture
{
    // Only kPrinter is added to the fake system, so naming any other printer in the settings
    // points them at one that is not installed. collated decides whether copies become pages or a
    // printer copy count (see copies_data).
    explicit IssuingFixture(const QString &collated = QStringLiteral("する"), const QString &printer = kPrinter)
    {
        system.addPrinter({kPrinter, 203, platform::FakePrinterSystem::labelPrinterForms()});
        store::UserSettings settings = store::UserSettings::defaults();
        settings.printer = printer;
        settings.collatedPrinting = collated;
        settings.dataLocation = store::kLocationHardDisk.toString();
        // The settings must be on disk before the job is built, because products() reads them to
        // find the product file.
        QVERIFY(store::writeUserSettings(folder.path(), settings).ok);
        const print::IssuingServices services{.printers = &system, .settings = &settingsFile, .messages = &messages,
                                              .exit = &exit, .previews = &recording, .workDir = folder.path()};
        job = std::make_unique<IssuingJob>(services, products());
    }

    // Rebuilt on each call from the settings file, so a settings change written by a test is seen
    // here.
    store::ProductFile products() const
    {
        return print::productFileFor(folder.path(), settingsFile.readOrDefaults(), QString());
    }

    // Builds an input for the shown product: the copies as typed, the add-days display method and
    // a fixed base date and time. showProduct then fills in the product from record.
    IssuingInput shown(const store::ProductRecord &record, const QString &copies = QStringLiteral("1")) const
    {
        IssuingInput input;
        input.number = record.number;
        input.displayMethod = QString::fromUtf16(engine::kDisplayByAddedDays);
        input.copies = copies;
        input.year = QStringLiteral("2026");
        input.month = QStringLiteral("03");
        input.day = QStringLiteral("05");
        input.hour = QStringLiteral("09");
        input.minute = QStringLiteral("07");
        return print::showProduct(input, record);
    }

    void save(const store::ProductRecord &record) const
    {
        QVERIFY(products().saveRecord(record).ok);
    }

    // Only what the fake system recorded for kPrinter; jobs sent to another printer do not appear
    // here.
    const platform::FakePrinterRecord &printed() const { return system.record(kPrinter); }

    QTemporaryDir folder;
    store::FileSettingsSource settingsFile{folder.path()};
    platform::FakePrinterSystem system;
    platform::RecordingMessageSink messages;
    platform::RecordingProgramExit exit;
    engine::Recording recording;
    std::unique_ptr<IssuingJob> job;
};

// The one message shown for every refused copy count in this file.
const QString kBadCopies = QStringLiteral("枚数の指定が異常です");

} // namespace

class TestIssuingJob : public QObject
{
    Q_OBJECT

private slots:
    void copies_data()
    {
        QTest::addColumn<QString>("collated");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("printerCopies");
        // With collated set to "する", each copy is its own page and the printer count stays 1. With
        // "しない", one page is sent and the printer makes the copies.
        QTest::newRow("collated 3: three pages") << "する" << "3" << 3 << 1;
        QTest::newRow("by the printer 3: one page") << "しない" << "3" << 1 << 3;
        // Counts round half to even: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("2.5 rounds half to even") << "する" << "2.5" << 2 << 1;
        QTest::newRow("3.5 rounds half to even") << "しない" << "3.5" << 1 << 4;
        // Text after the number is ignored: "2枚" counts 2.
        QTest::newRow("2枚 counts 2") << "する" << "2枚" << 2 << 1;
    }
    void copies()
    {
        QFETCH(QString, collated);
        QFETCH(QString, copies);
        QFETCH(int, pages);
        QFETCH(int, printerCopies);
        IssuingFixture f(collated);
        const print::IssuingOutcome outcome = f.job->printShownProduct(f.shown(product("0001", "品名:弁当"), copies));
        QVERIFY(outcome.ok);
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.printed().documents.size(), 1);
        const platform::FakeDocument &document = f.printed().documents.constFirst();
        QCOMPARE(document.pages.size(), pages);
        QCOMPARE(document.copies, printerCopies);
        // Every copy the same label, the expiry date included.
        for (const platform::FakePage &page : document.pages)
            QCOMPARE(page.image, document.pages.constFirst().image);
    }

    void refusedCopies_data()
    {
        QTest::addColumn<QString>("copies");
        // Each row rounds below 1, exceeds 32767 or is not a number. Under half-to-even 0.5 rounds
        // to 0 and is refused, while 0.6 gives 1.
        QTest::newRow("0.4 rounds to 0") << "0.4";
        QTest::newRow("0") << "0";
        QTest::newRow("0.5 rounds to 0") << "0.5";
        QTest::newRow("32768") << "32768";
        QTest::newRow("abc") << "abc";
        QTest::newRow("negative") << "-1";
    }
    void refusedCopies()
    {
        QFETCH(QString, copies);
        IssuingFixture f;
        const print::IssuingOutcome outcome = f.job->printShownProduct(f.shown(product("0001", "品名:弁当"), copies));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.focus, print::IssuingFocus::Copies);
        QCOMPARE(f.messages.shown(), QStringList{kBadCopies});
        QVERIFY(f.printed().documents.isEmpty());
        // openPages is empty, so the refusal comes before any page is begun.
        QVERIFY(f.printed().openPages.isEmpty());
    }

    void largestCopyCount()
    {
        // 32767 is the largest count kept; 32767.4 rounds down to it.
        QCOMPARE(print::copyCountOf(QStringLiteral("32767")), 32767);
        QCOMPARE(print::copyCountOf(QStringLiteral("32767.4")), 32767);
        QCOMPARE(print::copyCountOf(QStringLiteral("0.6")), 1);
    }

    void missingPrinterEndsTheProgram_data()
    {
        QTest::addColumn<bool>("list");
        QTest::newRow("print") << false;
        QTest::newRow("issue list") << true;
    }
    void missingPrinterEndsTheProgram()
    {
        QFETCH(bool, list);
        IssuingFixture f(QStringLiteral("する"), QStringLiteral("SATO_GONE"));
        const IssuingInput input = f.shown(product("0001", "品名:弁当"));
        if (list) {
            // Registering an entry still succeeds with the missing printer; the failure comes only
            // when the list prints.
            QVERIFY(f.job->registerIssueEntry(input).ok);
            QVERIFY(!f.job->printIssueList().ok);
        } else {
            QVERIFY(!f.job->printShownProduct(input).ok);
        }
        QCOMPARE(f.messages.shown().size(), 1);
        const QString message = f.messages.shown().constFirst();
        // The message begins with eleven ideographic spaces (U+3000) before its headline.
        QVERIFY(message.startsWith(QString(11, QChar(0x3000)) + QStringLiteral("■■■指定されたプリンターのドライバーが見つかりません■■■\r\r")));
        QVERIFY(message.endsWith(QStringLiteral("\r詳しくは、「さくらべ」の操作説明書をご確認下さいませ。このソフトウェアは、この時点で終了します。")));
        QVERIFY(f.exit.requested());
        QVERIFY(f.job->ended());
        // A missing driver ends the program: exit is requested, the job reports ended, and the
        // printer is never opened.
        QCOMPARE(f.printed().timesOpened, 0);
    }

    void noProductShown()
    {
        IssuingFixture f;
        IssuingInput input = f.shown(product("0001", "品名:弁当"));
        // Clears the product that showProduct filled in, as when the number matched nothing.
        input.product.reset();
        const print::IssuingOutcome printed = f.job->printShownProduct(input);
        QCOMPARE(printed.focus, print::IssuingFocus::Number);
        QVERIFY(!f.job->previewShownProduct(input).ok);
        QCOMPARE(f.messages.shown(),
                 (QStringList{QStringLiteral("登録番号に対する商品情報が見当りませんでした為、印刷を行いませんでした"),
                              QStringLiteral("商品情報が選択されていません\r商品情報を選択して下さい")}));
        QVERIFY(f.printed().documents.isEmpty());
    }

    // Printing or previewing with a date that names no day does nothing,
    // and says why: a button that does nothing without a word looks broken.
    void invalidBaseDatePrintsNothingAndSaysWhy()
    {
        IssuingFixture f;
        IssuingInput input = f.shown(product("0001", "品名:弁当"));
        // Day 30 of month 02 names no day. Printing returns Keyword focus, and both calls show the
        // same message.
        input.day = QStringLiteral("30");
        input.month = QStringLiteral("02");
        QCOMPARE(f.job->printShownProduct(input).focus, print::IssuingFocus::Keyword);
        QVERIFY(!f.job->previewShownProduct(input).ok);
        QCOMPARE(f.messages.shown(), QStringList(2, QStringLiteral("存在しない日付を指定されました")));
        QVERIFY(f.printed().documents.isEmpty());
        // recording.lines() is empty, so the preview drew nothing either.
        QVERIFY(f.recording.lines().isEmpty());
    }

    void paperFormFromSettings_data()
    {
        QTest::addColumn<QString>("line6");
        QTest::addColumn<QStringList>("calls");
        // line6 is the paper form setting. "0000" leaves the paper alone, the form already in hand
        // is not set again, and another form is set by its number.
        QTest::newRow("0000 leaves the paper") << "0000" << QStringList{};
        QTest::newRow("the paper in hand is not set again") << "0513" << QStringList{};
        QTest::newRow("another paper is set") << "0515" << QStringList{QStringLiteral("setPaperSize 515")};
    }
    void paperFormFromSettings()
    {
        QFETCH(QString, line6);
        QFETCH(QStringList, calls);
        IssuingFixture f;
        // The settings are rewritten after the job exists, so each row checks the setting the job
        // reads when it prints.
        store::UserSettings settings = *store::readUserSettings(f.folder.path());
        settings.paperForm = line6;
        QVERIFY(store::writeUserSettings(f.folder.path(), settings).ok);
        QVERIFY(f.job->printShownProduct(f.shown(product("0001", "品名:弁当"))).ok);
        QStringList paperCalls;
        for (const QString &call : f.printed().calls) {
            // Only setPaperSize calls are compared; other calls the job makes are ignored.
            if (call.startsWith(u"setPaperSize"))
                paperCalls.append(call);
        }
        QCOMPARE(paperCalls, calls);
    }

    void unknownLabelSizeEndsAnEmptyDocument()
    {
        IssuingFixture f;
        QVERIFY(f.job->printShownProduct(f.shown(product("0001", "品名:弁当", QStringLiteral("A4")), QStringLiteral("3"))).ok);
        // With an unknown label size the job still reports success and ends the document once, but
        // no document is recorded.
        QCOMPARE(f.printed().calls.count(QStringLiteral("endDocument")), 1);
        QVERIFY(f.printed().documents.isEmpty());
    }

    void failedHandOverIsReported()
    {
        IssuingFixture f;
        // A printer that takes the drawing but refuses the job.
        f.system.addPrinter({QStringLiteral("SATO_REFUSING"), 203, platform::FakePrinterSystem::labelPrinterForms(),
                             0, false, true});
        store::UserSettings settings = *store::readUserSettings(f.folder.path());
        // Switching the printer in the settings after the job was built makes the job send to it.
        settings.printer = QStringLiteral("SATO_REFUSING");
        QVERIFY(store::writeUserSettings(f.folder.path(), settings).ok);
        QVERIFY(!f.job->printShownProduct(f.shown(product("0001", "品名:弁当"))).ok);
        QCOMPARE(f.messages.shown().size(), 1);
        // One non-empty message; its wording is not fixed here.
        QVERIFY(!f.messages.shown().constFirst().isEmpty());
    }

    void issueListPrintsInOrderAfterADeletion()
    {
        // With "しない", each document's printer copy count equals its entry's count.
        IssuingFixture f(QStringLiteral("しない"));
        const QStringList names{QStringLiteral("品名:一"), QStringLiteral("品名:二"), QStringLiteral("品名:三")};
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(f.job->registerIssueEntry(f.shown(product(QStringLiteral("000%1").arg(i + 1), names.at(i)),
                                                      QString::number(i + 2))).ok);
        QCOMPARE(f.job->issueList().at(0).text, QStringLiteral("0001 品名:一 2枚"));
        // Index 0 removes 0001. Index 5 is past the end and changes nothing.
        f.job->deleteIssueEntry(0);
        f.job->deleteIssueEntry(5); // nothing selected
        QCOMPARE(f.job->issueList().size(), 2);
        QCOMPARE(f.job->issueList().at(0).text, QStringLiteral("0002 品名:二 3枚"));
        QVERIFY(f.job->printIssueList().ok);
        // One document per entry, in list order, each with its own copy count.
        QCOMPARE(f.printed().documents.size(), 2);
        // 0002 and 0003 remain, with 3 and 4 copies.
        QCOMPARE(f.printed().documents.at(0).copies, 3);
        QCOMPARE(f.printed().documents.at(1).copies, 4);
        // The list stays and can be issued again.
        QVERIFY(f.job->printIssueList().ok);
        // Printing again adds two more documents, so printing does not clear the list.
        QCOMPARE(f.printed().documents.size(), 4);
    }

    // An entry of no copies is refused when it is registered, as printing
    // one kind refuses it, rather than passed over when the list prints.
    void issueListEntryWithoutCopiesIsRefused_data()
    {
        QTest::addColumn<QString>("copies");
        QTest::newRow("empty") << "";
        QTest::newRow("0") << "0";
        QTest::newRow("0.4 rounds to none") << "0.4";
    }
    void issueListEntryWithoutCopiesIsRefused()
    {
        QFETCH(QString, copies);
        IssuingFixture f;
        const print::IssuingOutcome refused = f.job->registerIssueEntry(f.shown(product("0001", "品名:一"), copies));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.focus, print::IssuingFocus::Copies);
        // The same message and Copies focus as printing one kind gives, and nothing is added to
        // the list.
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("枚数の指定が異常です")});
        QVERIFY(f.job->issueList().isEmpty());
    }

    // A queue that refuses the job is a passing state: the user is told
    // why, nothing ends, the list stays, and printing again works once the
    // queue takes jobs again.
    void printerFailureKeepsTheList_data()
    {
        QTest::addColumn<bool>("cannotDraw"); // fails as the document begins, or when it is sent
        QTest::addColumn<bool>("list");
        QTest::newRow("refused at the start, one kind") << true << false;
        QTest::newRow("refused when sent, one kind") << false << false;
        QTest::newRow("refused at the start, a list") << true << true;
        QTest::newRow("refused when sent, a list") << false << true;
    }
    void printerFailureKeepsTheList()
    {
        QFETCH(bool, cannotDraw);
        QFETCH(bool, list);
        IssuingFixture f;
        // The script's flags choose where the fake queue fails: cannotDraw as the document begins,
        // refusesJobs when it is sent.
        platform::FakePrinterScript *queue = f.system.script(kPrinter);
        (cannotDraw ? queue->cannotDraw : queue->refusesJobs) = true;
        const IssuingInput first = f.shown(product("0001", "品名:一"), QStringLiteral("2"));
        const IssuingInput second = f.shown(product("0002", "品名:二"), QStringLiteral("1"));
        // Wraps the chosen path so the same call can be repeated after the queue recovers.
        const auto print = [&] {
            if (!list)
                return f.job->printShownProduct(first).ok;
            return f.job->printIssueList().ok;
        };
        if (list) {
            QVERIFY(f.job->registerIssueEntry(first).ok);
            QVERIFY(f.job->registerIssueEntry(second).ok);
        }
        QVERIFY(!print());
        // Said once, with the queue's reason, for the whole list.
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().constFirst().startsWith(QStringLiteral("プリンター出力の際に異常を検出しました\r")));
        // The message must carry more than its fixed first line: the queue's reason follows the
        // carriage return.
        QVERIFY(f.messages.shown().constFirst().size() > QStringLiteral("プリンター出力の際に異常を検出しました\r").size());
        QVERIFY(!f.exit.requested());
        QVERIFY(!f.job->ended());
        QVERIFY(f.printed().documents.isEmpty());
        // In list mode both entries remain. Printing one kind registers nothing, so that list is
        // empty.
        QCOMPARE(f.job->issueList().size(), list ? 2 : 0);

        // With both flags cleared, printing succeeds for both entries or the one kind, and no
        // further message is shown.
        queue->cannotDraw = queue->refusesJobs = false;
        QVERIFY(print());
        QCOMPARE(f.printed().documents.size(), list ? 2 : 1);
        QCOMPARE(f.messages.shown().size(), 1);
    }

    void invalidDateEntryIsRefused()
    {
        IssuingFixture f;
        IssuingInput input = f.shown(product("0001", "品名:一"));
        // Month 13 is refused at registration with the same message as an impossible day.
        input.month = QStringLiteral("13");
        QVERIFY(!f.job->registerIssueEntry(input).ok);
        QVERIFY(f.job->issueList().isEmpty());
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("存在しない日付を指定されました")});
    }

    void emptyIssueList()
    {
        IssuingFixture f;
        QVERIFY(!f.job->printIssueList().ok);
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("印刷する商品が登録されていません。\rまずは登録を行って下さい")});
        QVERIFY(f.printed().documents.isEmpty());
    }

    void issueListHasNoThousandLimit()
    {
        IssuingFixture f;
        const IssuingInput input = f.shown(product("0001", "品名:一"));
        // 1001 registrations, one past a thousand, are all kept.
        for (int i = 0; i < 1001; ++i)
            f.job->registerIssueEntry(input);
        QCOMPARE(f.job->issueList().size(), 1001);
    }

    // The preview is sized for the printer of user.dat line 1; one that is
    // not installed is reported, and the preview is drawn all the same.
    void previewMeasuresOnTheSettingsPrinter_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("dpi");
        QTest::newRow("203 dpi") << kPrinter << QStringList{} << 203;
        QTest::newRow("305 dpi") << "SATO_T412v" << QStringList{} << 305;
        // A printer that is not installed is reported, and the preview is still measured as at 203
        // dpi.
        QTest::newRow("not installed") << "SATO_GONE" << QStringList{QStringLiteral("指定のプリンターが見つかりません")} << 203;
    }
    void previewMeasuresOnTheSettingsPrinter()
    {
        QFETCH(QString, printer);
        QFETCH(QStringList, messages);
        QFETCH(int, dpi);
        IssuingFixture f(QStringLiteral("する"), printer);
        // Added after the fixture so the 305-dpi row finds its printer. Only the job built below
        // is used here.
        f.system.addPrinter({QStringLiteral("SATO_T412v"), 305, platform::FakePrinterSystem::labelPrinterForms()});
        engine::ImagePreviewHost images;
        const print::IssuingServices services{.printers = &f.system, .settings = &f.settingsFile,
                                              .messages = &f.messages, .exit = &f.exit, .previews = &images,
                                              .workDir = f.folder.path()};
        // A second job over the same settings and printers that draws into an ImagePreviewHost,
        // whose image width can be measured.
        IssuingJob job(services, f.products());
        QVERIFY(job.previewShownProduct(f.shown(product("0001", "品名:弁当"))).ok);
        QCOMPARE(f.messages.shown(), messages);
        const double workWidth = engine::previewGeometry(engine::PreviewShape::Portrait, 1440.0 / dpi).work.twips.width();
        // 96 screen pixels an inch, 1440 twips.
        QCOMPARE(images.image().width(), static_cast<int>(std::ceil(workWidth / 15.0 - 1e-9)));
        QVERIFY(!f.exit.requested());
    }

    void previewDrawsOnThePreview()
    {
        IssuingFixture f;
        QVERIFY(f.job->previewShownProduct(f.shown(product("0001", "品名:弁当"), QStringLiteral("3"))).ok);
        QVERIFY(f.printed().documents.isEmpty());
        // A preview with 3 copies neither prints nor calls setCopies, yet the product name's text
        // reaches the recording.
        QVERIFY(f.printed().calls.filter(QStringLiteral("setCopies")).isEmpty());
        QVERIFY(f.recording.text().contains(QStringLiteral("弁")));
    }

    void missingProductFileMeansNoProducts()
    {
        IssuingFixture f;
        QString error;
        // With no product file, the lookup finds nothing and leaves error empty, so a missing file
        // counts as no products rather than as an error.
        QVERIFY(!f.job->lookupProduct(QStringLiteral("0001"), &error));
        QVERIFY(error.isEmpty());
        f.job->dumpOutput(f.shown(product("0001", "")), print::IssuingMode::OneKind);
        // A dump with no products still reports completion and prints nothing.
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("ダンプ印刷を完了しました")});
        QVERIFY(f.printed().documents.isEmpty());
    }

    void dumpOutput()
    {
        IssuingFixture f(QStringLiteral("しない"));
        f.save(product("0002", "品名:二"));
        f.save(product("0300", "品名:三百"));
        // Three products are saved; 0301 is saved but is not among those the dump lists.
        f.save(product("0301", "品名:三百一"));
        // base asks for 5 copies and has no product, yet each dumped entry gets 1 copy.
        IssuingInput base = f.shown(product("0001", ""), QStringLiteral("5"));
        base.product.reset();
        // SeveralKinds registers the dumped products in the issue list instead of printing them.
        f.job->dumpOutput(base, print::IssuingMode::SeveralKinds);
        QCOMPARE(f.job->issueList().size(), 2);
        QCOMPARE(f.job->issueList().at(0).text, QStringLiteral("0002 品名:二 1枚"));
        QCOMPARE(f.job->issueList().at(1).text, QStringLiteral("0300 品名:三百 1枚"));
        QVERIFY(f.printed().documents.isEmpty());

        // OneKind prints them directly, one document each. Each dump call shows the completion
        // message, two in all.
        f.job->dumpOutput(base, print::IssuingMode::OneKind);
        QCOMPARE(f.printed().documents.size(), 2);
        QCOMPARE(f.messages.shown().count(QStringLiteral("ダンプ印刷を完了しました")), 2);
    }
};

QTEST_MAIN(TestIssuingJob)
#include "tst_issuingjob.moc"
