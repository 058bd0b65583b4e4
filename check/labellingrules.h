#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace check {

enum class AllergenStatus { Mandatory, Recommended };

// An allergen the labelling table lists.
struct Allergen
{
    QString name;              // as the table writes it: 乳, 落花生
    AllergenStatus status = AllergenStatus::Recommended;
    QDate from;                // the day its row takes effect; invalid: always
    QString declaredAs;        // how declarations write it ("乳成分"); empty: by its name
};

// What a word on a label says of its allergen.
enum class WordKind {
    Notation, // the allergen's name, a notation or the declared form: names it
    Expanded, // a food named after it: names it too
    Contains, // a food that contains it without naming it
    Not,      // contains its name or a notation, and still never shows it
};

struct AllergenWord
{
    QString word; // in match form
    int allergen = -1;
    WordKind kind = WordKind::Notation;
    bool isName = false; // the allergen's own name, as a declaration may write it
};

// One row of the table as written, kept to find rows that repeat or
// contradict each other.
struct TableRow
{
    int line = 0;
    QString kind;
    QString word;
    QString allergen;
    QString from;
};

// The labelling table: the allergens with the days they take effect, the
// words that show them, the additives' names and the wording the standard
// forbids. Read once; the check never looks anything up elsewhere.
class LabellingRules
{
public:
    // Reads the table's text (UTF-8, TAB-separated, "#" comments). A row that
    // cannot be read is left out and said in `problems`, with its line.
    static LabellingRules read(QByteArrayView table, QStringList *problems = nullptr);

    const QList<Allergen> &allergens() const { return m_allergens; }
    // The allergen's index, or -1 for a name the table does not list.
    int allergenIndex(QStringView name) const { return m_allergenIndex.value(name.toString(), -1); }

    const QList<AllergenWord> &words() const { return m_words; }
    // The words that begin with `c` (a match-form character), longest first.
    const QList<int> &wordsStartingWith(QChar c) const;

    // Whether an ingredient (its name, and the name with its first
    // parenthesis, in match form) is a known additive.
    bool isAdditive(const QString &name, const QString &withParenthesis) const;
    const QStringList &mayContain() const { return m_mayContain; }
    const QStringList &allergenTitles() const { return m_allergenTitles; }

    // Rows that repeat or contradict each other: the same fact twice, an
    // allergen listed twice, a word that both names and hides an allergen
    // or both shows it and never shows it.
    QStringList conflicts() const;

private:
    void addWord(const QString &word, int allergen, WordKind kind, bool isName);

    QList<Allergen> m_allergens;
    QHash<QString, int> m_allergenIndex;
    QList<AllergenWord> m_words;
    QHash<QChar, QList<int>> m_byFirst;
    QStringList m_additives;
    QSet<QString> m_additiveNames;      // matched whole
    QStringList m_additivePrefixes;     // with "(": matched as the start of the name and its parenthesis
    QStringList m_mayContain;
    QStringList m_allergenTitles;
    QList<TableRow> m_rows;
};

// The table this program was built with (check/data/labelling.tsv), read
// the first time it is asked for and kept, unchanging, from then on.
const LabellingRules &builtInRules();

// The table's text as the program carries it.
QByteArrayView labellingTableText();

// The form words are compared in: NFKC, so full-width and half-width letters,
// digits, brackets and katakana read alike.
QString matchForm(QStringView text);

} // namespace check
