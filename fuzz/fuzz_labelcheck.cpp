// The label check's reader and rules on a product of 22 arbitrary fields:
// the fields as the check reads them, the list of ingredients, and every
// check, with the label composed for an ordinary and a 2130 printer on
// every eighth input.
//
// Input: one byte of choices, then the fields separated by 0x1F (unit
// separator) in the product file's order, as fuzz_composelabel reads them.
#include "fuzz/fuzzsupport.h"

#include "check/labelcheck.h"
#include "check/labelreader.h"
#include "store/productrecord.h"

#include <QGuiApplication>
#include <QSet>

namespace {

// Every finding code the checks may give; a code outside this set fails the run.
const QSet<QString> &knownCodes()
{
    static const QSet<QString> codes{
        QStringLiteral("allergen-undeclared"), QStringLiteral("allergen-unexplained"),
        QStringLiteral("allergen-recommended"), QStringLiteral("mixed-display"),
        QStringLiteral("milk-wording"),        QStringLiteral("outdated-wording"),
        QStringLiteral("may-contain"),         QStringLiteral("missing-item"),
        QStringLiteral("additive-separator"),  QStringLiteral("expiry-kind"),
        QStringLiteral("year-month-only"),     QStringLiteral("spare-allergen-mismatch"),
        QStringLiteral("label-overflow")};
    return codes;
}

bool startsOrEndsBlank(const QString &text)
{
    // Blank here is an ASCII space, an ideographic space or a tab; an empty string counts as not
    // blank.
    const auto blank = [](QChar c) { return c == u' ' || c == u'　' || c == u'\t'; };
    return !text.isEmpty() && (blank(text.front()) || blank(text.back()));
}

bool isFieldName(const QString &field)
{
    // A field name is valid only if it appears in store::kProductFieldNames.
    for (const char *name : store::kProductFieldNames) {
        if (field == QLatin1String(name))
            return true;
    }
    return false;
}

// Walks the ingredient tree: list groups recurse with depth + 1, and a group of any other kind
// must carry no items.
void checkItems(const std::vector<check::Ingredient> &items, int depth)
{
    // Depth 64 or more fails the run, so the reader must cut nesting off before 64 levels.
    fuzzsupport::check(depth < 64, "the reader stops going deeper");
    for (const check::Ingredient &item : items) {
        fuzzsupport::check(!startsOrEndsBlank(item.text), "an ingredient is trimmed");
        for (const QChar c : item.text)
            fuzzsupport::check(c != u'、' && c != u'､' && c != u',' && c != u'，' && c != u'(' && c != u'（', "an ingredient holds no separator");
        for (const check::IngredientGroup &group : item.groups) {
            if (group.kind == check::GroupKind::List)
                checkItems(group.items, depth + 1);
            else
                fuzzsupport::check(group.items.empty(), "a declaration lists no ingredients");
        }
    }
}

void checkFindings(const QList<check::Finding> &findings)
{
    // Severity values may not fall from one finding to the next, so the list must be sorted by
    // severity in ascending order.
    int lastSeverity = 0;
    for (const check::Finding &f : findings) {
        fuzzsupport::check(knownCodes().contains(f.code), "a finding has a known code");
        fuzzsupport::check(isFieldName(f.field), "a finding names a field of the record");
        fuzzsupport::check(!f.message.isEmpty(), "a finding says something");
        fuzzsupport::check(f.allergen.isEmpty() || check::builtInRules().allergenIndex(f.allergen) >= 0,
              "a finding's allergen is one of the table's");
        fuzzsupport::check(int(f.severity) >= lastSeverity, "errors come first, then warnings, then notes");
        lastSeverity = int(f.severity);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A QGuiApplication is built once, on the first input, and kept for the rest of the run.
    static int argc = 1;
    static char name[] = "fuzz_labelcheck";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    if (size < 1)
        return 0;
    const uint8_t choices = data[0];
    // Fields past the end of the input read as empty through value(), so a short input still fills
    // every product field.
    const QStringList fields = QString::fromUtf8(fuzzsupport::bytesOf(data + 1, size - 1)).split(QChar(0x1f));
    store::ProductRecord product;
    for (size_t i = 0; i < store::kProductFields.size(); ++i)
        product.*store::kProductFields[i] = fields.value(qsizetype(i));

    // Every field given, including any beyond the product's own, is read and must come back
    // trimmed with no colon in its title.
    for (const QString &field : fields) {
        const check::FieldText text = check::readField(field);
        fuzzsupport::check(!startsOrEndsBlank(text.title) && !startsOrEndsBlank(text.body), "a field is read trimmed");
        fuzzsupport::check(!text.title.contains(u':') && !text.title.contains(u'：'), "a title ends at the first colon");
    }
    const check::IngredientList list = check::readIngredientsField(product.ingredients);
    checkItems(list.items, 0);

    // The low four bits add 0 to 15 days to the fixed base date; a choice byte of 0x23 adds 3.
    const QDate date = QDate(2025, 3, 25).addDays(choices & 0x0f);
    const QList<check::Finding> findings = check::checkLabelText(product, date);
    checkFindings(findings);
    // Running the same check again must give an equal list, so the result may not depend on state
    // left between calls.
    fuzzsupport::check(check::checkLabelText(product, date) == findings, "the check says the same twice");

    // Only when bits 4 to 6 are all clear, one input in eight, is the label composed; bit 7 then
    // picks between the two printer names.
    if ((choices & 0x70) == 0) {
        store::UserSettings settings = store::UserSettings::defaults();
        settings.printer = (choices & 0x80) ? QStringLiteral("SATO_CT4-LX_2130") : QStringLiteral("SATO_T408v");
        check::LabelChecker checker(settings);
        const QList<check::Finding> all = checker.check(product, date);
        checkFindings(all);
        // The checker on the composed label must give at least as many findings as the text check
        // alone.
        fuzzsupport::check(all.size() >= findings.size(), "the composed label only adds to the text's findings");
    }
    return 0;
}
