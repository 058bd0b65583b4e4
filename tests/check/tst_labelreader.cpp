/*
 * Tests the label reader. readField splits a stored field into title and body, and
 * readIngredientsField and readIngredients turn an ingredient list into nested items with groups.
 * The two shown() overloads print the result in the short notation that each expected string uses.
 * Items are joined by " | ", additives are marked with *, sub-lists go in brackets, and
 * declarations, derivations and collective notes go in braces. The overloads call each other, so
 * the list overload is declared first.
 */
#include "check/labelreader.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Declared ahead because the group overload prints a List group's items through it.
QString shown(const std::vector<check::Ingredient> &items);

// A group as "{kind names}" or "[its ingredients]".
QString shown(const check::IngredientGroup &group)
{
    // Each GroupKind gets its own prefix so the expected strings tell declarations, derivations
    // and current and outdated collective notes apart. The trailing empty return covers a value
    // outside the enum.
    switch (group.kind) {
    case check::GroupKind::List:
        return u'[' + shown(group.items) + u']';
    case check::GroupKind::Declaration:
        return u"{含む "_s + group.names + u'}';
    case check::GroupKind::Derived:
        return u"{由来 "_s + group.names + u'}';
    case check::GroupKind::Collective:
        return (group.outdated ? u"{旧一括 "_s : u"{一括 "_s) + group.names + u'}';
    }
    return {};
}

// The ingredients as "a | b[c | d] | *additive{由来 大豆}".
QString shown(const std::vector<check::Ingredient> &items)
{
    QStringList parts;
    for (const check::Ingredient &item : items) {
        // An item can have empty text; a collective note after the slash then prints as "*{一括 …}".
        QString part = (item.additive ? u"*"_s : QString()) + item.text;
        for (const check::IngredientGroup &group : item.groups)
            part += shown(group);
        parts.append(part);
    }
    return parts.join(u" | "_s);
}

} // namespace

// Reading a label's fields and its list of ingredients.
class TestLabelReader : public QObject
{
    Q_OBJECT

private slots:
    void fields_data()
    {
        // stored is the field as saved. title and body are what readField should return, and an
        // empty title means none was split off.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");

        QTest::newRow("title") << u"名称:弁当"_s << u"名称"_s << u"弁当"_s;
        QTest::newRow("full-width colon and blanks") << u"名称： 弁当　"_s << u"名称"_s << u"弁当"_s;
        QTest::newRow("tags") << u"<b><W>保存方法:要冷蔵"_s << u"保存方法"_s << u"要冷蔵"_s;
        QTest::newRow("a tag not at the start stays") << u"保存方法:<b>要冷蔵"_s << u"保存方法"_s << u"<b>要冷蔵"_s;
        QTest::newRow("underline") << u"内容量:<u>200</u>"_s << u"内容量"_s << u"200"_s;
        QTest::newRow("comma") << u"原材料名:米<kanma>塩"_s << u"原材料名"_s << u"米,塩"_s;
        QTest::newRow("only a title") << u"名称:"_s << u"名称"_s << QString();
        QTest::newRow("no title") << u"弁当"_s << QString() << u"弁当"_s;
        // This colon sits inside the list, so no title is split off and the whole text stays the
        // body.
        QTest::newRow("colon inside a list") << u"米、酸化防止剤(ビタミンE:大豆由来)"_s << QString()
                                            << u"米、酸化防止剤(ビタミンE:大豆由来)"_s;
        QTest::newRow("title before a list with a colon") << u"原材料名:酸化防止剤(ビタミンE:大豆由来)"_s << u"原材料名"_s
                                                         << u"酸化防止剤(ビタミンE:大豆由来)"_s;
    }

    void fields()
    {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        QFETCH(QString, body);
        const check::FieldText text = check::readField(stored);
        QCOMPARE(text.title, title);
        QCOMPARE(text.body, body);
    }

    void ingredients_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // setApart is the expected additivesSetApart. It is true when a slash or a line break
        // after an item moves the following items into the additives.
        QTest::addColumn<bool>("setApart");

        QTest::newRow("separators") << u"原材料名:米、塩,水，酢"_s << u"米 | 塩 | 水 | 酢"_s << false;
        QTest::newRow("as the registration screen stores them") << u"原材料名:米(国産)､ツナ､マヨネーズ(卵･大豆を含む)"_s
                                                                << u"米[国産] | ツナ | マヨネーズ{含む 卵・大豆}"_s << false;
        QTest::newRow("parentheses stay with their ingredient")
            << u"原材料名:米(国産)、ハム（豚肉、食塩）"_s << u"米[国産] | ハム[豚肉 | 食塩]"_s << false;
        QTest::newRow("declarations") << u"原材料名:マヨネーズ(卵・大豆を含む)、パン粉（小麦を含む）"_s
                                      << u"マヨネーズ{含む 卵・大豆} | パン粉{含む 小麦}"_s << false;
        QTest::newRow("additives after the slash")
            << u"原材料名:米、塩／調味料(アミノ酸等)、乳化剤(大豆由来)、酸化防止剤(ビタミンE:大豆由来)"_s
            << u"米 | 塩 | *調味料[アミノ酸等] | *乳化剤{由来 大豆} | *酸化防止剤{由来 大豆}"_s << true;
        QTest::newRow("half-width slash") << u"米/香料"_s << u"米 | *香料"_s << true;
        QTest::newRow("a line of their own") << u"米、塩\n香料"_s << u"米 | 塩 | *香料"_s << true;
        QTest::newRow("a line break first starts nothing") << u"\n米、塩"_s << u"米 | 塩"_s << false;
        QTest::newRow("collective note") << u"小麦粉、卵／膨張剤、(一部に小麦・卵を含む)"_s
                                         << u"小麦粉 | 卵 | *膨張剤 | *{一括 小麦・卵}"_s << true;
        QTest::newRow("collective note on the last ingredient") << u"小麦粉、卵(一部に小麦・卵を含む。)"_s
                                                               << u"小麦粉 | 卵{一括 小麦・卵}"_s << false;
        QTest::newRow("collective note without parentheses") << u"小麦粉、一部に小麦を含む"_s << u"小麦粉 | {一括 小麦}"_s
                                                             << false;
        QTest::newRow("outdated note") << u"小麦粉、(原材料の一部に小麦を含む)"_s << u"小麦粉 | {旧一括 小麦}"_s << false;
        QTest::newRow("nested") << u"ポテトサラダ(じゃがいも、マヨネーズ(卵を含む))、米"_s
                                << u"ポテトサラダ[じゃがいも | マヨネーズ{含む 卵}] | 米"_s << false;
        // The first question mark ends one label's list and starts the next; the row after shows
        // that a later one stays in the item's text.
        QTest::newRow("the second label's mark") << u"原材料名:米、のり？卵焼き、煮物"_s << u"米 | のり | 卵焼き | 煮物"_s
                                                 << false;
        QTest::newRow("only the first question mark") << u"米？のり?塩"_s << u"米 | のり?塩"_s << false;
        // An unclosed parenthesis still gathers the rest as sub-items, and a stray closing one is
        // kept as text.
        QTest::newRow("unclosed parenthesis") << u"米、ハム(豚肉、塩"_s << u"米 | ハム[豚肉 | 塩]"_s << false;
        QTest::newRow("stray closing parenthesis") << u"米)、塩"_s << u"米) | 塩"_s << false;
        // Empty items between separators, including one right after the title, are dropped.
        QTest::newRow("empty items") << u"原材料名:、米、、"_s << u"米"_s << false;
    }

    void ingredients()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QFETCH(bool, setApart);
        const check::IngredientList list = check::readIngredientsField(stored);
        QCOMPARE(shown(list.items), expected);
        QCOMPARE(list.additivesSetApart, setApart);
    }

    // Parentheses nested deeper than any label nests them are read as text,
    // without going deeper.
    void deepNesting()
    {
        // 100000 levels of parentheses could overflow the stack if each level were read by a
        // recursive call. The reader is expected to return a single item instead.
        const QString deep = QString(100000, u'(') + u"卵"_s + QString(100000, u')');
        const check::IngredientList list = check::readIngredients(deep);
        // Only the item count is checked; how the deep text is kept is left open.
        QCOMPARE(list.items.size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestLabelReader)
#include "tst_labelreader.moc"
