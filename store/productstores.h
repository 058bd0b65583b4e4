#pragma once

#include "store/productstore.h"
#include "store/usersettings.h"

#include <QString>

#include <functional>
#include <memory>

namespace store {

// Where this workstation's products live: the catalogue catalogue.ini names,
// or else the product file of the data folder that user.dat line 5 and the
// USB memory drive at `usbRoot` (empty when none is present) point to. Null,
// with `error` set, when catalogue.ini cannot be read: the products are then
// nowhere rather than in a file nobody meant.
std::shared_ptr<const ProductStore> openProductStore(const QString &workDir, const UserSettings &settings,
                                                     const QString &usbRoot, QString *error = nullptr);

// How a screen finds the products when it opens, from the settings it has
// just read: the screens are handed one and never learn which home it gives.
class ProductStoreSource
{
public:
    virtual ~ProductStoreSource() = default;
    // Null, with `error` set, when the products cannot be found at all.
    virtual std::shared_ptr<const ProductStore> open(const UserSettings &settings, QString *error = nullptr) const = 0;
};

// This workstation's products: openProductStore on the working folder, with
// the USB memory drive's root as it is at the moment of opening.
class WorkstationProducts final : public ProductStoreSource
{
public:
    WorkstationProducts(QString workDir, std::function<QString()> usbRoot)
        : m_workDir(std::move(workDir)), m_usbRoot(std::move(usbRoot))
    {
    }
    std::shared_ptr<const ProductStore> open(const UserSettings &settings, QString *error = nullptr) const override
    {
        return openProductStore(m_workDir, settings, m_usbRoot ? m_usbRoot() : QString(), error);
    }

private:
    QString m_workDir;
    std::function<QString()> m_usbRoot;
};

// Products that cannot be reached at all (catalogue.ini unreadable): every
// operation fails with the one message, so a screen shows it and goes on
// without products rather than guessing where they are.
class UnavailableProducts final : public ProductStore
{
public:
    explicit UnavailableProducts(QString message) : m_message(std::move(message)) {}
    ProductFileEnsureResult ensureProductFile(const std::function<void(const QString &)> & = {}) const override
    {
        return refused<ProductFileEnsureResult>(m_message);
    }
    EntryList listEntries() const override { return refused<EntryList>(m_message); }
    RecordLookup findRecord(QStringView) const override { return refused<RecordLookup>(m_message); }
    SaveResult saveRecord(const ProductRecord &, const SaveCondition & = {}) const override
    {
        return refused<SaveResult>(m_message);
    }
    DeleteResult deleteRecord(QStringView) const override { return refused<DeleteResult>(m_message); }
    ProductContent readContent() const override { return refused<ProductContent>(m_message); }
    FileResult replaceContent(QByteArrayView) const override { return FileResult::failure(m_message); }
    QString wording() const override { return QStringLiteral("商品情報"); }

private:
    QString m_message;
};

// The same store whatever the settings say: for tests and benchmarks.
class FixedProducts final : public ProductStoreSource
{
public:
    explicit FixedProducts(std::shared_ptr<const ProductStore> products) : m_products(std::move(products)) {}
    std::shared_ptr<const ProductStore> open(const UserSettings &, QString * = nullptr) const override { return m_products; }

private:
    std::shared_ptr<const ProductStore> m_products;
};

} // namespace store
