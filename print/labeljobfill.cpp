/*
 * Turns a product record and the issuing screen's choices into a label job. issuingLabelJob first
 * builds the printed product from the screen's boxes through issuingProduct, then fillLabelJob
 * copies every field through the kFieldSlots table and sets the slots that depend on the job kind.
 */
#include "print/labeljobfill.h"

#include "engine/render/expirydate.h"

namespace print {
namespace {

using engine::LabelJob;

// Where each product field goes in the job, in the product file's field order.
constexpr std::array<LabelJob::Slot, store::kProductFieldCount> kFieldSlots{
    LabelJob::Number,       LabelJob::ProductName,   LabelJob::CategoryName, LabelJob::Ingredients,
    LabelJob::NetContent,   LabelJob::NetContentUnit, LabelJob::ExpiryTitle, LabelJob::ExpiryFormat,
    LabelJob::ExpiryAddDays, LabelJob::ExpiryAltText, LabelJob::Storage,     LabelJob::Spare1,
    LabelJob::Spare2,       LabelJob::Responsible,   LabelJob::Spare3,       LabelJob::Remarks,
    LabelJob::Barcode,      LabelJob::RecycleMark,   LabelJob::RecycleSub1,  LabelJob::RecycleSub2,
    LabelJob::LabelSize,    LabelJob::RuledLines};

} // namespace

LabelJob fillLabelJob(const store::ProductRecord &product, JobKind kind, const QDateTime &baseDate,
                      const IssueChoices &choices)
{
    LabelJob job;
    // Each field is read through the member pointer at the same index in store::kProductFields, so
    // both tables must list the fields in the same order.
    for (size_t i = 0; i < kFieldSlots.size(); ++i)
        job[kFieldSlots[i]] = product.*store::kProductFields[i];
    job.baseDate = baseDate;
    // The registration preview returns before the content merge below, so its content and unit
    // stay in separate slots.
    if (kind == JobKind::RegistrationPreview) {
        job[LabelJob::ExpiryDisplayMethod] = QString::fromUtf16(engine::kDisplayByAddedDays);
        job.registrationPreview = true;
        return job;
    }
    // For example content "500" with unit "g" becomes "500g", and the unit slot is emptied so the
    // unit is carried only once.
    job[LabelJob::NetContent] = product.netContent + product.netContentUnit;
    job[LabelJob::NetContentUnit].clear();
    job[LabelJob::ExpiryDisplayMethod] = choices.displayMethod;
    if (kind == JobKind::IssuingPrint) {
        job[LabelJob::CopyCount] = choices.copies;
        job.toPrinter = true;
    }
    return job;
}

store::ProductRecord issuingProduct(const IssuingInput &input)
{
    store::ProductRecord shown = input.product.value_or(store::ProductRecord{});
    shown.number = input.number;
    shown.productName = input.productName;
    shown.categoryName = input.categoryName;
    // The box holds the content with its unit.
    shown.netContent = input.netContent;
    shown.netContentUnit.clear();
    shown.expiryAddDays = input.addDays;
    return shown;
}

LabelJob issuingLabelJob(const IssuingInput &input, JobKind kind)
{
    return fillLabelJob(issuingProduct(input), kind, input.baseDate(), {input.displayMethod, input.copies});
}

} // namespace print
