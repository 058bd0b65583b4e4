#pragma once

#include "store/catalogueconnection.h"

#include <QString>
#include <QStringList>

namespace store {

// The catalogue's tables, made and upgraded by the program itself. The
// version of their layout is kept in the database; a program meets an older
// layout by upgrading it and a newer one by refusing to touch it.
//
//   sakurabe_catalogue  one row: the layout's version, the catalogue's
//                       identity, its revision, counted up by every change,
//                       and the revision of the last restore or import,
//                       which replaced every product at once
//   sakurabe_products   one row per product: the 22 fields of the record as
//                       the product file stores them (commas as "<kanma>"),
//                       and the revision, time, workstation and identity of
//                       the change that wrote it
//   sakurabe_removed    the number and revision of each product deleted, so
//                       that a workstation fetches only what changed since
//                       its last read (version 2)
inline constexpr int kCatalogueSchemaVersion = 2;

inline constexpr char kCatalogueTable[] = "sakurabe_catalogue";
inline constexpr char kProductsTable[] = "sakurabe_products";

// The column of each field of the record, in field order ("product_name").
const QStringList &fieldColumns();

enum class SchemaState {
    Ready,   // our tables in the version this program knows
    Empty,   // no tables at all: ours can be made
    Foreign, // tables of something else, and none of ours
    Newer,   // ours, from a newer program
};

struct SchemaCheck
{
    CatalogueError error;
    SchemaState state = SchemaState::Empty;
    int version = 0;
    QString catalogueId;
    QStringList otherTables; // what a foreign database holds, for the message
};

// Looks at the database's current schema; upgrades an older layout of ours
// unless told only to look.
SchemaCheck checkSchema(CatalogueConnection &connection, bool upgradeOlder = true);

// Makes our tables in an empty database, in one transaction. Two
// workstations doing it at once make them once.
SchemaCheck createSchema(CatalogueConnection &connection);

} // namespace store
