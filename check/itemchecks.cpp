// The checks of the label's items, wording and dates.
#include "check/textchecks.h"

#include "check/allergenwords.h"
#include "check/checkmessages.h"
#include "check/labelreader.h"
#include "check/mandatoryitems.h"
#include "engine/compose/labeltexts.h"
#include "engine/render/expirydate.h"
#include "store/numericvalue.h"
#include "store/productrecord.h"

#include <QSet>

#include <algorithm>

namespace check {
namespace {

// The fourth member of the Finding is left empty, and the code is taken as Latin-1, so callers
// pass plain ASCII codes.
Finding finding(const char *code, Severity severity, const QString &field, const QString &word, const QString &message)
{
    return {QString::fromLatin1(code), severity, field, QString(), word, message};
}

// Every field a shop writes text into, as the label shows it.
constexpr const char *kTextFields[] = {"productName", "categoryName", "ingredients", "netContent", "expiryTitle",
                                       "expiryAltText", "storage", "spare1", "spare2", "responsible", "spare3",
                                       "remarks"};

// Food that spoils within about five days carries a use-by date (消費期限);
// anything that keeps longer a best-before date (賞味期限).
constexpr double kUseByDays = 5;
// A best-before date may leave out the day only when it lies more than three
// months after the food is made.
constexpr double kYearMonthDays = 90;
constexpr QStringView kUseBy = u"消費期限";
constexpr QStringView kBestBefore = u"賞味期限";

// Title and body are joined, so a field counts as shown when either part has text, and a kind word
// is found in either part.
QString shownText(const QString &stored)
{
    const FieldText text = readField(stored);
    return text.title + text.body;
}

// The expiry format without its bold tag.
QString expiryPattern(const QString &format)
{
    // "<b> YYYY/MM/DD" becomes "YYYY/MM/DD". A format of "<b>" alone becomes empty and counts as
    // no format.
    return format.startsWith(QStringLiteral("<b>")) ? format.mid(3).trimmed() : format.trimmed();
}

// An item with match X whose first group reads Y is tested both as the exact name X and as "X(Y)".
// The second form catches table prefixes that end in a parenthesis. Groups after the first are
// ignored.
bool isAdditive(const Ingredient &item, const LabellingRules &rules)
{
    if (item.match.isEmpty())
        return false;
    QString whole = item.match;
    if (!item.groups.empty())
        whole += u'(' + matchForm(item.groups.front().text) + u')';
    return rules.isAdditive(item.match, whole);
}

// The part of a spare line that lists allergens, when its title says it does.
std::optional<QString> allergenLine(const QString &stored, const LabellingRules &rules)
{
    // Title words are tried in table order and the first hit decides. With the title word W in the
    // title, the whole body is the list. With no title, a body "W: A, B" yields ": A, B", keeping
    // whatever follows the word.
    const FieldText text = readField(stored);
    const QString title = matchForm(text.title);
    const QString body = matchForm(text.body);
    for (const QString &word : rules.allergenTitles()) {
        if (title.contains(word))
            return body;
        if (title.isEmpty() && body.startsWith(word))
            return body.mid(word.size());
    }
    return std::nullopt;
}

// Allergen indexes are positions in the rules' table, so sorting them gives table order whatever
// order the allergens were found in. Each index must be a valid position for at().
QStringList names(const QList<int> &allergens, const LabellingRules &rules)
{
    QList<int> sorted = allergens;
    std::sort(sorted.begin(), sorted.end());
    QStringList out;
    for (const int allergen : sorted)
        out.append(rules.allergens().at(allergen).name);
    return out;
}

// A quick look before the phrases are searched: most fields hold no
// character a phrase begins with.
bool mightHoldPhrase(const QString &text, const LabellingRules &rules)
{
    // This costs characters × phrases comparisons, which is cheaper than a substring search for
    // every phrase.
    return std::any_of(text.begin(), text.end(), [&](QChar c) {
        return std::any_of(rules.mayContain().begin(), rules.mayContain().end(),
                           [&](const QString &phrase) { return phrase.front() == c; });
    });
}

} // namespace

// Mandatory items are reported first, in kMandatoryItems order. The expiry block is then checked
// on its own: a hidden block gives one warning and nothing else.
void addItemFindings(const store::ProductRecord &record, QList<Finding> &findings)
{
    for (const char *item : kMandatoryItems) {
        const QString field = QString::fromLatin1(item);
        // Only the body counts here, so a mandatory field that holds just a title is still
        // reported as missing.
        if (readField(fieldValue(record, field)).body.isEmpty())
            findings.append(finding("missing-item", Severity::Warning, field, QString(), missingItemMessage(field)));
    }
    const QString expiryField = QStringLiteral("expiryTitle");
    if (engine::expiryHidden(record.expiryTitle)) {
        findings.append(finding("missing-item", Severity::Warning, expiryField, QString(), expiryHiddenMessage()));
        return;
    }
    if (shownText(record.expiryTitle).isEmpty())
        findings.append(finding("missing-item", Severity::Warning, expiryField, QString(), missingItemMessage(expiryField)));
    // The date has a way to show when either a format remains after the bold tag is removed or an
    // alternative text is given.
    if (expiryPattern(record.expiryFormat).isEmpty() && record.expiryAltText.trimmed().isEmpty()) {
        const QString formatField = QStringLiteral("expiryFormat");
        findings.append(finding("missing-item", Severity::Warning, formatField, QString(), missingItemMessage(formatField)));
    }
}

// Items are read in order up to the first one marked as an additive. For items A, B, C with C
// marked, a B that the rules call an additive gives the single warning, and nothing after C is
// looked at.
void addAdditiveFindings(const AllergenReading &reading, const LabellingRules &rules, QList<Finding> &findings)
{
    for (const Ingredient &item : reading.ingredients.items) {
        if (item.additive)
            break;
        if (isAdditive(item, rules)) {
            findings.append(finding("additive-separator", Severity::Warning, QStringLiteral("ingredients"), item.text,
                                    additiveSeparatorMessage(item.text)));
            return;
        }
    }
}

// Declared A (mandatory) and B (recommended), with a line listing only A: no recommended allergen
// is listed, so only A is compared and nothing is reported. If the line lists A and an undeclared
// recommended C, then A and B are compared, B is missing and C is extra.
void addSpareFindings(const store::ProductRecord &record, const AllergenReading &reading, const LabellingRules &rules,
                      QList<Finding> &findings)
{
    const QList<int> declared = reading.declaredAllergens();
    for (const char *spare : kSpareFields) {
        const QString field = QString::fromLatin1(spare);
        const std::optional<QString> line = allergenLine(fieldValue(record, field), rules);
        if (!line)
            continue;
        const AllergenMentions mentions = findAllergens(*line, rules);
        const QList<int> &listed = mentions.named;
        // A line of the mandatory allergens alone is complete; once it lists
        // a recommended one, it is the list of them all.
        const bool withRecommended = std::any_of(listed.begin(), listed.end(), [&](int a) {
            return rules.allergens().at(a).status == AllergenStatus::Recommended;
        });
        const auto counts = [&](int a) {
            return withRecommended || rules.allergens().at(a).status == AllergenStatus::Mandatory;
        };
        QList<int> missing;
        QList<int> extra;
        QList<int> compared;
        for (const int a : declared) {
            if (!counts(a))
                continue;
            compared.append(a);
            if (!listed.contains(a))
                missing.append(a);
        }
        // Every listed allergen is checked for extra, whatever its status, because a line naming
        // an undeclared allergen is wrong either way.
        for (const int a : listed) {
            if (!declared.contains(a))
                extra.append(a);
        }
        if (missing.isEmpty() && extra.isEmpty())
            continue;
        // The finding quotes the whole stored body, not just the part after an allergen title.
        findings.append(finding("spare-allergen-mismatch", Severity::Warning, field, readField(fieldValue(record, field)).body,
                                spareMismatchMessage(field, names(listed, rules), names(compared, rules),
                                                     names(missing, rules), names(extra, rules))));
    }
}

void addWordingFindings(const store::ProductRecord &record, const LabellingRules &rules, QList<Finding> &findings)
{
    // At most one finding per field: the first phrase in the rules' order that occurs in the
    // field.
    for (const char *name : kTextFields) {
        const QString field = QString::fromLatin1(name);
        QString value = fieldValue(record, field);
        // The product name is checked in the form the label prints it, not as stored.
        if (field == u"productName")
            value = engine::labelProductName(value);
        // Tags and titles hold none of the phrases: the stored text will do.
        const QString text = matchForm(value);
        if (!mightHoldPhrase(text, rules))
            continue;
        for (const QString &phrase : rules.mayContain()) {
            if (text.contains(phrase)) {
                findings.append(finding("may-contain", Severity::Warning, field, phrase, mayContainMessage(field, phrase)));
                break;
            }
        }
    }
}

// A hidden expiry block gets no checks here, because addItemFindings already warns about it.
void addExpiryFindings(const store::ProductRecord &record, QList<Finding> &findings)
{
    if (engine::expiryHidden(record.expiryTitle))
        return;
    const QString title = shownText(record.expiryTitle);
    const bool useBy = title.contains(kUseBy);
    const bool bestBefore = title.contains(kBestBefore);
    // Both kind notes need an explicit day count. A title holding both words can get both notes.
    const bool daysGiven = !record.expiryAddDays.trimmed().isEmpty();
    const double days = store::numericValue(record.expiryAddDays);
    const QString titleField = QStringLiteral("expiryTitle");
    // 7 days under a use-by title gives a note. Under a best-before title, 5 days, being not over
    // kUseByDays, also gives a note.
    if (daysGiven && useBy && days > kUseByDays)
        findings.append(finding("expiry-kind", Severity::Info, titleField, title, useByTooLongMessage(title, days)));
    if (daysGiven && bestBefore && days <= kUseByDays)
        findings.append(finding("expiry-kind", Severity::Info, titleField, title, bestBeforeTooShortMessage(title, days)));

    const QString pattern = expiryPattern(record.expiryFormat);
    // Any d or D in the pattern counts as showing the day: "YYYY.MM.DD" stops here, while
    // "YYYY.MM" goes on to the year-month checks.
    if (pattern.isEmpty() || pattern.contains(u'd', Qt::CaseInsensitive))
        return;
    const QString formatField = QStringLiteral("expiryFormat");
    // A use-by date is always warned when it lacks the day. Every other title is warned only when
    // the day count is at most 90.
    if (useBy)
        findings.append(finding("year-month-only", Severity::Warning, formatField, pattern, yearMonthUseByMessage(pattern)));
    else if (days <= kYearMonthDays)
        findings.append(finding("year-month-only", Severity::Warning, formatField, pattern,
                                yearMonthShortMessage(pattern, days)));
}

} // namespace check
