/*
 * Serves the product file's content from a PostgreSQL catalogue and falls back to the
 * workstation's offline copy when the server cannot be reached. read drives each public query.
 * seed loads the last copy once. reachCatalogue opens the connection and checks the layout until
 * one check succeeds. fetchIfMoved refreshes the in-memory snapshot only when the catalogue's
 * identity or revision changed, patching it through changesSince where it can. keepCopy then
 * writes or confirms the copy. After an unreachable server, reads answer from the copy until
 * kRetryAfterFailure passes. All of this state is mutable and changes inside const methods.
 */
#include "store/productcatalogue.h"

#include "store/catalogueconnection.h"
#include "store/cataloguemessages.h"
#include "store/catalogueschema.h"
#include "store/cp932.h"
#include "store/productcontent.h"
#include "store/recordline.h"

#include <QSqlQuery>
#include <QSysInfo>

namespace store {
namespace {

constexpr QStringView kReadFailed = u"商品カタログの読み込みに失敗しました";
// A copy found current is noted again after this long, not at every read.
constexpr qint64 kConfirmEverySeconds = 60;

// The string makes a round trip through the settings file's text, so it compares equal to what a
// copy state stored: newlines become blanks and the edges are trimmed.
QString sameConninfo(const QString &conninfo)
{
    return CatalogueSettings::fromText(CatalogueSettings{conninfo}.text()).conninfo;
}

QString fieldList()
{
    return fieldColumns().join(QStringLiteral(", "));
}

// The product file the rows make: the header, then each record's 22 stored
// fields, each followed by TAB, as a save of the product file writes them.
std::optional<QByteArray> contentOfRows(const CatalogueConnection &connection, const QSqlQuery &rows)
{
    // Each row becomes its fields, each ended by a TAB, with a CRLF line end. The result is
    // prefixed with the header and encoded as CP932, like a saved product file.
    const std::optional<QByteArray> lines = connection.rowsAsText(rows, '\t', "\r\n");
    if (!lines)
        return std::nullopt;
    return toCp932(productFileHeader() + QStringLiteral("\r\n") + QString::fromUtf8(*lines));
}

} // namespace

struct ProductCatalogue::Read
{
    bool ok = true;
    QString message; // why nothing could be read, or the notice for a copy
    QByteArray content;
    QString version;
    CopySource copy;
};

ProductCatalogue::ProductCatalogue(const CatalogueSettings &settings, const QString &workDir, const QString &workstation)
    : m_settings(settings)
    , m_workstation(workstation.isEmpty() ? QSysInfo::machineHostName() : workstation)
    , m_copy(workDir)
    , m_connection(std::make_unique<CatalogueConnection>(settings))
{
    m_settings.conninfo = sameConninfo(m_settings.conninfo);
}

ProductCatalogue::~ProductCatalogue() = default;

QString ProductCatalogue::wording() const
{
    return QStringLiteral("商品カタログ");
}

QString ProductCatalogue::version() const
{
    return m_snapshot.catalogueId + u'/' + QString::number(m_snapshot.revision);
}

// The open runs on every call, but the layout is checked only until one check succeeds. create
// makes tables only in an empty database. schemaRefusal turns a foreign, newer or failed check
// into an error.
CatalogueError ProductCatalogue::reachCatalogue(bool create) const
{
    CatalogueError error = m_connection->open();
    if (error.failed() || m_schemaChecked)
        return error;
    SchemaCheck check = checkSchema(*m_connection);
    if (create && !check.error.failed() && check.state == SchemaState::Empty)
        check = createSchema(*m_connection);
    error = schemaRefusal(check);
    m_schemaChecked = !error.failed();
    return error;
}

CatalogueError ProductCatalogue::fetchIfMoved() const
{
    QSqlQuery query = m_connection->newQuery();
    const QString sql = QStringLiteral("SELECT catalogue_id, revision, replaced_revision FROM sakurabe_catalogue");
    CatalogueError error = m_connection->run(query, sql);
    if (error.failed())
        return error;
    // The cheap check comes first. The same identity and revision means the snapshot is current,
    // and no transaction is opened.
    if (query.next() && query.value(0).toString() == m_snapshot.catalogueId
        && query.value(1).toLongLong() == m_snapshot.revision)
        return {};

    // The revision and the rows of one moment.
    error = m_connection->begin(true);
    if (!error.failed())
        error = m_connection->run(query, sql);
    if (!error.failed() && !query.next())
        error = {CatalogueFault::Failed, QStringLiteral("sakurabe_catalogue が空です")};
    Snapshot fetched;
    if (!error.failed()) {
        fetched.catalogueId = query.value(0).toString();
        fetched.revision = query.value(1).toLongLong();
        // What changed since this workstation's last read, when it knows
        // that read and nothing replaced every product since.
        const bool known = fetched.catalogueId == m_snapshot.catalogueId && m_snapshot.revision >= 0
            && query.value(2).toLongLong() <= m_snapshot.revision && m_snapshot.revision < fetched.revision;
        std::optional<QByteArray> changed;
        if (known)
            error = changesSince(m_snapshot.revision, &changed);
        if (!error.failed() && changed) {
            fetched.content = std::move(*changed);
        } else if (!error.failed()) {
            QSqlQuery rows = m_connection->newQuery();
            error = m_connection->run(rows, QStringLiteral("SELECT %1 FROM sakurabe_products ORDER BY number").arg(fieldList()));
            std::optional<QByteArray> content;
            if (!error.failed() && !(content = contentOfRows(*m_connection, rows)))
                error = {CatalogueFault::Failed, QStringLiteral("商品の一覧を読み取れませんでした")};
            if (content)
                fetched.content = std::move(*content);
        }
    }
    if (!error.failed())
        error = m_connection->commit();
    if (error.failed()) {
        m_connection->rollback();
        return error;
    }
    // The snapshot is replaced only after the commit, so a failed fetch keeps the previous content
    // and revision.
    m_snapshot = std::move(fetched);
    return {};
}

// The known content with the products changed and removed since `revision`
// applied, by the product file's own rules; nothing when so much changed
// that fetching everything is quicker.
CatalogueError ProductCatalogue::changesSince(qint64 revision, std::optional<QByteArray> *content) const
{
    // Asking for one row more than the limit shows that there are too many changes without
    // counting them.
    constexpr int kMostChanges = 200;
    QSqlQuery rows = m_connection->newQuery();
    CatalogueError error = m_connection->run(
        rows, QStringLiteral("SELECT %1 FROM sakurabe_products WHERE revision > ? ORDER BY number LIMIT %2")
                  .arg(fieldList())
                  .arg(kMostChanges + 1),
        {revision});
    QSqlQuery removed = m_connection->newQuery();
    if (!error.failed())
        error = m_connection->run(removed, QStringLiteral("SELECT number FROM sakurabe_removed WHERE revision > ?"), {revision});
    if (error.failed())
        return error;
    const std::optional<QByteArray> lines = m_connection->rowsAsText(rows, '\t', "\n");
    // With more than 200 changed rows, content stays empty and the caller fetches every product.
    if (!lines || rows.size() > kMostChanges)
        return {};
    QByteArray updated = m_snapshot.content;
    int gone = 0;
    // Removals are applied before changed rows. A number removed and later added again has a
    // product revision above its removal, so it is put back.
    while (removed.next())
        updated = contentWithout(updated, toCp932(removed.value(0).toString()), &gone);
    const QByteArray encoded = toCp932(QString::fromUtf8(*lines));
    for (const QByteArrayView line : lineViews(encoded)) {
        SaveState placed = SaveState::New;
        // contentWithRecord places each line by its number, following the product file's own
        // rules.
        updated = contentWithRecord(updated, line, lineNumber(line), &placed);
    }
    *content = std::move(updated);
    return {};
}

// The copy of the last session stands in until the catalogue says it has
// moved on, so a screen opens without fetching every product again.
void ProductCatalogue::seed() const
{
    if (m_seeded)
        return;
    m_seeded = true;
    const CopyState state = m_copy.readState();
    m_lastConfirmed = state.current;
    m_offlineNoted = state.offlineSince.isValid();
    // Revision -1 means there is no usable copy.
    if (state.revision < 0)
        return;
    std::optional<QByteArray> content = copyContent(state);
    if (!content)
        return;
    // The on-disk copy already holds this content, so it is marked written and keepCopy does not
    // rewrite it.
    m_snapshot = {state.catalogueId, state.revision, std::move(*content), true};
}

// The copy's products, when the copy is of this catalogue. The copy this
// workstation last wrote or read is in memory already: reading while the
// server is away must not read a few megabytes from disk at every keystroke.
std::optional<QByteArray> ProductCatalogue::copyContent(const CopyState &state) const
{
    // A copy of another server, or a copy without an identity, is never used.
    if (state.conninfo != m_settings.conninfo || state.catalogueId.isEmpty())
        return std::nullopt;
    if (m_snapshot.copyWritten && state.catalogueId == m_snapshot.catalogueId && state.revision == m_snapshot.revision)
        return m_snapshot.content;
    return m_copy.readContent();
}

ProductCatalogue::Read ProductCatalogue::read() const
{
    seed();
    // Right after the server failed to answer, the copy answers at once:
    // a lookup a keystroke runs must not wait for a dead server each time.
    CatalogueError error{CatalogueFault::Unreachable, m_lastFailure};
    if (std::chrono::steady_clock::now() >= m_retryAfter) {
        error = reachCatalogue(false);
        if (!error.failed())
            error = fetchIfMoved();
    }
    // Only an unreachable server falls back to the copy. Any other failure returns a message and
    // no content.
    if (error.unreachable())
        return fromCopy(error);
    Read result;
    if (error.failed()) {
        result.ok = false;
        result.message = catalogueMessage(kReadFailed, error);
        return result;
    }
    keepCopy();
    result.content = m_snapshot.content;
    result.version = version();
    return result;
}

ProductCatalogue::Read ProductCatalogue::fromCopy(const CatalogueError &error) const
{
    // The window is set only once it has expired, so repeated reads inside it do not push it
    // further away.
    if (std::chrono::steady_clock::now() >= m_retryAfter) {
        m_retryAfter = std::chrono::steady_clock::now() + kRetryAfterFailure;
        m_lastFailure = error.detail;
    }
    noteOffline();
    Read result;
    const CopyState state = m_copy.readState();
    std::optional<QByteArray> content = copyContent(state);
    if (!content) {
        result.ok = false;
        result.message = catalogueMessage(kReadFailed, error) + u'\r' + QStringLiteral("この端末には前回の内容もありません");
        return result;
    }
    result.content = std::move(*content);
    result.copy = {true, state.current};
    result.version = state.catalogueId + u'/' + QString::number(state.revision);
    result.message = offlineNotice(result.copy);
    return result;
}

void ProductCatalogue::keepCopy() const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_retryAfter = {};
    // The first read after a fetch writes the content. copyWritten records whether the write
    // succeeded, so a failed write is tried again on the next read.
    if (!m_snapshot.copyWritten) {
        const CopyState state{m_settings.conninfo, m_snapshot.catalogueId, m_snapshot.revision, now, {}};
        m_snapshot.copyWritten = m_copy.write(m_snapshot.content, state).isEmpty();
        m_lastConfirmed = now;
        m_offlineNoted = false;
        return;
    }
    // Once the copy is written, the state is rewritten only to clear an offline mark or when the
    // last confirmation is at least 60 seconds old.
    if (!m_offlineNoted && m_lastConfirmed.isValid() && m_lastConfirmed.secsTo(now) < kConfirmEverySeconds)
        return;
    const QString conninfo = m_settings.conninfo;
    const QString id = m_snapshot.catalogueId;
    const qint64 revision = m_snapshot.revision;
    m_copy.changeState([&](CopyState &state) {
        state.offlineSince = {};
        // Only a copy of what this program read is confirmed.
        if (state.conninfo == conninfo && state.catalogueId == id && state.revision == revision)
            state.current = now;
    });
    m_lastConfirmed = now;
    m_offlineNoted = false;
}

// offlineSince is set only when empty, so it keeps the earliest time the server stopped answering.
void ProductCatalogue::noteOffline() const
{
    if (m_offlineNoted)
        return;
    m_offlineNoted = true;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_copy.changeState([&](CopyState &state) {
        if (!state.offlineSince.isValid())
            state.offlineSince = now;
    });
}

ProductFileEnsureResult ProductCatalogue::ensureProductFile(const std::function<void(const QString &)> &) const
{
    const Read read = this->read();
    ProductFileEnsureResult result;
    result.ok = read.ok;
    result.message = read.message;
    result.copy = read.copy;
    return result;
}

EntryList ProductCatalogue::listEntries() const
{
    const Read read = this->read();
    EntryList result;
    result.ok = read.ok;
    result.message = read.message;
    result.copy = read.copy;
    result.entries = entriesOf(read.content);
    return result;
}

RecordLookup ProductCatalogue::findRecord(QStringView number) const
{
    RecordLookup result;
    if (number.isEmpty())
        return result;
    const Read read = this->read();
    result.ok = read.ok;
    result.message = read.message;
    result.copy = read.copy;
    result.recordText = findRecordIn(read.content, number);
    result.version = read.version;
    return result;
}

ProductContent ProductCatalogue::readContent() const
{
    Read read = this->read();
    ProductContent result;
    result.ok = read.ok;
    result.message = read.message;
    result.copy = read.copy;
    result.bytes = std::move(read.content);
    return result;
}

FileResult ProductCatalogue::prepare(int *products) const
{
    // Clearing the retry window makes prepare always try the server, even right after a failure.
    m_retryAfter = {};
    const CatalogueError error = reachCatalogue(true);
    if (error.failed())
        return FileResult::failure(catalogueMessage({}, error));
    const Read read = this->read();
    // Content served from the copy counts as a failure here.
    if (!read.ok || read.copy.used)
        return FileResult::failure(read.message);
    if (products)
        *products = static_cast<int>(lineViews(read.content).size()) - 1;
    return FileResult::success();
}

CatalogueStatus ProductCatalogue::status() const
{
    seed();
    CatalogueStatus status;
    // status always tries the server and ignores the retry window. It clears the offline mark once
    // the server answers.
    CatalogueError error = reachCatalogue(false);
    QSqlQuery query = m_connection->newQuery();
    if (!error.failed())
        error = m_connection->run(query, QStringLiteral("SELECT count(*) FROM sakurabe_products"));
    if (!error.failed() && query.next()) {
        status.connected = true;
        status.products = query.value(0).toInt();
        if (m_offlineNoted) {
            m_offlineNoted = false;
            m_copy.changeState([](CopyState &state) { state.offlineSince = {}; });
        }
        return status;
    }
    status.message = catalogueMessage({}, error);
    // Errors other than an unreachable server are reported without consulting the copy.
    if (!error.unreachable())
        return status;
    noteOffline();
    status.offline = true;
    const CopyState state = m_copy.readState();
    status.offlineSince = state.offlineSince;
    if (copyContent(state))
        status.copy = {true, state.current};
    return status;
}

// A fresh connection checks the layout without creating or upgrading anything. An empty database
// is reported as usable, but connected stays false.
CatalogueStatus probeCatalogue(const CatalogueSettings &settings)
{
    CatalogueStatus status;
    CatalogueConnection connection(settings);
    SchemaCheck check;
    check.error = connection.open();
    if (!check.error.failed())
        check = checkSchema(connection, false);
    CatalogueError error = check.error;
    if (!error.failed() && check.state == SchemaState::Empty) {
        status.message = QStringLiteral("商品カタログのサーバーに接続できました") + u'\r'
            + QStringLiteral("このデータベースはまだ空です。設定を保存すると商品カタログを用意します");
        return status;
    }
    if (!error.failed())
        error = schemaRefusal(check);
    QSqlQuery query = connection.newQuery();
    if (!error.failed())
        error = connection.run(query, QStringLiteral("SELECT count(*) FROM sakurabe_products"));
    if (!error.failed() && query.next()) {
        status.connected = true;
        status.products = query.value(0).toInt();
        status.message = QStringLiteral("商品カタログに接続できました") + u'\r'
            + QStringLiteral("登録されている商品: %1件").arg(status.products);
        return status;
    }
    status.offline = error.unreachable();
    status.message = catalogueMessage({}, error);
    return status;
}

} // namespace store
