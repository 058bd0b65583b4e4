/*
 * Reads and writes the per-folder settings file that points the program at a catalogue server.
 * fromText and text agree on the two keys they know. Writing happens under a file lock. It either
 * replaces the content through a temporary file, or, when no connection string is set, deletes the
 * file, so that a later read falls back to the product-file default.
 */
#include "store/cataloguesettings.h"

#include "store/filelock.h"
#include "store/textfile.h"

#include <QFile>
#include <QStringTokenizer>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace store {
namespace {

QString pathIn(const QString &workDir, QStringView name)
{
    return workDir + u'/' + name.toString();
}

constexpr QStringView kWords = u"商品カタログの設定";

// libpq reads any white space between options as a blank.
QString oneLine(QString conninfo)
{
    for (QChar &c : conninfo) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return conninfo.trimmed();
}

} // namespace

int boundedTimeout(int seconds)
{
    // For example, 0 becomes 2 and 300 becomes 60.
    return std::clamp(seconds, kShortestTimeout, kLongestTimeout);
}

QString CatalogueSettings::text() const
{
    return QStringLiteral("# Sakurabe: the product catalogue this workstation uses. Passwords belong in ~/.pgpass.\n"
                          "conninfo=%1\n"
                          "statement_timeout=%2\n")
        .arg(oneLine(conninfo))
        .arg(statementTimeout);
}

CatalogueSettings CatalogueSettings::fromText(QStringView text)
{
    CatalogueSettings settings;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') || line.startsWith(u'['))
            continue;
        // Only the first '=' splits the line, so a conninfo value that itself contains '='
        // survives whole.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView key = line.first(equals).trimmed();
        const QStringView value = line.sliced(equals + 1).trimmed();
        if (key == u"conninfo") {
            settings.conninfo = value.toString();
        } else if (key == u"statement_timeout") {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            // A value that is not a number leaves the default timeout in place.
            if (ok)
                settings.statementTimeout = boundedTimeout(seconds);
        }
    }
    return settings;
}

std::optional<CatalogueSettings> readCatalogueSettings(const QString &workDir, QString *error)
{
    const FileContent file = readWholeFile(pathIn(workDir, kCatalogueSettingsFileName));
    // A missing file yields defaults with an empty conninfo, which means the product file.
    if (file.status == ReadStatus::Missing)
        return CatalogueSettings{};
    if (file.status == ReadStatus::Unreadable) {
        if (error)
            *error = QStringLiteral("商品カタログの設定(catalogue.ini)を読み込めませんでした") + u'\r' + file.error;
        return std::nullopt;
    }
    return CatalogueSettings::fromText(QString::fromUtf8(file.bytes));
}

QString writeCatalogueSettings(const QString &workDir, const CatalogueSettings &settings)
{
    const QString failed = QStringLiteral("商品カタログの設定(catalogue.ini)の保存に失敗しました");
    const QString target = pathIn(workDir, kCatalogueSettingsFileName);
    // The lock is held until the function returns, covering the delete or the replacement.
    const FileLock lock(pathIn(workDir, u"catalogue.lock"));
    if (!lock.held())
        return lock.refusal(failed, kWords);
    if (!settings.usesCatalogue()) {
        // A file that is already gone counts as success.
        if (::unlink(QFile::encodeName(target).constData()) != 0 && errno != ENOENT)
            return failed + u'\r' + QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    const WriteOutcome written = replaceFileContent(target, pathIn(workDir, u"catalogue.tmp"), settings.text().toUtf8());
    if (!written.ok)
        return failed + u'\r' + written.error;
    return {};
}

} // namespace store
