#pragma once

#include "store/cataloguesettings.h"
#include "store/conninfo.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace store {

class SocketWatchdog;

// Why the catalogue could not do what was asked.
enum class CatalogueFault {
    None,
    Unreachable, // no server answers, in time or at all, or it went away
    Refused,     // the server answers but lets us not in: database, user or rights
    BadConnInfo, // the connection string itself is wrong
    Failed,      // a statement failed for another reason
};

struct CatalogueError
{
    CatalogueFault fault = CatalogueFault::None;
    QString detail; // the server's or libpq's own words

    bool failed() const { return fault != CatalogueFault::None; }
    bool unreachable() const { return fault == CatalogueFault::Unreachable; }
};

// One connection to the catalogue's server through Qt SQL, as one
// workstation holds it: opened when first needed and again after it broke.
// A session the server dropped while we held it idle (a restart, an idle
// timeout) is found only by the next statement; outside a transaction that
// statement did nothing yet, so it is asked once more on a new connection.
// Nobody waits for ever: the connection attempt ends after the connect
// timeout, every statement after the statement timeout on the server, and a
// server that stops answering altogether is left after that time and two
// seconds more (SocketWatchdog). Every value from a product is bound, never
// written into the statement's text.
class CatalogueConnection
{
public:
    explicit CatalogueConnection(const CatalogueSettings &settings);
    ~CatalogueConnection();
    CatalogueConnection(const CatalogueConnection &) = delete;
    CatalogueConnection &operator=(const CatalogueConnection &) = delete;

    CatalogueError open();
    void close();

    // Runs `sql` with `values` bound in order to its "?" placeholders. The
    // query holds the rows of a SELECT afterwards.
    CatalogueError run(QSqlQuery &query, const QString &sql, const QVariantList &values = {});
    CatalogueError run(const QString &sql, const QVariantList &values = {});

    // A transaction; a read-only one sees one snapshot throughout.
    CatalogueError begin(bool readOnlySnapshot = false);
    CatalogueError commit();
    void rollback();

    QSqlQuery newQuery() const;

    // The rows a SELECT of `query` fetched, as UTF-8: each value followed by
    // `afterValue`, each row by `afterRow`. Read straight from libpq's
    // result, as ten thousand products times 22 fields would take Qt's
    // values several times as long. Empty when the query holds no result.
    std::optional<QByteArray> rowsAsText(const QSqlQuery &query, char afterValue, QByteArrayView afterRow) const;

private:
    CatalogueError watched(const std::function<bool()> &statement, const std::function<QSqlError()> &error);
    CatalogueError classify(const QSqlError &error, bool watchdogFired);
    int socket() const;

    ConnInfo m_info;
    bool m_inTransaction = false;
    bool m_dropped = false; // the last statement found the session gone
    QString m_name; // the Qt SQL connection's name, one per object
    int m_connectTimeout = kDefaultConnectTimeout;
    int m_statementTimeout = kDefaultStatementTimeout;
    std::unique_ptr<SocketWatchdog> m_watchdog;
    bool m_open = false;
};

} // namespace store
