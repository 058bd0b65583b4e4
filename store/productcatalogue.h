#pragma once

#include "store/cataloguesettings.h"
#include "store/offlinecopy.h"
#include "store/productstore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace store {

class CatalogueConnection;
struct CatalogueError;
struct SchemaCheck;

// What `status` and the settings screen's "接続確認" say about a catalogue.
struct CatalogueStatus
{
    bool connected = false; // the server answers and holds our catalogue
    int products = 0;
    bool offline = false;   // the server cannot be reached
    QDateTime offlineSince; // the first time this workstation found it so
    CopySource copy;        // the copy printing falls back on, if any
    QString message;        // what went wrong, in the user's words
};

// The products of several shops in one database on a PostgreSQL server,
// reached through Qt SQL. Records are the product file's: every read builds
// the product file they make and the product file's own rules list, find and
// place the records in it, and every save stores the line a save of the
// product file writes, cut into its 22 fields.
//
// Each read asks the server for the catalogue's revision and fetches the
// products again only when it has moved; the content read is kept as the
// workstation's copy (OfflineCopy). When the server cannot be reached,
// reads come from that copy and say so; saves and deletes are refused and
// nothing is kept to be sent later. A save that would overwrite a record
// changed after it was loaded asks first (SaveCondition), naming that
// change's time and workstation.
class ProductCatalogue final : public ProductStore
{
public:
    // `workDir` holds the copy; `workstation` names this one in the
    // catalogue's rows (the machine's host name when empty).
    ProductCatalogue(const CatalogueSettings &settings, const QString &workDir, const QString &workstation = {});
    ~ProductCatalogue() override;

    ProductFileEnsureResult ensureProductFile(
        const std::function<void(const QString &notice)> &beforeConversion = {}) const override;
    EntryList listEntries() const override;
    RecordLookup findRecord(QStringView number) const override;
    SaveResult saveRecord(const ProductRecord &record, const SaveCondition &condition = {}) const override;
    DeleteResult deleteRecord(QStringView number) const override;
    ProductContent readContent() const override;
    FileResult replaceContent(QByteArrayView content) const override;
    QString wording() const override;

    // Reaches the catalogue and makes its tables in an empty database; a
    // database that holds other tables is refused. `products` is set to
    // the number of products on success.
    FileResult prepare(int *products = nullptr) const;

    // Whether the server answers and how many products it holds; when it
    // cannot be reached, since when, and the copy there is.
    CatalogueStatus status() const;

    // Loads the records of a product file into the catalogue, which must
    // hold no products, in one transaction: all of them or none.
    FileResult importContent(QByteArrayView content, int *imported = nullptr) const;

    const OfflineCopy &offlineCopy() const { return m_copy; }

private:
    struct Snapshot
    {
        QString catalogueId;
        qint64 revision = -1;
        QByteArray content;
        bool copyWritten = false; // the copy on disk holds this content
    };
    struct Read;

    void seed() const;
    Read read() const;
    CatalogueError reachCatalogue(bool create) const;
    CatalogueError fetchIfMoved() const;
    CatalogueError changesSince(qint64 revision, std::optional<QByteArray> *content) const;
    Read fromCopy(const CatalogueError &error) const;
    std::optional<QByteArray> copyContent(const CopyState &state) const;
    void keepCopy() const;
    void noteOffline() const;
    QString version() const;

    // One change in one transaction: takes the next revision, runs the body
    // with it and commits. See cataloguechanges.cpp.
    struct Change;
    Change change(const std::function<CatalogueError(qint64 revision, const QString &catalogueId, bool *keep)> &body) const;
    FileResult replaceAll(QByteArrayView content, bool onlyIntoEmpty, int *count) const;

    // How long reads go straight to the copy after the server failed them.
    static constexpr std::chrono::seconds kRetryAfterFailure{15};

    CatalogueSettings m_settings;
    QString m_workstation;
    OfflineCopy m_copy;
    std::unique_ptr<CatalogueConnection> m_connection;
    mutable bool m_schemaChecked = false;
    mutable Snapshot m_snapshot;
    mutable bool m_seeded = false;
    mutable QDateTime m_lastConfirmed;  // when the copy was last noted current
    mutable bool m_offlineNoted = false; // the state says the server is away
    mutable std::chrono::steady_clock::time_point m_retryAfter{};
    mutable QString m_lastFailure;
};

// "接続確認": whether the catalogue a connection string names answers and how
// many products it holds, without changing anything and without touching
// this workstation's copy. `status.message` says it in the user's words.
CatalogueStatus probeCatalogue(const CatalogueSettings &settings);

} // namespace store
