#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace store {

// A libpq connection string as the user gives it ("host=… dbname=… user=…",
// "service=sakurabe" or a postgresql:// address), read by libpq's own rules.
// Passwords stay where libpq keeps them (~/.pgpass, the service file): a
// connection string that carries one is refused, so none reaches our files.
// A bare word ("sakurabe") is the name of a service.
struct ConnInfo
{
    bool ok = false;
    QString message;                      // why the text cannot be used
    QList<QPair<QString, QString>> options; // keyword and value, as given
    int connectTimeoutSeconds = 0;        // the given connect_timeout, 0 when none

    QString value(const QString &keyword) const;
};

ConnInfo parseConnInfo(const QString &text);

// The keyword=value string that connects: the given options with
// connect_timeout set to `connectTimeoutSeconds`, and the program's name for
// the server's list of sessions unless one is given.
QString connectionString(const ConnInfo &info, int connectTimeoutSeconds);

// What the user sees of a catalogue: host (or socket folder), port, database
// and user, as far as the string names them, or the service.
QString describeConnInfo(const ConnInfo &info);

} // namespace store
