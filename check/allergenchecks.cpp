// The allergen checks: what the ingredients show against what the label declares.
#include "check/textchecks.h"

#include "check/checkmessages.h"

namespace check {
namespace {

// Pairs the table name with the word a declaration uses for it. When declaredAs is empty the name
// stands in for it, so a message never quotes an empty declaration word.
AllergenName nameOf(const Allergen &allergen)
{
    return {allergen.name, allergen.declaredAs.isEmpty() ? allergen.name : allergen.declaredAs};
}

// Builds a Finding in the struct's field order; `code` is a Latin-1 literal such as
// "allergen-undeclared".
Finding finding(const char *code, Severity severity, const QString &field, const QString &allergen,
                const QString &word, const QString &message)
{
    return {QString::fromLatin1(code), severity, field, allergen, word, message};
}

// The ingredient that shows an allergen: one that hides it first, for it is
// the one the declaration is missing on.
Sighting showing(const AllergenReading &reading, int allergen)
{
    // When an ingredient both hides and names the same allergen, the hidden sighting wins. With
    // neither, value() returns an empty Sighting, so callers test shows() first.
    return reading.hidden.contains(allergen) ? reading.hidden.value(allergen) : reading.named.value(allergen);
}

// A recommended allergen always gives an Info finding and returns early, never with the
// mandatory-from tail. A mandatory one is an Error once in force and a Warning before, with the
// date it becomes mandatory appended. A non-empty `note` picks the wording that blames the
// collective note instead of the ingredient.
void addUndeclared(const Allergen &allergen, const Sighting &where, bool inForce, const QString &note,
                   QList<Finding> &findings)
{
    if (allergen.status == AllergenStatus::Recommended) {
        const QString message = note.isEmpty() ? recommendedMessage(where.field, where.word, allergen.name)
                                               : recommendedInNoteMessage(where.field, where.word, allergen.name, note);
        findings.append(finding("allergen-recommended", Severity::Info, where.field, allergen.name, where.word, message));
        return;
    }
    QString message = note.isEmpty() ? undeclaredMessage(where.field, where.word, nameOf(allergen))
                                     : undeclaredInNoteMessage(where.field, where.word, nameOf(allergen), note);
    if (!inForce)
        message += mandatoryFromMessage(allergen.name, allergen.from);
    findings.append(finding("allergen-undeclared", inForce ? Severity::Error : Severity::Warning, where.field,
                            allergen.name, where.word, message));
}

} // namespace

// Walks the table's allergens by index, the same index the reading's hashes are keyed by, then
// adds the findings that concern the label as a whole.
void addAllergenFindings(const AllergenReading &reading, const QDate &date, const LabellingRules &rules,
                         QList<Finding> &findings)
{
    // Only the first collective note is quoted in messages; any later notes still fed `noted`, but
    // they are never named.
    const QString note = reading.notes.isEmpty() ? QString() : reading.notes.first().word;
    for (qsizetype i = 0; i < rules.allergens().size(); ++i) {
        const int index = int(i);
        const Allergen &allergen = rules.allergens().at(i);
        // An allergen with no valid start date is always in force. A label dated one day before
        // `from` is not in force, so a mandatory allergen gives a Warning, and a recommended one
        // gives nothing at all.
        const bool inForce = !allergen.from.isValid() || date >= allergen.from;
        // A recommendation that has not begun asks nothing yet.
        if (allergen.status == AllergenStatus::Recommended && !inForce)
            continue;
        // The collective style checks both ways: shown but missing from the note is undeclared,
        // and noted but shown by no ingredient is an Info finding.
        if (reading.collective) {
            // The note must list every allergen, those the ingredients name as well.
            if (reading.shows(index) && !reading.noted.contains(index))
                addUndeclared(allergen, showing(reading, index), inForce, note, findings);
            if (!reading.shows(index) && reading.noted.contains(index)) {
                const Sighting where = reading.noted.value(index);
                findings.append(finding("allergen-unexplained", Severity::Info, where.field, allergen.name, where.word,
                                        unexplainedMessage(where.word, allergen.name)));
            }
            continue;
        }
        // Declared once, by name or in parentheses, an allergen need not be
        // declared again on every ingredient that contains it.
        if (reading.hidden.contains(index) && !reading.named.contains(index) && !reading.declared.contains(index))
            addUndeclared(allergen, reading.hidden.value(index), inForce, QString(), findings);
    }

    // At most one mixed-display warning is raised, citing only the first individual declaration
    // however many there are.
    if (reading.collective && !reading.individualDeclarations.isEmpty()) {
        const Sighting &declaration = reading.individualDeclarations.first();
        findings.append(finding("mixed-display", Severity::Warning, declaration.field, QString(), declaration.word,
                                mixedDisplayMessage(note, declaration.word)));
    }
    // The stored index is looked up in this same `rules`. Each entry warns separately, so one
    // allergen written bare in two declarations warns twice.
    for (const auto &[allergen, where] : reading.bareNames) {
        const Allergen &listed = rules.allergens().at(allergen);
        findings.append(finding("milk-wording", Severity::Warning, where.field, listed.name, where.word,
                                milkWordingMessage(where.field, where.word, nameOf(listed))));
    }
    for (const Sighting &outdated : reading.outdatedNotes)
        findings.append(finding("outdated-wording", Severity::Warning, outdated.field, QString(), outdated.word,
                                outdatedWordingMessage(outdated.word)));
}

} // namespace check
