/*
 * These tests pin down the label check's rules. Each case starts from the clean label in
 * testsupport, overwrites fields given as "field=value" strings, runs check::checkLabelText for a
 * day, and compares the summaries of its findings with an expected list. The comparison is of
 * whole ordered lists, so an extra, missing or reordered finding fails alike. Each expected string
 * begins with the finding's kind, severity and field, then the allergen and the text it is about
 * where there is one. Besides the table, one test fixes the clean label at no findings, one looks
 * at message wording, and one at the order by severity.
 */
#include "check/labelcheck.h"
#include "tests/support/checkedlabel.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed check day, so expiry offsets and the date-dependent severity of an allergen give the
// same findings on every run; rows that test a cutover pass their own day instead.
const QDate kToday(2026, 3, 10);

// Builds the change that replaces the whole ingredients field, title included, in the
// "field=value" form testsupport::changed takes.
QString ingredients(const QString &text)
{
    return QStringLiteral("ingredients=") + text;
}

} // namespace

// The rules of the label check, one table of labels and what the check says
// about each: every finding, in its order, so a false alarm fails as surely
// as a missed one.
class TestLabelRules : public QObject
{
    Q_OBJECT

private slots:
    // The baseline every other row edits: a finding here would appear in every row's list and fail
    // them all, so this case isolates it.
    void cleanLabelHasNoFinding()
    {
        QCOMPARE(testsupport::summaries(check::checkLabelText(testsupport::cleanLabel(), kToday)), QStringList());
    }

    // Each row names its changes, the check day and the full ordered list of summaries expected.
    void rules_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("expected");

        // Rows that omit the date are checked on kToday; newRow takes a C string, which is why the
        // name is const char *.
        const auto row = [](const char *name, const QStringList &changes, const QStringList &expected,
                            const QDate &date = kToday) { QTest::newRow(name) << changes << date << expected; };

        // An allergen shown by an ingredient that does not name it.
        row("mayonnaise", {ingredients(u"原材料名:米、ツナ、マヨネーズ、のり"_s)},
            {u"allergen-undeclared error ingredients 卵 マヨネーズ"_s});
        // A declaration in half-width parentheses right after the ingredient clears it; the
        // full-width case below shows both parenthesis widths count.
        row("declared after it", {ingredients(u"原材料名:米、ツナ、マヨネーズ(卵を含む)、のり"_s)}, {});
        row("declared in full-width parentheses", {ingredients(u"原材料名:米、ツナ、マヨネーズ（卵・大豆を含む）、のり"_s)},
            {});
        // Egg already named by an ingredient of its own means the mayonnaise needs no declaration
        // of its own.
        row("named by another ingredient", {ingredients(u"原材料名:米、卵、マヨネーズ"_s)}, {});
        // The egg declared on the ham covers the mayonnaise as well, though the mayonnaise's own
        // declaration names only soy.
        row("declared on another ingredient", {ingredients(u"原材料名:ハム(卵・豚肉を含む)、マヨネーズ(大豆を含む)"_s)}, {});
        // 卵黄 contains 卵 yet is expected to be flagged, so the check does not take a substring as
        // naming egg.
        row("yolk is not a notation", {ingredients(u"原材料名:砂糖、卵黄"_s)},
            {u"allergen-undeclared error ingredients 卵 卵黄"_s});
        row("yolk declared", {ingredients(u"原材料名:砂糖、卵黄(卵を含む)"_s)}, {});
        // 鶏卵 is accepted as naming egg, as are the words of the next row for egg, shrimp, milk and
        // peanut.
        row("notation", {ingredients(u"原材料名:小麦粉、砂糖、鶏卵、バター"_s)}, {});
        row("expanded notation", {ingredients(u"原材料名:厚焼玉子、えび天ぷら、プロセスチーズ、ピーナッツバター"_s)}, {});
        // One word can give two findings: wheat as an error, and soy as info because soy is only
        // recommended.
        row("soy sauce", {ingredients(u"原材料名:米、しょうゆ"_s)},
            {u"allergen-undeclared error ingredients 小麦 しょうゆ"_s,
             u"allergen-recommended info ingredients 大豆 しょうゆ"_s});
        row("soy sauce declared", {ingredients(u"原材料名:米、しょうゆ(小麦・大豆を含む)"_s)}, {});
        // Ingredients inside a compound's parentheses are checked like top-level ones.
        row("inside a compound ingredient", {ingredients(u"原材料名:ポテトサラダ(じゃがいも、マヨネーズ)、米"_s)},
            {u"allergen-undeclared error ingredients 卵 マヨネーズ"_s});
        // Additives after the ／ are checked for allergens too, and (乳由来) style declarations clear
        // them.
        row("additive derived", {ingredients(u"原材料名:米／カゼインNa"_s)},
            {u"allergen-undeclared error ingredients 乳 カゼインNa"_s});
        row("additive derived declared", {ingredients(u"原材料名:米／カゼインNa(乳由来)、酸化防止剤(ビタミンE:大豆由来)"_s)},
            {});
        row("unfired eggshell calcium", {ingredients(u"原材料名:米／卵殻カルシウム"_s)},
            {u"allergen-undeclared error ingredients 卵 卵殻カルシウム"_s});
        // The note declares wheat only, so lactose still needs milk declared.
        row("lactose names milk", {ingredients(u"原材料名:砂糖、乳糖、小麦粉(一部に小麦を含む)"_s)},
            {u"allergen-undeclared error ingredients 乳 乳糖"_s});
        // Half-width katakana is matched, and the summary quotes the word as the label writes it.
        row("half-width katakana", {ingredients(u"原材料名:米、ﾏﾖﾈｰｽﾞ"_s)},
            {u"allergen-undeclared error ingredients 卵 ﾏﾖﾈｰｽﾞ"_s});

        // The field's tags, title and commas.
        row("tags and a full-width colon", {ingredients(u"<b>原材料名：マヨネーズ、米"_s)},
            {u"allergen-undeclared error ingredients 卵 マヨネーズ"_s});
        // With no title, the <kanma> tag still separates ingredients.
        row("no title", {ingredients(u"米<kanma>マヨネーズ"_s)},
            {u"allergen-undeclared error ingredients 卵 マヨネーズ"_s});
        row("half-width separators", {ingredients(u"原材料名:米(国産)､ツナ､マヨネーズ､のり"_s)},
            {u"allergen-undeclared error ingredients 卵 マヨネーズ"_s});
        // The ？ between parts is expected not to stop the check; mayonnaise after it is still
        // flagged.
        row("second label", {ingredients(u"原材料名:米、のり？マヨネーズ"_s)},
            {u"allergen-undeclared error ingredients 卵 マヨネーズ"_s});

        // Words that contain an allergen's name and are not that allergen.
        for (const QString &word : {u"乳化剤"_s, u"乳酸"_s, u"乳酸菌"_s, u"乳酸Ca"_s, u"乳清焼成カルシウム"_s,
                                    u"カカオバター"_s, u"ココアバター"_s, u"ココナッツミルク"_s, u"卵殻焼成カルシウム"_s,
                                    u"麦芽"_s, u"大麦"_s, u"ライ麦"_s, u"オーツ麦"_s, u"はとむぎ"_s, u"焼きそば麺"_s}) {
            // The row name is built as UTF-8 bytes because newRow takes a C string; the QByteArray
            // lives until the row is added.
            const QByteArray name = QByteArray("false friend ") + word.toUtf8();
            // Each word is put after the additive slash; only 焼きそば麺 is expected to give a finding,
            // for wheat, and every other word must give none.
            QTest::newRow(name.constData()) << QStringList{ingredients(u"原材料名:米／"_s + word)} << kToday
                                            << (word == u"焼きそば麺" ? QStringList{u"allergen-undeclared error ingredients 小麦 焼きそば麺"_s}
                                                                      : QStringList());
        }
        row("almond milk is almond", {ingredients(u"原材料名:アーモンドミルク"_s)}, {});
        // 豆乳 yields soy, recommended hence info, and no milk finding.
        row("soy milk is soy, not milk", {ingredients(u"原材料名:豆乳"_s)},
            {u"allergen-recommended info ingredients 大豆 豆乳"_s});
        // No ingredient shows soy, because every word here is a false friend, so the note's soy is
        // reported as unexplained; the note covers nothing else.
        row("collective note names the false friends' foods only",
            {ingredients(u"原材料名:砂糖、ココアバター、麦芽／乳化剤(一部に大豆を含む)"_s)},
            {u"allergen-unexplained info ingredients 大豆 (一部に大豆を含む)"_s});

        // The collective style: the note lists every allergen.
        row("note lacks an allergen", {ingredients(u"原材料名:小麦粉、砂糖、卵、バター(一部に小麦・卵を含む)"_s)},
            {u"allergen-undeclared error ingredients 乳 バター"_s});
        // A comma before the note is accepted, and 乳成分 in the note covers the butter.
        row("note complete", {ingredients(u"原材料名:小麦粉、砂糖、卵、バター、(一部に小麦・卵・乳成分を含む)"_s)}, {});
        // A note without parentheses, after the additives, still counts as a collective note.
        row("note without parentheses", {ingredients(u"原材料名:小麦粉、卵／膨張剤、一部に小麦・卵を含む"_s)}, {});
        // Wheat is explained by flour; only そば, shown by nothing, is reported, quoting the whole
        // note.
        row("note names what no ingredient shows", {ingredients(u"原材料名:小麦粉、砂糖(一部に小麦・そばを含む)"_s)},
            {u"allergen-unexplained info ingredients そば (一部に小麦・そばを含む)"_s});
        // Declaring on an ingredient and also in a note is a warning about the individual
        // declaration, not an allergen error.
        row("note and individual declarations", {ingredients(u"原材料名:パン粉(小麦を含む)、卵、(一部に小麦・卵を含む)"_s)},
            {u"mixed-display warning ingredients (小麦を含む)"_s});
        row("note writes milk as 乳", {ingredients(u"原材料名:小麦粉、バター(一部に乳・小麦を含む)"_s)},
            {u"milk-wording warning ingredients 乳 (一部に乳・小麦を含む)"_s});
        row("declaration writes milk as 乳", {ingredients(u"原材料名:米、ヨーグルト(乳を含む)"_s)},
            {u"milk-wording warning ingredients 乳 (乳を含む)"_s});
        // The longer 原材料の一部に form is accepted as a note but warned about as outdated.
        row("outdated note", {ingredients(u"原材料名:小麦粉、卵、砂糖、(原材料の一部に小麦・卵を含む)"_s)},
            {u"outdated-wording warning ingredients (原材料の一部に小麦・卵を含む)"_s});
        // A note on the spare line below covers the ingredients above it.
        row("note on the line below", {ingredients(u"原材料名:小麦粉、砂糖、マヨネーズ"_s), u"spare1=(一部に小麦・卵を含む)"_s},
            {});
        // The spare-line note is in full-width parentheses and omits egg, so the mayonnaise is
        // flagged.
        row("note on the line below lacks one", {ingredients(u"原材料名:小麦粉、砂糖、マヨネーズ"_s),
                                                 u"spare1=（一部に小麦を含む）"_s},
            {u"allergen-undeclared error ingredients 卵 マヨネーズ"_s});
        // A recommended allergen missing from a note is info; the allergen and the quoted word are
        // both ごま.
        row("recommended missing from the note", {ingredients(u"原材料名:小麦粉、ごま(一部に小麦を含む)"_s)},
            {u"allergen-recommended info ingredients ごま ごま"_s});

        // くるみ became mandatory on 1 April 2025.
        row("walnut before its day", {ingredients(u"原材料名:小麦粉、ウォールナッツ"_s)},
            {u"allergen-undeclared warning ingredients くるみ ウォールナッツ"_s}, QDate(2025, 3, 31));
        // The same label one day later turns the warning of the row before into an error.
        row("walnut from its day", {ingredients(u"原材料名:小麦粉、ウォールナッツ"_s)},
            {u"allergen-undeclared error ingredients くるみ ウォールナッツ"_s}, QDate(2025, 4, 1));

        // Wording that says an allergen may be present.
        row("may contain", {u"spare1=本品にはえびが入っているかもしれません"_s},
            {u"may-contain warning spare1 かもしれません"_s});
        // A statement about shared production is not treated as may-contain wording.
        row("shared production is fine", {u"spare1=本品製造工場ではえびを含む製品を生産しています"_s}, {});

        // Mandatory items.
        row("empty items", {u"categoryName=名称:"_s, u"netContent=内 容 量:"_s, u"storage="_s, u"responsible=製造者："_s},
            {u"missing-item warning categoryName"_s, u"missing-item warning netContent"_s,
             u"missing-item warning storage"_s, u"missing-item warning responsible"_s});
        // An ingredients field holding only its title counts as empty.
        row("empty ingredients", {ingredients(u"原材料名:"_s)}, {u"missing-item warning ingredients"_s});
        row("empty expiry", {u"expiryTitle="_s, u"expiryFormat="_s},
            {u"missing-item warning expiryTitle"_s, u"missing-item warning expiryFormat"_s});
        // 表示しない is treated as no title at all.
        row("expiry not shown", {u"expiryTitle=表示しない"_s}, {u"missing-item warning expiryTitle"_s});
        // Alternative text stands in for an empty date format, so neither field is reported.
        row("alternative text instead of a format", {u"expiryFormat="_s, u"expiryAltText=枠外上部に記載"_s}, {});

        // Additives set apart.
        row("additive among ingredients", {ingredients(u"原材料名:米、乳化剤、食塩"_s)},
            {u"additive-separator warning ingredients 乳化剤"_s});
        // The same additive after the slash is not flagged.
        row("additive after the slash", {ingredients(u"原材料名:米、食塩／乳化剤"_s)}, {});
        row("half-width slash", {ingredients(u"原材料名:米、食塩/調味料(アミノ酸等)"_s)}, {});
        // A group name such as 調味料 is flagged by the name alone, without its parenthesised part.
        row("group name among ingredients", {ingredients(u"原材料名:米、食塩、調味料（アミノ酸等）"_s)},
            {u"additive-separator warning ingredients 調味料"_s});
        // Full-width letters in the additive name are still recognised.
        row("full-width letters", {ingredients(u"原材料名:米、ｐＨ調整剤"_s)},
            {u"additive-separator warning ingredients ｐＨ調整剤"_s});
        // Additives on a spare line of their own, under 添加物, need no slash.
        row("additives on a line of their own", {ingredients(u"原材料名:米、食塩"_s), u"spare1=添加物:乳化剤(大豆由来)"_s}, {});

        // Expiry kinds and dates.
        row("use-by a week out", {u"expiryAddDays=7"_s}, {u"expiry-kind info expiryTitle 消費期限"_s});
        row("best-before in three days", {u"expiryTitle=賞味期限:"_s, u"expiryAddDays=3"_s},
            {u"expiry-kind info expiryTitle 賞味期限"_s});
        // A month of best-before prompts nothing, unlike three days.
        row("best-before in a month", {u"expiryTitle=賞味期限:"_s, u"expiryAddDays=30"_s}, {});
        // Year and month alone with a month's keeping is warned about.
        row("year and month, a month out", {u"expiryTitle=賞味期限:"_s, u"expiryAddDays=30"_s, u"expiryFormat=YYYY年MM月"_s},
            {u"year-month-only warning expiryFormat YYYY年MM月"_s});
        // Half a year out it is accepted, and the <b> tag in front of the format does not hide it.
        row("year and month, half a year out", {u"expiryTitle=賞味期限:"_s, u"expiryAddDays=180"_s,
                                               u"expiryFormat=<b>YYYY.MM"_s}, {});
        // Under the clean label's use-by title, even a short year-and-month format is warned
        // about.
        row("year and month under use-by", {u"expiryFormat=YY.M"_s}, {u"year-month-only warning expiryFormat YY.M"_s});

        // A spare line that lists the allergens.
        row("spare line lacks one", {ingredients(u"原材料名:小麦粉、卵、バター"_s), u"spare1=アレルギー:小麦・卵"_s},
            {u"spare-allergen-mismatch warning spare1 小麦・卵"_s});
        // A spare line naming only the mandatory allergens agrees with the label, though 大豆油 also
        // shows soy.
        row("spare line of the mandatory ones", {ingredients(u"原材料名:小麦粉、卵、大豆油"_s), u"spare2=特定原材料：卵、小麦"_s},
            {});
        // A spare line naming an allergen the label does not show is a mismatch too.
        row("spare line names one too many", {ingredients(u"原材料名:小麦粉(一部に小麦を含む)"_s),
                                              u"spare3=アレルゲン 小麦・乳成分"_s},
            {u"spare-allergen-mismatch warning spare3 アレルゲン 小麦・乳成分"_s});
    }

    // Applies the row's changes to the clean label and checks on the row's day.
    void rules()
    {
        QFETCH(QStringList, changes);
        QFETCH(QDate, date);
        QFETCH(QStringList, expected);
        const store::ProductRecord record = testsupport::changed(testsupport::cleanLabel(), changes);
        QCOMPARE(testsupport::summaries(check::checkLabelText(record, date)), expected);
    }

    // Each message names the field by its caption, the word and the allergen.
    void messagesNameWhatTheyAreAbout()
    {
        // Mayonnaise alone is expected to give exactly one finding, so first() is the egg error.
        const store::ProductRecord record
            = testsupport::changed(testsupport::cleanLabel(), {ingredients(u"原材料名:米、マヨネーズ"_s)});
        const QList<check::Finding> findings = check::checkLabelText(record, kToday);
        QCOMPARE(findings.size(), 1);
        QVERIFY2(findings.first().message.contains(u"原材料名") && findings.first().message.contains(u"マヨネーズ")
                     && findings.first().message.contains(u"卵"),
                 qPrintable(findings.first().message));
        // The message spells out the declaration to add in half-width parentheses.
        QVERIFY(findings.first().message.contains(u"マヨネーズ(卵を含む)"));

        // Fresh cream gives one finding whose allergen is 乳, while the suggested declaration
        // writes 乳成分.
        const QList<check::Finding> milk = check::checkLabelText(
            testsupport::changed(testsupport::cleanLabel(), {ingredients(u"原材料名:米、生クリーム"_s)}), kToday);
        QCOMPARE(milk.size(), 1);
        QCOMPARE(milk.first().allergen, u"乳"_s);
        QVERIFY2(milk.first().message.contains(u"生クリーム(乳成分を含む)"), qPrintable(milk.first().message));
    }

    // Errors first, then warnings, then notes.
    void findingsComeBySeverity()
    {
        // Three changes that give findings of every severity, listed in an order that is not by
        // severity.
        const store::ProductRecord record = testsupport::changed(
            testsupport::cleanLabel(),
            {u"expiryAddDays=7"_s, u"categoryName=名称:"_s, ingredients(u"原材料名:しょうゆ、乳化剤"_s)});
        // Errors come before warnings and warnings before info; within one severity the order
        // shown is pinned as well.
        QCOMPARE(testsupport::summaries(check::checkLabelText(record, kToday)),
                 QStringList({u"allergen-undeclared error ingredients 小麦 しょうゆ"_s,
                              u"missing-item warning categoryName"_s,
                              u"additive-separator warning ingredients 乳化剤"_s,
                              u"allergen-recommended info ingredients 大豆 しょうゆ"_s,
                              u"expiry-kind info expiryTitle 消費期限"_s}));
    }
};

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TestLabelRules)
#include "tst_labelrules.moc"
