// Where the products live: catalogue.ini, the connection strings it holds and
// the workstation's copy state, read and written without a server.
#include "store/cataloguesettings.h"
#include "store/conninfo.h"
#include "store/offlinecopy.h"
#include "store/productcontent.h"
#include "store/textfile.h"

#include <QTemporaryDir>
#include <QTest>

class TestCatalogueSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a connection string, whether parseConnInfo accepts it, a fragment the refusal
    // message must contain, and one keyword whose parsed value is checked. Refused rows leave
    // keyword and value empty because connectionStrings returns before reading them.
    void connectionStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("said");     // part of the message, when refused
        QTest::addColumn<QString>("keyword");  // one option read
        QTest::addColumn<QString>("value");

        QTest::newRow("keywords") << "host=db.shop dbname=sakurabe user=shop1" << true << "" << "user" << "shop1";
        // In the C++ source "\\'" puts a backslash and a quote into the text, so the quoted dbname
        // keeps its blank and its quote characters and is read back as my 'shop'.
        QTest::newRow("quoted value with blank and quote")
            << "host=/run/pg dbname='my \\'shop\\'' user=a" << true << "" << "dbname" << "my 'shop'";
        QTest::newRow("service by name") << "service=sakurabe" << true << "" << "service" << "sakurabe";
        // The surrounding blanks are trimmed, and a single word with no '=' is read as the service
        // keyword rather than refused.
        QTest::newRow("a bare word is a service") << "  sakurabe " << true << "" << "service" << "sakurabe";
        // The URI form is accepted too; the number after host: is read back under the keyword
        // port.
        QTest::newRow("uri") << "postgresql://shop1@db.shop:5433/sakurabe" << true << "" << "port" << "5433";
        QTest::newRow("empty") << "  " << false << "空" << "" << "";
        QTest::newRow("unknown keyword") << "host=a colour=red" << false << "colour" << "" << "";
        QTest::newRow("unterminated quote") << "host='a" << false << "正しくありません" << "" << "";
        // A password is refused whether it is written as a keyword or, in the next row, inside a
        // URI; the message points to .pgpass instead.
        QTest::newRow("password") << "host=a password=secret" << false << ".pgpass" << "" << "";
        QTest::newRow("password in a uri") << "postgresql://shop1:secret@db/sakurabe" << false << ".pgpass" << "" << "";
        // The semicolon is refused even inside a quoted value, so quoting does not make it
        // acceptable.
        QTest::newRow("semicolon") << "host=a dbname='x;y'" << false << ";" << "" << "";
    }

    // For an accepted string the test also builds the string used to connect with a timeout of 7
    // and parses it again, so the keyword must survive the round trip next to the added
    // connect_timeout and application_name.
    void connectionStrings()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, said);
        QFETCH(QString, keyword);
        QFETCH(QString, value);
        const store::ConnInfo info = store::parseConnInfo(text);
        QCOMPARE(info.ok, ok);
        if (!ok) {
            // On refusal only the message is checked; the early return skips the value and
            // round-trip checks, which need an accepted parse.
            QVERIFY2(info.message.contains(said), qPrintable(info.message));
            return;
        }
        QCOMPARE(info.value(keyword), value);
        // What connects keeps every option and bounds the wait.
        const store::ConnInfo again = store::parseConnInfo(store::connectionString(info, 7));
        QVERIFY(again.ok);
        QCOMPARE(again.value(keyword), value);
        QCOMPARE(again.value(QStringLiteral("connect_timeout")), QStringLiteral("7"));
        QCOMPARE(again.value(QStringLiteral("application_name")), QStringLiteral("sakurabe"));
    }

    // When the text already names connect_timeout and application_name, the timeout is exposed as
    // connectTimeoutSeconds and connectionString keeps the given application name instead of the
    // default one that connectionStrings expects.
    void givenTimeoutAndName()
    {
        const store::ConnInfo info = store::parseConnInfo(QStringLiteral("host=a connect_timeout=9 application_name=till2"));
        QVERIFY(info.ok);
        QCOMPARE(info.connectTimeoutSeconds, 9);
        const store::ConnInfo connecting = store::parseConnInfo(store::connectionString(info, 9));
        QCOMPARE(connecting.value(QStringLiteral("application_name")), QStringLiteral("till2"));
        // describeConnInfo lists host, dbname and user in that order whatever order they were
        // written in: "dbname=d user=u host=h" becomes "host=h dbname=d user=u".
        QCOMPARE(store::describeConnInfo(store::parseConnInfo(QStringLiteral("dbname=d user=u host=h"))),
                 QStringLiteral("host=h dbname=d user=u"));
    }

    // Each row gives the text of catalogue.ini with the conninfo and statementTimeout read from
    // it. The expected timeouts: 9 when written as 9, 5 when missing or not a number, 2 for 0, and
    // 60 for 100000.
    void settingsFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<int>("timeout");

        QTest::newRow("as written") << "# c\nconninfo=host=a dbname=b\nstatement_timeout=9\n" << "host=a dbname=b" << 9;
        // The section line is skipped, CR LF endings are accepted, and blanks around key and value
        // are trimmed, so " service=x " yields "service=x".
        QTest::newRow("section, blanks, CR LF") << "[catalogue]\r\n  conninfo = service=x \r\n" << "service=x" << 5;
        QTest::newRow("timeout never 0") << "conninfo=x\nstatement_timeout=0\n" << "x" << 2;
        QTest::newRow("timeout bounded") << "conninfo=x\nstatement_timeout=100000\n" << "x" << 60;
        QTest::newRow("timeout not a number") << "conninfo=x\nstatement_timeout=soon\n" << "x" << 5;
        // Only the first '=' separates key from value, so the '=' inside the options value stays
        // part of conninfo.
        QTest::newRow("value holds =") << "conninfo=host=a options='-c x=y'\n" << "host=a options='-c x=y'" << 5;
        QTest::newRow("empty file") << "" << "" << 5;
    }

    // Besides the parsed values, usesCatalogue must be true exactly when conninfo is non-empty,
    // and the text written back by text() must parse to the same conninfo and timeout.
    void settingsFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, conninfo);
        QFETCH(int, timeout);
        const store::CatalogueSettings settings = store::CatalogueSettings::fromText(text);
        QCOMPARE(settings.conninfo, conninfo);
        QCOMPARE(settings.statementTimeout, timeout);
        QCOMPARE(settings.usesCatalogue(), !conninfo.isEmpty());
        const store::CatalogueSettings again = store::CatalogueSettings::fromText(settings.text());
        QCOMPARE(again.conninfo, conninfo);
        QCOMPARE(again.statementTimeout, timeout);
    }

    // Set, changed and set back: user.dat is never touched, and the product
    // file is the default again without a trace of the catalogue.
    void writtenBesideUserDat()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // These bytes are written first so that the final check can prove user.dat is byte for
        // byte unchanged after the settings are written twice.
        const QByteArray userDat = "SATO_T408v\r\n1810\r\n80\r\n";
        QVERIFY(store::replaceFileContent(dir.filePath(QStringLiteral("user.dat")), dir.filePath(QStringLiteral("u.tmp")), userDat).ok);
        // Without a catalogue.ini the settings read from the folder do not use the catalogue.
        QVERIFY(!store::readCatalogueSettings(dir.path())->usesCatalogue());

        store::CatalogueSettings settings;
        // The newline inside conninfo is written and read back as a single blank, so the value
        // stays on one line of catalogue.ini.
        settings.conninfo = QStringLiteral("host=a\ndbname=b");
        // An empty QString from writeCatalogueSettings means the write succeeded.
        QCOMPARE(store::writeCatalogueSettings(dir.path(), settings), QString());
        QCOMPARE(store::readCatalogueSettings(dir.path())->conninfo, QStringLiteral("host=a dbname=b"));
        // Writing settings with an empty conninfo removes catalogue.ini instead of leaving an
        // empty entry, which is what the existence check after the next write expects.
        settings.conninfo.clear();
        QCOMPARE(store::writeCatalogueSettings(dir.path(), settings), QString());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("catalogue.ini"))));
        QCOMPARE(store::readWholeFile(dir.filePath(QStringLiteral("user.dat"))).bytes, userDat);
    }

    void unreadableSettingsAreNoProductFile()
    {
        QTemporaryDir dir;
        // A folder named catalogue.ini exists but cannot be read as a file, so the read gives no
        // settings at all rather than defaults, and reports why through the error pointer.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("catalogue.ini")));
        QString error;
        QVERIFY(!store::readCatalogueSettings(dir.path(), &error));
        QVERIFY(error.startsWith(QStringLiteral("商品カタログの設定(catalogue.ini)を読み込めませんでした")));
    }

    // Round trip of the workstation's copy state through text() and fromText(); the time carries
    // milliseconds, so they must survive the text form, and an offlineSince that was never set
    // must come back invalid.
    void copyState()
    {
        store::CopyState state;
        state.conninfo = QStringLiteral("host=a dbname=b");
        state.catalogueId = QStringLiteral("6f1c");
        state.revision = 41;
        state.current = QDateTime(QDate(2025, 3, 5), QTime(9, 7, 5, 250), Qt::UTC);
        const store::CopyState again = store::CopyState::fromText(state.text());
        QCOMPARE(again.conninfo, state.conninfo);
        QCOMPARE(again.catalogueId, state.catalogueId);
        QCOMPARE(again.revision, state.revision);
        QCOMPARE(again.current, state.current);
        QVERIFY(!again.offlineSince.isValid());
        // Malformed lines do not fail fromText: a revision that is not a number leaves revision at
        // -1 and a line without '=' is passed over.
        QCOMPARE(store::CopyState::fromText("revision=x\ngarbage\n").revision, qint64(-1));
    }

    // A newer copy that another program of the workstation wrote stays.
    void olderCopyNeverReplacesNewer()
    {
        QTemporaryDir dir;
        const store::OfflineCopy copy(dir.path());
        // The first write stores revision 7 under catalogue id "id".
        store::CopyState state{QStringLiteral("c"), QStringLiteral("id"), 7, QDateTime::currentDateTimeUtc(), {}};
        QCOMPARE(copy.write("seven", state), QString());
        state.revision = 6;
        // A lower revision for the same catalogue id returns no error, yet the content stays
        // "seven".
        QCOMPARE(copy.write("six", state), QString());
        QCOMPARE(*copy.readContent(), QByteArray("seven"));
        // With a different catalogue id the revisions are not compared, so "other" replaces the
        // content even though its revision is only 6.
        state.catalogueId = QStringLiteral("another");
        QCOMPARE(copy.write("other", state), QString());
        QCOMPARE(*copy.readContent(), QByteArray("other"));
    }

    // What an import or a restore carries over, and what it refuses.
    void recordsOfContent_data()
    {
        // Each row gives content bytes, the record numbers read from it in order, and the expected
        // problem messages.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("problems");

        const QByteArray header = store::emptyProductContent();
        // The blank line is passed over and the records keep file order, 0002 before 0001, rather
        // than being sorted.
        QTest::newRow("records and a blank line")
            << header + "0002\ta\tb\t\r\n\r\n0001\tc\td\t\r\n" << QStringList{"0002", "0001"} << QStringList{};
        QTest::newRow("header only") << header << QStringList{} << QStringList{};
        QTest::newRow("no record") << header + "0001 only\r\n" << QStringList{} << QStringList{"2行目: 商品情報の行ではありません"};
        QTest::newRow("bad number") << header + "12a4\ta\tb\t\r\n" << QStringList{}
                                    << QStringList{"2行目: 登録番号「12a4」は0001から9999までの4桁の数字ではありません"};
        QTest::newRow("number 0000") << header + "0000\ta\tb\t\r\n" << QStringList{}
                                     << QStringList{"2行目: 登録番号「0000」は0001から9999までの4桁の数字ではありません"};
        QTest::newRow("twice") << header + "0001\ta\tb\t\r\n0001\tc\td\t\r\n" << QStringList{"0001"}
                               << QStringList{"3行目: 登録番号0001が二度あります"};
    }

    void recordsOfContent()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, problems);
        // Records and problems are collected side by side, so one bad line does not hide the
        // records around it.
        const store::RecordsOfContent read = store::recordsOfContent(content);
        QStringList got;
        for (const store::ProductRecord &record : read.records)
            got.append(record.number);
        QCOMPARE(got, numbers);
        QCOMPARE(read.problems, problems);
    }
};

// Runs the tests with a core application only, without any window system.
QTEST_GUILESS_MAIN(TestCatalogueSettings)
#include "tst_cataloguesettings.moc"
