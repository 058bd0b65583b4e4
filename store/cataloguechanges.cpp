// The catalogue's changes: save, delete, restore and import. Each is one
// transaction that first counts the catalogue's revision up, which also
// makes writers of the catalogue take their turns, and records who changed
// what, when, under a change identity of its own. When the answer to the
// COMMIT is lost, the program asks the server again whether that change
// is there, so it can tell the user whether the product was saved.
#include "store/productcatalogue.h"

#include "store/catalogueconnection.h"
#include "store/cataloguemessages.h"
#include "store/catalogueschema.h"
#include "store/cp932.h"
#include "store/productcontent.h"

#include <QSqlQuery>
#include <QUuid>

namespace store {
namespace {

// Rows a statement of an import or a restore inserts at once.
constexpr int kRowsPerInsert = 100;

// Builds one INSERT with `rows` value tuples. Each tuple holds one "?" per field column, then "?"
// for revision, now() for changed_at, and "?" each for changed_by and change_id. So every row
// binds the field count plus 3 values, and binding with fewer or more fails the statement. With 22
// columns and rows = 2, that is 50 bound values.
QString insertStatement(int rows)
{
    const QStringList &columns = fieldColumns();
    QString placeholders = QStringLiteral("(");
    for (qsizetype i = 0; i < columns.size(); ++i)
        placeholders += QStringLiteral("?, ");
    placeholders += QStringLiteral("?, now(), ?, ?)");
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values.append(placeholders);
    return QStringLiteral("INSERT INTO sakurabe_products (%1, revision, changed_at, changed_by, change_id) VALUES %2")
        .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

// A one-row insert that, when `number` already exists, overwrites the field columns after the
// first and the four bookkeeping columns with the incoming row's values. It binds exactly what
// insertStatement(1) binds.
QString upsertStatement()
{
    QStringList updates;
    for (const QString &column : fieldColumns().mid(1))
        updates.append(QStringLiteral("%1 = EXCLUDED.%1").arg(column));
    for (const char *column : {"revision", "changed_at", "changed_by", "change_id"})
        updates.append(QStringLiteral("%1 = EXCLUDED.%1").arg(QLatin1String(column)));
    return insertStatement(1) + QStringLiteral(" ON CONFLICT (number) DO UPDATE SET ") + updates.join(QStringLiteral(", "));
}

// The record's 22 fields as a save of the product file stores them: its
// line, cut at TABs, in what code page 932 keeps of each character.
QVariantList storedFields(const ProductRecord &record, QByteArray *line)
{
    *line = toCp932(record.recordText());
    // The line is encoded to code page 932 and decoded again, so the stored fields hold only what
    // that encoding keeps. `line` keeps the encoded bytes for the snapshot update after the save.
    const QStringList cells = fromCp932(*line).split(u'\t');
    QVariantList fields;
    // The cells are fitted to the column count. A line with too few TABs gets default QStrings for
    // the missing fields, and cells beyond the last column are dropped.
    for (qsizetype i = 0; i < fieldColumns().size(); ++i)
        fields.append(cells.value(i));
    return fields;
}

// A change refused or cut short because the server is away: what did not
// happen, said plainly. Nothing is kept to be sent later.
QString unreachableMessage(bool began, const CatalogueError &error, QStringView what)
{
    // `began` picks the wording: either the connection broke after the transaction opened, or no
    // connection was made at all. Either way nothing was changed.
    const QString first = began
        ? QStringLiteral("商品カタログとの接続が切れたため、%1されませんでした").arg(what)
        : QStringLiteral("商品カタログに接続できないため、%1できませんでした").arg(what);
    // The lines are joined with '\r', like every message here. The server's own words come last,
    // and only when there are any.
    QString message = first + u'\r' + QStringLiteral("接続が戻ってから、もう一度%1して下さい").arg(what);
    if (!error.detail.isEmpty())
        message += u'\r' + error.detail;
    return message;
}

// A fresh UUID for each change, written into change_id of every row the change writes. After a
// lost COMMIT answer, those rows tell whether this change reached the server.
QString newChangeId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// "catalogue/revision", as the reads give it.
bool parseVersion(const QString &version, QString *catalogueId, qint64 *revision)
{
    // "c1/42" gives catalogueId "c1", revision 42 and true. Without a slash the id is empty and
    // the revision -1. A non-numeric tail gives revision 0 and false.
    const qsizetype slash = version.lastIndexOf(u'/');
    bool ok = false;
    *revision = slash < 0 ? -1 : version.sliced(slash + 1).toLongLong(&ok);
    *catalogueId = slash < 0 ? QString() : version.first(slash);
    return ok;
}

} // namespace

// The outcome of one change(). `revision` stays -1 and `catalogueId` stays empty unless the
// revision counter was counted up.
struct ProductCatalogue::Change
{
    CatalogueError error;
    bool began = false;     // the transaction was opened on the server
    bool committed = false;
    bool uncertain = false; // the COMMIT went out and its answer was lost
    qint64 revision = -1;
    QString catalogueId;
};


// Runs `body` inside one transaction, after counting the revision up. It commits only when neither
// the bump nor the body failed and the body left `keep` true. The caller reads the flags to tell
// never tried, refused, rolled back, committed, and unknown apart.
ProductCatalogue::Change ProductCatalogue::change(
    const std::function<CatalogueError(qint64 revision, const QString &catalogueId, bool *keep)> &body) const
{
    Change result;
    // A change always asks the server, even right after it failed to answer.
    m_retryAfter = {};
    // When the catalogue cannot be reached, nothing is begun and `began` stays false.
    result.error = reachCatalogue(false);
    if (result.error.failed())
        return result;
    result.error = m_connection->begin();
    if (result.error.failed())
        return result;
    // From here on the failure message says the change was cut short, not that it never started.
    result.began = true;
    QSqlQuery query = m_connection->newQuery();
    result.error = m_connection->run(
        query, QStringLiteral("UPDATE sakurabe_catalogue SET revision = revision + 1 RETURNING revision, catalogue_id"));
    // An answer without a row means the counter row is missing, which is treated as a failure.
    if (!result.error.failed() && !query.next())
        result.error = {CatalogueFault::Failed, QStringLiteral("sakurabe_catalogue が空です")};
    // The body clears `keep` to undo the change without an error. Examples are a save conflict or
    // a delete that found nothing, and either way the revision bump is undone.
    bool keep = true;
    if (!result.error.failed()) {
        result.revision = query.value(0).toLongLong();
        result.catalogueId = query.value(1).toString();
        result.error = body(result.revision, result.catalogueId, &keep);
    }
    if (result.error.failed() || !keep) {
        m_connection->rollback();
        return result;
    }
    // Only a failed COMMIT whose cause is an unreachable server is uncertain. A COMMIT the server
    // answered with ROLLBACK is Failed, so it counts as not committed and certain.
    result.error = m_connection->commit();
    result.committed = !result.error.failed();
    result.uncertain = result.error.unreachable();
    return result;
}

SaveResult ProductCatalogue::saveRecord(const ProductRecord &record, const SaveCondition &condition) const
{
    constexpr QStringView kSaveFailed = u"商品カタログへの保存に失敗しました";
    // A bad number is refused before the server is asked, so no revision is spent.
    if (!isRegistrationNumber(record.number))
        return failure<SaveResult>(kSaveFailed, QStringLiteral("登録番号は0001から9999までの4桁の数字で指定してください"));
    QByteArray line;
    const QVariantList fields = storedFields(record, &line);
    // The id is made before the change so that the check after a lost COMMIT can compare against
    // it.
    const QString changeId = newChangeId();

    SaveResult result;
    bool conflict = false;
    QDateTime otherTime;
    QString otherWorkstation;
    const Change change = this->change([&](qint64 revision, const QString &catalogueId, bool *keep) {
        QSqlQuery query = m_connection->newQuery();
        // The LEFT JOIN onto a one-row table always yields exactly one row. The product's
        // revision, time and workstation are NULL when it does not exist. The last column tells
        // whether any product has a higher number.
        CatalogueError error = m_connection->run(
            query,
            QStringLiteral("SELECT p.revision, p.changed_at, p.changed_by, "
                           "EXISTS (SELECT 1 FROM sakurabe_products WHERE number > ?) "
                           "FROM (SELECT 1) AS one LEFT JOIN sakurabe_products p ON p.number = ?"),
            {record.number, record.number});
        if (error.failed() || !query.next())
            return error;
        // The product exists when its revision column is not NULL.
        const bool existed = !query.isNull(0);
        // The save is checked against the version the editor loaded only when there is one and the
        // product still exists.
        if (condition.loadedVersion && existed) {
            QString loadedCatalogue;
            qint64 loadedRevision = -1;
            parseVersion(*condition.loadedVersion, &loadedCatalogue, &loadedRevision);
            // Example: loaded "c1/40" and the product now carries revision 41, so another
            // workstation saved it since and this save is refused. A different catalogue id means
            // the loaded version came from another catalogue, which is refused as well.
            if (query.value(0).toLongLong() > loadedRevision
                || loadedCatalogue != catalogueId) {
                conflict = true;
                otherTime = query.value(1).toDateTime();
                otherWorkstation = query.value(2).toString();
                *keep = false;
                return error;
            }
        }
        // The state says where the record lands: over an existing one, before a higher number, or
        // after every existing number.
        result.state = existed ? SaveState::Overwritten : (query.value(3).toBool() ? SaveState::Inserted : SaveState::New);
        // Binds the fields, then this change's revision, the workstation and the change id,
        // matching the upsert's tuple.
        return m_connection->run(query, upsertStatement(), fields + QVariantList{revision, m_workstation, changeId});
    });

    // Nothing was written; the message names who changed the product and when.
    if (conflict)
        return changedElsewhere(otherTime, otherWorkstation);
    if (change.uncertain) {
        // Whether the product is there decides what the user is told.
        QSqlQuery query = m_connection->newQuery();
        const CatalogueError asked = m_connection->run(
            query, QStringLiteral("SELECT change_id FROM sakurabe_products WHERE number = ?"), {record.number});
        // The connection is still gone, so whether the save landed cannot be told.
        if (asked.failed())
            return refused<SaveResult>(QStringLiteral("商品カタログとの接続が保存の途中で切れたため、保存されたかどうか確かめられませんでした")
                                       + u'\r' + QStringLiteral("接続が戻ったら、登録商品一覧で確かめて下さい"));
        // A missing row, or another change id, means this save is not there. A later save of the
        // same number by another workstation also replaces change_id, so that case too reads as
        // not saved.
        if (!query.next() || query.value(0).toString() != changeId)
            return refused<SaveResult>(QStringLiteral("商品カタログとの接続が切れたため、保存されませんでした") + u'\r'
                                       + change.error.detail);
    } else if (!change.committed) {
        // The wording depends on the cause: an unreachable server gets the retry advice, any other
        // failure the server's reason.
        if (change.error.unreachable())
            return refused<SaveResult>(unreachableMessage(change.began, change.error, u"保存"));
        return refused<SaveResult>(catalogueMessage(kSaveFailed, change.error));
    }

    // This workstation's view moves on with its own change, when it was
    // the only one.
    if (m_snapshot.catalogueId == change.catalogueId && m_snapshot.revision == change.revision - 1) {
        SaveState placed = SaveState::New;
        m_snapshot.content = contentWithRecord(m_snapshot.content, line, record.number.toInt(), &placed);
        m_snapshot.revision = change.revision;
        // The content changed, so copyWritten is cleared.
        m_snapshot.copyWritten = false;
    }
    // Returned in the form parseVersion reads, so a later save can pass it back as the loaded
    // version.
    result.version = change.catalogueId + u'/' + QString::number(change.revision);
    return result;
}

DeleteResult ProductCatalogue::deleteRecord(QStringView number) const
{
    constexpr QStringView kDeleteFailed = u"商品カタログからの削除に失敗しました";
    DeleteResult result;
    // An empty number deletes nothing and does not reach the server; `removed` stays 0.
    if (number.isEmpty())
        return result;
    const QString key = number.toString();
    const Change change = this->change([&](qint64 revision, const QString &, bool *keep) {
        QSqlQuery query = m_connection->newQuery();
        const CatalogueError error
            = m_connection->run(query, QStringLiteral("DELETE FROM sakurabe_products WHERE number = ?"), {key});
        // When no row went, `keep` is false, so the transaction rolls back and the revision is not
        // spent.
        result.removed = error.failed() ? 0 : query.numRowsAffected();
        *keep = result.removed > 0;
        if (error.failed() || !*keep)
            return error;
        // The other workstations learn of it at their next read.
        return m_connection->run(QStringLiteral("INSERT INTO sakurabe_removed (number, revision) VALUES (?, ?) "
                                                "ON CONFLICT (number) DO UPDATE SET revision = EXCLUDED.revision"),
                                 {key, revision});
    });
    // After a lost COMMIT, a product that is gone counts as deleted. `result.removed` still holds
    // the count from inside the change.
    if (change.uncertain) {
        QSqlQuery query = m_connection->newQuery();
        const CatalogueError asked
            = m_connection->run(query, QStringLiteral("SELECT 1 FROM sakurabe_products WHERE number = ?"), {key});
        if (asked.failed())
            return refused<DeleteResult>(QStringLiteral("商品カタログとの接続が削除の途中で切れたため、削除されたかどうか確かめられませんでした")
                                         + u'\r' + QStringLiteral("接続が戻ったら、登録商品一覧で確かめて下さい"));
        if (query.next())
            return refused<DeleteResult>(QStringLiteral("商品カタログとの接続が切れたため、削除されませんでした"));
    } else if (change.error.failed()) {
        return refused<DeleteResult>(change.error.unreachable() ? unreachableMessage(change.began, change.error, u"削除")
                                                                : catalogueMessage(kDeleteFailed, change.error));
    } else if (!change.committed) {
        return result; // no such product: nothing changed
    }
    // The snapshot follows the same one-revision-step rule as in saveRecord.
    if (m_snapshot.catalogueId == change.catalogueId && m_snapshot.revision == change.revision - 1) {
        int removed = 0;
        m_snapshot.content = contentWithout(m_snapshot.content, toCp932(number), &removed);
        m_snapshot.revision = change.revision;
        m_snapshot.copyWritten = false;
    }
    return result;
}

// A restore: empties the catalogue first, then inserts every record of `content`.
FileResult ProductCatalogue::replaceContent(QByteArrayView content) const
{
    return replaceAll(content, false, nullptr);
}

// An import fills only an empty catalogue and reports how many records it wrote.
FileResult ProductCatalogue::importContent(QByteArrayView content, int *imported) const
{
    // An empty database gets the catalogue's tables first.
    const CatalogueError reached = reachCatalogue(true);
    if (reached.failed())
        return FileResult::failure(catalogueMessage(u"商品カタログへの取り込みに失敗しました", reached));
    return replaceAll(content, true, imported);
}

FileResult ProductCatalogue::replaceAll(QByteArrayView content, bool onlyIntoEmpty, int *count) const
{
    const QString failed = onlyIntoEmpty ? QStringLiteral("商品カタログへの取り込みに失敗しました")
                                         : QStringLiteral("商品カタログの復元に失敗しました");
    // A single unreadable line refuses the whole content before the server is asked, listing every
    // problem line.
    const RecordsOfContent records = recordsOfContent(content);
    if (!records.problems.isEmpty())
        return FileResult::failure(failed + u'\r' + QStringLiteral("商品情報として読めない行があります") + u'\r'
                                   + records.problems.join(u'\r'));
    const QString changeId = newChangeId();
    qint64 alreadyThere = 0;
    const Change change = this->change([&](qint64 revision, const QString &, bool *) {
        QSqlQuery query = m_connection->newQuery();
        CatalogueError error;
        // Returning a failure with no detail rolls the import back. `alreadyThere` keeps the count
        // for the refusal message below.
        if (onlyIntoEmpty) {
            error = m_connection->run(query, QStringLiteral("SELECT count(*) FROM sakurabe_products"));
            if (!error.failed() && query.next() && (alreadyThere = query.value(0).toLongLong()) > 0)
                return CatalogueError{CatalogueFault::Failed, {}};
        } else {
            // A restore deletes every product inside the same transaction, so a failed insert
            // later leaves the old products in place.
            error = m_connection->run(query, QStringLiteral("DELETE FROM sakurabe_products"));
        }
        // Every workstation reads all of it again.
        if (!error.failed())
            error = m_connection->run(QStringLiteral("UPDATE sakurabe_catalogue SET replaced_revision = ?"), {revision});
        // Records go in batches of kRowsPerInsert. Example: 250 records give statements of 100,
        // 100 and 50 rows. Empty content inserts nothing, so a restore of it leaves the catalogue
        // empty.
        for (qsizetype start = 0; !error.failed() && start < records.records.size(); start += kRowsPerInsert) {
            const qsizetype rows = std::min<qsizetype>(kRowsPerInsert, records.records.size() - start);
            QVariantList values;
            // Each row binds the field count plus revision, workstation and change id.
            values.reserve(rows * (fieldColumns().size() + 3));
            for (qsizetype i = start; i < start + rows; ++i) {
                QByteArray line;
                values += storedFields(records.records.at(i), &line);
                values += QVariantList{revision, m_workstation, changeId};
            }
            // The statement is built per batch, because the last batch may hold fewer rows.
            error = m_connection->run(query, insertStatement(static_cast<int>(rows)), values);
        }
        return error;
    });
    // The import was refused and rolled back because the catalogue already held products.
    if (alreadyThere > 0)
        return FileResult::failure(QStringLiteral("商品カタログが空ではないため、取り込みませんでした") + u'\r'
                                   + QStringLiteral("(%1件の商品があります)").arg(alreadyThere));
    // After a lost COMMIT, the rows carrying this change id show whether it landed. Example: 250
    // records and a count of 250 count as done; any other count means it rolled back.
    if (change.uncertain) {
        QSqlQuery query = m_connection->newQuery();
        const CatalogueError asked = m_connection->run(
            query, QStringLiteral("SELECT count(*) FROM sakurabe_products WHERE change_id = ?"), {changeId});
        if (asked.failed() || !query.next())
            return FileResult::failure(failed + u'\r' + QStringLiteral("接続が途中で切れたため、終わったかどうか確かめられませんでした"));
        // With no records there are no rows to count, so the outcome cannot be told.
        if (records.records.isEmpty())
            return FileResult::failure(failed + u'\r' + QStringLiteral("接続が途中で切れたため、終わったかどうか確かめられませんでした"));
        if (query.value(0).toLongLong() != records.records.size())
            return FileResult::failure(failed + u'\r' + QStringLiteral("接続が途中で切れたため、何も変わっていません"));
    } else if (!change.committed) {
        return FileResult::failure(catalogueMessage(failed, change.error));
    }
    // Every product may have changed, so the snapshot is dropped and the next read loads
    // everything again.
    m_snapshot = {};
    if (count)
        *count = static_cast<int>(records.records.size());
    return FileResult::success();
}

} // namespace store
