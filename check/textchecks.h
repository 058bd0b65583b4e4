#pragma once

#include "check/allergenreading.h"
#include "check/finding.h"
#include "check/labellingrules.h"

#include <QDate>
#include <QList>

namespace store {
struct ProductRecord;
}

namespace check {

// The checks of a label's texts, each adding what it finds.

// missing-item: an empty 名称, 原材料名, 内容量, 期限, 保存方法 or 責任者.
void addItemFindings(const store::ProductRecord &record, QList<Finding> &findings);
// allergen-undeclared, -recommended, -unexplained, mixed-display, milk-wording, outdated-wording.
void addAllergenFindings(const AllergenReading &reading, const QDate &date, const LabellingRules &rules,
                         QList<Finding> &findings);
// additive-separator.
void addAdditiveFindings(const AllergenReading &reading, const LabellingRules &rules, QList<Finding> &findings);
// spare-allergen-mismatch.
void addSpareFindings(const store::ProductRecord &record, const AllergenReading &reading, const LabellingRules &rules,
                      QList<Finding> &findings);
// may-contain.
void addWordingFindings(const store::ProductRecord &record, const LabellingRules &rules, QList<Finding> &findings);
// expiry-kind, year-month-only.
void addExpiryFindings(const store::ProductRecord &record, QList<Finding> &findings);

} // namespace check
