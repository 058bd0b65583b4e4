/*
 * Finds the table's allergen words in one text and sorts the allergens they point to into named,
 * hidden and bare-name lists. It first records every table word at every position, using the
 * rules' lookup of words by first character. It then drops any word covered by a "not" word of the
 * same allergen, and next any word inside a strictly longer word of the same allergen. The matches
 * left decide the lists: names and notations fill `named`, and "contains" words fill `hidden` only
 * when nothing in the text names that allergen.
 */
#include "check/allergenwords.h"

namespace check {
namespace {

// Containment is inclusive at both ends, so two equal spans cover each other.
bool covers(const WordMatch &outer, const WordMatch &inner)
{
    return outer.start <= inner.start && inner.start + inner.length <= outer.start + outer.length;
}

void addOnce(QList<int> &list, int value)
{
    if (!list.contains(value))
        list.append(value);
}

} // namespace

AllergenMentions findAllergens(QStringView text, const LabellingRules &rules)
{
    const QList<AllergenWord> &words = rules.words();
    QList<WordMatch> all;
    // Matches may overlap and nest; they are recorded in text order and pruned afterwards.
    for (qsizetype pos = 0; pos < text.size(); ++pos) {
        const QList<int> &candidates = rules.wordsStartingWith(text.at(pos));
        for (const int index : candidates) {
            const QString &word = words.at(index).word;
            if (QStringView(text).sliced(pos).startsWith(word))
                all.append({pos, word.size(), index});
        }
    }

    AllergenMentions mentions;
    if (all.isEmpty())
        return mentions;
    // A word of an allergen counts unless a "not" word of the same allergen
    // holds it, or a longer word of the same allergen does.
    const auto sameAllergen = [&](const WordMatch &a, const WordMatch &b) {
        return words.at(a.word).allergen == words.at(b.word).allergen;
    };
    QList<WordMatch> standing;
    for (const WordMatch &m : std::as_const(all)) {
        // A "not" word never counts itself; it only hides others.
        if (words.at(m.word).kind == WordKind::Not)
            continue;
        const bool hiddenByNot = std::any_of(all.begin(), all.end(), [&](const WordMatch &n) {
            return words.at(n.word).kind == WordKind::Not && sameAllergen(m, n) && covers(n, m);
        });
        if (!hiddenByNot)
            standing.append(m);
    }
    for (const WordMatch &m : std::as_const(standing)) {
        // Only a strictly longer word hides another, so two overlapping words of the same length
        // both stand.
        const bool inLonger = std::any_of(standing.begin(), standing.end(), [&](const WordMatch &o) {
            return o.length > m.length && sameAllergen(m, o) && covers(o, m);
        });
        if (!inLonger)
            mentions.matches.append(m);
    }
    for (const WordMatch &m : std::as_const(mentions.matches)) {
        const AllergenWord &w = words.at(m.word);
        if (w.kind == WordKind::Contains)
            continue;
        addOnce(mentions.named, w.allergen);
        // A bare name is recorded only for allergens whose declarations use a different word; for
        // others, writing the name is already right.
        if (w.isName && !rules.allergens().at(w.allergen).declaredAs.isEmpty())
            addOnce(mentions.bareNames, w.allergen);
    }
    // This second pass runs after `named` is complete. A hiding word such as マヨネーズ therefore adds
    // nothing when the same text also names 卵.
    for (const WordMatch &m : std::as_const(mentions.matches)) {
        const AllergenWord &w = words.at(m.word);
        if (w.kind == WordKind::Contains && !mentions.named.contains(w.allergen))
            addOnce(mentions.hidden, w.allergen);
    }
    return mentions;
}

} // namespace check
