#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <span>

namespace store {
class ProductStore;
struct UserSettings;
struct CopySource;
}

namespace cli {

struct Context;

// Store messages join their parts with CR, as the message boxes show them;
// on a terminal each part gets its own line.
QString forTerminal(QString message);

// `text` as a JSON string, quotes included.
QString jsonString(const QString &text);

// A JSON object of string values, one key a line, in the order given: the
// order of the file, which QJsonObject would sort away.
QString jsonObjectInOrder(std::span<const char *const> keys, const QStringList &values);

// user.dat as the main menu would leave it, or the defaults before it has.
// False, with the context failed, when it cannot be read.
bool readSettings(Context &context, store::UserSettings *settings);

// The data folder as the screens find it: line 5 of user.dat. A working folder
// without user.dat is one the main menu has not prepared yet, and it would
// write the default, the USB memory. False, with the context failed, when
// user.dat cannot be read.
bool findDataFolder(Context &context, QString *folder);

// Where the products live, as the screens find them: the catalogue of
// catalogue.ini when one is set, otherwise the product file of the data
// folder. Null, with the context failed, when the settings cannot be read.
std::shared_ptr<const store::ProductStore> openProducts(Context &context);
std::shared_ptr<const store::ProductStore> openProducts(Context &context, const store::UserSettings &settings);

// Says on stderr that what was read came from the copy of a catalogue that
// cannot be reached; nothing when it came from the catalogue or the file.
void tellCopy(Context &context, const store::CopySource &copy);

} // namespace cli
