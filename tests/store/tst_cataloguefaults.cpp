// A catalogue whose server goes away: stopped with a reader open, stopped in
// the middle of saves, frozen so that it answers nothing. Each test has a
// server of its own to stop, so the test run's shared one stays up.
#include "engine/render/expirydate.h"
#include "platform/fakeprintersystem.h"
#include "platform/messagesink.h"
#include "platform/programexit.h"
#include "print/issuingjob.h"
#include "store/productcatalogue.h"
#include "store/settingssource.h"
#include "store/textfile.h"
#include "store/usersettings.h"
#include "tests/support/catalogueserver.h"
#include "tests/support/childprocess.h"
#include "tests/support/clirunner.h"
#include "tests/support/sampleproduct.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using store::ProductCatalogue;

// Short waits, so that the tests of a server that does not answer are short.
constexpr int kTimeout = 2;

store::ProductRecord product(int number, const QString &name = {})
{
    return testsupport::numberedProduct(number, name);
}

store::CatalogueSettings settingsFor(const QString &conninfo)
{
    store::CatalogueSettings settings;
    settings.conninfo = conninfo + QStringLiteral(" connect_timeout=%1").arg(kTimeout);
    settings.statementTimeout = kTimeout;
    return settings;
}

// A child: saves the products FIRST to LAST one after another and says of
// each, on its own line, "NNNN saved", "NNNN not saved" or "NNNN unknown".
int saveMany(const QStringList &args)
{
    QTemporaryDir dir;
    const ProductCatalogue catalogue(settingsFor(args.value(0)), dir.path(), QStringLiteral("child"));
    for (int n = args.value(1).toInt(); n <= args.value(2).toInt(); ++n) {
        const store::SaveResult result = catalogue.saveRecord(product(n));
        const char *said = result.ok                                       ? "saved"
                         : result.message.contains(QStringLiteral("確かめられませんでした")) ? "unknown"
                                                                           : "not saved";
        std::printf("%04d %s\n", n, said);
        std::fflush(stdout);
        if (!result.ok)
            std::fprintf(stderr, "%s\n", qPrintable(QString(result.message).replace(u'\r', u' ')));
    }
    return 0;
}

} // namespace

class TestCatalogueFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::PrivateServer> m_server;
    std::unique_ptr<testsupport::TestDatabase> m_db;

    QString conninfo() const { return m_db->conninfo(); }

    std::unique_ptr<ProductCatalogue> workstation(const QTemporaryDir &dir, const QString &name = QStringLiteral("shop1")) const
    {
        return std::make_unique<ProductCatalogue>(settingsFor(conninfo()), dir.path(), name);
    }

    // The server's process that serves the sessions of this test's catalogue.
    qint64 sessionPid() const
    {
        return m_db->admin()
            ->value(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = ? AND application_name = 'sakurabe'"),
                    {m_db->name()})
            .toLongLong();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(testsupport::catalogueServerRunning(), testsupport::kNoCatalogueServer);
        m_server = std::make_unique<testsupport::PrivateServer>();
        QVERIFY(m_server->ok());
    }

    void init()
    {
        QVERIFY(m_server->up() || m_server->postmasterPid() > 0);
        m_db = std::make_unique<testsupport::TestDatabase>(m_server->address());
        QVERIFY(m_db->ok());
    }

    void cleanup()
    {
        testsupport::PrivateServer::freeze(m_server->postmasterPid(), false);
        m_server->up();
        m_db.reset();
    }

    void cleanupTestCase() { m_server.reset(); }

    // The issuing screen keeps printing from the copy, and says so once.
    void readerOpenWhenTheServerStops()
    {
        QTemporaryDir dir;
        auto catalogue = std::shared_ptr<ProductCatalogue>(workstation(dir));
        QVERIFY(catalogue->prepare().ok);
        for (int n = 1; n <= 3; ++n)
            QVERIFY(catalogue->saveRecord(product(n)).ok);
        const QStringList listed = catalogue->listEntries().entries;
        QCOMPARE(listed.size(), 3);

        platform::FakePrinterSystem printers;
        printers.addPrinter({QStringLiteral("SATO_T408v"), 203, platform::FakePrinterSystem::labelPrinterForms()});
        store::UserSettings user = store::UserSettings::defaults();
        user.printer = QStringLiteral("SATO_T408v");
        const store::FixedSettingsSource settings(user);
        platform::RecordingMessageSink messages;
        platform::RecordingProgramExit exit;
        print::IssuingJob job({.printers = &printers, .settings = &settings, .messages = &messages, .exit = &exit,
                               .workDir = dir.path()},
                              catalogue);

        QVERIFY(m_server->down());
        const store::EntryList fromCopy = catalogue->listEntries();
        QVERIFY(fromCopy.ok);
        QVERIFY(fromCopy.copy.used);
        QCOMPARE(fromCopy.entries, listed);
        QVERIFY(fromCopy.message.startsWith(QStringLiteral("商品カタログに接続できないため、前回の内容で表示しています\r(")));
        QVERIFY(qAbs(fromCopy.copy.time.secsTo(QDateTime::currentDateTimeUtc())) < 120);

        for (int i = 0; i < 2; ++i) {
            print::IssuingInput input;
            input.number = QStringLiteral("0002");
            input.displayMethod = QString::fromUtf16(engine::kDisplayByAddedDays);
            input.copies = QStringLiteral("1");
            input.setBaseDate(QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
            const auto found = job.lookupProduct(input.number);
            QVERIFY(found);
            QVERIFY(job.printShownProduct(print::showProduct(input, found)).ok);
        }
        QCOMPARE(printers.record(QStringLiteral("SATO_T408v")).documents.size(), 2);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first(), store::offlineNotice(fromCopy.copy));

        // Nothing is changed while the server is away, and nothing waits to be sent.
        const store::SaveResult save = catalogue->saveRecord(product(4));
        QVERIFY(!save.ok);
        QVERIFY2(save.message.startsWith(QStringLiteral("商品カタログに接続できないため、保存できませんでした\r")),
                 qPrintable(save.message));
        QVERIFY(catalogue->deleteRecord(u"0001").message.startsWith(QStringLiteral("商品カタログに接続できないため、削除できませんでした")));
        QVERIFY(m_server->up());
        QTemporaryDir otherDir;
        QCOMPARE(workstation(otherDir)->listEntries().entries, listed);
        // Once the server answers, saves go through again.
        QVERIFY(catalogue->saveRecord(product(4)).ok);
    }

    // A server restarted while the workstation did nothing (overnight, say)
    // has dropped its session: the next read and the next save connect
    // again and go through, rather than calling the catalogue unreachable.
    void serverRestartedWhileIdle()
    {
        QTemporaryDir dir;
        const auto catalogue = workstation(dir);
        QVERIFY(catalogue->prepare().ok);
        QVERIFY(catalogue->saveRecord(product(1)).ok);
        QVERIFY(m_server->down());
        QVERIFY(m_server->up());
        const store::EntryList listed = catalogue->listEntries();
        QVERIFY(listed.ok);
        QVERIFY(!listed.copy.used);
        QVERIFY2(listed.message.isEmpty(), qPrintable(listed.message));
        QVERIFY(m_server->down());
        QVERIFY(m_server->up());
        const store::SaveResult saved = catalogue->saveRecord(product(2));
        QVERIFY2(saved.ok, qPrintable(saved.message));
        QTemporaryDir otherDir;
        QCOMPARE(workstation(otherDir)->listEntries().entries.size(), 2);
    }

    // The save waits for the catalogue behind another workstation's change
    // when the server stops: the product is not saved, and the user is told.
    void serverStopsDuringASave()
    {
        QTemporaryDir dir;
        QVERIFY(workstation(dir)->prepare().ok);
        const auto holder = m_db->admin();
        QVERIFY(holder->exec(QStringLiteral("BEGIN")));
        QVERIFY(holder->exec(QStringLiteral("SELECT * FROM sakurabe_catalogue FOR UPDATE")));

        QProcess child;
        testsupport::startChild(child, {conninfo(), QStringLiteral("7"), QStringLiteral("7")});
        QTRY_VERIFY_WITH_TIMEOUT(m_db->admin()
                                     ->value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? "
                                                            "AND wait_event_type = 'Lock'"),
                                             {m_db->name()})
                                     .toInt()
                                     == 1,
                                 10000);
        QVERIFY(m_server->down());
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("0007 not saved\n"));
        QVERIFY(m_server->up());
        QTemporaryDir otherDir;
        QCOMPARE(workstation(otherDir)->findRecord(u"0007").recordText, std::nullopt);
    }

    // Saves one after another while the server is killed: whatever the
    // program said of each product is what the catalogue holds.
    void serverKilledAmidSaves()
    {
        QTemporaryDir dir;
        QVERIFY(workstation(dir)->prepare().ok);
        QProcess child;
        testsupport::startChild(child, {conninfo(), QStringLiteral("1"), QStringLiteral("400")});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).count('\n') >= 30, 30000);
        QVERIFY(m_server->down(QStringLiteral("immediate")));
        QVERIFY(child.waitForFinished(60000));
        said += child.readAllStandardOutput();
        QVERIFY(m_server->up());

        QTemporaryDir otherDir;
        const auto reader = workstation(otherDir);
        int saved = 0;
        int notSaved = 0;
        for (const QByteArray &line : said.split('\n')) {
            if (line.isEmpty())
                continue;
            const QString number = QString::fromLatin1(line.left(4));
            const QByteArray outcome = line.mid(5);
            const bool there = reader->findRecord(number).recordText.has_value();
            if (outcome == "saved") {
                ++saved;
                QVERIFY2(there, line.constData());
            } else if (outcome == "not saved") {
                ++notSaved;
                QVERIFY2(!there, line.constData());
            }
        }
        QVERIFY(saved >= 30);
        QVERIFY(notSaved >= 1);
    }

    // A server that takes connections and answers none: the program gives
    // up after the connect timeout, and reads come from the copy.
    void serverThatDoesNotAnswerNewConnections()
    {
        QTemporaryDir dir;
        QVERIFY(workstation(dir)->prepare().ok);
        QVERIFY(testsupport::PrivateServer::freeze(m_server->postmasterPid(), true));
        QElapsedTimer timer;
        timer.start();
        const store::EntryList list = workstation(dir)->listEntries();
        const qint64 waited = timer.elapsed();
        QVERIFY(list.ok);
        QVERIFY(list.copy.used);
        QVERIFY2(waited < (kTimeout + 3) * 1000, qPrintable(QString::number(waited)));

        timer.restart();
        const store::SaveResult save = workstation(dir)->saveRecord(product(1));
        QVERIFY(!save.ok);
        QVERIFY(save.message.startsWith(QStringLiteral("商品カタログに接続できないため、保存できませんでした")));
        QVERIFY(timer.elapsed() < (kTimeout + 3) * 1000);
    }

    // A connection whose server process stops in the middle of a save: the
    // wait ends after the statement timeout and a little more.
    void serverThatStopsAnsweringASession()
    {
        QTemporaryDir dir;
        const auto catalogue = workstation(dir);
        QVERIFY(catalogue->prepare().ok);
        const qint64 session = sessionPid();
        QVERIFY(session > 0);
        QVERIFY(testsupport::PrivateServer::freeze(session, true));
        QElapsedTimer timer;
        timer.start();
        const store::SaveResult save = catalogue->saveRecord(product(1));
        const qint64 waited = timer.elapsed();
        testsupport::PrivateServer::freeze(session, false);
        QVERIFY(!save.ok);
        QVERIFY2(save.message.startsWith(QStringLiteral("商品カタログに接続できないため、保存できませんでした"))
                     || save.message.startsWith(QStringLiteral("商品カタログとの接続が切れたため、保存されませんでした")),
                 qPrintable(save.message));
        QVERIFY2(waited < (kTimeout + 2 + 3) * 1000, qPrintable(QString::number(waited)));
        QTemporaryDir otherDir;
        QVERIFY(!workstation(otherDir)->findRecord(u"0001").recordText);
    }

    // The command line's view of the same: status, list and print from the
    // copy while offline, saves refused.
    void commandLineOffline()
    {
        testsupport::CliRunner cli;
        QStringList user = testsupport::hardDiskUserSettings();
        user[0] = QStringLiteral("さくらべ PDF出力");
        cli.writeUserSettings(user);
        const QString given = conninfo() + QStringLiteral(" connect_timeout=%1").arg(kTimeout);
        QCOMPARE(cli.run({QStringLiteral("catalogue"), QStringLiteral("use"), given}).out, QStringLiteral("connected 0 products\n"));
        const QByteArray item = testsupport::productJson(product(1, QStringLiteral("品名:弁当")));
        QCOMPARE(cli.run({QStringLiteral("products"), QStringLiteral("save")}, item).code, 0);
        QCOMPARE(cli.run({QStringLiteral("products"), QStringLiteral("list")}).out, QStringLiteral("0001:弁当\n"));

        QVERIFY(m_server->down());
        const testsupport::CliRun status = cli.run({QStringLiteral("catalogue"), QStringLiteral("status")});
        QCOMPARE(status.code, 3);
        QVERIFY2(QRegularExpression(QStringLiteral("^offline since \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "
                                                   "\\(copy of \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\)\n$"))
                     .match(status.out)
                     .hasMatch(),
                 qPrintable(status.out));
        const testsupport::CliRun list = cli.run({QStringLiteral("products"), QStringLiteral("list")});
        QCOMPARE(list.code, 0);
        QCOMPARE(list.out, QStringLiteral("0001:弁当\n"));
        QVERIFY(list.err.startsWith(QStringLiteral("商品カタログに接続できないため、前回の内容で表示しています\n")));
        const testsupport::CliRun printed = cli.run({QStringLiteral("print"), QStringLiteral("1"), QStringLiteral("--copies"), QStringLiteral("1")});
        QCOMPARE(printed.code, 0);
        QVERIFY(printed.err.startsWith(QStringLiteral("商品カタログに接続できないため、前回の内容で表示しています")));
        QCOMPARE(QDir(cli.path(QStringLiteral("PDF"))).entryList(QDir::Files).size(), 1);
        const testsupport::CliRun saved = cli.run({QStringLiteral("products"), QStringLiteral("save")}, item);
        QCOMPARE(saved.code, 1);
        QVERIFY(saved.err.startsWith(QStringLiteral("商品カタログに接続できないため、保存できませんでした\n")));

        QVERIFY(m_server->up());
        QCOMPARE(cli.run({QStringLiteral("catalogue"), QStringLiteral("status")}).out, QStringLiteral("connected 1 products\n"));
    }
};

// Printing draws text, which needs the GUI application; the children save only.
int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return saveMany(app.arguments().mid(2));
    }
    QGuiApplication app(argc, argv);
    TestCatalogueFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_cataloguefaults.moc"
