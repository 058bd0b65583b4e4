/*
 * Keeps the workstation's offline copy and its state file. Both are replaced whole through
 * temporary files, under one lock file. CopyState serialises to key=value lines. OfflineCopy reads
 * either file without the lock and writes them under it, the content before the state.
 */
#include "store/offlinecopy.h"

#include "store/textfile.h"

namespace store {
namespace {

constexpr QStringView kWriteFailed = u"商品カタログの控えを書けませんでした";
constexpr QStringView kCopyWords = u"商品カタログの控え";

QDateTime timeOf(QByteArrayView text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

QByteArray textOf(const QDateTime &time)
{
    // An invalid time is written as an empty value, which parses back as invalid.
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs).toLatin1() : QByteArray();
}

} // namespace

QByteArray CopyState::text() const
{
    QByteArray out;
    out += "conninfo=" + conninfo.toUtf8() + '\n';
    out += "catalogue=" + catalogueId.toUtf8() + '\n';
    out += "revision=" + QByteArray::number(revision) + '\n';
    out += "current=" + textOf(current) + '\n';
    out += "offline-since=" + textOf(offlineSince) + '\n';
    return out;
}

CopyState CopyState::fromText(QByteArrayView text)
{
    CopyState state;
    for (const QByteArray &line : splitLines(text)) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArrayView key = QByteArrayView(line).first(equals);
        const QByteArrayView value = QByteArrayView(line).sliced(equals + 1);
        if (key == "conninfo") {
            state.conninfo = QString::fromUtf8(value);
        } else if (key == "catalogue") {
            state.catalogueId = QString::fromUtf8(value);
        } else if (key == "revision") {
            bool ok = false;
            const qint64 revision = value.toLongLong(&ok);
            // A revision that cannot be parsed reads as -1, the same as no copy at all.
            state.revision = ok ? revision : -1;
        } else if (key == "current") {
            state.current = timeOf(value);
        } else if (key == "offline-since") {
            state.offlineSince = timeOf(value);
        }
    }
    return state;
}

OfflineCopy::OfflineCopy(const QString &workDir, std::chrono::milliseconds lockWait)
    : m_copy(workDir + u'/' + kCatalogueCopyFileName.toString())
    , m_work(workDir + QStringLiteral("/商品カタログ.tmp"))
    , m_lock(workDir + QStringLiteral("/商品カタログ.lock"))
    , m_state(workDir + u'/' + kCatalogueStateFileName.toString())
    , m_stateWork(workDir + QStringLiteral("/catalogue.state.tmp"))
    , m_lockWait(lockWait)
{
}

CopyState OfflineCopy::readState() const
{
    const FileContent file = readWholeFile(m_state);
    // A missing or unreadable state file gives the default state, whose revision is -1.
    return file.status == ReadStatus::Ok ? CopyState::fromText(file.bytes) : CopyState{};
}

std::optional<QByteArray> OfflineCopy::readContent() const
{
    FileContent file = readWholeFile(m_copy);
    if (file.status != ReadStatus::Ok)
        return std::nullopt;
    return std::move(file.bytes);
}

QString OfflineCopy::write(QByteArrayView content, const CopyState &state) const
{
    const FileLock lock(m_lock, m_lockWait);
    if (!lock.held())
        return lock.refusal(kWriteFailed, kCopyWords);
    const CopyState stored = readState();
    // A later revision of the same catalogue is left alone. For example, stored 12 and incoming 10
    // writes nothing and reports success, while an equal revision is rewritten.
    if (stored.conninfo == state.conninfo && stored.catalogueId == state.catalogueId && stored.revision > state.revision)
        return {};
    // The content is written first, so that if the state write fails, the old state never names
    // content that was not written.
    const WriteOutcome copy = replaceFileContent(m_copy, m_work, content);
    if (!copy.ok)
        return copy.error;
    const WriteOutcome written = replaceFileContent(m_state, m_stateWork, state.text());
    return written.ok ? QString() : written.error;
}

QString OfflineCopy::changeState(const std::function<void(CopyState &)> &change) const
{
    const FileLock lock(m_lock, m_lockWait);
    if (!lock.held())
        return lock.refusal(kWriteFailed, kCopyWords);
    // The state is read inside the lock, so another process's change between reading and writing
    // is not lost.
    CopyState state = readState();
    change(state);
    const WriteOutcome written = replaceFileContent(m_state, m_stateWork, state.text());
    return written.ok ? QString() : written.error;
}

} // namespace store
