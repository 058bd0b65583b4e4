/*
 * Helpers the commands share: turning store messages into terminal lines, writing JSON by hand in
 * a fixed key order, and reading the user settings and the product store of the context's working
 * folder. Each reader that can fail records its message through Context::fail and reports failure
 * by returning false or null, so a command can just return its own failure. The one-argument
 * openProducts reads the settings first and then hands over to the two-argument form.
 */
#include "tools/commandsupport.h"

#include "tools/commandgroup.h"

#include "platform/removabledrive.h"
#include "store/datalocation.h"
#include "store/productstore.h"
#include "store/productstores.h"
#include "store/usersettings.h"

#include <QFileInfo>

namespace cli {

QString forTerminal(QString message)
{
    // Only CR is replaced, so a CR LF pair would become two line breaks.
    message.replace(u'\r', u'\n');
    return message;
}

QString jsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    return out + u'"';
}

QString jsonObjectInOrder(std::span<const char *const> keys, const QStringList &values)
{
    QString out = QStringLiteral("{\n");
    for (size_t i = 0; i < keys.size(); ++i) {
        out += QStringLiteral("  ") + jsonString(QString::fromLatin1(keys[i])) + QStringLiteral(": ")
            + jsonString(values.value(static_cast<qsizetype>(i)));
        // No comma after the last pair, which keeps the object valid JSON.
        out += i + 1 < keys.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    return out + QStringLiteral("}\n");
}

bool readSettings(Context &context, store::UserSettings *settings)
{
    *settings = store::UserSettings::defaults();
    // A missing file is not an error: the defaults assigned above stay in place.
    if (!QFileInfo::exists(context.workDir + u'/' + store::kUserSettingsFileName.toString()))
        return true;
    QString error;
    const auto read = store::readUserSettings(context.workDir, &error);
    if (!read) {
        context.fail(forTerminal(error));
        return false;
    }
    *settings = *read;
    return true;
}

bool findDataFolder(Context &context, QString *folder)
{
    store::UserSettings settings;
    if (!readSettings(context, &settings))
        return false;
    *folder = store::dataFolder(context.workDir, settings.dataLocation, context.drive->usbRoot());
    return true;
}

std::shared_ptr<const store::ProductStore> openProducts(Context &context)
{
    store::UserSettings settings;
    if (!readSettings(context, &settings))
        return nullptr;
    return openProducts(context, settings);
}

std::shared_ptr<const store::ProductStore> openProducts(Context &context, const store::UserSettings &settings)
{
    QString error;
    auto products = store::openProductStore(context.workDir, settings, context.drive->usbRoot(), &error);
    if (!products)
        context.fail(forTerminal(error));
    return products;
}

void tellCopy(Context &context, const store::CopySource &copy)
{
    if (copy.used)
        context.err += forTerminal(store::offlineNotice(copy)) + u'\n';
}

} // namespace cli
