/*
 * Holds one PostgreSQL connection through Qt SQL under a name of its own, and opens it on the
 * first statement that needs it. Every statement passes through watched(), which arms
 * SocketWatchdog on libpq's socket with a deadline of the statement timeout plus kGraceSeconds.
 * classify() then sorts any failure into a CatalogueFault, closing the connection when the session
 * is lost. run() binds the values and may try once more. begin(), commit() and rollback() keep
 * m_inTransaction, which decides whether that second try is allowed.
 */
#include "store/catalogueconnection.h"

#include "store/socketwatchdog.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>

#include <libpq-fe.h>

namespace store {
namespace {

const QString kDriver = QStringLiteral("QPSQL");

// How much longer than the server's own statement timeout a statement may
// take before the server counts as gone.
constexpr int kGraceSeconds = 2;

// Gives each object its own Qt SQL connection name, so two objects never share one registered
// database. The counter is atomic, so names made on different threads still differ.
QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("sakurabe-catalogue-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The driver hands out libpq's own objects, under the name of the typedef
// or of the struct behind it.
bool holds(const QVariant &handle, const char *typedefName, const char *structName)
{
    return handle.isValid() && (qstrcmp(handle.typeName(), typedefName) == 0 || qstrcmp(handle.typeName(), structName) == 0);
}

// Null when there is no valid database, no driver, or the handle is not a libpq connection.
PGconn *pgConnection(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!holds(handle, "PGconn*", "pg_conn*"))
        return nullptr;
    // The variant stores the PGconn pointer itself, so its data is read as a pointer to that
    // pointer.
    return *static_cast<PGconn *const *>(handle.constData());
}

bool isOutage(const QString &sqlState)
{
    // 08: connection exceptions; 57014: cancelled by the statement timeout;
    // 57P01 to 57P05: the server is shutting down, restarting or crashed.
    return sqlState.startsWith(u"08") || sqlState == u"57014" || sqlState.startsWith(u"57P");
}

// Prefers the server's text and falls back to the driver's.
QString wordsOf(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

} // namespace

// The statement timeout is bounded. The connect timeout from the connection string replaces the
// default only when it is positive.
CatalogueConnection::CatalogueConnection(const CatalogueSettings &settings)
    : m_info(parseConnInfo(settings.conninfo))
    , m_name(uniqueConnectionName())
    , m_statementTimeout(boundedTimeout(settings.statementTimeout))
    , m_watchdog(std::make_unique<SocketWatchdog>())
{
    if (m_info.connectTimeoutSeconds > 0)
        m_connectTimeout = boundedTimeout(m_info.connectTimeoutSeconds);
}

CatalogueConnection::~CatalogueConnection()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

CatalogueError CatalogueConnection::open()
{
    // Opening an open connection does nothing.
    if (m_open)
        return {};
    if (!m_info.ok)
        return {CatalogueFault::BadConnInfo, m_info.message};
    if (!QSqlDatabase::isDriverAvailable(kDriver))
        return {CatalogueFault::Failed,
                QStringLiteral("PostgreSQL用のQt SQLドライバーがありません(libqt6sql6-psql)")};
    // After a close, the registered connection is reused rather than added again under the same
    // name.
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(kDriver, m_name);
    const QString connection = connectionString(m_info, m_connectTimeout);
    db.setConnectOptions(connection);
    QElapsedTimer timer;
    timer.start();
    if (!db.open()) {
        const QString detail = wordsOf(db.lastError());
        db.close();
        // A server that answered and turned us away is no outage: the
        // database, the user or the rights are wrong. A wait that ran out is.
        CatalogueFault fault = CatalogueFault::Unreachable;
        // Only a failure that came more than a second before the connect timeout ran out is
        // examined with a ping. Example: a 10 s timeout and a failure after 3 s gets pinged. A
        // failure after 9.5 s stays Unreachable.
        if (timer.elapsed() < (m_connectTimeout - 1) * 1000) {
            switch (PQping(connection.toUtf8().constData())) {
            // The server accepts connections, so the login itself was turned down.
            case PQPING_OK:
                fault = CatalogueFault::Refused;
                break;
            // libpq would not even try, so the parameters are wrong.
            case PQPING_NO_ATTEMPT:
                fault = CatalogueFault::BadConnInfo;
                break;
            case PQPING_REJECT:
            case PQPING_NO_RESPONSE:
                break;
            }
        }
        return {fault, detail};
    }
    // Set before the SET statements, so watched() does not call open() again from inside open().
    m_open = true;
    // A workstation that stops in the middle of a change must not hold the
    // catalogue for the others.
    // (Run without the second try of run(): a new session has nothing to retry.)
    QSqlQuery query = newQuery();
    // Both timeouts are sent in milliseconds. Example: a statement timeout of 30 gives 30000. The
    // idle-in-transaction limit is longer by kLongestTimeout.
    const QString sql = QStringLiteral("SET statement_timeout = %1; SET idle_in_transaction_session_timeout = %2")
                            .arg(m_statementTimeout * 1000)
                            .arg((m_statementTimeout + kLongestTimeout) * 1000);
    const CatalogueError set = watched([&] { return query.exec(sql); }, [&] { return query.lastError(); });
    if (set.failed()) {
        // The connection is closed, so the next statement opens a new session and sets the
        // timeouts again.
        close();
        return set;
    }
    return {};
}

// The registered connection stays, so open() can reuse it.
void CatalogueConnection::close()
{
    m_open = false;
    m_inTransaction = false;
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
}

QSqlQuery CatalogueConnection::newQuery() const
{
    // Passing false keeps the lookup from opening the connection.
    return QSqlQuery(QSqlDatabase::database(m_name, false));
}

int CatalogueConnection::socket() const
{
    PGconn *connection = pgConnection(QSqlDatabase::database(m_name, false));
    return connection ? PQsocket(connection) : -1;
}

CatalogueError CatalogueConnection::watched(const std::function<bool()> &statement,
                                            const std::function<QSqlError()> &error)
{
    // A closed connection is opened here, so any statement may be the one that connects.
    if (!m_open) {
        const CatalogueError opened = open();
        if (opened.failed())
            return opened;
    }
    // Cleared for each statement, so m_dropped speaks only of the latest one.
    m_dropped = false;
    m_watchdog->arm(socket(), std::chrono::steady_clock::now() + std::chrono::seconds(m_statementTimeout + kGraceSeconds));
    const bool ok = statement();
    // A statement that succeeded counts as success even if the watchdog fired meanwhile.
    const bool fired = m_watchdog->disarm();
    if (ok)
        return {};
    return classify(error(), fired);
}

// A watchdog that fired, or a connection libpq calls bad, closes the connection. Only the
// bad-connection case sets m_dropped. An outage SQLSTATE is Unreachable but leaves the connection
// open. Anything else is Failed.
CatalogueError CatalogueConnection::classify(const QSqlError &error, bool watchdogFired)
{
    if (watchdogFired) {
        close();
        return {CatalogueFault::Unreachable, QStringLiteral("サーバーが応答しません")};
    }
    PGconn *connection = pgConnection(QSqlDatabase::database(m_name, false));
    const QString words = wordsOf(error);
    if (!connection || PQstatus(connection) == CONNECTION_BAD) {
        close();
        m_dropped = true;
        return {CatalogueFault::Unreachable, words};
    }
    if (isOutage(error.nativeErrorCode()))
        return {CatalogueFault::Unreachable, words};
    return {CatalogueFault::Failed, words};
}

CatalogueError CatalogueConnection::run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    const auto statement = [&] {
        // Without values the text runs as it is, with no prepare.
        if (values.isEmpty())
            return query.exec(sql);
        if (!query.prepare(sql))
            return false;
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    };
    const auto error = [&] { return query.lastError(); };
    // Read before the first try, because classify() may close the connection and clear m_open.
    const bool heldIdle = m_open && !m_inTransaction;
    const CatalogueError first = watched(statement, error);
    // The second try happens only when the session was found dropped and the connection had been
    // open outside a transaction. A timeout or an outage SQLSTATE is not retried, and neither is a
    // statement inside a transaction, whose earlier work went with the session.
    if (!(first.unreachable() && m_dropped && heldIdle))
        return first;
    // A new query on the connection that watched() reopens, since close() cleared m_open.
    query = newQuery();
    return watched(statement, error);
}

CatalogueError CatalogueConnection::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = newQuery();
    return run(query, sql, values);
}

CatalogueError CatalogueConnection::begin(bool readOnlySnapshot)
{
    const CatalogueError error = run(readOnlySnapshot ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                                      : QStringLiteral("BEGIN"));
    // Marks a transaction only when BEGIN succeeded.
    m_inTransaction = !error.failed();
    return error;
}

CatalogueError CatalogueConnection::commit()
{
    QSqlQuery query = newQuery();
    const CatalogueError error = run(query, QStringLiteral("COMMIT"));
    // Cleared whatever the outcome, since the transaction is over either way or its session is
    // gone.
    m_inTransaction = false;
    if (error.failed())
        return error;
    // The server answers COMMIT with ROLLBACK for a transaction that failed.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (holds(handle, "PGresult*", "pg_result*")) {
        const PGresult *result = *static_cast<PGresult *const *>(handle.constData());
        if (result && qstrcmp(PQcmdStatus(const_cast<PGresult *>(result)), "ROLLBACK") == 0)
            return {CatalogueFault::Failed, QStringLiteral("変更は取り消されました")};
    }
    return {};
}

// Null when the query holds no libpq result. A NULL value comes out as an empty string, the same
// as an empty value.
std::optional<QByteArray> CatalogueConnection::rowsAsText(const QSqlQuery &query, char afterValue,
                                                          QByteArrayView afterRow) const
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!holds(handle, "PGresult*", "pg_result*"))
        return std::nullopt;
    const PGresult *result = *static_cast<PGresult *const *>(handle.constData());
    if (!result)
        return std::nullopt;
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    QByteArray text;
    // A guess of 24 bytes per value only sizes the buffer; longer values still fit.
    text.reserve(rows * (columns * 24 + afterRow.size()));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Copied by length, so the bytes are taken as libpq gives them.
            text.append(PQgetvalue(result, row, column), PQgetlength(result, row, column));
            text += afterValue;
        }
        text += afterRow;
    }
    return text;
}

void CatalogueConnection::rollback()
{
    // A closed connection has no transaction to end; the flag is cleared either way, and
    // ROLLBACK's own outcome is not reported.
    if (m_open)
        run(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
}

} // namespace store
