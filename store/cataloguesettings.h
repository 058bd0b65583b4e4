#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace store {

// "catalogue.ini" in the working folder, beside user.dat: where the products
// live when they are not in the product file. user.dat keeps its nine lines.
inline constexpr QStringView kCatalogueSettingsFileName = u"catalogue.ini";

// How long the program waits for the server, in seconds, unless the
// connection string or catalogue.ini says otherwise.
inline constexpr int kDefaultConnectTimeout = 5;
inline constexpr int kDefaultStatementTimeout = 5;
// The bounds a given timeout is held to: libpq waits for ever on 0, and
// counts 1 as 2.
inline constexpr int kShortestTimeout = 2;
inline constexpr int kLongestTimeout = 60;

struct CatalogueSettings
{
    QString conninfo;           // empty: the products live in the product file
    int statementTimeout = kDefaultStatementTimeout; // seconds

    bool usesCatalogue() const { return !conninfo.trimmed().isEmpty(); }

    // The file's text: a comment, then "conninfo=…" and "statement_timeout=…".
    QString text() const;
    // Unknown keys, comments, "[section]" lines and blank lines are skipped;
    // a timeout outside its bounds is brought within them.
    static CatalogueSettings fromText(QStringView text);
};

// Reads catalogue.ini from `workDir`. A missing file is the product file;
// a file that cannot be read gives nothing and `error`.
std::optional<CatalogueSettings> readCatalogueSettings(const QString &workDir, QString *error = nullptr);

// Writes catalogue.ini, or removes it for the product file, under its lock.
// Empty on success, otherwise the message for the user.
QString writeCatalogueSettings(const QString &workDir, const CatalogueSettings &settings);

int boundedTimeout(int seconds);

} // namespace store
