#pragma once

#include "store/productrecord.h"
#include "store/productstore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace store {

// The product file's rules on its whole content, code page 932 bytes: the
// file home applies them to the file, the catalogue to the copy it keeps of
// its products, so both read and change records alike.

// The list entries of every record line, in file order.
QStringList entriesOf(QByteArrayView content);

// The first record line, after the header, whose first four characters are
// `number`, decoded.
std::optional<QString> findRecordIn(QByteArrayView content, QStringView number);

// The same line as raw bytes, or an empty view when there is none.
QByteArrayView recordLineIn(QByteArrayView content, QByteArrayView key);

// The content with `recordLine` (code page 932, without line end) stored at
// its number's place: before the first higher number, or over the first line
// with the same number. A missing or empty content is a file with the header
// only. `state` says what was done.
QByteArray contentWithRecord(QByteArrayView content, QByteArrayView recordLine, int number, SaveState *state);

// The content without the lines whose first four characters are `key`; the
// header stays, whatever it says. `removed` counts the lines taken out.
QByteArray contentWithout(QByteArrayView content, QByteArrayView key, int *removed);

// Every record line of the content in file order, each read as a lookup
// reads its line; lines that are no record are passed over. For reading all
// products at once (the label check of every product).
QList<ProductRecord> recordsIn(QByteArrayView content);

// The header line and nothing else, with its line end.
QByteArray emptyProductContent();

// The records of a product file for moving them elsewhere whole (a catalogue
// import, a restore): each record line read as the registration screen loads
// it and written again as a save writes it. Empty lines carry nothing. A line
// that is no record, a number that is not 0001 to 9999 or a number twice
// cannot be carried over: then `problems` names the lines (1-based, the
// header is line 1) and the records are not to be used.
struct RecordsOfContent
{
    QList<ProductRecord> records;
    QStringList problems;
};
RecordsOfContent recordsOfContent(QByteArrayView content);

} // namespace store
