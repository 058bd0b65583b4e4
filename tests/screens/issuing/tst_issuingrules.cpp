/*
 * Table-driven Qt tests of the issuing screen's rules that need no window. Each `_data` slot lists
 * rows, and the slot of the same name fetches one row at a time and compares one free function's
 * result with the expected value. The string rules take the fixed clock kNow, so date corrections
 * and date marks always give the same answer. The search tests write a product file into a
 * temporary directory: a header first, then records as code page 932 bytes with CRLF line ends.
 * They then read the entries that searchProducts returns. narrowingKnowsEveryStoredForm checks
 * storedForms against every code page 932 code.
 */
#include "screens/issuing/changemarks.h"
#include "screens/issuing/fieldcleaning.h"
#include "screens/issuing/lookupnumber.h"
#include "screens/issuing/productsearch.h"
#include "screens/issuing/rangecorrection.h"
#include "store/cp932.h"
#include "store/productfile.h"
#include "tests/support/sampleproduct.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace screens;

// Registered so that DatePart and EditableBox can serve as QTest column types and be read back
// with QFETCH.
Q_DECLARE_METATYPE(screens::DatePart)
Q_DECLARE_METATYPE(screens::EditableBox)

namespace {

// The fixed "now" for every date rule: 5 March 2024, 09:07:05. A rejected date part falls back to
// the matching field of this value, so a bad month becomes 3, a bad day 5, a bad hour 9 and a bad
// minute 7, written without zero padding.
const QDateTime kNow(QDate(2024, 3, 5), QTime(9, 7, 5));

} // namespace

// The issuing screen's rules that need no window: the number a lookup
// writes, the corrections of the boxes it leaves, the red marks, the search
// entries and what a box keeps of what is typed.
class TestIssuingRules : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin down how typed text becomes a four-digit lookup number. Leading digits are
    // read, a half rounds to the even neighbour, the sign is dropped and the result is zero-padded
    // to four. Anything unreadable, including an empty box, becomes 0000. Both 99999 and -12345
    // come out as their last four digits, 9999 and 2345. For example, 13.5 rounds to 14 and is
    // written 0014.
    void lookupNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("12") << "12" << "0012";
        QTest::newRow("already four digits") << "0012" << "0012";
        QTest::newRow("99999 is at most 9999") << "99999" << "9999";
        QTest::newRow("0") << "0" << "0000";
        QTest::newRow("abc") << "abc" << "0000";
        QTest::newRow("empty") << "" << "0000";
        QTest::newRow("leading blank") << " 7" << "0007";
        QTest::newRow("digits then text") << "3番" << "0003";
        QTest::newRow("12.5 rounds to even") << "12.5" << "0012";
        QTest::newRow("13.5 rounds to even") << "13.5" << "0014";
        QTest::newRow("-5 without its sign") << "-5" << "0005";
        QTest::newRow("-12345: the last four digits") << "-12345" << "2345";
        QTest::newRow("-0.4 is 0") << "-0.4" << "0000";
    }
    // Also checks that isNoNumber is true exactly for the written 0000, the value that every
    // unreadable input in the table collapses to.
    void lookupNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QCOMPARE(lookupNumberText(typed), written);
        QCOMPARE(isNoNumber(written), written == u"0000");
    }

    // Each row tests one end of a part's range. The year runs from 1990 to 2300, the month from 1
    // to 12, the day up to 31, the hour below 24 and the minute below 60. An out-of-range or empty
    // part is replaced by that part of kNow, so month 13 gives 3. A value in range comes back
    // exactly as typed, so hour 00 stays 00.
    void datePartCorrection_data()
    {
        QTest::addColumn<DatePart>("part");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("year 1989") << DatePart::Year << "1989" << "2024";
        QTest::newRow("year 1990") << DatePart::Year << "1990" << "1990";
        QTest::newRow("year 2300") << DatePart::Year << "2300" << "2300";
        QTest::newRow("year 2301") << DatePart::Year << "2301" << "2024";
        QTest::newRow("year empty") << DatePart::Year << "" << "2024";
        QTest::newRow("month 0") << DatePart::Month << "0" << "3";
        QTest::newRow("month 12") << DatePart::Month << "12" << "12";
        QTest::newRow("month 13") << DatePart::Month << "13" << "3";
        QTest::newRow("day 31") << DatePart::Day << "31" << "31";
        QTest::newRow("day 32") << DatePart::Day << "32" << "5";
        QTest::newRow("hour 0") << DatePart::Hour << "00" << "00";
        QTest::newRow("hour 24") << DatePart::Hour << "24" << "9";
        QTest::newRow("minute 59") << DatePart::Minute << "59" << "59";
        QTest::newRow("minute 60") << DatePart::Minute << "60" << "7";
    }
    void datePartCorrection()
    {
        QFETCH(DatePart, part);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(correctedDatePart(part, typed, kNow), kept);
    }

    // Add-days is kept between 0 and 9999, but anything outside that range becomes 0 rather than
    // the nearer end: both -1 and 9999.5 give 0. A fraction within range and text that is no
    // number are left as typed.
    void addDaysCorrection_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("below 0") << "-1" << "0";
        QTest::newRow("9999") << "9999" << "9999";
        QTest::newRow("above 9999") << "9999.5" << "0";
        QTest::newRow("a fraction stays") << "1.5" << "1.5";
        QTest::newRow("no number stays") << "abc" << "abc";
    }
    void addDaysCorrection()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(correctedAddDays(typed), kept);
    }

    // Each row compares a box's text with the sample product's stored value, and the last column
    // is the expected red flag. The net content rows show that the stored value includes its unit,
    // so the text without that unit counts as changed. With no product shown, no text counts as
    // changed.
    void editedBoxes_data()
    {
        QTest::addColumn<EditableBox>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("red");
        QTest::newRow("name as stored") << EditableBox::ProductName << "品名:幕の内弁当" << true << false;
        QTest::newRow("name changed") << EditableBox::ProductName << "品名:幕の内" << true << true;
        QTest::newRow("category changed") << EditableBox::CategoryName << "名称:弁当類" << true << true;
        QTest::newRow("content with its unit") << EditableBox::NetContent << "内容量:1個" << true << false;
        QTest::newRow("content without its unit") << EditableBox::NetContent << "内容量:1" << true << true;
        QTest::newRow("add-days as stored") << EditableBox::AddDays << "1" << true << false;
        QTest::newRow("add-days changed") << EditableBox::AddDays << "2" << true << true;
        QTest::newRow("no product shown") << EditableBox::ProductName << "品名:何か" << false << false;
    }
    void editedBoxes()
    {
        QFETCH(EditableBox, box);
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QFETCH(bool, red);
        // shown decides whether any product is passed at all; nullopt stands for a screen where no
        // product has been looked up.
        const std::optional<store::ProductRecord> product =
            shown ? std::optional(testsupport::sampleProduct()) : std::nullopt;
        QCOMPARE(differsFromStored(box, text, product), red);
        // markColour maps the flag to pure red or to black.
        QCOMPARE(markColour(red), red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }

    // Date parts are compared with kNow by number, not by text. So 03 matches month 3 and 9
    // matches hour 9, while an empty minute reads as 0 and so differs from minute 7.
    void datePartsAgainstNow_data()
    {
        QTest::addColumn<DatePart>("part");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("this year") << DatePart::Year << "2024" << false;
        QTest::newRow("last year") << DatePart::Year << "2023" << true;
        QTest::newRow("month by value") << DatePart::Month << "03" << false;
        QTest::newRow("another day") << DatePart::Day << "6" << true;
        QTest::newRow("this hour") << DatePart::Hour << "9" << false;
        QTest::newRow("an empty minute is 0") << DatePart::Minute << "" << true;
    }
    void datePartsAgainstNow()
    {
        QFETCH(DatePart, part);
        QFETCH(QString, text);
        QFETCH(bool, red);
        QCOMPARE(differsFromNow(part, text, kNow), red);
    }

    // Only the 28×38 size gets the dark yellow text on a pale yellow base. Both 65×45 orientations
    // and an empty size share the blue pair, so the blue pair is what every other size gets.
    void labelSizeColours_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("base");
        QTest::newRow("28×38") << "28×38" << QColor(51, 51, 0) << QColor(255, 255, 136);
        QTest::newRow("portrait") << "65×45(タテ)" << QColor(0, 0, 153) << QColor(192, 192, 255);
        QTest::newRow("landscape") << "65×45(ヨコ)" << QColor(0, 0, 153) << QColor(192, 192, 255);
        QTest::newRow("none") << "" << QColor(0, 0, 153) << QColor(192, 192, 255);
    }
    void labelSizeColours()
    {
        QFETCH(QString, size);
        QFETCH(QColor, text);
        QFETCH(QColor, base);
        QCOMPARE(screens::labelSizeColours(size).text, text);
        QCOMPARE(screens::labelSizeColours(size).base, base);
    }

    // An entry is the first cell, a colon and the second TAB-separated cell, with later cells
    // dropped. A memo after `<m>` stays in the entry, `<kanma>` reads back as a comma, and a line
    // with a single TAB still yields an entry.
    void searchEntries_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("entry");
        QTest::newRow("caption kept") << "0001\t品名:幕の内弁当\t名称:弁当\t" << "0001:品名:幕の内弁当";
        QTest::newRow("memo kept") << "0002\t品名:鮭おにぎり<m>朝の便\t名称:おにぎり\t" << "0002:品名:鮭おにぎり<m>朝の便";
        QTest::newRow("commas read back") << "0003\t品名:焼きそば<kanma> 大盛\t\t" << "0003:品名:焼きそば, 大盛";
        QTest::newRow("a single TAB") << "0004\t品名:豚汁" << "0004:品名:豚汁";
    }
    void searchEntries()
    {
        QFETCH(QString, line);
        QFETCH(QString, entry);
        QCOMPARE(searchEntry(line), entry);
    }

    // Every row searches the same line below. The number cell and later cells count, so a row
    // matches on 0001 and on the fish name in the ingredients cell. Matching is case-sensitive, so
    // abc misses ABC. A comma and a full-width comma both match, while the escape word kanma
    // itself does not.
    void keywordMatches_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the name") << "弁当" << true;
        QTest::newRow("the number") << "0001" << true;
        QTest::newRow("a later cell") << "鮭" << true;
        QTest::newRow("empty matches all") << "" << true;
        QTest::newRow("elsewhere") << "カレー" << false;
        QTest::newRow("letters by case") << "abc" << false;
        QTest::newRow("a comma") << "," << true;
        QTest::newRow("a full-width comma") << "，" << true;
        QTest::newRow("not the comma's escape") << "kanma" << false;
    }
    void keywordMatches()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, matches);
        // The name cell holds the `<kanma>` escape, so the comma rows and the kanma row test it
        // from both sides.
        const QString line = QStringLiteral("0001\t品名:幕の内弁当<kanma> 大\t名称:弁当\t原材料名:ご飯、鮭\tABC\t");
        QCOMPARE(matchesKeyword(line, keyword), matches);
    }

    // The header is no product, even where it holds the keyword, and lines
    // without a TAB are none either.
    void searchReadsRecordsOnly()
    {
        QTemporaryDir dir;
        const store::ProductFile products(store::productFilePaths(dir.path()));
        SearchResult found = searchProducts(products, QStringLiteral("品名"));
        QVERIFY(found.ok);
        QVERIFY(found.entries.isEmpty()); // no file yet: no products

        // The file mixes a header, a record, an empty line, a line with no TAB and a last record
        // with no line end. Only the two records may come back, in file order, even though the
        // header and the TAB-less line both hold the keyword.
        QFile file(products.paths().product);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(store::toCp932(store::productFileHeader()) + "\r\n");
        file.write(store::toCp932(testsupport::sampleProduct(QStringLiteral("0001")).recordText()) + "\r\n");
        file.write("\r\n");
        file.write(store::toCp932(QStringLiteral("品名のない行")) + "\r\n");
        file.write(store::toCp932(testsupport::sampleProduct(QStringLiteral("0005"), QStringLiteral("品名:豚汁")).recordText()));
        file.close();
        found = searchProducts(products, QStringLiteral("品名"));
        QVERIFY(found.ok);
        QCOMPARE(found.entries, (QStringList{QStringLiteral("0001:品名:幕の内弁当"), QStringLiteral("0005:品名:豚汁")}));
        // A narrower keyword returns only the record that holds it.
        QCOMPARE(searchProducts(products, QStringLiteral("豚汁")).entries, QStringList{QStringLiteral("0005:品名:豚汁")});
    }

    // However a character is stored, and whichever way the search narrows
    // the lines it decodes, a product holding the keyword is found.
    void searchFindsEveryStoredForm_data()
    {
        // Each row writes its bytes unconverted as the second cell of product 0007, so the search
        // must find forms that toCp932 would not write. These include both rows of a twin
        // character, 0x5C as yen, a byte that decodes to 〓, and a bare comma. Rows with an empty
        // entry expect no hit: a keyword whose bytes sit only inside a two-byte character, or only
        // in the `<kanma>` escape's letters, must not match.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("entry");
        QTest::newRow("kana") << store::toCp932(u"ざるそば") << "そば" << "0007:ざるそば";
        QTest::newRow("half-width katakana") << store::toCp932(u"ｻﾞﾙｿﾊﾞ") << "ｿﾊﾞ" << "0007:ｻﾞﾙｿﾊﾞ";
        QTest::newRow("ASCII") << QByteArray("Soba 2") << "a 2" << "0007:Soba 2";
        QTest::newRow("roman one, NEC row") << QByteArray("\x87\x54") << "Ⅰ" << "0007:Ⅰ";
        QTest::newRow("roman one, IBM row") << QByteArray("\xFA\x4A") << "Ⅰ" << "0007:Ⅰ";
        QTest::newRow("two twins, NEC and IBM rows") << QByteArray("\x87\x54\xFA\x58") << "Ⅰ㈱" << "0007:Ⅰ㈱";
        QTest::newRow("yen from 0x5C") << QByteArray("\\1234") << "¥1234" << "0007:¥1234";
        QTest::newRow("a broken byte") << QByteArray("\x88 A") << "〓 A" << "0007:〓 A";
        QTest::newRow("a comma") << QByteArray("A<kanma>B") << "A,B" << "0007:A,B";
        QTest::newRow("a bare comma") << QByteArray("A,B") << "A,B" << "0007:A,B";
        QTest::newRow("a comma among escape letters") << QByteArray("A<kanma>n") << ",n" << "0007:A,n";
        QTest::newRow("the second byte of ア is no A") << store::toCp932(u"ア") << "A" << "";
        QTest::newRow("nor is the escape text") << QByteArray("A<kanma>B") << "kanma" << "";
        QTest::newRow("nor its letters with others") << QByteArray("A<kanma>B") << "a>B" << "";
        QTest::newRow("beside a comma") << QByteArray("A<kanma>B") << "B" << "0007:A,B";
        QTest::newRow("a comma elsewhere") << store::toCp932(u"鮭<kanma>焼売") << "焼売" << "0007:鮭,焼売";
    }
    void searchFindsEveryStoredForm()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, keyword);
        QFETCH(QString, entry);
        QTemporaryDir dir;
        const store::ProductFile products(store::productFilePaths(dir.path()));
        QFile file(products.paths().product);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(store::toCp932(store::productFileHeader()) + "\r\n");
        file.write(store::toCp932(testsupport::sampleProduct(QStringLiteral("0001")).recordText()) + "\r\n");
        // Product 0007 follows a real record, and its bytes go into the file exactly as given,
        // ahead of a trailing empty cell.
        file.write("0007\t" + stored + "\t\r\n");
        file.close();
        // An empty expected entry means the search must return an empty list.
        QCOMPARE(searchProducts(products, keyword).entries, entry.isEmpty() ? QStringList() : QStringList{entry});
    }

    // The search skips a line only when it holds none of the bytes that
    // read as the keyword: checked against every character code page 932
    // holds, one byte or two.
    void narrowingKnowsEveryStoredForm()
    {
        // All codes are decoded in one pass, joined by newlines and split again. The size check
        // confirms that no code decoded into a newline or merged with a neighbour, so read.at(i)
        // belongs to codes.at(i).
        const QList<QByteArray> codes = store::everyCp932Code();
        const QStringList read = store::fromCp932(codes.join('\n')).split(u'\n');
        QCOMPARE(read.size(), codes.size());
        // sources maps each decoded character to every byte code that decodes to it; a character
        // with more than one code is a twin.
        QHash<QString, QList<QByteArray>> sources;
        for (qsizetype i = 0; i < codes.size(); ++i)
            sources[read.at(i)].append(codes.at(i));
        int twins = 0;
        for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
            // storedForms must return exactly that set of codes in any order, which is why both
            // lists are sorted before they are compared.
            const std::optional<QList<QByteArray>> forms = storedForms(it.key());
            if (it.key() == u"〓") { // a broken byte reads so too
                QVERIFY(!forms);
                continue;
            }
            QVERIFY2(forms, qPrintable(it.key()));
            QList<QByteArray> expected = it.value();
            QList<QByteArray> got = *forms;
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            QCOMPARE(got, expected);
            twins += got.size() > 1;
        }
        // Lower bounds on the number of characters and twins, so a short or empty code list cannot
        // pass the loop above without checking anything.
        QVERIFY2(sources.size() > 7000, qPrintable(QString::number(sources.size())));
        QVERIFY(twins > 300); // the NEC-selected IBM rows repeat the IBM extension

        const auto formsOf = [](const char16_t *keyword) { return storedForms(QString::fromUtf16(keyword)); };
        // For longer keywords the forms combine character by character. ¥ has only the 0x5C form
        // and an ASCII letter adds no alternatives, so ㈱A has as many forms as ㈱. Two twins give
        // the product of their counts.
        QCOMPARE(formsOf(u"¥398"), QList<QByteArray>{"\\398"});
        QCOMPARE(formsOf(u"カレー"), QList<QByteArray>{store::toCp932(u"カレー")});
        QCOMPARE(formsOf(u"㈱A")->size(), formsOf(u"㈱")->size());
        QCOMPARE(formsOf(u"Ⅰ㈱")->size(), formsOf(u"Ⅰ")->size() * formsOf(u"㈱")->size());
        QCOMPARE(formsOf(u"A,B"), QList<QByteArray>{"A,B"});
        // For these keywords storedForms must return nothing: empty, a lone backslash, text
        // holding 〓, a TAB, and five twins in a row.
        for (const char16_t *unsure : {u"", u"\\", u"〓 A", u"\t", u"ⅠⅡⅢⅣⅤ"})
            QVERIFY2(!formsOf(unsure), qPrintable(QString::fromUtf16(unsure)));
    }

    // A directory takes the product file's name, so the search must report ok as false and a
    // message starting with the read-failure line and a CR.
    void unreadableProductFileIsSaid()
    {
        QTemporaryDir dir;
        const store::ProductFile products(store::productFilePaths(dir.path()));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("商品情報.tsv"))); // there, and no file to read
        const SearchResult found = searchProducts(products, QString());
        QVERIFY(!found.ok);
        QVERIFY(found.message.startsWith(QStringLiteral("商品情報の読み込みに失敗しました\r")));
    }

    // Every box drops control characters, so a pasted TAB or line break vanishes, and a character
    // outside code page 932 becomes 〓. Only number boxes turn full-width digits into ASCII digits,
    // and text after the digits, such as a unit, is kept.
    void boxCleaning_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("kept");
        QTest::newRow("control characters") << "品\t名\r\n" << false << "品名";
        QTest::newRow("outside code page 932") << QString::fromUtf8("\xF0\xA0\xAE\xB7野家") << false << "〓野家";
        QTest::newRow("full-width digits stay in text") << "１２個" << false << "１２個";
        QTest::newRow("full-width digits in a number") << "１２" << true << "12";
        QTest::newRow("copies with their unit") << "２枚" << true << "2枚";
        QTest::newRow("a pasted line break") << "1\n2" << true << "12";
    }
    void boxCleaning()
    {
        QFETCH(QString, typed);
        QFETCH(bool, number);
        QFETCH(QString, kept);
        QCOMPARE(number ? cleanedNumberBoxText(typed) : cleanedBoxText(typed), kept);
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestIssuingRules)
#include "tst_issuingrules.moc"
