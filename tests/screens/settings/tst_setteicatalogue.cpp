// The settings screen's choice of where the products live, and the backup
// screen on a catalogue, against the private test server.
#include "screens/settings/backup.h"
#include "screens/settings/settei.h"
#include "store/cataloguesettings.h"
#include "store/productcatalogue.h"
#include "store/textfile.h"
#include "tests/support/catalogueserver.h"
#include "tests/support/combolist.h"
#include "tests/support/sampleproduct.h"
#include "tests/support/screenfixture.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using testsupport::child;
using testsupport::click;

const QString kCatalogueHome = QStringLiteral("商品カタログ(PostgreSQL)");
const QString kFileHome = QStringLiteral("商品情報ファイル");

// Nine user.dat lines written by the fixture; the tests later compare user.dat with userDatBytes
// of these same lines to prove that a save or a refusal left the file byte for byte as it was.
QStringList userLines()
{
    return {QStringLiteral("SATO_T408v"), QStringLiteral("1740"), QStringLiteral("110"), QStringLiteral("しない"),
            QStringLiteral("ハードディスク"), QStringLiteral("0000"), QStringLiteral("ソフトウェアにて生成"),
            QStringLiteral("1740"), QStringLiteral("20")};
}

// The connection string as the input method would commit it.
void enterConnection(QWidget *screen, const QString &conninfo)
{
    // Clicking, selecting all and pressing Delete before the commit leaves the box holding only
    // conninfo, with nothing from its earlier text.
    QLineEdit *box = child<QLineEdit>(screen, "Text6");
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    testsupport::commitText(box, conninfo);
}

// Each test builds its own Fixture, so the printer, user.dat and the work directory start fresh
// every time.
struct Fixture : testsupport::ScreenFixture
{
    Fixture()
    {
        // The printer carries the same name as the first user.dat line, so the printer the
        // settings name exists.
        printers->addPrinter({QStringLiteral("SATO_T408v"), 203, platform::FakePrinterSystem::labelPrinterForms()});
        writeUserDat(userLines());
    }
    // Reads catalogue.ini back from the fixture's work directory; callers dereference the optional
    // directly.
    std::optional<store::CatalogueSettings> catalogueIni() const { return store::readCatalogueSettings(work.path()); }
};

} // namespace

class TestSetteiCatalogue : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        // Every test here needs the shared catalogue server, so the run fails at once with
        // kNoCatalogueServer when it is not up.
        QVERIFY2(testsupport::catalogueServerRunning(), testsupport::kNoCatalogueServer);
    }

    void init()
    {
        // A fresh database for each test, dropped again when cleanup resets the pointer.
        m_db = std::make_unique<testsupport::TestDatabase>();
        QVERIFY(m_db->ok());
    }

    void cleanup() { m_db.reset(); }

    void chooseACatalogueCheckItAndSave()
    {
        Fixture f;
        auto screen = std::make_unique<screens::Settei>(f.context());
        screen->show();
        auto *home = child<QComboBox>(screen.get(), "Combo5");
        auto *connection = child<QLineEdit>(screen.get(), "Text6");
        // The screen opens on the product file, with the connection box and Command5 disabled
        // until the catalogue is chosen.
        QCOMPARE(home->currentText(), kFileHome);
        QCOMPARE(home->accessibleName(), QStringLiteral("商品情報の置き場所"));
        QCOMPARE(connection->accessibleName(), QStringLiteral("接続文字列"));
        QVERIFY(!connection->isEnabled());
        QVERIFY(!child<QPushButton>(screen.get(), "Command5")->isEnabled());

        testsupport::chooseFromList(home, kCatalogueHome);
        QVERIFY(connection->isEnabled());
        enterConnection(screen.get(), m_db->conninfo());
        // Command5 only checks the connection: it reports the catalogue as still empty, and the
        // settings read back do not use the catalogue yet.
        click(screen.get(), "Command5");
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY2(f.messages.shown().first().contains(QStringLiteral("まだ空です")), qPrintable(f.messages.shown().first()));
        QVERIFY(!f.catalogueIni()->usesCatalogue());

        // Command1 registers the choice: the conninfo is written, user.dat stays the same, one
        // confirmation is asked, and no product row is created.
        click(screen.get(), "Command1");
        QCOMPARE(f.catalogueIni()->conninfo, m_db->conninfo());
        QCOMPARE(f.userDat(), testsupport::ScreenFixture::userDatBytes(userLines()));
        QCOMPARE(f.confirmation.asked().size(), 1);
        QCOMPARE(f.confirmation.asked().first().line1, QStringLiteral("設定を登録しました"));
        QCOMPARE(m_db->admin()->value(QStringLiteral("SELECT count(*) FROM sakurabe_products")).toInt(), 0);

        // Opened again, it shows the catalogue and what it holds.
        QTemporaryDir otherDir;
        // The product is saved through a separate ProductCatalogue with its own temporary
        // directory, apart from the fixture's work directory.
        store::CatalogueSettings settings;
        settings.conninfo = m_db->conninfo();
        QVERIFY(store::ProductCatalogue(settings, otherDir.path()).saveRecord(testsupport::sampleProduct()).ok);
        // A new screen reads the saved settings, so it selects the catalogue and fills Text6 with
        // the same conninfo.
        screen = std::make_unique<screens::Settei>(f.context());
        screen->show();
        QCOMPARE(child<QComboBox>(screen.get(), "Combo5")->currentText(), kCatalogueHome);
        QCOMPARE(child<QLineEdit>(screen.get(), "Text6")->text(), m_db->conninfo());
        f.messages.clear();
        click(screen.get(), "Command5");
        // "\r" separates the lines of the message, so the count of 1 arrives as its second line.
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("商品カタログに接続できました\r登録されている商品: 1件")});

        // And back to the product file.
        testsupport::chooseFromList(child<QComboBox>(screen.get(), "Combo5"), kFileHome);
        // Registering the product file again removes catalogue.ini.
        click(screen.get(), "Command1");
        QVERIFY(!QFile::exists(f.path(QStringLiteral("catalogue.ini"))));
    }

    // A database of something else, or no server: the user is told, and
    // neither user.dat nor catalogue.ini changes.
    void refusedCatalogueWritesNothing_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("said");
        QTest::newRow("foreign database") << true << "商品カタログ以外の表";
        QTest::newRow("no server") << false << "サーバーに接続できません";
    }
    void refusedCatalogueWritesNothing()
    {
        QFETCH(bool, foreign);
        QFETCH(QString, said);
        // The orders table is created in both rows, but only the "foreign database" row connects
        // to this database; the other row points at a host path where no server listens.
        QVERIFY(m_db->admin()->exec(QStringLiteral("CREATE TABLE orders (id int)")));
        Fixture f;
        const auto screen = std::make_unique<screens::Settei>(f.context());
        screen->show();
        testsupport::chooseFromList(child<QComboBox>(screen.get(), "Combo5"), kCatalogueHome);
        enterConnection(screen.get(), foreign ? m_db->conninfo() : QStringLiteral("host=/nonexistent/x dbname=y"));
        // Choosing する in Combo2 also changes a user setting, so the unchanged user.dat afterwards
        // shows that the refusal drops that change as well.
        testsupport::chooseFromList(child<QComboBox>(screen.get(), "Combo2"), QStringLiteral("する"));
        click(screen.get(), "Command1");
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().first().startsWith(QStringLiteral("商品カタログを設定できませんでした\r")));
        QVERIFY2(f.messages.shown().first().contains(said), qPrintable(f.messages.shown().first()));
        QCOMPARE(f.userDat(), testsupport::ScreenFixture::userDatBytes(userLines()));
        QVERIFY(!QFile::exists(f.path(QStringLiteral("catalogue.ini"))));
        QVERIFY(f.confirmation.asked().isEmpty());
        // After the refusal the screen stays open, so the user can correct the entry.
        QVERIFY(screen->isVisible());
    }

    // The backup screen backs the catalogue up and restores it.
    void backupScreenOnACatalogue()
    {
        Fixture f;
        store::CatalogueSettings settings;
        settings.conninfo = m_db->conninfo();
        QTemporaryDir otherDir;
        const store::ProductCatalogue catalogue(settings, otherDir.path());
        // prepare comes before the first saveRecord on a new database.
        QVERIFY(catalogue.prepare().ok);
        QVERIFY(catalogue.saveRecord(testsupport::sampleProduct()).ok);
        // An empty QString means the settings were written; the Backup screen then finds the
        // catalogue through the work directory.
        QCOMPARE(store::writeCatalogueSettings(f.work.path(), settings), QString());

        const auto screen = std::make_unique<screens::Backup>(f.context());
        screen->show();
        QLineEdit *name = child<QLineEdit>(screen.get(), "Text1");
        name->selectAll();
        testsupport::commitText(name, QStringLiteral("開店前"));
        // Command2 writes a backup named from Text1 plus ".bak", whose bytes must equal the
        // catalogue's readContent.
        click(screen.get(), "Command2");
        QCOMPARE(f.messages.shown(), QStringList{QStringLiteral("バックアップデータを作成しました")});
        QCOMPARE(store::readWholeFile(f.path(QStringLiteral("開店前.bak"))).bytes, catalogue.readContent().bytes);

        // Deleting 0001 makes the catalogue differ from the backup, so the restore has something
        // to bring back.
        QVERIFY(catalogue.deleteRecord(u"0001").removed == 1);
        auto *list = child<QListWidget>(screen.get(), "List1");
        QCOMPARE(list->count(), 1);
        list->setCurrentRow(0);
        // Pre-answers yes to the confirmation that Command4 asks before restoring.
        f.messages.answerNext(true);
        click(screen.get(), "Command4");
        QCOMPARE(f.messages.shown().last(), QStringLiteral("商品情報を復元しました"));
        // After the restore, the catalogue holds 0001 again, as it stood when the backup was made.
        QCOMPARE(catalogue.listEntries().entries, QStringList{QStringLiteral("0001:幕の内弁当")});
    }
};

QTEST_MAIN(TestSetteiCatalogue)
#include "tst_setteicatalogue.moc"
