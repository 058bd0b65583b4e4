#pragma once

#include "check/finding.h"
#include "check/labellingrules.h"
#include "store/productrecord.h"
#include "store/usersettings.h"

#include <QDate>
#include <QList>

#include <memory>

namespace check {

class LabelFit;

// The label check: a product's label read as a food-labelling inspector
// would, for the day given (today, or the base date of the labels being
// issued). It never changes the product; the shop decides what to do.
//
// Findings come errors first, then warnings, then notes, each group in the
// order of the label's fields.

// Every check that reads the label's texts: allergens, mandatory items,
// additives, dates, wording. Not the composed label's fit.
QList<Finding> checkLabelText(const store::ProductRecord &record, const QDate &date,
                              const LabellingRules &rules = builtInRules());

// Every check, the composed label's fit included. One checker composes label
// after label for the printer and start positions of `settings`.
class LabelChecker
{
public:
    explicit LabelChecker(const store::UserSettings &settings);
    ~LabelChecker();
    LabelChecker(const LabelChecker &) = delete;
    LabelChecker &operator=(const LabelChecker &) = delete;

    QList<Finding> check(const store::ProductRecord &record, const QDate &date);

private:
    const LabellingRules &m_rules;
    std::unique_ptr<LabelFit> m_fit;
};

// Errors first, then warnings, then notes, each in the order of the
// record's fields; findings of one field keep their order.
void sortFindings(QList<Finding> &findings);

} // namespace check
