// Writes the seed corpus of every fuzz target into OUT/<target>/, from the
// golden label cases of tests/data: their products, their user.dat lines,
// their date patterns, in each target's input format.
//
// Usage: fuzz_seeds OUT
#include "store/cp932.h"
#include "store/phrasebook.h"
#include "store/productrecord.h"
#include "store/textfile.h"
#include "store/usersettings.h"
#include "tests/support/rasterpages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Golden cases live in one folder each below this, under the source directory the build passes in
// as a macro.
const QString kDataDir = QStringLiteral(SAKURABE_SOURCE_DIR "/tests/data");

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty object rather than an error.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// One golden case: the raw record.json bytes, the product read from them, and the job.json object.
struct Case
{
    QByteArray json;
    store::ProductRecord product;
    QJsonObject job;
};

QList<Case> goldenCases()
{
    QList<Case> cases;
    // Folders are taken in name order, so seeds are numbered the same on every run; a folder
    // without a readable record.json is skipped.
    const QStringList folders = QDir(kDataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        QFile file(kDataDir + u'/' + folder + QStringLiteral("/record.json"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Case c;
        c.json = file.readAll();
        const QJsonObject record = QJsonDocument::fromJson(c.json).object();
        // Each product field takes the JSON value of the same name; a missing or non-string value
        // becomes an empty string.
        for (size_t i = 0; i < store::kProductFieldNames.size(); ++i)
            c.product.*store::kProductFields[i] = record.value(QLatin1String(store::kProductFieldNames[i])).toString();
        c.job = readJson(kDataDir + u'/' + folder + QStringLiteral("/job.json"));
        cases.append(c);
    }
    return cases;
}

// Writes each input to its own file, seed-000, seed-001 and so on, in one target's folder, which
// is created at construction; a failed write is reported and the numbering still moves on.
class Corpus
{
public:
    explicit Corpus(const QString &folder) : m_folder(folder) { QDir().mkpath(folder); }
    void add(const QByteArray &input)
    {
        QFile file(m_folder + QStringLiteral("/seed-%1").arg(m_count++, 3, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
    }

private:
    QString m_folder;
    int m_count = 0;
};

// A line of a product or settings file: CP932 bytes ended by CRLF.
QByteArray line(const QString &text)
{
    return store::toCp932(text) + "\r\n";
}

// A string as FuzzedDataProvider::ConsumeRandomLengthString reads it back.
QByteArray providerString(const QByteArray &text)
{
    // ConsumeRandomLengthString reads a doubled backslash as one backslash and ends the string at
    // a backslash followed by anything else, so backslashes are doubled and "\x" closes it.
    QByteArray out = text;
    out.replace('\\', "\\\\");
    return out + "\\x";
}

// Builds a record as one line of the older tab-separated file: 22 cells, each followed by a tab,
// with the line ended by CRLF.
QByteArray oldLineOf(const store::ProductRecord &p)
{
    // Keeps what follows the first colon, dropping the title part; a value with no colon gives an
    // empty cell.
    const auto bare = [](const QString &value) { return value.section(u':', 1); };
    // Empty cells stand for columns with no counterpart in the record; the last cell is 小ラベル for a
    // 28×38 label size and 大ラベル for any other.
    const QStringList cells{p.number, bare(p.productName), bare(p.categoryName), bare(p.ingredients), bare(p.netContent),
                            p.netContentUnit, bare(p.expiryTitle), p.expiryFormat, p.expiryAddDays, p.expiryAltText,
                            bare(p.storage), QString(), bare(p.responsible), QString(), QString(), QString(), p.remarks,
                            p.barcode, p.recycleMark, p.recycleSub1, p.recycleSub2,
                            p.labelSize == u"28×38" ? QStringLiteral("小ラベル") : QStringLiteral("大ラベル")};
    QByteArray bytes;
    for (const QString &cell : cells)
        bytes += store::toCp932(cell) + '\t';
    return bytes + "\r\n";
}

// Starts from the default user.dat lines and replaces those named in the job's userDat object,
// whose keys are 1-based line numbers: key "3" replaces the third line.
QByteArray userDatOf(const QJsonObject &job)
{
    QStringList lines = store::UserSettings::defaults().lines();
    const QJsonObject given = job.value(u"userDat").toObject();
    for (auto it = given.begin(); it != given.end(); ++it)
        lines[it.key().toInt() - 1] = it.value().toString();
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += line(l);
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QList<Case> cases = goldenCases();
    if (cases.isEmpty()) {
        std::fprintf(stderr, "fuzz_seeds: no cases in %s\n", qPrintable(kDataDir));
        return 1;
    }

    Corpus products(out + QStringLiteral("/fuzz_productfile"));
    Corpus conversion(out + QStringLiteral("/fuzz_productconversion"));
    Corpus settings(out + QStringLiteral("/fuzz_usersettings"));
    Corpus phrases(out + QStringLiteral("/fuzz_phrasebook"));
    Corpus cp932(out + QStringLiteral("/fuzz_cp932"));
    Corpus backups(out + QStringLiteral("/fuzz_backuplist"));
    Corpus json(out + QStringLiteral("/fuzz_recordjson"));
    Corpus dates(out + QStringLiteral("/fuzz_datepattern"));
    Corpus labels(out + QStringLiteral("/fuzz_composelabel"));
    Corpus raster(out + QStringLiteral("/fuzz_rastertosbpl"));
    Corpus checks(out + QStringLiteral("/fuzz_labelcheck"));
    Corpus imports(out + QStringLiteral("/fuzz_productimport"));
    Corpus catalogueSettings(out + QStringLiteral("/fuzz_cataloguesettings"));

    // The default phrase book is written into a scratch folder only to read its bytes back as a
    // seed; the folder goes away with scratch at the end of main.
    QTemporaryDir scratch;
    store::createDefaultPhraseBook(scratch.path());
    const QByteArray defaultPhrases = store::readWholeFile(scratch.filePath(QStringLiteral("文字列情報.tsv"))).bytes;

    QByteArray wholeFile = line(store::productFileHeader());
    // The older file starts with a 0000 line whose other cells are the current header's columns
    // after its first.
    QByteArray oldFile = "0000\t" + store::toCp932(store::productFileHeader().section(u'\t', 1)) + "\r\n";
    for (const Case &c : cases) {
        const QByteArray record = line(c.product.recordText());
        wholeFile += record;
        oldFile += oldLineOf(c.product);
        products.add(line(store::productFileHeader()) + record);
        // Each import seed repeats its record, so the rule on duplicate numbers is reached from
        // the first seed on.
        imports.add(line(store::productFileHeader()) + record + record);
        conversion.add("0000\r\n" + oldLineOf(c.product));
        settings.add(userDatOf(c.job));
        cp932.add(store::toCp932(c.product.recordText()));
        const QString text = c.product.ingredients + c.product.remarks;
        // The same text as raw UTF-16 bytes in the machine's byte order, for the CP932 target to
        // take as arbitrary input.
        cp932.add(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
        json.add(c.json);
        // The add-days value as a provider string, then the format's bytes, then one final byte.
        dates.add(providerString(c.product.expiryAddDays.toUtf8()) + c.product.expiryFormat.toUtf8() + "\x02");

        // The choice byte is 1 for paper 513 and 0 otherwise; both leave bits 4 to 7 clear, so
        // fuzz_labelcheck composes every such seed, always with the printer chosen by a clear bit
        // 7.
        QByteArray label(1, static_cast<char>(c.job.value(u"paper").toInt() == 513 ? 1 : 0));
        QStringList fields;
        for (QString store::ProductRecord::*field : store::kProductFields)
            fields.append(c.product.*field);
        // After the product fields come the job's method, copies and base date, separated by 0x1F
        // like the rest.
        fields << c.job.value(u"method").toString() << c.job.value(u"copies").toString()
               << c.job.value(u"baseDate").toString();
        label += fields.join(QChar(0x1f)).toUtf8();
        labels.add(label);
        checks.add(label);
    }
    // Lists in every style the label check reads.
    for (const QString &ingredients :
         {QStringLiteral("原材料名:米、ツナ、マヨネーズ(卵・大豆を含む)、ポテトサラダ(じゃがいも、マヨネーズ（卵を含む）)／調味料(アミノ酸等)、酸化防止剤(ビタミンE:大豆由来)"),
          QStringLiteral("<b>原材料名：小麦粉、バター、卵黄、ウォールナッツ？豆乳、乳化剤、(一部に小麦・乳・卵を含む)"),
          QStringLiteral("小麦粉<kanma>卵\n膨張剤、(原材料の一部に小麦を含む)、一部に卵を含む")}) {
        store::ProductRecord product = cases.first().product;
        product.ingredients = ingredients;
        QStringList fields;
        for (QString store::ProductRecord::*field : store::kProductFields)
            fields.append(product.*field);
        // A leading zero byte keeps the base date and takes the composed-label path, with the same
        // printer as a clear bit 7 gives.
        checks.add(QByteArray(1, '\0') + fields.join(QChar(0x1f)).toUtf8());
    }
    products.add(wholeFile);
    QByteArray mixedEnds = wholeFile;
    mixedEnds.replace("\r\n", "\n");
    products.add(mixedEnds);
    conversion.add(oldFile);
    imports.add(wholeFile);
    imports.add(oldFile);
    // Connection settings in key=value form, as a URI, with copy-state keys, and as a bare line
    // with no newline.
    catalogueSettings.add("# c\nconninfo=host=/run/pg dbname=sakurabe user=shop1\nstatement_timeout=9\n");
    catalogueSettings.add("conninfo=postgresql://shop1@db:5433/sakurabe?connect_timeout=3\n");
    catalogueSettings.add("conninfo=host=a\ncatalogue=6f1c\nrevision=41\ncurrent=2025-03-05T09:07:05.250Z\noffline-since=\n");
    catalogueSettings.add("service=sakurabe");
    // A user.dat cut off after 40 bytes, so reading stops partway through.
    settings.add(userDatOf({}).left(40));
    cp932.add(defaultPhrases);

    // Each "\x" standing alone is an empty provider string; after the strings comes the default
    // phrase book itself.
    phrases.add(providerString(QStringLiteral("保存方法の登録").toUtf8()) + "\\x\\x\\x\\x\\x" + defaultPhrases);
    phrases.add(providerString(QStringLiteral("品名の登録").toUtf8()) + providerString(QStringLiteral("おにぎり").toUtf8()) + "\\x\\x\\x\\x" + defaultPhrases);
    // Up to four backup seeds: three file names, the product name, the whole product file, then
    // four trailing bytes.
    for (const Case &c : cases.mid(0, 4)) {
        QByteArray input;
        for (const QString &name : {QStringLiteral("old.BAK"), QStringLiteral("notes.txt"), c.product.productName + QStringLiteral(".bak")})
            input += providerString(name.toUtf8());
        input += providerString(c.product.productName.toUtf8()) + wholeFile + QByteArray("\x03\x01\x00\x01", 4);
        backups.add(input);
    }
    // Raster as the spooler makes it for the SATO PPDs: a 45 x 65 mm label in
    // the middle of a head-wide page, with ruled boxes and a block of bars.
    testsupport::RasterPage page(832, 924, 203, 360, 520);
    page.fill(240, 4, 352, 2);
    page.fill(240, 4, 2, 400);
    page.fill(590, 4, 2, 400);
    for (unsigned x = 0; x < 30; ++x)
        page.fill(260 + 4 * x, 420, 2 + 2 * (x % 2), 80);
    // Copies of the page: one with an extra filled block, and one with header integers, reals and
    // copy count set.
    testsupport::RasterPage other = page;
    other.fill(300, 100, 50, 20);
    testsupport::RasterPage withSettings = page;
    withSettings.header.cupsInteger[0] = 3;
    withSettings.header.cupsInteger[1] = 4;
    withSettings.header.cupsReal[0] = -8;
    withSettings.header.cupsReal[1] = 16;
    withSettings.header.cupsReal[2] = 8;
    withSettings.header.NumCopies = 3;
    testsupport::RasterPage whole(376, 520, 203); // a 2130 label, the page itself
    whole.fill(10, 10, 300, 3);
    const auto bytes = [](const std::string &s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); };
    raster.add(bytes(testsupport::rasterStream({page})));
    raster.add(bytes(testsupport::rasterStream({page, page, other}, true)));
    raster.add(bytes(testsupport::rasterStream({withSettings})));
    raster.add(bytes(testsupport::rasterStream({whole, page})));

    std::printf("fuzz_seeds: %lld cases into %s\n", static_cast<long long>(cases.size()), qPrintable(out));
    return 0;
}
