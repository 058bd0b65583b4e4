/*
 * Converts between product records and JSON for the tool: one writes a record with its fields in
 * file order, and two read one back, for saving or for rendering. Both readers parse through
 * oneObject and walk the field table (kProductFields with kProductFieldNames) by index, making
 * each string one that code page 932 can hold. Saving is strict, needing every field and nothing
 * else, a valid number and a valid label size, while rendering takes any subset of known fields
 * and leaves the others as a default-constructed record has them.
 */
#include "tools/recordjson.h"

#include "tools/commandsupport.h"

#include "store/cp932.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace cli {
namespace {

// The one JSON object `json` holds, or none with the parser's reason.
std::optional<QJsonObject> oneObject(const QByteArray &json, QString *reason)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    *reason = parseError.errorString();
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

std::optional<QString> registrationNumberOf(const QString &text)
{
    // At most eight digits, so toInt cannot overflow; the digit loop turns away signs and spaces
    // such as "+7" or " 7".
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int value = text.toInt();
    if (value < 1 || value > 9999)
        return std::nullopt;
    // "7" and "0007" both become "0007"; "0" and "10000" were refused above.
    return QString::number(value).rightJustified(4, u'0');
}

QString recordJson(const store::ProductRecord &record)
{
    QStringList values;
    // The values line up with kProductFieldNames by position, which gives the file's key order.
    for (QString store::ProductRecord::*field : store::kProductFields)
        values.append(record.*field);
    return jsonObjectInOrder(store::kProductFieldNames, values);
}

std::optional<store::ProductRecord> saveRecordFromJson(const QByteArray &json, QString *error, QStringView command,
                                                       QStringView source)
{
    QString reason;
    const std::optional<QJsonObject> parsed = oneObject(json, &reason);
    if (!parsed) {
        *error = QStringLiteral("%1: %2 must hold one JSON object (%3)").arg(command, source, reason);
        return std::nullopt;
    }
    const QJsonObject &object = *parsed;
    store::ProductRecord record;
    // Every named field is checked before any unknown key, so a missing field is reported first.
    for (int i = 0; i < store::kProductFieldCount; ++i) {
        const auto index = static_cast<size_t>(i);
        const QString name = QString::fromLatin1(store::kProductFieldNames[index]);
        const QJsonValue value = object.value(name);
        if (!value.isString()) {
            *error = QStringLiteral("%1: field \"%2\" is missing or not a string").arg(command, name);
            return std::nullopt;
        }
        // What the file can hold: characters code page 932 lacks become "〓".
        record.*store::kProductFields[index] = store::cp932Normalized(value.toString());
    }
    // A second pass over the object turns away keys that are not in the field table.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!store::productFieldIndex(it.key())) {
            *error = QStringLiteral("%1: unknown field \"%2\"").arg(command, it.key());
            return std::nullopt;
        }
    }
    const std::optional<QString> number = registrationNumberOf(record.number);
    if (!number) {
        *error = QStringLiteral("%1: number must be 1 to 9999, not \"%2\"").arg(command, record.number);
        return std::nullopt;
    }
    // The number is stored in its four-digit form, so "42" becomes "0042".
    record.number = *number;
    // The label size is checked after normalisation, against the value that will be stored.
    if (!store::isLabelSize(record.labelSize)) {
        *error = QStringLiteral("%1: labelSize must be \"65×45(タテ)\", \"65×45(ヨコ)\" or \"28×38\", not \"%2\"")
                     .arg(command, record.labelSize);
        return std::nullopt;
    }
    return record;
}

std::optional<store::ProductRecord> renderRecordFromJson(const QByteArray &json, const QString &path, QString *error)
{
    QString reason;
    const std::optional<QJsonObject> parsed = oneObject(json, &reason);
    if (!parsed) {
        *error = QStringLiteral("render: %1 must hold one JSON object").arg(path);
        return std::nullopt;
    }
    const QJsonObject &object = *parsed;
    store::ProductRecord record;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<size_t> index = store::productFieldIndex(it.key());
        // One message covers both an unknown key and a value that is not a string; the number and
        // label size are not checked here.
        if (!index || !it.value().isString()) {
            *error = QStringLiteral("render: field \"%1\" is unknown or not a string").arg(it.key());
            return std::nullopt;
        }
        // What the product file could hold: characters code page 932 lacks become "〓".
        record.*store::kProductFields[*index] = store::cp932Normalized(it.value().toString());
    }
    return record;
}

} // namespace cli
