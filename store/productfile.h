#pragma once

#include "store/datalocation.h"
#include "store/filelock.h"
#include "store/productrecord.h"
#include "store/productstore.h"

#include <QString>

#include <chrono>
#include <functional>

namespace store {

// The product file "商品情報.tsv": the header line and one line per record,
// ordered by number. Every change holds the file's lock while it reads the
// file, builds the whole new one and puts it in place through the work file,
// so the file is always the old or the new complete version and no change is
// lost to another writer. A change that cannot get the lock within
// `lockWait` writes nothing. A file that exists but cannot be read is never
// written.
class ProductFile final : public ProductStore
{
public:
    explicit ProductFile(ProductFilePaths paths, std::chrono::milliseconds lockWait = kLockWait);

    const ProductFilePaths &paths() const { return m_paths; }

    // Creates a missing file with the header line only; converts a file of the
    // older version, first passing the notice to `beforeConversion` so that the
    // user reads it before the file changes.
    ProductFileEnsureResult ensureProductFile(
        const std::function<void(const QString &notice)> &beforeConversion = {}) const override;

    // In file order, which a file written by this program keeps by number.
    EntryList listEntries() const override;

    // The first record line whose first four characters are `number`. Its
    // version is the line itself.
    RecordLookup findRecord(QStringView number) const override;

    // Replaces the first line with the same number. With a condition, a line
    // that differs from the one loaded is not overwritten.
    SaveResult saveRecord(const ProductRecord &record, const SaveCondition &condition = {}) const override;

    // Removes every record line whose first four characters are `number`.
    // Leaves the file untouched when there is none.
    DeleteResult deleteRecord(QStringView number) const override;

    // The file as it stands; a missing file holds no products.
    ProductContent readContent() const override;

    // Replaces the file by the lines of `content`, each ended by CR LF, as
    // they stand: a line someone typed into a backup by hand stays whole.
    FileResult replaceContent(QByteArrayView content) const override;

    QString wording() const override;

private:
    ProductFilePaths m_paths;
    std::chrono::milliseconds m_lockWait = kLockWait;
};

} // namespace store
