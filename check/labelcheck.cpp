/*
 * Runs the label checks and puts their findings in one order. checkLabelText reads the allergens
 * once and passes that reading to the allergen, additive and spare-line checks. The other checks
 * read the record directly. LabelChecker uses the built-in rules, owns one LabelFit, and adds the
 * fit check's finding on top of the text checks. sortFindings sorts by ascending severity value,
 * then by the field's position in the record. The sort is stable, so findings that tie keep the
 * order in which the checks added them.
 */
#include "check/labelcheck.h"

#include "check/allergenreading.h"
#include "check/labelfit.h"
#include "check/textchecks.h"

#include <algorithm>

namespace check {

// The reading is built once and shared by every check that reads allergens.
QList<Finding> checkLabelText(const store::ProductRecord &record, const QDate &date, const LabellingRules &rules)
{
    const AllergenReading reading = readAllergens(record, rules);
    QList<Finding> findings;
    addItemFindings(record, findings);
    addAllergenFindings(reading, date, rules, findings);
    addAdditiveFindings(reading, rules, findings);
    addSpareFindings(record, reading, rules, findings);
    addWordingFindings(record, rules, findings);
    addExpiryFindings(record, findings);
    sortFindings(findings);
    return findings;
}

LabelChecker::LabelChecker(const store::UserSettings &settings)
    : m_rules(builtInRules())
    , m_fit(std::make_unique<LabelFit>(settings))
{
}

LabelChecker::~LabelChecker() = default;

QList<Finding> LabelChecker::check(const store::ProductRecord &record, const QDate &date)
{
    // The text findings come back already sorted. They are sorted again only when the fit check
    // adds a finding.
    QList<Finding> findings = checkLabelText(record, date, m_rules);
    if (std::optional<Finding> overflow = m_fit->check(record, date)) {
        findings.append(std::move(*overflow));
        sortFindings(findings);
    }
    return findings;
}

void sortFindings(QList<Finding> &findings)
{
    const auto position = [](const QString &field) {
        // Fields that are not in the record's field list sort after every known field.
        return store::productFieldIndex(field).value_or(store::kProductFieldNames.size());
    };
    std::stable_sort(findings.begin(), findings.end(), [&](const Finding &a, const Finding &b) {
        if (a.severity != b.severity)
            return a.severity < b.severity;
        return position(a.field) < position(b.field);
    });
}

} // namespace check
