/*
 * Parses a user's connection string with libpq's own parser into keyword and value pairs, and
 * refuses strings the program will not store or pass on. From those pairs it builds either a
 * quoted keyword=value string for connecting or a short text for display. parseConnInfo's result
 * is the input to both connectionString and describeConnInfo.
 */
#include "store/conninfo.h"

#include <libpq-fe.h>

namespace store {
namespace {

// libpq's quoting: a value in single quotes, with "\" and "'" escaped.
QString quoted(QString value)
{
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

} // namespace

QString ConnInfo::value(const QString &keyword) const
{
    for (const auto &[key, value] : options) {
        if (key == keyword)
            return value;
    }
    return {};
}

ConnInfo parseConnInfo(const QString &text)
{
    ConnInfo info;
    if (text.trimmed().isEmpty()) {
        info.message = QStringLiteral("接続文字列が空です");
        return info;
    }
    // A bare word names a service of the connection service file.
    const QString trimmed = text.trimmed();
    // A bare word has no '=', ':' or space, so "db" becomes "service=db". A URI or a keyword=value
    // string goes to libpq unchanged.
    const bool serviceName = !trimmed.contains(u'=') && !trimmed.contains(u':') && !trimmed.contains(u' ');
    const QString full = serviceName ? QStringLiteral("service=") + trimmed : text;
    char *error = nullptr;
    PQconninfoOption *parsed = PQconninfoParse(full.toUtf8().constData(), &error);
    if (!parsed) {
        info.message = QStringLiteral("接続文字列が正しくありません") + u'\r'
            + (error ? QString::fromUtf8(error).trimmed() : QStringLiteral("メモリが足りません"));
        PQfreemem(error);
        return info;
    }
    // PQconninfoParse returns an entry for every option libpq knows, with a null val for those not
    // given. Only the given ones are kept, in libpq's order.
    for (const PQconninfoOption *option = parsed; option->keyword; ++option) {
        if (option->val)
            info.options.append({QString::fromUtf8(option->keyword), QString::fromUtf8(option->val)});
    }
    PQconninfoFree(parsed);

    // Checks run in order, and the first refusal returns with ok still false.
    for (const auto &[key, value] : std::as_const(info.options)) {
        if (key == u"password") {
            info.message = QStringLiteral("接続文字列にパスワードは書けません") + u'\r'
                + QStringLiteral("パスワードは ~/.pgpass か接続サービスファイルに置いて下さい");
            return info;
        }
        // The driver reads ";" as a separator of its own.
        if (value.contains(u';')) {
            info.message = QStringLiteral("接続文字列の値に「;」は使えません: ") + key;
            return info;
        }
        if (key == u"connect_timeout")
            info.connectTimeoutSeconds = value.trimmed().toInt();
    }
    info.ok = true;
    return info;
}

QString connectionString(const ConnInfo &info, int connectTimeoutSeconds)
{
    QString out;
    bool named = false;
    for (const auto &[key, value] : info.options) {
        // The given connect_timeout is dropped here and replaced by the caller's value at the end,
        // so it appears exactly once.
        if (key == u"connect_timeout")
            continue;
        named = named || key == u"application_name";
        out += key + u'=' + quoted(value) + u' ';
    }
    if (!named)
        out += QStringLiteral("application_name='sakurabe' ");
    out += QStringLiteral("connect_timeout=") + QString::number(connectTimeoutSeconds);
    return out;
}

QString describeConnInfo(const ConnInfo &info)
{
    const QString service = info.value(QStringLiteral("service"));
    QStringList parts;
    if (!service.isEmpty())
        parts.append(QStringLiteral("service=") + service);
    for (const char *key : {"host", "hostaddr", "port", "dbname", "user"}) {
        const QString value = info.value(QString::fromLatin1(key));
        if (!value.isEmpty())
            parts.append(QString::fromLatin1(key) + u'=' + value);
    }
    return parts.join(u' ');
}

} // namespace store
