#pragma once

#include "check/labellingrules.h"
#include "check/labelreader.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace store {
struct ProductRecord;
}

namespace check {

// Where an allergen was seen: the ingredient (or declaration) as written and
// the field it stands in.
struct Sighting
{
    QString field;
    QString word;
};

// Everything a label's ingredients say about allergens: the ingredients
// field, and a spare line of its own titled 添加物 where the shop keeps the
// additives apart.
struct AllergenReading
{
    IngredientList ingredients;
    QHash<int, Sighting> named;    // an ingredient names the allergen (卵, 小麦粉)
    QHash<int, Sighting> hidden;   // an ingredient contains it without naming it (マヨネーズ)
    QHash<int, Sighting> declared; // a "(…を含む)" or "(…由来)" declares it
    QHash<int, Sighting> noted;    // the collective note lists it

    bool collective = false;               // there is a collective note
    QList<Sighting> notes;                 // the collective notes, "(一部に…を含む)"
    QList<Sighting> outdatedNotes;         // those written "(原材料の一部に…を含む)"
    QList<Sighting> individualDeclarations; // the "(…を含む)" declarations
    // Declarations writing an allergen by its bare name where the standard
    // writes it otherwise (乳 for 乳成分), with the allergen.
    QList<std::pair<int, Sighting>> bareNames;

    bool shows(int allergen) const { return named.contains(allergen) || hidden.contains(allergen); }
    // The allergens the label declares: the note's in the collective style;
    // otherwise those the ingredients name or declare, for once one
    // ingredient has declared an allergen the others need not repeat it.
    QList<int> declaredAllergens() const;
};

AllergenReading readAllergens(const store::ProductRecord &record, const LabellingRules &rules);

// The field names of the spare lines, in the record's order.
inline constexpr const char *kSpareFields[] = {"spare1", "spare2", "spare3"};

// The text of a record's field by its name.
QString fieldValue(const store::ProductRecord &record, QStringView field);

} // namespace check
