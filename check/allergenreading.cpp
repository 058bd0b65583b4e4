/*
 * Turns a product record's ingredients field, and any spare line that lists additives or holds
 * only a collective note, into one AllergenReading. readAllergens parses each text into an
 * ingredient tree and hands the items to a Reader. The Reader walks the items and their
 * parenthesised groups recursively and files each allergen index into the reading's hashes and
 * lists. Each hash keeps only the first sighting of an allergen. Because the ingredients field is
 * read before the spare lines, its sightings win.
 */
#include "check/allergenreading.h"

#include "check/allergenwords.h"
#include "check/mandatoryitems.h"
#include "store/productrecord.h"

#include <algorithm>
#include <functional>

namespace check {
namespace {

// The first sighting wins and later ones for the same allergen are dropped, so messages point at
// the earliest ingredient.
void note(QHash<int, Sighting> &where, int allergen, const Sighting &sighting)
{
    if (!where.contains(allergen))
        where.insert(allergen, sighting);
}

QString inParentheses(const QString &text)
{
    return u'(' + text + u')';
}

// Holds references only, so the reading and the rules must outlive the Reader.
class Reader
{
public:
    Reader(AllergenReading &reading, const LabellingRules &rules) : m_reading(reading), m_rules(rules) {}

    void readList(const std::vector<Ingredient> &items, const QString &field)
    {
        for (const Ingredient &item : items)
            readIngredient(item, field);
    }

private:
    // An ingredient with empty match text skips the word search, but its groups are still read;
    // this is how a line holding only a note gets read.
    void readIngredient(const Ingredient &item, const QString &field)
    {
        if (!item.match.isEmpty()) {
            const AllergenMentions mentions = findAllergens(item.match, m_rules);
            for (const int allergen : mentions.named)
                note(m_reading.named, allergen, {field, item.text});
            for (const int allergen : mentions.hidden)
                note(m_reading.hidden, allergen, {field, item.text});
        }
        for (const IngredientGroup &group : item.groups)
            readGroup(group, field);
    }

    // A List group is a nested ingredient list and recurses through readList. Every other kind is
    // matched on its names and recorded as a parenthesised sighting.
    void readGroup(const IngredientGroup &group, const QString &field)
    {
        if (group.kind == GroupKind::List) {
            readList(group.items, field);
            return;
        }
        const Sighting sighting{field, inParentheses(group.text)};
        const AllergenMentions mentions = findAllergens(group.names, m_rules);
        // An additive's source is written "(乳由来)": the bare name is right there.
        if (group.kind != GroupKind::Derived) {
            for (const int allergen : mentions.bareNames)
                m_reading.bareNames.append({allergen, sighting});
        }
        // A collective note marks the whole reading collective. Its allergens go to `noted` rather
        // than `declared`, and it never counts as an individual declaration.
        if (group.kind == GroupKind::Collective) {
            m_reading.collective = true;
            m_reading.notes.append(sighting);
            if (group.outdated)
                m_reading.outdatedNotes.append(sighting);
            for (const int allergen : mentions.named)
                note(m_reading.noted, allergen, sighting);
            return;
        }
        // Only the Declaration kind counts towards the mixed-display check, but every remaining
        // kind, Derived included, feeds `declared`.
        if (group.kind == GroupKind::Declaration)
            m_reading.individualDeclarations.append(sighting);
        for (const int allergen : mentions.named)
            note(m_reading.declared, allergen, sighting);
    }

    AllergenReading &m_reading;
    const LabellingRules &m_rules;
};

} // namespace

QString fieldValue(const store::ProductRecord &record, QStringView field)
{
    const std::optional<size_t> index = store::productFieldIndex(field);
    // Finds the field's slot and reads it through a member pointer; an unknown name gives an empty
    // string.
    return index ? record.*store::kProductFields[*index] : QString();
}

QList<int> AllergenReading::declaredAllergens() const
{
    // QHash keys come in no set order, so they are sorted before std::unique can drop duplicates.
    // For example, named {3,1} and declared {1,5} give {1,3,5}.
    QList<int> all = collective ? noted.keys() : named.keys() + declared.keys();
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

AllergenReading readAllergens(const store::ProductRecord &record, const LabellingRules &rules)
{
    AllergenReading reading;
    Reader reader(reading, rules);
    reading.ingredients = readIngredientsField(record.ingredients);
    reader.readList(reading.ingredients.items, QStringLiteral("ingredients"));
    for (const char *spare : kSpareFields) {
        const QString field = QString::fromLatin1(spare);
        const FieldText text = readField(fieldValue(record, field));
        // A spare line with the additives title is read as an ingredient list in its own right,
        // with readIngredients' second argument set to true.
        if (text.title == kAdditivesTitle) {
            reader.readList(readIngredients(text.body, true).items, field);
            continue;
        }
        // A shop short of room in 原材料名 may put the collective note on the
        // line below: it is the label's note all the same.
        const IngredientList line = readIngredients(text.body);
        // The emptiness test matters because all_of is true on an empty range. Every item must be
        // textless and hold exactly one group, a collective one.
        const bool onlyNotes = !line.items.empty() && std::all_of(line.items.begin(), line.items.end(), [](const Ingredient &item) {
            return item.text.isEmpty() && item.groups.size() == 1 && item.groups.front().kind == GroupKind::Collective;
        });
        // A line with any title other than the additives title is ignored here.
        if (text.title.isEmpty() && onlyNotes)
            reader.readList(line.items, field);
    }
    return reading;
}

} // namespace check
