/*
 * Parses a tab-separated labelling table into LabellingRules and answers the checks' lookups. read
 * works in two passes. Allergen rows come first and give each allergen an index in table order.
 * Word rows then name allergens by their name, and list rows fill the additive, may-contain and
 * allergen-title lists. A bad row is reported with its line number and skipped, and reading goes
 * on. Each first-character index lists longest words first. conflicts looks over the finished
 * rules for repeated facts, and builtInRules reads the built-in table once.
 */
#include "check/labellingrules.h"

#include <QSet>

#include <algorithm>

namespace check {
namespace {

// These are the kinds whose row must name an allergen in its third cell.
bool needsAllergen(QStringView kind)
{
    return kind == u"notation" || kind == u"expanded" || kind == u"contains" || kind == u"not"
           || kind == u"declared-as";
}

bool isAllergenKind(QStringView kind)
{
    return kind == u"mandatory" || kind == u"recommended";
}

bool isListKind(QStringView kind)
{
    return kind == u"additive" || kind == u"may-contain" || kind == u"allergen-title";
}

// Only reached for kinds that passed needsAllergen, so "notation" and "declared-as" both become
// Notation.
WordKind wordKindOf(QStringView kind)
{
    if (kind == u"expanded")
        return WordKind::Expanded;
    if (kind == u"contains")
        return WordKind::Contains;
    if (kind == u"not")
        return WordKind::Not;
    return WordKind::Notation;
}

// Characters whose NFKC form differs from themselves, in the ranges a label
// is written in: full-width and half-width forms, the ideographic space,
// enclosed and squared signs. Anything else is compared as it is.
bool mayChangeUnderNfkc(QChar c)
{
    // This is a pre-filter that errs toward true. ASCII, the kana block apart from its marks, CJK
    // ideographs and the four common punctuation marks skip normalization. Anything else, such as
    // a full-width letter, sends the whole string through NFKC.
    const char16_t u = c.unicode();
    if (u < 0x00A0)
        return false;
    if (u >= 0x3041 && u <= 0x30FF)
        return u == 0x309B || u == 0x309C || u == 0x309F || u == 0x30FF; // sound marks, ligatures
    if (u >= 0x4E00 && u <= 0x9FFF)
        return false;
    if (u == 0x3001 || u == 0x3002 || u == 0x300C || u == 0x300D)
        return false;
    return true;
}

QString problem(int line, const QString &text)
{
    return QStringLiteral("line %1: %2").arg(line).arg(text);
}

} // namespace

QString matchForm(QStringView text)
{
    // When no character can change, the text is copied as it is and the cost of normalization is
    // avoided.
    if (std::none_of(text.begin(), text.end(), mayChangeUnderNfkc))
        return text.toString();
    return text.toString().normalized(QString::NormalizationForm_KC);
}

// Problems are collected only when a list is given. With a null list, bad rows are dropped
// silently.
LabellingRules LabellingRules::read(QByteArrayView table, QStringList *problems)
{
    LabellingRules rules;
    const auto say = [&](int line, const QString &text) {
        if (problems)
            problems->append(problem(line, text));
    };
    const QStringList lines = QString::fromUtf8(table).split(u'\n');

    // The allergens first: every other row refers to them.
    QList<QPair<int, QStringList>> wordRows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        QString line = lines.at(i);
        // The trailing carriage return is stripped so that tables with CRLF line ends read the
        // same.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Skipped lines still count toward line numbers, so reported lines match the table file.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList cells = line.split(u'\t');
        // Missing trailing cells read as empty. More than four cells, or a blank word, rejects the
        // row.
        while (cells.size() < 4)
            cells.append(QString());
        if (cells.size() > 4 || cells.at(1).trimmed().isEmpty()) {
            say(lineNumber, QStringLiteral("a row is a kind, a word, an allergen and a day"));
            continue;
        }
        // Every well-formed row is kept for conflicts, including rows rejected by the checks
        // below.
        rules.m_rows.append({lineNumber, cells.at(0), cells.at(1), cells.at(2), cells.at(3)});
        const QString &kind = cells.at(0);
        if (!isAllergenKind(kind)) {
            wordRows.append({lineNumber, cells});
            continue;
        }
        Allergen allergen;
        allergen.name = cells.at(1);
        allergen.status = kind == u"mandatory" ? AllergenStatus::Mandatory : AllergenStatus::Recommended;
        // The day is optional. An unreadable day drops the whole allergen.
        if (!cells.at(3).isEmpty()) {
            allergen.from = QDate::fromString(cells.at(3), Qt::ISODate);
            if (!allergen.from.isValid()) {
                say(lineNumber, QStringLiteral("\"%1\" is no day (YYYY-MM-DD)").arg(cells.at(3)));
                continue;
            }
        }
        if (!cells.at(2).isEmpty()) {
            say(lineNumber, QStringLiteral("an allergen's row names no other allergen"));
            continue;
        }
        // When an allergen name repeats, the first row wins and the later one is reported.
        if (rules.m_allergenIndex.contains(allergen.name)) {
            say(lineNumber, QStringLiteral("%1 is listed twice").arg(allergen.name));
            continue;
        }
        rules.m_allergenIndex.insert(allergen.name, int(rules.m_allergens.size()));
        rules.m_allergens.append(allergen);
    }
    // Allergen names become Notation words, flagged as names and added as written. They go in
    // before any word row, so they come first among words of equal length.
    for (qsizetype i = 0; i < rules.m_allergens.size(); ++i)
        rules.addWord(rules.m_allergens.at(i).name, int(i), WordKind::Notation, true);

    for (const auto &[lineNumber, cells] : std::as_const(wordRows)) {
        const QString &kind = cells.at(0);
        const QString word = matchForm(cells.at(1).trimmed());
        if (isListKind(kind)) {
            if (!cells.at(2).isEmpty() || !cells.at(3).isEmpty()) {
                say(lineNumber, QStringLiteral("a %1 row has a word only").arg(kind));
                continue;
            }
            // An additive word with a parenthesis is matched as a prefix of "name(group)", and any
            // other additive as an exact name. Both kinds also go into the plain additive list.
            if (kind == u"additive" && word.contains(u'('))
                rules.m_additivePrefixes.append(word);
            else if (kind == u"additive")
                rules.m_additiveNames.insert(word);
            QStringList &list = kind == u"additive" ? rules.m_additives
                                : kind == u"may-contain" ? rules.m_mayContain
                                                         : rules.m_allergenTitles;
            list.append(word);
            continue;
        }
        if (!needsAllergen(kind)) {
            say(lineNumber, QStringLiteral("no kind \"%1\"").arg(kind));
            continue;
        }
        const int allergen = rules.allergenIndex(cells.at(2));
        if (allergen < 0) {
            say(lineNumber, QStringLiteral("\"%1\" is no allergen of the table").arg(cells.at(2)));
            continue;
        }
        if (!cells.at(3).isEmpty()) {
            say(lineNumber, QStringLiteral("only an allergen's row has a day"));
            continue;
        }
        // An allergen takes one declared-as word. A second one is reported and is not added as a
        // word at all.
        if (kind == u"declared-as") {
            if (!rules.m_allergens[allergen].declaredAs.isEmpty()) {
                say(lineNumber, QStringLiteral("%1 is declared in two ways").arg(cells.at(2)));
                continue;
            }
            rules.m_allergens[allergen].declaredAs = word;
        }
        rules.addWord(word, allergen, wordKindOf(kind), false);
    }
    // Longest first, so for one starting character a longer word is listed before any shorter word
    // it begins with. Words of equal length keep the order they were added in.
    for (QList<int> &list : rules.m_byFirst) {
        std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
            return rules.m_words.at(a).word.size() > rules.m_words.at(b).word.size();
        });
    }
    return rules;
}

void LabellingRules::addWord(const QString &word, int allergen, WordKind kind, bool isName)
{
    m_byFirst[word.at(0)].append(int(m_words.size()));
    m_words.append({word, allergen, kind, isName});
}

bool LabellingRules::isAdditive(const QString &name, const QString &withParenthesis) const
{
    if (m_additiveNames.contains(name))
        return true;
    return std::any_of(m_additivePrefixes.begin(), m_additivePrefixes.end(),
                       [&](const QString &prefix) { return withParenthesis.startsWith(prefix); });
}

const QList<int> &LabellingRules::wordsStartingWith(QChar c) const
{
    // A static empty list lets a character with no words still return a reference.
    static const QList<int> none;
    const auto found = m_byFirst.constFind(c);
    return found == m_byFirst.constEnd() ? none : *found;
}

QStringList LabellingRules::conflicts() const
{
    QStringList found;
    // The same fact twice.
    QSet<QString> seen;
    for (const TableRow &row : m_rows) {
        // The key uses the word in match form, so rows that differ only in width or spacing count
        // as repeats. The later row's line is the one reported.
        const QString key = row.kind + u'\t' + matchForm(row.word.trimmed()) + u'\t' + row.allergen;
        if (seen.contains(key))
            found.append(problem(row.line, QStringLiteral("%1 %2 %3 repeats an earlier row").arg(row.kind, row.word, row.allergen)));
        seen.insert(key);
    }
    // A word is one kind of word for its allergen.
    QHash<QString, const AllergenWord *> byWord;
    for (const AllergenWord &w : m_words) {
        const QString key = w.word + u'\t' + QString::number(w.allergen);
        const auto earlier = byWord.constFind(key);
        if (earlier == byWord.constEnd()) {
            byWord.insert(key, &w);
            continue;
        }
        // Notation and Expanded both count as naming the allergen, so one word may be both. Any
        // other pair of different kinds for the same word and allergen is reported.
        const bool names = w.kind == WordKind::Notation || w.kind == WordKind::Expanded;
        const bool earlierNames = (*earlier)->kind == WordKind::Notation || (*earlier)->kind == WordKind::Expanded;
        if ((*earlier)->kind != w.kind && !(names && earlierNames))
            found.append(QStringLiteral("%1 is two kinds of word for %2").arg(w.word, m_allergens.at(w.allergen).name));
    }
    // A list word twice.
    for (const QStringList *list : {&m_additives, &m_mayContain, &m_allergenTitles}) {
        QSet<QString> words;
        for (const QString &w : *list) {
            if (words.contains(w))
                found.append(QStringLiteral("%1 is listed twice").arg(w));
            words.insert(w);
        }
    }
    return found;
}

const LabellingRules &builtInRules()
{
    // The table is read on first use. Problems in the built-in table are not collected.
    static const LabellingRules rules = LabellingRules::read(labellingTableText());
    return rules;
}

} // namespace check
