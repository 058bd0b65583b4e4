#pragma once

#include "store/fileresult.h"
#include "store/filelock.h"

#include <QList>
#include <QString>

#include <chrono>
#include <memory>

namespace store {

class ProductStore;

// One backup as the list shows it. `fileName` is the name it was found under
// in the data folder ("old.BAK"), so that deleting or restoring it touches
// that very file and never a near namesake.
struct BackupEntry
{
    QString name;     // what the user sees: the file name without its last four characters
    QString fileName; // the real name in the data folder

    friend bool operator==(const BackupEntry &, const BackupEntry &) = default;
};

// The named copies of the products kept in the data folder, each
// "<name>.bak" in the product file's own format: copies of the product file,
// or exports of the product catalogue when the products live there. Every operation returns
// the message to show: the success text when it worked, otherwise what went
// wrong, and it never reports success for a file that was not written.
// Creating and removing a backup holds its lock ("<name>.bak.lock"),
// restoring holds the product file's; a change that cannot get its lock
// within `lockWait` writes nothing.
class BackupStore
{
public:
    // The backups of the product file in `dataFolder`, which ends in "/".
    explicit BackupStore(QString dataFolder, std::chrono::milliseconds lockWait = kLockWait);
    // The backups of `products`, kept in `dataFolder`.
    BackupStore(QString dataFolder, std::shared_ptr<const ProductStore> products,
                std::chrono::milliseconds lockWait = kLockWait);

    // Every name in the data folder ending in "bak", in any case, whatever it
    // is (folders and hidden files too), in the order the folder gives them.
    QList<BackupEntry> list() const;

    // Copies the products line by line to "<name>.bak", replacing an older
    // backup of that name. The name is cleaned first (cleanBackupName). A
    // catalogue that cannot be reached is not backed up from its copy.
    FileResult create(QStringView name) const;

    FileResult remove(const BackupEntry &entry) const;

    // Replaces the products by the backup's lines. A backup that cannot be
    // read leaves the products as they are.
    FileResult restore(const BackupEntry &entry) const;

private:
    QString m_dataFolder;
    std::shared_ptr<const ProductStore> m_products;
    std::chrono::milliseconds m_lockWait = kLockWait;
};

} // namespace store
