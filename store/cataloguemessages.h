#pragma once

#include "store/catalogueconnection.h"
#include "store/catalogueschema.h"

#include <QString>
#include <QStringView>

namespace store {

// The catalogue's messages, in the user's words, each a first line that
// says what did not happen, a CR, and the server's or libpq's own words.

// `failed` says what did not happen ("商品カタログの読み込みに失敗しました").
QString catalogueMessage(QStringView failed, const CatalogueError &error);

// Why a database is no catalogue of ours, or an error for a schema that is
// fine; empty when it is ready.
CatalogueError schemaRefusal(const SchemaCheck &check);

} // namespace store
