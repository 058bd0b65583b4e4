#pragma once

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

#include <signal.h>

namespace testsupport {

// Whether the private PostgreSQL server of tests/pgserver/pgserver.sh is
// running, as scripts/test.sh starts it. A test of the product catalogue
// checks this in initTestCase; the test list then marks it "catalogue".
inline bool catalogueServerRunning()
{
    return !qEnvironmentVariableIsEmpty("SAKURABE_TEST_PG_HOST");
}

inline constexpr char kNoCatalogueServer[] = "no test database server: run through scripts/test.sh";

// Where a server of pgserver.sh listens: its socket folder, port and superuser.
struct ServerAddress
{
    QString host;
    QString port;
    QString user;

    static ServerAddress fromEnvironment()
    {
        return {qEnvironmentVariable("SAKURABE_TEST_PG_HOST"), qEnvironmentVariable("SAKURABE_TEST_PG_PORT"),
                qEnvironmentVariable("SAKURABE_TEST_PG_USER")};
    }

    QString conninfo(const QString &database) const
    {
        return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(host, port, user, database);
    }
};

// Statements run as the server's superuser, to set a test up or to look
// behind the program's back.
class AdminConnection
{
public:
    AdminConnection(const ServerAddress &server, const QString &database)
    {
        static QAtomicInt counter;
        m_name = QStringLiteral("test-admin-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setConnectOptions(server.conninfo(database) + QStringLiteral(" connect_timeout=10"));
        m_ok = db.open();
        if (!m_ok)
            qWarning("admin connection: %s", qPrintable(db.lastError().text()));
    }
    ~AdminConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    AdminConnection(const AdminConnection &) = delete;
    AdminConnection &operator=(const AdminConnection &) = delete;

    bool ok() const { return m_ok; }

    bool exec(const QString &sql) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (query.exec(sql))
            return true;
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }

    // The first column of the first row, or an invalid value.
    QVariant value(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec() || !query.next()) {
            if (query.lastError().isValid())
                qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
            return {};
        }
        return query.value(0);
    }

private:
    QString m_name;
    bool m_ok = false;
};

// A new empty database on a test server, for one test: its own catalogue,
// never shared with another test running at the same time.
class TestDatabase
{
public:
    explicit TestDatabase(const ServerAddress &server = ServerAddress::fromEnvironment()) : m_server(server)
    {
        static QAtomicInt counter;
        m_name = QStringLiteral("t%1_%2_%3")
                     .arg(QCoreApplication::applicationName().remove(u'-').left(20))
                     .arg(QCoreApplication::applicationPid())
                     .arg(counter.fetchAndAddRelaxed(1));
        const AdminConnection admin(m_server, QStringLiteral("postgres"));
        m_ok = admin.ok() && admin.exec(QStringLiteral("CREATE DATABASE %1").arg(m_name));
    }
    ~TestDatabase()
    {
        const AdminConnection admin(m_server, QStringLiteral("postgres"));
        if (admin.ok())
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    }
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool ok() const { return m_ok; }
    QString name() const { return m_name; }
    QString conninfo() const { return m_server.conninfo(m_name); }
    std::unique_ptr<AdminConnection> admin() const { return std::make_unique<AdminConnection>(m_server, m_name); }

private:
    ServerAddress m_server;
    QString m_name;
    bool m_ok = false;
};

// A server of the test's own, for tests that stop it, start it again or
// freeze it: the shared server of the test run stays up for the others. Under
// scripts/test.sh its state lives in SAKURABE_TEST_PG_SERVERS, so that a test
// that crashes leaves no server running after the run.
class PrivateServer
{
public:
    PrivateServer()
        : m_state(qEnvironmentVariableIsEmpty("SAKURABE_TEST_PG_SERVERS")
                      ? QDir::tempPath() + QStringLiteral("/sakurabe-pgstate-XXXXXX")
                      : qEnvironmentVariable("SAKURABE_TEST_PG_SERVERS") + QStringLiteral("/server-XXXXXX"))
    {
        const QString out = script({QStringLiteral("start"), m_state.path()});
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
            const QString assignment = line.section(u' ', 1);
            const QString key = assignment.section(u'=', 0, 0);
            const QString value = assignment.section(u'=', 1);
            if (key == u"SAKURABE_TEST_PG_HOST")
                m_address.host = value;
            else if (key == u"SAKURABE_TEST_PG_PORT")
                m_address.port = value;
            else if (key == u"SAKURABE_TEST_PG_USER")
                m_address.user = value;
        }
    }
    ~PrivateServer() { script({QStringLiteral("stop"), m_state.path()}); }
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    bool ok() const { return !m_address.host.isEmpty(); }
    const ServerAddress &address() const { return m_address; }

    // "fast" ends every session and rolls back what they had not committed;
    // "immediate" kills the server outright.
    bool down(const QString &mode = QStringLiteral("fast")) const
    {
        script({QStringLiteral("down"), m_state.path(), mode});
        return m_lastExit == 0;
    }
    bool up() const
    {
        script({QStringLiteral("up"), m_state.path()});
        return m_lastExit == 0;
    }

    // The server's main process, which takes new connections.
    qint64 postmasterPid() const
    {
        QFile pidFile(QDir(dataFolder()).filePath(QStringLiteral("postmaster.pid")));
        if (!pidFile.open(QIODevice::ReadOnly))
            return -1;
        return pidFile.readLine().trimmed().toLongLong();
    }
    // Stops (SIGSTOP) or continues (SIGCONT) one of this server's processes,
    // so that it holds connections without answering them.
    static bool freeze(qint64 pid, bool frozen) { return pid > 0 && ::kill(static_cast<pid_t>(pid), frozen ? SIGSTOP : SIGCONT) == 0; }

private:
    QString dataFolder() const
    {
        QFile root(QDir(m_state.path()).filePath(QStringLiteral("pg-root")));
        if (!root.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(root.readAll().trimmed()) + QStringLiteral("/data");
    }

    QString script(const QStringList &args) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(SAKURABE_SOURCE_DIR "/tests/pgserver/pgserver.sh"), args);
        m_lastExit = -1;
        if (!process.waitForFinished(120000))
            return {};
        m_lastExit = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir m_state;
    ServerAddress m_address;
    mutable int m_lastExit = 0;
};

} // namespace testsupport
