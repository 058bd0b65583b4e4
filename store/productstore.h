#pragma once

#include "store/fileresult.h"
#include "store/productrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace store {

// How a save changed the products: a new record after every other number, a
// new record before a higher number, or an existing record replaced.
enum class SaveState { New = 0, Inserted = 1, Overwritten = 2 };

// Where a read came from when the products' own home could not answer: the
// workstation's copy of the catalogue, as it stood at `time`.
struct CopySource
{
    bool used = false;
    QDateTime time;
};

// Every result carries `ok` and, on failure, the message the user sees
// ("商品情報の保存に失敗しました" + CR + the reason).
struct SaveResult
{
    bool ok = true;
    QString message;
    SaveState state = SaveState::New;
    // The record's version once saved, for the next save from the same form.
    QString version;
    // Refused because the record changed after it was loaded: `message` is
    // the question to ask, and saving again without a condition overwrites.
    bool changedElsewhere = false;
    QDateTime otherChange;    // when that change was made, where it is known
    QString otherWorkstation; // and on which workstation

    bool isNew() const { return state != SaveState::Overwritten; }
};

// A save that must not overwrite what someone else stored meanwhile:
// `loadedVersion` is the version the record had when the form was loaded
// (empty when there was no such record then).
struct SaveCondition
{
    std::optional<QString> loadedVersion;

    static SaveCondition unchangedSince(const QString &version) { return {version}; }
};

struct ProductFileEnsureResult
{
    bool ok = true;
    QString message;
    bool created = false;   // the file was missing and now holds the header
    bool converted = false; // an old-version file was rewritten
    CopySource copy;        // the catalogue cannot be reached: its copy is read
};

struct EntryList
{
    bool ok = true;
    QString message;
    QStringList entries;
    CopySource copy;
};

struct RecordLookup
{
    bool ok = true;
    QString message;
    std::optional<QString> recordText; // the line as stored, without line end
    // The record's version as read, for a save that must not overwrite a
    // change made since (SaveCondition); empty when there is no record.
    QString version;
    CopySource copy;
};

struct DeleteResult
{
    bool ok = true;
    QString message;
    int removed = 0; // lines taken out
};

// All products as one product file: the header line and one line per record,
// each ended by CR LF, in code page 932.
struct ProductContent
{
    bool ok = true;
    QString message;
    bool missing = false; // there is no product file yet
    QByteArray bytes;
    CopySource copy;
};

// Where the products live: the product file "商品情報.tsv", or a product
// catalogue on a database server shared by several shops. The screens and the
// command line are handed one and work the same on either; the record, its
// line, its order and every message about it are the product file's.
class ProductStore
{
public:
    virtual ~ProductStore() = default;

    // Makes the products ready for the registration screen: a missing
    // product file is created and an old one converted, passing the notice
    // to `beforeConversion` first; a catalogue is reached and checked.
    virtual ProductFileEnsureResult ensureProductFile(
        const std::function<void(const QString &notice)> &beforeConversion = {}) const = 0;

    // One entry per record in number order: the number, a colon and the
    // product name without its "品名:" caption, or the memo after "<m>".
    virtual EntryList listEntries() const = 0;

    // The record with this four-digit number.
    virtual RecordLookup findRecord(QStringView number) const = 0;

    // Writes the record in number order, replacing the record with the same
    // number. The number must be four digits, 0001 to 9999.
    virtual SaveResult saveRecord(const ProductRecord &record, const SaveCondition &condition = {}) const = 0;

    // Removes the record with this number; nothing when there is none.
    virtual DeleteResult deleteRecord(QStringView number) const = 0;

    // Every product as a product file, for searching, backups and export.
    virtual ProductContent readContent() const = 0;

    // Replaces every product by the records of `content`, a product file,
    // all at once: the restore of a backup.
    virtual FileResult replaceContent(QByteArrayView content) const = 0;

    // The products in the user's words: "商品情報" or "商品カタログ".
    virtual QString wording() const = 0;
};

// A failed result of any kind, with the message the user sees.
template <typename Result>
Result refused(const QString &message)
{
    Result result;
    result.ok = false;
    result.message = message;
    return result;
}

// The user's message, a CR and the system's reason.
template <typename Result>
Result failure(QStringView what, const QString &reason)
{
    return refused<Result>(what.toString() + u'\r' + reason);
}

// A save refused because the record changed after it was loaded, asking
// whether to overwrite: "他の端末で更新されています。上書きしますか？" with the
// time of that change and where it was made, where they are known.
SaveResult changedElsewhere(const QDateTime &when, const QString &where);

// "商品カタログに接続できないため、前回の内容で表示しています" with the time
// of the copy: what a screen says once when it shows the copy.
QString offlineNotice(const CopySource &copy);

// "2024/03/05 09:07", local time: how a time is shown with the products.
QString shownTime(const QDateTime &time);

// "0001" to "9999".
bool isRegistrationNumber(QStringView text);

// The number to propose for a new product: one more than the highest listed
// number; when 9999 is taken, the lowest free one; "9999" when all are taken.
QString nextFreeNumber(const QStringList &entries);

} // namespace store
