/*
 * Keeps the products in one product file on disk and serves ProductStore from it by reading the
 * whole file and handing the bytes to the content functions. Reads take no lock. Each change takes
 * the file lock first, reads the file again under it where the old content is needed, builds the
 * new content and writes it through replaceFileContent with the work path, so no change builds on
 * content read before the lock. A lock not held within the wait becomes a refusal in the product
 * file's words; read and write errors become failures carrying the error text.
 */
#include "store/productfile.h"

#include "store/cp932.h"
#include "store/filelock.h"
#include "store/productcontent.h"
#include "store/productconversion.h"
#include "store/textfile.h"

#include <QFileInfo>

namespace store {
namespace {

// The product file in the words of the message for a change that must wait.
constexpr QStringView kFileWords = u"商品情報";

} // namespace

ProductFile::ProductFile(ProductFilePaths paths, std::chrono::milliseconds lockWait)
    : m_paths(std::move(paths))
    , m_lockWait(lockWait)
{
}

ProductFileEnsureResult ProductFile::ensureProductFile(const std::function<void(const QString &notice)> &beforeConversion) const
{
    constexpr QStringView kReadFailed = u"商品情報ファイルの読み込みに失敗しました";
    constexpr QStringView kCreateFailed = u"商品情報ファイルの作成に失敗しました";
    constexpr QStringView kConvertFailed = u"商品情報ファイルの変換に失敗しました";
    ProductFileEnsureResult result;
    FileContent file = readWholeFile(m_paths.product);
    if (file.status == ReadStatus::Unreadable)
        return failure<ProductFileEnsureResult>(kReadFailed, file.error);
    // First look without the lock: a current file returns at once and never waits for the lock.
    const bool old = file.status == ReadStatus::Ok && isOldVersionContent(file.bytes);
    if (file.status == ReadStatus::Ok && !old)
        return result;
    // The notice comes before any wait for the lock, and only when this unlocked read found old
    // content.
    if (old && beforeConversion)
        beforeConversion(QString::fromUtf16(kConversionNotice));

    // Another writer may have created or converted the file meanwhile: look
    // again once the file is ours.
    const FileLock lock(m_paths.lock, m_lockWait);
    if (!lock.held())
        return refused<ProductFileEnsureResult>(lock.refusal(old ? kConvertFailed : kCreateFailed, kFileWords));
    file = readWholeFile(m_paths.product);
    if (file.status == ReadStatus::Unreadable)
        return failure<ProductFileEnsureResult>(kReadFailed, file.error);
    // A file still missing under the lock is written as the header alone.
    if (file.status == ReadStatus::Missing) {
        const WriteOutcome written = replaceFileContent(m_paths.product, m_paths.work, emptyProductContent());
        if (!written.ok)
            return failure<ProductFileEnsureResult>(kCreateFailed, written.error);
        result.created = true;
        return result;
    }
    // Already current after the second look: neither created nor converted is set.
    if (!isOldVersionContent(file.bytes))
        return result;
    const WriteOutcome written
        = replaceFileContent(m_paths.product, m_paths.work, convertOldVersionContent(file.bytes));
    if (!written.ok)
        return failure<ProductFileEnsureResult>(kConvertFailed, written.error);
    result.converted = true;
    return result;
}

EntryList ProductFile::listEntries() const
{
    EntryList result;
    const FileContent file = readWholeFile(m_paths.product);
    if (file.status == ReadStatus::Unreadable)
        return failure<EntryList>(u"商品情報の読み込みに失敗しました", file.error);
    result.entries = entriesOf(file.bytes);
    return result;
}

RecordLookup ProductFile::findRecord(QStringView number) const
{
    RecordLookup result;
    // An empty number finds nothing and reads no file.
    if (number.isEmpty())
        return result;
    const FileContent file = readWholeFile(m_paths.product);
    if (file.status == ReadStatus::Unreadable)
        return failure<RecordLookup>(u"商品情報の読み込みに失敗しました", file.error);
    result.recordText = findRecordIn(file.bytes, number);
    // The version is the record text itself, empty when there is no record, and is what a later
    // save compares.
    result.version = result.recordText.value_or(QString());
    return result;
}

SaveResult ProductFile::saveRecord(const ProductRecord &record, const SaveCondition &condition) const
{
    constexpr QStringView kSaveFailed = u"商品情報の保存に失敗しました";
    const auto fail = [&](const QString &reason) { return failure<SaveResult>(kSaveFailed, reason); };
    // Checked before the lock, so a bad number never waits for it.
    if (!isRegistrationNumber(record.number))
        return fail(QStringLiteral("登録番号は0001から9999までの4桁の数字で指定してください"));
    const FileLock lock(m_paths.lock, m_lockWait);
    if (!lock.held())
        return refused<SaveResult>(lock.refusal(kSaveFailed, kFileWords));
    const FileContent file = readWholeFile(m_paths.product);
    if (file.status == ReadStatus::Unreadable)
        return fail(file.error);

    const QByteArray recordLine = toCp932(record.recordText());
    if (condition.loadedVersion) {
        // The file keeps no time per product: the file's own time is when
        // the other change was written.
        const QByteArrayView stored = recordLineIn(file.bytes, toCp932(record.number));
        // A record absent both when loaded and now compares empty with empty and is saved; one
        // deleted since loading differs and is reported as changed elsewhere.
        if (fromCp932(stored) != *condition.loadedVersion)
            return changedElsewhere(QFileInfo(m_paths.product).lastModified(), {});
    }
    SaveResult result;
    // The place comes from the number's value: "0042" gives 42, compared with each line's number.
    const QByteArray out = contentWithRecord(file.bytes, recordLine, record.number.toInt(), &result.state);
    const WriteOutcome outcome = replaceFileContent(m_paths.product, m_paths.work, out);
    if (!outcome.ok)
        return fail(outcome.error);
    // The line just written becomes the version, so a next save with it passes until another
    // writer changes the record.
    result.version = fromCp932(recordLine);
    return result;
}

DeleteResult ProductFile::deleteRecord(QStringView number) const
{
    DeleteResult result;
    if (number.isEmpty())
        return result;
    constexpr QStringView kDeleteFailed = u"商品情報の削除に失敗しました";
    const FileLock lock(m_paths.lock, m_lockWait);
    if (!lock.held())
        return refused<DeleteResult>(lock.refusal(kDeleteFailed, kFileWords));
    const FileContent file = readWholeFile(m_paths.product);
    if (file.status == ReadStatus::Unreadable)
        return failure<DeleteResult>(kDeleteFailed, file.error);
    int removed = 0;
    const QByteArray out = contentWithout(file.bytes, toCp932(number), &removed);
    // Nothing matched: the file is not written and removed stays 0.
    if (removed == 0)
        return result;
    const WriteOutcome outcome = replaceFileContent(m_paths.product, m_paths.work, out);
    if (!outcome.ok)
        return failure<DeleteResult>(kDeleteFailed, outcome.error);
    result.removed = removed;
    return result;
}

ProductContent ProductFile::readContent() const
{
    ProductContent result;
    FileContent file = readWholeFile(m_paths.product);
    if (file.status == ReadStatus::Unreadable)
        return failure<ProductContent>(u"商品情報の読み込みに失敗しました", file.error);
    // A missing file is not a failure here; it is reported through `missing`.
    result.missing = file.status == ReadStatus::Missing;
    result.bytes = std::move(file.bytes);
    return result;
}

FileResult ProductFile::replaceContent(QByteArrayView content) const
{
    constexpr QStringView kRestoreFailed = u"商品情報の復元に失敗しました";
    const FileLock lock(m_paths.lock, m_lockWait);
    if (!lock.held())
        return FileResult::failure(lock.refusal(kRestoreFailed, kFileWords));
    // Nothing is read first and no record is checked: the given content, put through
    // withCrLfLines, replaces the file whole.
    const WriteOutcome written = replaceFileContent(m_paths.product, m_paths.work, withCrLfLines(content));
    if (!written.ok)
        return FileResult::failure(kRestoreFailed.toString() + u'\r' + written.error);
    return FileResult::success();
}

QString ProductFile::wording() const
{
    return kFileWords.toString();
}

} // namespace store
