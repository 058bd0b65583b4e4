// The product catalogue on the private test server: its tables, the same
// records and answers as the product file, two workstations overwriting one
// product, four saving at once, imports and backups.
#include "store/backupstore.h"
#include "store/cp932.h"
#include "store/productcatalogue.h"
#include "store/productcontent.h"
#include "store/productfile.h"
#include "store/textfile.h"
#include "tests/support/catalogueserver.h"
#include "tests/support/childprocess.h"
#include "tests/support/sampleproduct.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using store::ProductCatalogue;

// Four child processes each save a hundred products with numbers no other child uses, so the
// catalogue must end with exactly 400 products and revision 400.
constexpr int kWriters = 4;
constexpr int kSavesEach = 100;

// Products are built by testsupport::numberedProduct; an empty name is passed through to it.
store::ProductRecord product(int number, const QString &name = {})
{
    return testsupport::numberedProduct(number, name);
}

// Only conninfo is set; the statement timeout keeps the CatalogueSettings default.
store::CatalogueSettings settingsFor(const QString &conninfo)
{
    store::CatalogueSettings settings;
    settings.conninfo = conninfo;
    return settings;
}

// One shop's workstation: its own working folder and connection.
struct Workstation
{
    // dir is declared before catalogue, so it is constructed first and dir.path() is already valid
    // when the catalogue is built here; swapping the two members would pass the path of a not yet
    // constructed folder.
    explicit Workstation(const QString &conninfo, const QString &name = QStringLiteral("shop1"))
        : catalogue(std::make_unique<ProductCatalogue>(settingsFor(conninfo), dir.path(), name))
    {
    }
    QTemporaryDir dir;
    std::unique_ptr<ProductCatalogue> catalogue;

    // Bytes of the offline copy file the catalogue keeps in this workstation's folder.
    QByteArray copy() const { return store::readWholeFile(catalogue->offlineCopy().path()).bytes; }
};

// A child: saves its hundred products and prints how many were saved.
int saveHundred(const QStringList &args)
{
    // Arguments are the connection string and the writer index, and the index also names the
    // workstation, so writer 2 runs as shop2.
    QTemporaryDir dir;
    const ProductCatalogue catalogue(settingsFor(args.value(0)), dir.path(), QStringLiteral("shop%1").arg(args.value(1)));
    const int writer = args.value(1).toInt();
    int saved = 0;
    for (int i = 0; i < kSavesEach; ++i) {
        // Number i*4 + writer + 1 gives writer 0 the numbers 1, 5, 9, … and writer 3 the numbers
        // 4, 8, …, 400 (i = 99: 396 + 3 + 1), so the four children together cover 1 to 400 without
        // overlap.
        const store::SaveResult result = catalogue.saveRecord(product(i * kWriters + writer + 1));
        if (result.ok)
            ++saved;
        else
            std::fprintf(stderr, "%s\n", qPrintable(result.message));
    }
    std::printf("%d\n", saved);
    // The exit code is 0 only when all hundred saves succeeded; the parent checks both this and
    // the printed count.
    return saved == kSavesEach ? 0 : 1;
}

} // namespace

// Each test gets a fresh TestDatabase in init and drops it in cleanup, so no test sees the tables
// or products another left behind.
class TestProductCatalogue : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> m_db;

    QString conninfo() const { return m_db->conninfo(); }

private slots:
    void initTestCase()
    {
        // Every test needs the private server, so the whole run fails at once with
        // kNoCatalogueServer when it is not running.
        QVERIFY2(testsupport::catalogueServerRunning(), testsupport::kNoCatalogueServer);
    }

    void init()
    {
        m_db = std::make_unique<testsupport::TestDatabase>();
        QVERIFY(m_db->ok());
    }

    void cleanup() { m_db.reset(); }

    void emptyDatabaseGetsTheTables()
    {
        Workstation shop(conninfo());
        int products = -1;
        // prepare creates the tables in the empty database and reports the number of products
        // through the optional pointer, here 0.
        const store::FileResult prepared = shop.catalogue->prepare(&products);
        QVERIFY2(prepared.ok, qPrintable(prepared.message));
        QCOMPARE(products, 0);
        const auto admin = m_db->admin();
        // Version 2 is the layout a current prepare writes; olderLayoutIsUpgraded expects the same
        // number after an upgrade.
        QCOMPARE(admin->value(QStringLiteral("SELECT schema_version FROM sakurabe_catalogue")).toInt(), 2);
        QCOMPARE(admin->value(QStringLiteral("SELECT count(*) FROM sakurabe_products")).toInt(), 0);
        // A second workstation finds them there; the copy is an empty product file.
        Workstation other(conninfo(), QStringLiteral("shop2"));
        QVERIFY(other.catalogue->prepare().ok);
        // The second workstation's prepare writes its offline copy even for an empty catalogue, as
        // the header-only content of an empty product file.
        QCOMPARE(other.copy(), store::emptyProductContent());
    }

    // Reads never make tables: only "catalogue use" and import do.
    void readsOfAnEmptyDatabaseSaySo()
    {
        Workstation shop(conninfo());
        const store::EntryList list = shop.catalogue->listEntries();
        QVERIFY(!list.ok);
        QVERIFY2(list.message.contains(QStringLiteral("商品カタログがまだありません")), qPrintable(list.message));
        // A save is refused too, and the query after it proves no table was created by either
        // call.
        QVERIFY(!shop.catalogue->saveRecord(product(1)).ok);
        QCOMPARE(m_db->admin()->value(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")).toInt(), 0);
    }

    void foreignDatabaseIsRefused()
    {
        // Any table that is not the catalogue's makes the database foreign: prepare refuses it,
        // names the table, creates none of its own, import is refused as well, and no offline copy
        // is written.
        QVERIFY(m_db->admin()->exec(QStringLiteral("CREATE TABLE orders (id int)")));
        Workstation shop(conninfo());
        const store::FileResult prepared = shop.catalogue->prepare();
        QVERIFY(!prepared.ok);
        QVERIFY2(prepared.message.contains(QStringLiteral("商品カタログ以外の表")), qPrintable(prepared.message));
        QVERIFY(prepared.message.contains(QStringLiteral("orders")));
        QCOMPARE(m_db->admin()->value(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename LIKE 'sakurabe%'")).toInt(), 0);
        QVERIFY(!shop.catalogue->importContent(store::emptyProductContent()).ok);
        QVERIFY(!QFile::exists(shop.catalogue->offlineCopy().path()));
    }

    // A newer program's layout, or a version that names none, is left as it
    // is and refused.
    void newerLayoutIsLeftAlone_data()
    {
        // Version 0 is treated as a catalogue that names no version and is refused with its own
        // message.
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("said");
        QTest::newRow("a newer program's") << 99 << QStringLiteral("新しい版");
        QTest::newRow("no version") << 0 << QStringLiteral("版(0)が正しくありません");
    }
    void newerLayoutIsLeftAlone()
    {
        QFETCH(int, version);
        QFETCH(QString, said);
        // A first workstation makes the current tables; the version is then rewritten directly so
        // that the next prepare meets the given number.
        QVERIFY(Workstation(conninfo()).catalogue->prepare().ok);
        QVERIFY(m_db->admin()->exec(QStringLiteral("UPDATE sakurabe_catalogue SET schema_version = %1").arg(version)));
        Workstation shop(conninfo());
        const store::FileResult prepared = shop.catalogue->prepare();
        QVERIFY(!prepared.ok);
        QVERIFY2(prepared.message.contains(said), qPrintable(prepared.message));
        // Saves are refused as well, and the stored version is left exactly as written.
        QVERIFY(!shop.catalogue->saveRecord(product(1)).ok);
        QCOMPARE(m_db->admin()->value(QStringLiteral("SELECT schema_version FROM sakurabe_catalogue")).toInt(), version);
    }

    // A catalogue made by an earlier program is brought up to date on the
    // way in, its products untouched.
    void olderLayoutIsUpgraded()
    {
        Workstation shop(conninfo());
        QVERIFY(shop.catalogue->prepare().ok);
        QVERIFY(shop.catalogue->saveRecord(product(3)).ok);
        const QByteArray before = shop.catalogue->readContent().bytes;
        const auto admin = m_db->admin();
        // Takes away what version 2 adds, the removed table, the revision index and the
        // replaced_revision column, and marks the catalogue as version 1.
        for (const char *sql : {"DROP TABLE sakurabe_removed", "DROP INDEX sakurabe_products_revision",
                                "ALTER TABLE sakurabe_catalogue DROP COLUMN replaced_revision",
                                "UPDATE sakurabe_catalogue SET schema_version = 1"})
            QVERIFY(admin->exec(QString::fromLatin1(sql)));

        Workstation later(conninfo(), QStringLiteral("shop2"));
        // The later workstation never calls prepare; its first read upgrades the layout to version
        // 2 and the content stays byte for byte the same.
        QCOMPARE(later.catalogue->readContent().bytes, before);
        QCOMPARE(admin->value(QStringLiteral("SELECT schema_version FROM sakurabe_catalogue")).toInt(), 2);
        // The delete is recorded in the removed table, which shows the upgrade recreated it.
        QVERIFY(later.catalogue->deleteRecord(u"0003").removed == 1);
        QCOMPARE(admin->value(QStringLiteral("SELECT count(*) FROM sakurabe_removed")).toInt(), 1);
    }

    // A workstation that read the catalogue before sees every change made
    // since by the others: saves, deletes, and a restore that replaced all.
    void changesOfOthersAreSeen()
    {
        Workstation mine(conninfo());
        Workstation theirs(conninfo(), QStringLiteral("shop2"));
        QVERIFY(mine.catalogue->prepare().ok);
        for (int n = 1; n <= 5; ++n)
            QVERIFY(mine.catalogue->saveRecord(product(n)).ok);
        QCOMPARE(mine.catalogue->listEntries().entries.size(), 5);

        // Meanwhile the other workstation renames 0003, deletes 0004 and then saves it again with
        // a new name, and saves and deletes 0009, which must therefore not appear in the list.
        QVERIFY(theirs.catalogue->saveRecord(product(3, QStringLiteral("品名:変更後"))).ok);
        QVERIFY(theirs.catalogue->deleteRecord(u"0004").removed == 1);
        QVERIFY(theirs.catalogue->saveRecord(product(9)).ok);
        QVERIFY(theirs.catalogue->deleteRecord(u"0009").removed == 1);
        QVERIFY(theirs.catalogue->saveRecord(product(4, QStringLiteral("品名:復活"))).ok);
        QCOMPARE(mine.catalogue->readContent().bytes, theirs.catalogue->readContent().bytes);
        // Reading the content also refreshed this workstation's offline copy to the server's
        // content.
        QCOMPARE(mine.copy(), theirs.catalogue->readContent().bytes);
        QCOMPARE(mine.catalogue->listEntries().entries,
                 (QStringList{"0001:おにぎり1号", "0002:おにぎり2号", "0003:変更後", "0004:復活", "0005:おにぎり5号"}));

        // replaceContent replaces the whole catalogue at once, leaving only product 0007.
        QVERIFY(theirs.catalogue->replaceContent(store::emptyProductContent() + store::toCp932(product(7).recordText()) + "\r\n").ok);
        QCOMPARE(mine.catalogue->listEntries().entries, QStringList{"0007:おにぎり7号"});
        // So many changes at once are fetched whole.
        for (int n = 100; n < 400; ++n)
            QVERIFY(theirs.catalogue->saveRecord(product(n)).ok);
        QCOMPARE(mine.catalogue->readContent().bytes, theirs.catalogue->readContent().bytes);
    }

    // Every operation gives what the product file gives, and the catalogue's
    // content, listed, found and kept as the copy, is the file byte for byte.
    void sameAsTheProductFile()
    {
        Workstation shop(conninfo());
        QVERIFY(shop.catalogue->prepare().ok);
        QTemporaryDir fileDir;
        // A product file in a separate folder receives the same operations and serves as the
        // expected result.
        const store::ProductFile file(store::productFilePaths(fileDir.path() + u'/'));
        QVERIFY(file.ensureProductFile().ok);
        const std::vector<const store::ProductStore *> homes{&file, shop.catalogue.get()};

        // The name mixes several kinds of comma and angle brackets, the ingredients hold a tab and
        // a CR LF, and the label size and ruled lines are unusual values, so both stores must
        // treat these alike.
        store::ProductRecord awkward = product(7, QStringLiteral("品名:鮭、昆布,梅，<m>三種"));
        awkward.ingredients = QStringLiteral("原材料名:ご飯\t(国産)\r\n塩");
        awkward.labelSize = QStringLiteral("unknown");
        awkward.ruledLines = QStringLiteral("oo");
        // Product 5 is saved twice, so the states compared include a save that replaces an
        // existing product as well as new ones.
        const std::vector<store::ProductRecord> saves{product(5), product(2), product(5, QStringLiteral("品名:新おにぎり")),
                                                      awkward, product(9999), product(1)};
        for (const store::ProductRecord &record : saves) {
            const store::SaveResult fromFile = file.saveRecord(record);
            const store::SaveResult fromCatalogue = shop.catalogue->saveRecord(record);
            QVERIFY2(fromCatalogue.ok, qPrintable(fromCatalogue.message));
            // The states are compared as ints, matching the catalogue's answer to the file's for
            // each save.
            QCOMPARE(int(fromCatalogue.state), int(fromFile.state));
        }
        QCOMPARE(shop.catalogue->deleteRecord(u"0002").removed, file.deleteRecord(u"0002").removed);
        // Deleting a number that was never saved removes nothing.
        QCOMPARE(shop.catalogue->deleteRecord(u"0003").removed, 0);

        const QByteArray expected = file.readContent().bytes;
        QCOMPARE(shop.catalogue->readContent().bytes, expected);
        QCOMPARE(shop.copy(), expected);
        QCOMPARE(shop.catalogue->listEntries().entries, file.listEntries().entries);
        // 0002 was deleted, so both lookups must report the missing product the same way.
        for (const QStringView number : {u"0007", u"9999", u"0002"})
            QCOMPARE(shop.catalogue->findRecord(number).recordText, file.findRecord(number).recordText);
        // Another workstation reads the same from the server.
        Workstation other(conninfo(), QStringLiteral("shop2"));
        QCOMPARE(other.catalogue->readContent().bytes, expected);
        QCOMPARE(other.copy(), expected);
    }

    // Text from a product is bound, never part of a statement.
    void productTextIsOnlyData()
    {
        Workstation shop(conninfo());
        QVERIFY(shop.catalogue->prepare().ok);
        // Texts made of SQL quotes, escapes, comment markers and placeholder signs; each is saved
        // as name and remarks and must come back as plain text.
        const QStringList hostile{QStringLiteral("品名:'); DROP TABLE sakurabe_products; --"),
                                  QStringLiteral("品名:\\'; SELECT pg_sleep(10); --"), QStringLiteral("品名:$1 $$ ? :name"),
                                  QStringLiteral("品名:E'\\\\x00' || chr(0)")};
        for (int i = 0; i < hostile.size(); ++i) {
            store::ProductRecord record = product(i + 1, hostile.at(i));
            record.remarks = hostile.at(i);
            QVERIFY(shop.catalogue->saveRecord(record).ok);
            // A new workstation reads from the server, so the check does not rest on what the
            // saving workstation keeps locally.
            const store::RecordLookup found = Workstation(conninfo()).catalogue->findRecord(record.number);
            // The expected name goes through CP932 and back, because the product text is compared
            // after that encoding.
            QCOMPARE(store::ProductRecord::fromRecordText(*found.recordText)->productName,
                     store::fromCp932(store::toCp932(hostile.at(i))));
        }
        // The count equals the number of texts, so the products table still exists and holds every
        // row.
        QCOMPARE(m_db->admin()->value(QStringLiteral("SELECT count(*) FROM sakurabe_products")).toInt(), int(hostile.size()));
    }

    void secondOverwriteIsAsked()
    {
        // The workstation names differ so the refusal can say which workstation made the other
        // change.
        Workstation first(conninfo(), QStringLiteral("honten"));
        Workstation second(conninfo(), QStringLiteral("shiten"));
        QVERIFY(first.catalogue->prepare().ok);
        QVERIFY(first.catalogue->saveRecord(product(1)).ok);

        // Both load product 0001 into their forms.
        const QString firstLoaded = first.catalogue->findRecord(u"0001").version;
        const QString secondLoaded = second.catalogue->findRecord(u"0001").version;
        const store::SaveResult firstSave = first.catalogue->saveRecord(
            product(1, QStringLiteral("品名:本店の変更")), store::SaveCondition::unchangedSince(firstLoaded));
        QVERIFY2(firstSave.ok, qPrintable(firstSave.message));

        // The second workstation's version is now stale: the save is refused with
        // changedElsewhere, a question, the other workstation's name and the time of its change,
        // taken within the last minute.
        const store::SaveResult asked = second.catalogue->saveRecord(
            product(1, QStringLiteral("品名:支店の変更")), store::SaveCondition::unchangedSince(secondLoaded));
        QVERIFY(!asked.ok);
        QVERIFY(asked.changedElsewhere);
        QVERIFY(asked.message.startsWith(QStringLiteral("他の端末で更新されています。上書きしますか？\r")));
        QVERIFY2(asked.message.contains(QStringLiteral("honten")), qPrintable(asked.message));
        QVERIFY(asked.otherChange.isValid());
        QVERIFY(qAbs(asked.otherChange.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QVERIFY(asked.message.contains(store::shownTime(asked.otherChange)));
        // The refused save left the first workstation's change in place.
        QVERIFY(second.catalogue->findRecord(u"0001").recordText->contains(QStringLiteral("本店の変更")));

        // Yes: the save goes through without the condition.
        const store::SaveResult overwritten = second.catalogue->saveRecord(product(1, QStringLiteral("品名:支店の変更")));
        QVERIFY(overwritten.ok);
        QCOMPARE(overwritten.state, store::SaveState::Overwritten);
        // The first workstation's form is now behind, its own saves are not.
        const store::SaveResult again = first.catalogue->saveRecord(product(1), store::SaveCondition::unchangedSince(firstSave.version));
        QVERIFY(again.changedElsewhere);
        const store::SaveResult own = second.catalogue->saveRecord(product(1), store::SaveCondition::unchangedSince(overwritten.version));
        QVERIFY2(own.ok, qPrintable(own.message));
    }

    // A number that was free when the form was loaded and that another
    // workstation has taken since is no new product any more.
    void numberTakenMeanwhileIsAsked()
    {
        Workstation first(conninfo(), QStringLiteral("honten"));
        Workstation second(conninfo(), QStringLiteral("shiten"));
        QVERIFY(first.catalogue->prepare().ok);
        // A number with no product still yields a version; when another workstation takes the
        // number meanwhile, the condition fails like an edit would.
        const QString loaded = second.catalogue->findRecord(u"0042").version;
        QVERIFY(first.catalogue->saveRecord(product(42)).ok);
        const store::SaveResult asked = second.catalogue->saveRecord(product(42), store::SaveCondition::unchangedSince(loaded));
        QVERIFY(asked.changedElsewhere);
        // Other products changed meanwhile do not count.
        const QString loaded7 = second.catalogue->findRecord(u"0007").version;
        QVERIFY(first.catalogue->saveRecord(product(8)).ok);
        QVERIFY(second.catalogue->saveRecord(product(7), store::SaveCondition::unchangedSince(loaded7)).ok);
    }

    void fourWorkstationsSaveAtOnce()
    {
        // The tables are made once before the children start, since saves never create them.
        QVERIFY(Workstation(conninfo()).catalogue->prepare().ok);
        std::vector<std::unique_ptr<QProcess>> children;
        for (int writer = 0; writer < kWriters; ++writer) {
            children.push_back(std::make_unique<QProcess>());
            // Each child gets the connection string and its writer index, in the order saveHundred
            // reads them.
            testsupport::startChild(*children.back(), {conninfo(), QString::number(writer)});
        }
        for (const auto &child : children) {
            // Each child gets up to 120 seconds for its hundred saves.
            QVERIFY(child->waitForFinished(120000));
            QCOMPARE(child->exitCode(), 0);
            QCOMPARE(child->readAllStandardOutput().trimmed(), QByteArray::number(kSavesEach));
        }
        Workstation reader(conninfo());
        const store::EntryList list = reader.catalogue->listEntries();
        QCOMPARE(list.entries.size(), kWriters * kSavesEach);
        for (int n = 1; n <= kWriters * kSavesEach; ++n)
            QVERIFY(list.entries.at(n - 1).startsWith(QString::number(n).rightJustified(4, u'0') + u':'));
        // Every save raised the catalogue revision by one, even with four children saving at once.
        QCOMPARE(m_db->admin()->value(QStringLiteral("SELECT revision FROM sakurabe_catalogue")).toInt(),
                 kWriters * kSavesEach);
    }

    void importOnlyIntoAnEmptyCatalogue()
    {
        QTemporaryDir fileDir;
        const store::ProductFile file(store::productFilePaths(fileDir.path() + u'/'));
        for (int n = 1; n <= 250; ++n)
            QVERIFY(file.saveRecord(product(n)).ok);
        const QByteArray content = file.readContent().bytes;

        Workstation shop(conninfo());
        int imported = 0;
        // Import into an empty database works without prepare, making the tables and reporting the
        // number of products it brought in.
        const store::FileResult done = shop.catalogue->importContent(content, &imported);
        QVERIFY2(done.ok, qPrintable(done.message));
        QCOMPARE(imported, 250);
        QCOMPARE(shop.catalogue->readContent().bytes, content);

        // A catalogue that already holds products refuses a second import, and the message gives
        // the count.
        const store::FileResult again = shop.catalogue->importContent(content);
        QVERIFY(!again.ok);
        QVERIFY2(again.message.contains(QStringLiteral("空ではない")), qPrintable(again.message));
        QVERIFY(again.message.contains(QStringLiteral("250件")));
        // Revision 1 shows the 250-product import counted as one change and the refused one as
        // none.
        QCOMPARE(m_db->admin()->value(QStringLiteral("SELECT revision FROM sakurabe_catalogue")).toInt(), 1);
    }

    void badFileImportsNothing()
    {
        Workstation shop(conninfo());
        const QByteArray content = store::emptyProductContent() + store::toCp932(product(1).recordText()) + "\r\n"
                                 + "not a product\r\n" + store::toCp932(product(1).recordText()) + "\r\n";
        const store::FileResult done = shop.catalogue->importContent(content);
        QVERIFY(!done.ok);
        QVERIFY2(done.message.contains(QStringLiteral("3行目")) && done.message.contains(QStringLiteral("4行目")),
                 qPrintable(done.message));
        QCOMPARE(m_db->admin()->value(QStringLiteral("SELECT count(*) FROM sakurabe_products")).toInt(), 0);
    }

    // A backup is an export, named and listed as the product file's are;
    // restoring it puts every product back at once.
    void backupsOfACatalogue()
    {
        Workstation shop(conninfo());
        QVERIFY(shop.catalogue->prepare().ok);
        for (int n = 1; n <= 3; ++n)
            QVERIFY(shop.catalogue->saveRecord(product(n)).ok);
        QTemporaryDir dataFolder;
        // The no-op deleter lends the workstation's catalogue to BackupStore without handing over
        // ownership; shop is declared before backups, so the catalogue outlives it.
        const auto catalogue = std::shared_ptr<const store::ProductStore>(shop.catalogue.get(), [](const store::ProductStore *) {});
        const store::BackupStore backups(dataFolder.path() + u'/', catalogue);
        // The backup is written to the data folder as the name plus .bak, holding exactly the
        // catalogue content.
        QVERIFY(backups.create(u"月末").ok);
        const QByteArray saved = shop.catalogue->readContent().bytes;
        QCOMPARE(store::readWholeFile(dataFolder.filePath(QStringLiteral("月末.bak"))).bytes, saved);
        QCOMPARE(backups.list().size(), 1);

        QVERIFY(shop.catalogue->deleteRecord(u"0002").removed == 1);
        QVERIFY(shop.catalogue->saveRecord(product(8)).ok);
        // The products changed after the backup are undone by one restore.
        const store::FileResult restored = backups.restore(backups.list().first());
        QVERIFY2(restored.ok, qPrintable(restored.message));
        QCOMPARE(restored.message, QStringLiteral("商品情報を復元しました"));
        // A new workstation and the one that restored both read the backed-up content afterwards.
        QCOMPARE(Workstation(conninfo()).catalogue->readContent().bytes, saved);
        QCOMPARE(shop.catalogue->readContent().bytes, saved);

        // A backup that is no product file changes nothing.
        QVERIFY(store::replaceFileContent(dataFolder.filePath(QStringLiteral("壊れ.bak")),
                                          dataFolder.filePath(QStringLiteral("w")), "header\r\nnonsense\r\n").ok);
        const QList<store::BackupEntry> entries = backups.list();
        const auto broken = std::find_if(entries.cbegin(), entries.cend(),
                                         [](const store::BackupEntry &e) { return e.name == u"壊れ"; });
        QVERIFY(broken != entries.cend());
        QVERIFY(!backups.restore(*broken).ok);
        QCOMPARE(shop.catalogue->readContent().bytes, saved);
    }
};

// Runs these tests and also lets the same program run saveHundred as the child that
// fourWorkstationsSaveAtOnce starts.
TESTSUPPORT_MAIN_WITH_CHILD(TestProductCatalogue, saveHundred)
#include "tst_productcatalogue.moc"
