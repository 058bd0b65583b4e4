#pragma once

#include "check/labellingrules.h"

#include <QList>
#include <QStringView>

namespace check {

// A word of the table found in a text, that still counts once the longer
// words around it have had their say.
struct WordMatch
{
    qsizetype start = 0;
    qsizetype length = 0;
    int word = -1; // index into LabellingRules::words()
};

// The allergens one piece of a label shows.
struct AllergenMentions
{
    QList<WordMatch> matches; // in text order
    QList<int> named;         // allergens the text names (its name, a notation, an expanded notation)
    QList<int> hidden;        // allergens it contains without naming them
    QList<int> bareNames;     // allergens written by their bare name where declarations write them otherwise (乳)

    bool shows(int allergen) const { return named.contains(allergen) || hidden.contains(allergen); }
};

// Reads `text` (in match form) for the table's words. Within one text the
// longest word decides: a word inside a longer one of the same allergen
// counts only as that longer word (卵 in 卵黄), and a "not" word hides every
// word of its allergen inside it (乳 in 乳化剤).
AllergenMentions findAllergens(QStringView text, const LabellingRules &rules);

} // namespace check
