/*
 * Runs the products subcommands (list, next, ensure, save, show, delete) against the product store
 * of the working folder. runProducts opens the store first, then dispatches on the first argument
 * and the exact argument count. Readers use the store as it is and report when a local copy was
 * read, via tellCopy. Writers first ensure the file exists in the current version. Every failure
 * goes through context.fail and exits with 1.
 */
#include "tools/commandgroup.h"
#include "tools/commandsupport.h"
#include "tools/recordjson.h"

#include "store/productrecord.h"
#include "store/productstore.h"

#include <optional>

namespace cli {
namespace {

// Writers open the file as the registration screen does: a missing file is
// created and an old-version file converted before anything else.
bool prepareForWriting(Context &context, const store::ProductStore &file)
{
    // Notices go to stderr so that stdout carries only the command's answer, such as "new" or
    // "overwritten".
    const store::ProductFileEnsureResult ensured = file.ensureProductFile([&](const QString &notice) {
        context.err += notice + u'\n';
    });
    // The return value of fail is dropped here; the caller returns 1 itself.
    if (!ensured.ok)
        context.fail(forTerminal(ensured.message));
    return ensured.ok;
}

int runProducts(Context &context, const QStringList &args)
{
    const QString command = args.value(0);
    // The store is opened before the command is examined, so an unusable store fails even for an
    // unknown command.
    const std::shared_ptr<const store::ProductStore> products = openProducts(context);
    if (!products)
        return 1;
    const store::ProductStore &file = *products;

    // Each command requires an exact argument count; any extra argument falls through to the final
    // error.
    if (command == u"list" && args.size() == 1) {
        const store::EntryList list = file.listEntries();
        if (!list.ok)
            return context.fail(forTerminal(list.message));
        tellCopy(context, list.copy);
        for (const QString &entry : list.entries)
            context.out += entry + u'\n';
        return 0;
    }
    if (command == u"next" && args.size() == 1) {
        const store::EntryList list = file.listEntries();
        if (!list.ok)
            return context.fail(forTerminal(list.message));
        tellCopy(context, list.copy);
        context.out += store::nextFreeNumber(list.entries) + u'\n';
        return 0;
    }
    if (command == u"ensure" && args.size() == 1) {
        // For ensure, the notices are the answer itself, so they go to stdout.
        const store::ProductFileEnsureResult ensured = file.ensureProductFile([&](const QString &notice) {
            context.out += notice + u'\n';
        });
        if (!ensured.ok)
            return context.fail(forTerminal(ensured.message));
        return 0;
    }
    if (command == u"save" && args.size() == 1) {
        QString error;
        // The JSON is parsed before the file is prepared, so bad input changes nothing on disk.
        const std::optional<store::ProductRecord> record = saveRecordFromJson(context.readStdin(), &error);
        if (!record)
            return context.fail(error);
        if (!prepareForWriting(context, file))
            return 1;
        const store::SaveResult saved = file.saveRecord(*record);
        if (!saved.ok)
            return context.fail(forTerminal(saved.message));
        context.out += saved.isNew() ? QStringLiteral("new\n") : QStringLiteral("overwritten\n");
        return 0;
    }
    if ((command == u"show" || command == u"delete") && args.size() == 2) {
        // The value returned here, not the raw argument, is what gets looked up or deleted.
        const std::optional<QString> number = registrationNumberOf(args.at(1));
        if (!number)
            return context.fail(QStringLiteral("products %1: not a registration number: \"%2\"").arg(command, args.at(1)));
        if (command == u"show") {
            const store::RecordLookup found = file.findRecord(*number);
            if (!found.ok)
                return context.fail(forTerminal(found.message));
            tellCopy(context, found.copy);
            const std::optional<store::ProductRecord> record
                = found.recordText ? store::ProductRecord::fromRecordText(*found.recordText) : std::nullopt;
            if (!record)
                return context.fail(QStringLiteral("products show: no product %1").arg(*number));
            context.out += recordJson(*record);
            return 0;
        }
        if (!prepareForWriting(context, file))
            return 1;
        const store::DeleteResult deleted = file.deleteRecord(*number);
        if (!deleted.ok)
            return context.fail(forTerminal(deleted.message));
        // Deleting a product that does not exist succeeds in the store but exits with 1 here.
        if (deleted.removed == 0)
            return context.fail(QStringLiteral("products delete: no product %1").arg(*number));
        return 0;
    }
    // This is reached for an unknown command and for a known command with the wrong number of
    // arguments.
    return context.fail(QStringLiteral("products: unknown or incomplete command (see --help)"));
}

} // namespace

// The registrar entry holds the group name, the help text and the handler.
static const GroupRegistrar registrar{{"products",
                                       "  sakurabe-cli products list            the product list, one entry a line\n"
                                       "  sakurabe-cli products show NNNN       one product as a JSON object\n"
                                       "  sakurabe-cli products save            save the JSON product read from stdin (new/overwritten)\n"
                                       "  sakurabe-cli products delete NNNN     delete a product\n"
                                       "  sakurabe-cli products next            the next free registration number\n"
                                       "  sakurabe-cli products ensure          create or convert the product file\n",
                                       &runProducts}};

} // namespace cli
