/*
 * Checks the labelling table that the check code reads. The TSV file in the source tree must equal
 * the text built into the program, parse with no problems and no conflicts, and hold the expected
 * mandatory and recommended allergens. Each of its words must also be found by findAllergens as
 * its row says. initTestCase reads the table once into m_rules for the tests that follow.
 * faultyTables feeds small broken tables to read() and conflicts() and looks for one expected
 * problem among those reported.
 */
#include "check/allergenwords.h"
#include "check/labellingrules.h"
#include "store/textfile.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// SAKURABE_SOURCE_DIR is joined to the path by string-literal concatenation, so it must expand to
// a string literal.
const QString kTableFile = QStringLiteral(SAKURABE_SOURCE_DIR "/check/data/labelling.tsv");

// Names a kind for failure messages. Not breaks out of the switch and shares the fall-back return,
// so an out-of-range value also prints "not".
QString kindName(check::WordKind kind)
{
    switch (kind) {
    case check::WordKind::Notation:
        return u"notation"_s;
    case check::WordKind::Expanded:
        return u"expanded"_s;
    case check::WordKind::Contains:
        return u"contains"_s;
    case check::WordKind::Not:
        break;
    }
    return u"not"_s;
}

} // namespace

// The labelling table: read whole, without a row left out, repeated or
// contradicted, and each word read on its own says what its row says.
class TestLabellingTable : public QObject
{
    Q_OBJECT

    check::LabellingRules m_rules;

private slots:
    void initTestCase()
    {
        const store::FileContent file = store::readWholeFile(kTableFile);
        QCOMPARE(file.status, store::ReadStatus::Ok);
        // The program carries the table as it stands in the repository.
        QCOMPARE(check::labellingTableText().toByteArray(), file.bytes);
        QStringList problems;
        m_rules = check::LabellingRules::read(file.bytes, &problems);
        QCOMPARE(problems, QStringList());
    }

    void noRepeatedOrConflictingRows()
    {
        QCOMPARE(m_rules.conflicts(), QStringList());
    }

    void theAllergensOfTheStandard()
    {
        QStringList mandatory;
        QStringList recommended;
        for (const check::Allergen &a : m_rules.allergens())
            (a.status == check::AllergenStatus::Mandatory ? mandatory : recommended).append(a.name);
        mandatory.sort();
        recommended.sort();
        QStringList expectedMandatory{u"えび"_s, u"かに"_s, u"くるみ"_s, u"小麦"_s, u"そば"_s, u"卵"_s, u"乳"_s, u"落花生"_s};
        QStringList expectedRecommended{u"アーモンド"_s, u"あわび"_s, u"いか"_s, u"いくら"_s, u"オレンジ"_s,
                                        u"カシューナッツ"_s, u"キウイフルーツ"_s, u"牛肉"_s, u"ごま"_s, u"さけ"_s,
                                        u"さば"_s, u"大豆"_s, u"鶏肉"_s, u"バナナ"_s, u"豚肉"_s, u"マカダミアナッツ"_s,
                                        u"もも"_s, u"やまいも"_s, u"りんご"_s, u"ゼラチン"_s};
        expectedMandatory.sort();
        expectedRecommended.sort();
        QCOMPARE(mandatory, expectedMandatory);
        QCOMPARE(recommended, expectedRecommended);
        // allergenIndex is used as an index without a check. These lines rely on くるみ and 乳 being
        // in the table, which the comparisons just above establish.
        QCOMPARE(m_rules.allergens().at(m_rules.allergenIndex(u"くるみ")).from, QDate(2025, 4, 1));
        QCOMPARE(m_rules.allergens().at(m_rules.allergenIndex(u"乳")).declaredAs, u"乳成分"_s);
    }

    // No row undoes another: a notation read alone names its allergen, a
    // food that contains one shows it without naming it, and a word that is
    // not the allergen does not show it.
    void everyWordReadsAsItsRowSays()
    {
        QStringList wrong;
        for (const check::AllergenWord &w : m_rules.words()) {
            // The word is searched on its own, as a whole text, so the result reflects every row
            // that matches inside it and not only its own row.
            const check::AllergenMentions mentions = check::findAllergens(w.word, m_rules);
            bool right = false;
            switch (w.kind) {
            case check::WordKind::Notation:
            case check::WordKind::Expanded:
                right = mentions.named.contains(w.allergen);
                break;
            case check::WordKind::Contains:
                right = mentions.hidden.contains(w.allergen);
                break;
            case check::WordKind::Not:
                right = !mentions.shows(w.allergen);
                break;
            }
            // Each failure records kind, word and allergen name, so the final comparison prints
            // all wrong rows at once.
            if (!right)
                wrong.append(kindName(w.kind) + u' ' + w.word + u' ' + m_rules.allergens().at(w.allergen).name);
        }
        QCOMPARE(wrong, QStringList());
    }

    void faultyTables_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("problem");

        const QByteArray base = "mandatory\t卵\nmandatory\t乳\n";
        QTest::newRow("unknown kind") << base + "synonym\tたまご\t卵\n" << u"line 3: no kind \"synonym\""_s;
        QTest::newRow("unknown allergen") << base + "notation\tエビ\tえび\n" << u"line 3: \"えび\" is no allergen of the table"_s;
        QTest::newRow("bad day") << QByteArray("mandatory\tくるみ\t\t2025-13-01\n") << u"line 1: \"2025-13-01\" is no day (YYYY-MM-DD)"_s;
        QTest::newRow("allergen twice") << base + "recommended\t卵\n" << u"line 3: 卵 is listed twice"_s;
        QTest::newRow("repeated row") << base + "contains\tマヨネーズ\t卵\ncontains\tマヨネーズ\t卵\n"
                                      << u"line 4: contains マヨネーズ 卵 repeats an earlier row"_s;
        QTest::newRow("names and hides") << base + "notation\t卵黄\t卵\ncontains\t卵黄\t卵\n" << u"卵黄 is two kinds of word for 卵"_s;
        QTest::newRow("shows and never shows") << base + "notation\tミルク\t乳\nnot\tミルク\t乳\n"
                                               << u"ミルク is two kinds of word for 乳"_s;
        // Half-width and full-width forms count as the same word, so the second additive row is a
        // duplicate.
        QTest::newRow("full-width and half-width alike") << base + "additive\tpH調整剤\nadditive\tｐＨ調整剤\n"
                                                         << u"pH調整剤 is listed twice"_s;
        QTest::newRow("a column too many") << base + "notation\tたまご\t卵\t\textra\n"
                                           << u"line 3: a row is a kind, a word, an allergen and a day"_s;
    }

    void faultyTables()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, problem);
        QStringList problems;
        const check::LabellingRules rules = check::LabellingRules::read(table, &problems);
        // Conflicts are added to the reading problems because some rows parse fine alone and clash
        // only with each other. Those expected messages carry no line number.
        problems += rules.conflicts();
        QVERIFY2(problems.contains(problem), qPrintable(problems.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestLabellingTable)
#include "tst_labellingtable.moc"
