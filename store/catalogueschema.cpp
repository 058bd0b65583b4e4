/*
 * Inspects, creates and upgrades the catalogue's tables in the connection's current schema. look
 * reads the schema's relations and the catalogue row, and from them sorts the database into empty,
 * foreign, ready or newer. checkSchema may hand an older ready layout to upgrade. createSchema
 * builds layout version 1 and then upgrades it by the same steps. Both writers take the
 * transaction-scoped advisory lock and then read the layout again, so two workstations racing are
 * serialised and the second one sees the first one's work. The products table's column names come
 * from fieldColumns, which derives them once from the record's field names.
 */
#include "store/catalogueschema.h"

#include "store/productrecord.h"

#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <vector>

namespace store {
namespace {

// Taken by whoever makes or upgrades the tables, for the transaction.
const QString kLayoutLock = QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('sakurabe_catalogue'))");

// The statements that bring the layout from version k + 1 to k + 2. A new
// catalogue is made in version 1 and brought up by the same steps.
const std::vector<QStringList> kUpgrades{
    {
        QStringLiteral("CREATE TABLE sakurabe_removed (\n"
                       "    number text PRIMARY KEY,\n"
                       "    revision bigint NOT NULL)"),
        QStringLiteral("ALTER TABLE sakurabe_catalogue ADD COLUMN replaced_revision bigint NOT NULL DEFAULT 0"),
        QStringLiteral("CREATE INDEX sakurabe_products_revision ON sakurabe_products (revision)"),
        QStringLiteral("CREATE INDEX sakurabe_removed_revision ON sakurabe_removed (revision)"),
        // Whoever read an earlier revision knows nothing of its removals:
        // such a reader fetches everything once.
        QStringLiteral("UPDATE sakurabe_catalogue SET replaced_revision = revision"),
    },
};

// Each ASCII capital becomes an underscore followed by its lowercase letter, and every other byte
// passes through as Latin-1. For example, "productName" gives "product_name", and a leading
// capital gives a leading underscore: "Name" gives "_name".
QString snakeCase(const char *name)
{
    QString out;
    for (const char *c = name; *c; ++c) {
        if (*c >= 'A' && *c <= 'Z') {
            out += u'_';
            out += QChar::fromLatin1(static_cast<char>(*c - 'A' + 'a'));
        } else {
            out += QChar::fromLatin1(*c);
        }
    }
    return out;
}

// The number column is the primary key and is written with its own format check, so the loop skips
// it and gives every other field a text column defaulting to empty. allFields still includes
// number, so the control-character check covers every field concatenated. These statements make
// layout version 1, and kUpgrades brings it further.
QStringList createStatements()
{
    QString fields;
    for (const QString &column : fieldColumns()) {
        if (column == u"number")
            continue;
        fields += QStringLiteral("    %1 text NOT NULL DEFAULT '',\n").arg(column);
    }
    const QString allFields = fieldColumns().join(QStringLiteral(", "));
    return {
        QStringLiteral("CREATE TABLE sakurabe_catalogue (\n"
                       "    singleton boolean PRIMARY KEY DEFAULT true CHECK (singleton),\n"
                       "    schema_version integer NOT NULL,\n"
                       "    catalogue_id text NOT NULL,\n"
                       "    revision bigint NOT NULL DEFAULT 0,\n"
                       "    created_at timestamptz NOT NULL DEFAULT now())"),
        QStringLiteral("CREATE TABLE sakurabe_products (\n"
                       "    number text PRIMARY KEY CHECK (number ~ '^[0-9]{4}$' AND number <> '0000'),\n"
                       "%1"
                       "    revision bigint NOT NULL,\n"
                       "    changed_at timestamptz NOT NULL DEFAULT now(),\n"
                       "    changed_by text NOT NULL DEFAULT '',\n"
                       "    change_id text NOT NULL DEFAULT '',\n"
                       // A record line is cut at TABs and ends at a line end.
                       "    CHECK (concat(%2) !~ '[[:cntrl:]]'))")
            .arg(fields, allFields),
        QStringLiteral("COMMENT ON TABLE sakurabe_catalogue IS "
                       "'Sakurabe product catalogue: layout version, identity and revision. Written by the program only.'"),
        QStringLiteral("COMMENT ON TABLE sakurabe_products IS "
                       "'Sakurabe products: the 22 fields of each record as the product file stores them. "
                       "Change them with Sakurabe or sakurabe-cli, which count the revision up.'"),
    };
}

// state stays Empty and version stays 0, so a caller must test error before trusting state.
SchemaCheck failedCheck(const CatalogueError &error)
{
    SchemaCheck check;
    check.error = error;
    return check;
}

CatalogueError badVersion(int version)
{
    return {CatalogueFault::Failed, QStringLiteral("sakurabe_catalogue の版(%1)が正しくありません").arg(version)};
}

// What the current schema holds, as `check` says it.
SchemaCheck look(CatalogueConnection &connection)
{
    // The LEFT JOIN yields one row for the current schema even when it holds no relations, and
    // that row has a null relname. No row at all therefore means current_schema() is null, because
    // search_path names no existing schema. Tables, partitioned tables, views, materialised views,
    // foreign tables and sequences all count as occupying the schema.
    QSqlQuery query = connection.newQuery();
    CatalogueError error = connection.run(
        query, QStringLiteral("SELECT current_schema(), c.relname FROM pg_catalog.pg_namespace n "
                              "LEFT JOIN pg_catalog.pg_class c ON c.relnamespace = n.oid "
                              "AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') "
                              "WHERE n.nspname = current_schema()"));
    if (error.failed())
        return failedCheck(error);
    SchemaCheck check;
    bool ours = false;
    bool products = false;
    bool schemaSeen = false;
    while (query.next()) {
        schemaSeen = true;
        const QString name = query.value(1).toString();
        // This is the null name of an empty schema's single row.
        if (name.isEmpty())
            continue;
        if (name == QLatin1String(kCatalogueTable))
            ours = true;
        else if (name == QLatin1String(kProductsTable))
            products = true;
        else
            check.otherTables.append(name);
    }
    if (!schemaSeen)
        return failedCheck({CatalogueFault::Refused, QStringLiteral("表を作れるスキーマがありません(search_path)")});
    // A products table found without the catalogue table is listed first among the foreign tables,
    // so the message names it.
    if (!ours) {
        // A products table without our catalogue row is none of ours.
        if (products)
            check.otherTables.prepend(QLatin1String(kProductsTable));
        // Empty only when no relation of any kind remained after the two known names.
        check.state = check.otherTables.isEmpty() ? SchemaState::Empty : SchemaState::Foreign;
        return check;
    }
    error = connection.run(query, QStringLiteral("SELECT schema_version, catalogue_id FROM sakurabe_catalogue"));
    if (error.failed())
        return failedCheck(error);
    // The table exists, so a missing row is an error rather than an empty database.
    if (!query.next())
        return failedCheck({CatalogueFault::Failed, QStringLiteral("sakurabe_catalogue が空です")});
    check.version = query.value(0).toInt();
    if (check.version < 1)
        return failedCheck(badVersion(check.version));
    check.catalogueId = query.value(1).toString();
    // An older version still reads as Ready here. checkSchema decides whether to upgrade by
    // comparing version.
    check.state = check.version > kCatalogueSchemaVersion ? SchemaState::Newer : SchemaState::Ready;
    return check;
}

// Everything runs in one transaction: take the layout lock, lock the catalogue row, read its
// version again, run each pending step, stamp the new version and commit. Any failure rolls
// everything back and leaves the layout as it was found.
SchemaCheck upgrade(CatalogueConnection &connection, const SchemaCheck &found)
{
    CatalogueError error = connection.begin();
    if (!error.failed())
        error = connection.run(kLayoutLock);
    QSqlQuery query = connection.newQuery();
    if (!error.failed())
        error = connection.run(query, QStringLiteral("SELECT schema_version FROM sakurabe_catalogue FOR UPDATE"));
    // Another workstation may have changed the layout since it was looked
    // at: a newer program's layout is left as it is.
    int locked = 0;
    if (!error.failed()) {
        // A missing row reads as version 0, which is refused below like any version under 1.
        locked = query.next() ? query.value(0).toInt() : 0;
        if (locked > kCatalogueSchemaVersion) {
            connection.rollback();
            SchemaCheck newer = found;
            newer.version = locked;
            newer.state = SchemaState::Newer;
            return newer;
        }
        if (locked < 1)
            error = badVersion(locked);
    }
    if (!error.failed()) {
        // Version v runs kUpgrades[v - 1], the step from v to v + 1. With kCatalogueSchemaVersion
        // 2 and locked 1, only index 0 runs. With locked 2 the loop does nothing, and only the
        // version stamp below is written.
        for (int version = locked; version < kCatalogueSchemaVersion && !error.failed(); ++version) {
            for (const QString &statement : kUpgrades.at(static_cast<size_t>(version - 1))) {
                error = connection.run(statement);
                if (error.failed())
                    break;
            }
        }
    }
    if (!error.failed())
        error = connection.run(QStringLiteral("UPDATE sakurabe_catalogue SET schema_version = ?"), {kCatalogueSchemaVersion});
    if (!error.failed())
        error = connection.commit();
    if (error.failed()) {
        connection.rollback();
        return failedCheck(error);
    }
    // The identity and the other tables of the earlier look are kept; only version and state
    // change.
    SchemaCheck done = found;
    done.version = kCatalogueSchemaVersion;
    done.state = SchemaState::Ready;
    return done;
}

} // namespace

// The list is built on first use and then reused. A function-local static is initialised once,
// even with concurrent callers.
const QStringList &fieldColumns()
{
    static const QStringList columns = [] {
        QStringList names;
        for (const char *name : kProductFieldNames)
            names.append(snakeCase(name));
        return names;
    }();
    return columns;
}

// Only an error-free, ready and older layout is upgraded. With upgradeOlder false, the look is
// reported as it is.
SchemaCheck checkSchema(CatalogueConnection &connection, bool upgradeOlder)
{
    const SchemaCheck found = look(connection);
    if (upgradeOlder && !found.error.failed() && found.state == SchemaState::Ready && found.version < kCatalogueSchemaVersion)
        return upgrade(connection, found);
    return found;
}

// The function takes the lock and then looks again inside the transaction. If another workstation
// created the tables meanwhile, found is Ready, nothing is created, and the commit only releases
// the lock.
SchemaCheck createSchema(CatalogueConnection &connection)
{
    CatalogueError error = connection.begin();
    if (!error.failed())
        error = connection.run(kLayoutLock);
    // Whoever held the lock before may have made them meanwhile.
    SchemaCheck found;
    if (!error.failed()) {
        found = look(connection);
        error = found.error;
    }
    if (!error.failed() && found.state == SchemaState::Empty) {
        for (const QString &statement : createStatements()) {
            error = connection.run(statement);
            if (error.failed())
                break;
        }
        // A fresh UUID without braces identifies this catalogue. Offline copies and snapshots
        // compare it to tell catalogues apart.
        found.catalogueId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!error.failed())
            error = connection.run(QStringLiteral("INSERT INTO sakurabe_catalogue (schema_version, catalogue_id) VALUES (1, ?)"),
                                   {found.catalogueId});
        found.state = SchemaState::Ready;
        found.version = 1;
    }
    if (!error.failed())
        error = connection.commit();
    if (error.failed()) {
        connection.rollback();
        return failedCheck(error);
    }
    // The upgrade runs in its own transaction after the commit. This path is also taken when the
    // workstation that won the lock left an older layout.
    if (found.state == SchemaState::Ready && found.version < kCatalogueSchemaVersion)
        return upgrade(connection, found);
    return found;
}

} // namespace store
