#pragma once

#include <QList>
#include <QString>

namespace check {

// How much a finding matters: an error is a label that breaks the law or
// loses a mandatory item; a warning is wording the standard does not allow
// or an item left out; a note is for the shop to look at, it may know better.
enum class Severity { Error, Warning, Info };

// "error", "warning", "info": the words scripts read.
QString severityName(Severity severity);

// One thing the check found on a label. `code` is stable ("allergen-undeclared");
// `field` is the product record's field name ("ingredients"); `allergen` is the
// allergen as the labelling table names it (乳, 落花生) and `word` the text on
// the label it is about, where the check has them; `message` says it all in
// Japanese.
struct Finding
{
    QString code;
    Severity severity = Severity::Info;
    QString field;
    QString allergen;
    QString word;
    QString message;

    bool operator==(const Finding &) const = default;
};

// True when any finding is an error.
bool hasError(const QList<Finding> &findings);

} // namespace check
