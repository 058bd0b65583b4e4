// The catalogue commands of the command-line tool, as a shop's administrator
// runs them: set a catalogue up, move the product file in and out, back it
// up, and the products commands on it. Every refusal leaves things as they were.
#include "store/cp932.h"
#include "store/productrecord.h"
#include "tests/support/catalogueserver.h"
#include "tests/support/clirunner.h"
#include "tests/support/sampleproduct.h"

#include <QTest>

using testsupport::CliRun;

namespace {

// The product file the tests write into the working folder and then compare byte for byte after
// commands that must not touch it.
const QString kProduct = QStringLiteral("商品情報.tsv");
// The catalogue settings file: `catalogue use` must write the connection string into it, while
// `use --none` and every refused `use` must leave it absent.
const QString kSettings = QStringLiteral("catalogue.ini");

// One product record as a product-file line. The number is zero-padded to four digits, so 3
// becomes "0003", and the text is converted to CP932 and ended with CRLF.
QByteArray productLine(int number, const QString &name)
{
    return store::toCp932(testsupport::sampleProduct(QString::number(number).rightJustified(4, u'0'), name).recordText()) + "\r\n";
}

// A whole product file: the header line, then `count` products numbered from 1 and named 弁当N. For
// example, productFile(3) has four CRLF-ended lines.
QByteArray productFile(int count)
{
    QByteArray content = store::toCp932(store::productFileHeader()) + "\r\n";
    for (int n = 1; n <= count; ++n)
        content += productLine(n, QStringLiteral("品名:弁当%1").arg(n));
    return content;
}

// Turns UTF-8 literal words into an argument list, so that non-ASCII arguments such as 朝 arrive
// intact.
QStringList args(std::initializer_list<const char *> words)
{
    QStringList list;
    for (const char *word : words)
        list.append(QString::fromUtf8(word));
    return list;
}

} // namespace

class TestCliCatalogue : public QObject
{
    Q_OBJECT

    testsupport::CliRunner m_cli;
    // A fresh test database for each test function, made in init and released in cleanup.
    std::unique_ptr<testsupport::TestDatabase> m_db;

    // Runs `catalogue use` with the connection string as a single argument, with its spaces and
    // quotes kept.
    CliRun use(const QString &conninfo) const { return m_cli.run({QStringLiteral("catalogue"), QStringLiteral("use"), conninfo}); }

private slots:
    void initTestCase()
    {
        // Without a reachable catalogue server the whole test case fails here, instead of each
        // test failing on its own.
        QVERIFY2(testsupport::catalogueServerRunning(), testsupport::kNoCatalogueServer);
    }

    void init()
    {
        // Each test starts from a new working folder with hard-disk user settings, so no
        // catalogue.ini is left from an earlier test.
        QVERIFY(m_cli.renewWorkDir());
        m_cli.writeUserSettings(testsupport::hardDiskUserSettings());
        m_db = std::make_unique<testsupport::TestDatabase>();
        QVERIFY(m_db->ok());
    }

    void cleanup() { m_db.reset(); }

    // The administrator's way in: use, import, status; and back out.
    void moveInAndOut()
    {
        m_cli.write(kProduct, productFile(3));
        const QByteArray userDat = m_cli.contentOf(QStringLiteral("user.dat"));
        // An empty database is prepared and reports 0 products, and user.dat must stay byte for
        // byte the same.
        QCOMPARE(use(m_db->conninfo()).out, QStringLiteral("connected 0 products\n"));
        QVERIFY(m_cli.contentOf(kSettings).contains(m_db->conninfo().toUtf8()));
        QCOMPARE(m_cli.contentOf(QStringLiteral("user.dat")), userDat);

        const CliRun imported = m_cli.run(args({"catalogue", "import"}));
        QCOMPARE(imported.code, 0);
        QCOMPARE(imported.out, QStringLiteral("imported 3 products\n"));
        QCOMPARE(m_cli.run(args({"catalogue", "status"})).out, QStringLiteral("connected 3 products\n"));
        // After the import the products come from the catalogue, in number order.
        QCOMPARE(m_cli.run(args({"products", "list"})).out, QStringLiteral("0001:弁当1\n0002:弁当2\n0003:弁当3\n"));

        // Changes go to the catalogue; the product file stays as it was.
        QCOMPARE(m_cli.run(args({"products", "save"}), testsupport::productJson(testsupport::sampleProduct(QStringLiteral("0004")))).out,
                 QStringLiteral("new\n"));
        QCOMPARE(m_cli.run(args({"products", "delete", "0002"})).code, 0);
        QCOMPARE(m_cli.contentOf(kProduct), productFile(3));
        // 0004 is the highest number even with 0002 deleted, so the expected next number is 0005.
        QCOMPARE(m_cli.run(args({"products", "next"})).out, QStringLiteral("0005\n"));
        // `show` takes the number unpadded. The name checked is the one sampleProduct gives when
        // no name is passed.
        QVERIFY(m_cli.run(args({"products", "show", "4"})).out.contains(QStringLiteral("幕の内弁当")));
        // The label check reads the catalogue's products: 0004 is there, 0002 gone.
        const CliRun checked = m_cli.run(args({"check", "--json", "--all"}));
        // Exit 1 is accepted as well as 0, since the check may find problems in these labels; only
        // the lines it prints matter here.
        QVERIFY2(checked.code == 0 || checked.code == 1, qPrintable(checked.err));
        // One JSON line for each product left: 0001, 0003 and 0004.
        QCOMPARE(checked.out.count(u'\n'), 3);
        QVERIFY(checked.out.contains(QStringLiteral("{\"number\":\"0004\"")));
        QVERIFY(!checked.out.contains(QStringLiteral("{\"number\":\"0002\"")));

        const CliRun exported = m_cli.run({QStringLiteral("catalogue"), QStringLiteral("export"), m_cli.path(QStringLiteral("out.tsv"))});
        QCOMPARE(exported.out, QStringLiteral("exported 3 products\n"));
        const QByteArray out = m_cli.contentOf(QStringLiteral("out.tsv"));
        QVERIFY(out.startsWith(store::toCp932(store::productFileHeader()) + "\r\n"));
        // The header plus the three remaining products make four CRLF line ends.
        QCOMPARE(out.count("\r\n"), 4);
        QVERIFY(!out.contains(store::toCp932(u"弁当2")));

        // A second import would mix two sets of products: refused.
        const CliRun again = m_cli.run(args({"catalogue", "import"}));
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.startsWith(QStringLiteral("商品カタログが空ではないため、取り込みませんでした\n")));

        // After `use --none` catalogue.ini is gone and the list reads the untouched product file
        // again, 0002 included. Status then fails because no catalogue is set.
        QCOMPARE(m_cli.run(args({"catalogue", "use", "--none"})).out, QStringLiteral("product file\n"));
        QVERIFY(!QFile::exists(m_cli.path(kSettings)));
        QCOMPARE(m_cli.run(args({"products", "list"})).out, QStringLiteral("0001:弁当1\n0002:弁当2\n0003:弁当3\n"));
        QCOMPARE(m_cli.run(args({"catalogue", "status"})).code, 1);
    }

    // Whatever is wrong with the catalogue named, the message says what,
    // and nothing is written: the products stay where they were.
    void refusedCatalogues_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("said");
        // Each row gives a connection string and a piece of the expected error. The empty and
        // "foreign" rows are filled in by the test itself.
        QTest::newRow("no server there") << "host=/nonexistent/folder dbname=x connect_timeout=2" << "商品カタログのサーバーに接続できません";
        QTest::newRow("no such database") << "" << "商品カタログを使えません";
        QTest::newRow("not a connection string") << "host='unfinished" << "接続文字列が正しくありません";
        QTest::newRow("password given") << "host=a password=x" << ".pgpass";
        QTest::newRow("foreign database") << "foreign" << "商品カタログ以外の表があるため";
    }

    void refusedCatalogues()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, said);
        const testsupport::ServerAddress server = testsupport::ServerAddress::fromEnvironment();
        // The empty row becomes the real server's address with a database name that does not
        // exist.
        if (conninfo.isEmpty())
            conninfo = server.conninfo(QStringLiteral("no_such_database"));
        // The "foreign" row uses the test database after a table that is not the catalogue's has
        // been added to it.
        if (conninfo == u"foreign") {
            QVERIFY(m_db->admin()->exec(QStringLiteral("CREATE TABLE customers (id int)")));
            conninfo = m_db->conninfo();
        }
        m_cli.write(kProduct, productFile(2));
        const CliRun refused = use(conninfo);
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(said), qPrintable(refused.err));
        // A refusal writes neither the settings nor a catalogue file, the product file is still
        // read, and no sakurabe table exists on the server.
        QVERIFY(!QFile::exists(m_cli.path(kSettings)));
        QVERIFY(!QFile::exists(m_cli.path(QStringLiteral("商品カタログ.tsv"))));
        QCOMPARE(m_cli.run(args({"products", "list"})).out, QStringLiteral("0001:弁当1\n0002:弁当2\n"));
        QCOMPARE(m_db->admin()->value(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename LIKE 'sakurabe%'")).toInt(), 0);
    }

    // Backups of a catalogue are exports in the data folder, listed as ever.
    void backupAndRestore()
    {
        m_cli.write(kProduct, productFile(2));
        QCOMPARE(use(m_db->conninfo()).code, 0);
        QCOMPARE(m_cli.run(args({"catalogue", "import"})).code, 0);
        const CliRun created = m_cli.run(args({"backup", "create", "朝"}));
        QCOMPARE(created.out, QStringLiteral("バックアップデータを作成しました\n朝\n"));
        // With a catalogue in use, the backup holds the same bytes as a product file of its
        // products.
        QCOMPARE(m_cli.contentOf(QStringLiteral("朝.bak")), productFile(2));
        QCOMPARE(m_cli.run(args({"products", "delete", "0001"})).code, 0);
        // Deleting a product leaves the list of backups as it was.
        QCOMPARE(m_cli.run(args({"backup", "list"})).out, QStringLiteral("朝\n"));
        QCOMPARE(m_cli.run(args({"backup", "restore", "朝"})).out, QStringLiteral("商品情報を復元しました\n"));
        QCOMPARE(m_cli.run(args({"products", "list"})).out, QStringLiteral("0001:弁当1\n0002:弁当2\n"));
    }

    void importOfABrokenFileChangesNothing()
    {
        // The header, two good products, and then a fourth line that is not a record.
        m_cli.write(kProduct, productFile(2) + "this is no product\r\n");
        QCOMPARE(use(m_db->conninfo()).code, 0);
        const CliRun refused = m_cli.run(args({"catalogue", "import"}));
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("4行目: 商品情報の行ではありません")), qPrintable(refused.err));
        // The failed import loaded nothing: the catalogue still counts 0 products.
        QCOMPARE(m_cli.run(args({"catalogue", "status"})).out, QStringLiteral("connected 0 products\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliCatalogue)
#include "tst_clicatalogue.moc"
