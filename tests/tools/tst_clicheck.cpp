/*
 * Exercises `sakurabe-cli check` through a runner that puts "check" before the given arguments and
 * reads the exit code, stdout and stderr of each run. Before each test the working folder gets
 * hard-disk user settings and a product file with two records: 0001, a clean label, and 0002,
 * whose ingredients hold mayonnaise without egg declared. The tests pin down the text blocks and
 * the JSON-line output, a record read from stdin or from a file, and how --date changes the
 * result. They also fix the exit codes: 0 when nothing or only warnings are found, 1 when an error
 * is found, and 2 when the check could not run.
 */
#include "store/datalocation.h"
#include "store/productfile.h"
#include "tests/support/checkedlabel.h"
#include "tests/support/clirunner.h"
#include "tests/support/sampleproduct.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::CliRun;

namespace {

// The clean label with its ingredients and name replaced so that マヨネーズ appears without egg
// declared, giving exactly one allergen-undeclared error. The number defaults to 0002 and can be
// changed for a record that is passed in.
store::ProductRecord withMayonnaise(const QString &number = u"0002"_s)
{
    store::ProductRecord record = testsupport::changed(
        testsupport::cleanLabel(), {u"ingredients=原材料名:米、ツナ、マヨネーズ、のり"_s, u"productName=品名:ツナマヨおにぎり"_s});
    record.number = number;
    return record;
}

// Parses each non-empty output line as one JSON object. A line that does not parse is warned about
// but still appended as an empty object, so the count of products can still be compared.
QList<QJsonObject> jsonLines(const QString &out)
{
    QList<QJsonObject> objects;
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            qWarning("not a JSON object: %s", qPrintable(line));
        objects.append(document.object());
    }
    return objects;
}

} // namespace

// `sakurabe-cli check`, whose output and exit status scripts rely on.
class TestCliCheck : public QObject
{
    Q_OBJECT

    testsupport::CliRunner m_cli{u"check"_s};

    // Writes a record through the program's own product-file store, so the fixture file has the
    // format the tool reads.
    void save(const store::ProductRecord &record)
    {
        QVERIFY(store::ProductFile(store::productFilePaths(m_cli.workDir())).saveRecord(record).ok);
    }

private slots:
    void init()
    {
        QVERIFY(m_cli.renewWorkDir());
        m_cli.writeUserSettings(testsupport::hardDiskUserSettings());
        save(testsupport::cleanLabel());
        save(withMayonnaise());
    }

    void textBlocks()
    {
        // Products can be named unpadded ("2" for 0002), and a fixed --date keeps the result
        // independent of today's date.
        const CliRun run = m_cli.run({u"0001"_s, u"2"_s, u"--date"_s, u"2026-03-10"_s});
        // Exit 1 because 0002 has an error; stderr stays empty because the check itself ran.
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, QString());
        // Each product is one block, and blocks are separated by a single blank line.
        const QStringList blocks = run.out.split(u"\n\n"_s);
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks.at(0), u"0001 鮭おにぎり\n  問題は見つかりませんでした"_s);
        QVERIFY2(blocks.at(1).startsWith(u"0002 ツナマヨおにぎり\n  エラー　原材料名の「マヨネーズ」には卵が含まれますが"_s),
                 qPrintable(blocks.at(1)));
        QVERIFY(blocks.at(1).endsWith(u'\n'));
    }

    void jsonLinePerProduct()
    {
        const CliRun run = m_cli.run({u"--json"_s, u"--all"_s});
        QCOMPARE(run.code, 1);
        const QList<QJsonObject> products = jsonLines(run.out);
        QCOMPARE(products.size(), 2);
        QCOMPARE(products.at(0).value(u"number"_s).toString(), u"0001"_s);
        QCOMPARE(products.at(0).value(u"findings"_s).toArray().size(), 0);
        QCOMPARE(products.at(1).value(u"number"_s).toString(), u"0002"_s);
        const QJsonArray findings = products.at(1).value(u"findings"_s).toArray();
        QCOMPARE(findings.size(), 1);
        const QJsonObject finding = findings.first().toObject();
        // QJsonObject::keys() comes back sorted alphabetically, so this checks only which keys
        // exist. Their order in the output is checked on the raw text below.
        QCOMPARE(finding.keys(), QStringList({u"allergen"_s, u"code"_s, u"field"_s, u"message"_s, u"severity"_s, u"word"_s}));
        QCOMPARE(finding.value(u"code"_s).toString(), u"allergen-undeclared"_s);
        QCOMPARE(finding.value(u"severity"_s).toString(), u"error"_s);
        QCOMPARE(finding.value(u"field"_s).toString(), u"ingredients"_s);
        QCOMPARE(finding.value(u"allergen"_s).toString(), u"卵"_s);
        QCOMPARE(finding.value(u"word"_s).toString(), u"マヨネーズ"_s);
        // The keys come in the order scripts were promised.
        QVERIFY(run.out.contains(u"{\"number\":\"0002\",\"findings\":[{\"code\":\"allergen-undeclared\",\"severity\":\"error\","
                                 "\"field\":\"ingredients\",\"allergen\":\"卵\",\"word\":\"マヨネーズ\",\"message\":\""_s));
    }

    // A finding without an allergen or a word leaves the keys out.
    void keysOnlyWhereTheCheckHasThem()
    {
        // Emptying the category name gives a warning that names a field but no allergen or word.
        // Because it is only a warning, the exit code is 0.
        store::ProductRecord record = testsupport::changed(testsupport::cleanLabel(), {u"categoryName=名称:"_s});
        // With --record -, one product is read as JSON from stdin.
        const CliRun run = m_cli.run({u"--json"_s, u"--record"_s, u"-"_s}, testsupport::productJson(record));
        QCOMPARE(run.code, 0);
        const QJsonObject finding = jsonLines(run.out).value(0).value(u"findings"_s).toArray().first().toObject();
        QCOMPARE(finding.keys(), QStringList({u"code"_s, u"field"_s, u"message"_s, u"severity"_s}));
        QCOMPARE(finding.value(u"severity"_s).toString(), u"warning"_s);
        QCOMPARE(finding.value(u"field"_s).toString(), u"categoryName"_s);
    }

    void recordFromAFile()
    {
        m_cli.write(u"item.json"_s, testsupport::productJson(withMayonnaise(u"0009"_s)));
        // Starting the tool inside the working folder lets the relative path item.json resolve.
        // The start folder is cleared again afterwards.
        m_cli.startIn(m_cli.workDir());
        const CliRun run = m_cli.run({u"--record"_s, u"item.json"_s});
        m_cli.startIn(QString());
        QCOMPARE(run.code, 1);
        QVERIFY(run.out.startsWith(u"0009 ツナマヨおにぎり\n"_s));
    }

    // The day the check is made for: walnuts became mandatory on 1 April 2025.
    void date_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("severity");
        QTest::newRow("before") << u"2025-03-31"_s << 0 << u"warning"_s;
        QTest::newRow("from") << u"2025-04-01"_s << 1 << u"error"_s;
    }

    void date()
    {
        QFETCH(QString, date);
        QFETCH(int, code);
        QFETCH(QString, severity);
        // ウォールナッツ must be recognised as くるみ; only the severity and the exit code depend on the
        // date.
        const store::ProductRecord record
            = testsupport::changed(testsupport::cleanLabel(), {u"ingredients=原材料名:小麦粉、ウォールナッツ"_s});
        const CliRun run = m_cli.run({u"--json"_s, u"--date"_s, date, u"--record"_s, u"-"_s}, testsupport::productJson(record));
        QCOMPARE(run.code, code);
        const QJsonObject finding = jsonLines(run.out).value(0).value(u"findings"_s).toArray().first().toObject();
        QCOMPARE(finding.value(u"allergen"_s).toString(), u"くるみ"_s);
        QCOMPARE(finding.value(u"severity"_s).toString(), severity);
    }

    void cannotRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");

        // Every row must end with exit 2, empty stdout and the given text on stderr. For example,
        // 2026-02-30 is not a real day, and 12345 has five digits.
        QTest::newRow("nothing to check") << QStringList() << QByteArray() << u"usage: sakurabe-cli check"_s;
        QTest::newRow("two ways") << QStringList{u"--all"_s, u"0001"_s} << QByteArray() << u"usage: sakurabe-cli check"_s;
        QTest::newRow("unknown product") << QStringList{u"0001"_s, u"0003"_s} << QByteArray() << u"no product 0003"_s;
        QTest::newRow("not a number") << QStringList{u"12345"_s} << QByteArray() << u"not a registration number"_s;
        QTest::newRow("bad date") << QStringList{u"--date"_s, u"2026-02-30"_s, u"0001"_s} << QByteArray()
                                  << u"--date must be a day"_s;
        QTest::newRow("date with a time") << QStringList{u"--date"_s, u"2026-03-10 10:00"_s, u"0001"_s} << QByteArray()
                                          << u"--date must be a day"_s;
        QTest::newRow("unknown option") << QStringList{u"--csv"_s, u"0001"_s} << QByteArray() << u"unknown option --csv"_s;
        QTest::newRow("bad record") << QStringList{u"--record"_s, u"-"_s} << QByteArray("not JSON")
                                    << u"check: stdin must hold"_s;
        QTest::newRow("incomplete record") << QStringList{u"--record"_s, u"-"_s} << QByteArray("{\"number\": \"1\"}")
                                           << u"is missing or not a string"_s;
        QTest::newRow("missing record file") << QStringList{u"--record"_s, u"none.json"_s} << QByteArray()
                                             << u"cannot read none.json"_s;
    }

    void cannotRun()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const CliRun run = m_cli.run(args, input);
        // Exit 2 means the check never ran, so stdout must stay empty even when some of the named
        // products are valid.
        QCOMPARE(run.code, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("product file") << u"商品情報.tsv"_s;
        QTest::newRow("user.dat") << u"user.dat"_s;
    }

    void unreadableFiles()
    {
        QFETCH(QString, folder);
        // The named file is replaced by a folder of the same name, so the path exists but cannot
        // be read as a file.
        QVERIFY(QFile::remove(m_cli.path(folder)));
        QVERIFY(QDir(m_cli.workDir()).mkdir(folder));
        const CliRun run = m_cli.run({u"--all"_s});
        QCOMPARE(run.code, 2);
        QCOMPARE(run.out, QString());
        QVERIFY(!run.err.isEmpty());
    }

    void oldVersionFile()
    {
        // A product file in an older layout: the error must point the user to `products ensure`.
        m_cli.write(u"商品情報.tsv"_s, "0000\t品名\r\n0001\tおにぎり\t\r\n");
        const CliRun run = m_cli.run({u"--all"_s});
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains(u"products ensure"_s), qPrintable(run.err));
    }

    // A working folder that cannot be one: the check could not run.
    void noWorkingFolder()
    {
        m_cli.write(u"plain"_s, "not a folder");
        // The binary is started directly, not through the runner, so that --workdir can name a
        // plain file.
        QProcess run;
        run.start(QStringLiteral(SAKURABE_BINARY_DIR "/tools/sakurabe-cli"),
                  {u"--workdir"_s, m_cli.path(u"plain"_s), u"check"_s, u"--all"_s});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 2);
        QVERIFY(!run.readAllStandardError().isEmpty());
    }

    // Without a product file there is nothing to check, and nothing wrong.
    void noProductFile()
    {
        // With the product file removed, --all finds no products, which gives exit 0 and no
        // output.
        QVERIFY(QFile::remove(m_cli.path(u"商品情報.tsv"_s)));
        const CliRun run = m_cli.run({u"--all"_s});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCliCheck)
#include "tst_clicheck.moc"
