/*
 * Turns a stored label field into a title and a body, and splits an ingredients body into
 * ingredients, each with the parenthesised groups that follow it. readIngredientsField goes
 * through readField, which drops markup and finds the caption, and then readIngredients. readList
 * cuts the text at separators outside any parenthesis and hands each part to readIngredient.
 * readIngredient gathers the outermost parentheses into groups, and classify sorts each group by
 * its wording. A plain list inside a group is read again through readList, one level deeper, until
 * kDeepestGroup stops it.
 */
#include "check/labelreader.h"

#include "check/labellingrules.h"
#include "engine/render/fieldtags.h"

namespace check {
namespace {

// Deeper parentheses than this are read as plain text: no label nests so
// deep, and a typing slip must not take the reader down with it.
constexpr int kDeepestGroup = 8;

bool isOpen(QChar c)
{
    return c == u'(' || c == u'（';
}

bool isClose(QChar c)
{
    return c == u')' || c == u'）';
}

// The registration screen stores "、" as the half-width "､", which takes
// half the room on the label.
bool isSeparator(QChar c)
{
    return c == u'、' || c == u'､' || c == u',' || c == u'，';
}

bool startsAdditives(QChar c)
{
    return c == u'／' || c == u'/' || c == u'\n' || c == u'\r';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'　' || c == u'\t';
}

QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QString readableText(QStringView stored)
{
    // The leading tags go as the label takes them off.
    QString text = engine::stripLeadingTags(stored.toString(), engine::kAllTags).body;
    // Without any '<' no tag can remain, so the replacements below would change nothing.
    if (!text.contains(u'<'))
        return text;
    // The "," it becomes is a separator, so readList later splits the list there as it would at
    // "、".
    text.replace(QStringLiteral("<kanma>"), QStringLiteral(","));
    text.remove(QStringLiteral("<u>"), Qt::CaseInsensitive);
    text.remove(QStringLiteral("</u>"), Qt::CaseInsensitive);
    return text;
}

constexpr QStringView kContains = u"を含む";
constexpr QStringView kDerived = u"由来";
constexpr QStringView kCollective = u"一部に";
constexpr QStringView kOutdatedCollective = u"原材料の一部に";

QString stripEnd(QString text)
{
    // Trailing blanks and full stops are removed repeatedly, so "卵を含む。 " ends in を含む and
    // classify's endsWith tests still match.
    while (!text.isEmpty() && (isBlank(text.back()) || text.back() == u'。' || text.back() == u'.'))
        text.chop(1);
    return text;
}

// What a group's text says, in match form.
void classify(IngredientGroup &group, int depth);
std::vector<Ingredient> readList(QStringView text, int depth, bool topLevel, bool additives, bool *setApart);

bool isCollective(const QString &match)
{
    return match.startsWith(kCollective) || match.startsWith(kOutdatedCollective);
}

void readCollective(IngredientGroup &group, const QString &match)
{
    group.kind = GroupKind::Collective;
    group.outdated = match.startsWith(kOutdatedCollective);
    // The prefix cut off is the one the outdated flag found. For example, "一部に小麦・卵を含む" leaves
    // "小麦・卵を含む", and the chop below leaves "小麦・卵".
    QString names = match.sliced(group.outdated ? kOutdatedCollective.size() : kCollective.size());
    if (names.endsWith(kContains))
        names.chop(kContains.size());
    group.names = names;
}

void classify(IngredientGroup &group, int depth)
{
    const QString match = stripEnd(matchForm(trimmed(group.text)));
    // The collective test must come first: a collective note also ends in を含む, so testing
    // Declaration first would read "一部に小麦を含む" as a declaration naming "一部に小麦".
    if (isCollective(match)) {
        readCollective(group, match);
    } else if (match.endsWith(kContains)) {
        group.kind = GroupKind::Declaration;
        group.names = match.chopped(kContains.size());
    } else if (match.endsWith(kDerived)) {
        group.kind = GroupKind::Derived;
        QString names = match.chopped(kDerived.size());
        // "物質名:○○由来": the source follows the substance.
        const qsizetype colon = names.lastIndexOf(u':');
        group.names = colon >= 0 ? names.sliced(colon + 1) : names;
    } else if (depth < kDeepestGroup) {
        group.kind = GroupKind::List;
        bool ignored = false;
        // topLevel is false, so a "/" or a line break inside parentheses never starts the
        // additives, and the set-apart result is discarded.
        group.items = readList(group.text, depth + 1, false, false, &ignored);
    }
}

Ingredient readIngredient(QStringView text, int depth, bool additive)
{
    Ingredient item;
    item.additive = additive;
    QString head;
    int level = 0;
    qsizetype groupStart = 0;
    // Only the outermost pair of parentheses opens a group; inner parentheses stay in that group's
    // text for classify to read. A close with nothing open falls through to the head as text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isOpen(c)) {
            if (level == 0)
                groupStart = i + 1;
            ++level;
        } else if (isClose(c) && level > 0) {
            if (--level == 0) {
                IngredientGroup group;
                group.text = text.sliced(groupStart, i - groupStart).toString();
                item.groups.push_back(std::move(group));
            }
        } else if (level == 0) {
            head += c;
        }
    }
    // A parenthesis left open holds the rest.
    if (level > 0) {
        IngredientGroup group;
        group.text = text.sliced(groupStart).toString();
        item.groups.push_back(std::move(group));
    }
    item.text = trimmed(head).toString();
    item.match = matchForm(item.text);
    for (IngredientGroup &group : item.groups)
        classify(group, depth);
    // A collective note without parentheses is a note all the same.
    if (item.groups.empty() && isCollective(item.match)) {
        IngredientGroup group;
        group.text = item.text;
        readCollective(group, stripEnd(item.match));
        item.groups.push_back(std::move(group));
        item.text.clear();
        item.match.clear();
    }
    return item;
}

std::vector<Ingredient> readList(QStringView text, int depth, bool topLevel, bool additives, bool *setApart)
{
    std::vector<Ingredient> items;
    int level = 0;
    qsizetype start = 0;
    // Each part is trimmed, and an empty part, as between "、、", is skipped. start moves past the
    // separator character.
    const auto finish = [&](qsizetype end) {
        const QStringView part = trimmed(text.sliced(start, end - start));
        if (!part.isEmpty())
            items.push_back(readIngredient(part, depth, additives));
        start = end + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isOpen(c)) {
            ++level;
        } else if (isClose(c)) {
            if (level > 0)
                --level;
        } else if (level == 0 && isSeparator(c)) {
            finish(i);
        } else if (level == 0 && topLevel && startsAdditives(c)) {
            finish(i);
            // A line break before the first ingredient starts nothing.
            if (!items.empty()) {
                additives = true;
                *setApart = true;
            }
        }
    }
    // The text after the last separator, or the whole text when there is none.
    finish(text.size());
    return items;
}

} // namespace

FieldText readField(QStringView stored)
{
    const QString text = readableText(stored);
    FieldText field;
    qsizetype colon = -1;
    // The caption search stops at a parenthesis, separator or slash. For example, "原材料名：小麦粉" gives
    // the title "原材料名", but "ビタミンE(大豆由来:…)" has no title.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u':' || c == u'：') {
            colon = i;
            break;
        }
        if (isOpen(c) || isSeparator(c) || c == u'／' || c == u'/')
            break;
    }
    if (colon < 0) {
        field.body = trimmed(text).toString();
        return field;
    }
    field.title = trimmed(QStringView(text).first(colon)).toString();
    field.body = trimmed(QStringView(text).sliced(colon + 1)).toString();
    return field;
}

IngredientList readIngredients(QStringView body, bool additives)
{
    IngredientList list;
    list.items = readList(body, 0, true, additives, &list.additivesSetApart);
    // A list read with additives set counts as set apart even when no "／" occurs.
    list.additivesSetApart = list.additivesSetApart || additives;
    return list;
}

IngredientList readIngredientsField(QStringView stored)
{
    QString body = readField(stored).body;
    // Only the first "?" becomes a separator; any later one stays in the text.
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i) == u'?' || body.at(i) == u'？') {
            body[i] = u'、';
            break;
        }
    }
    return readIngredients(body);
}

} // namespace check
