/*
 * Implements the `catalogue` command group, which moves the products between the product file and
 * a PostgreSQL catalogue. runCatalogue picks use, status, import or export by the action and the
 * number of arguments. Each action reads catalogue.ini in the working folder, builds a
 * ProductCatalogue from it, and turns the outcome into stdout text, stderr text and an exit code.
 * Only use writes catalogue.ini, and only after the catalogue has been prepared. Status, import
 * and export need a catalogue to be set first.
 */
#include "tools/commandgroup.h"
#include "tools/commandsupport.h"

#include "store/cataloguesettings.h"
#include "store/conninfo.h"
#include "store/datalocation.h"
#include "store/productcatalogue.h"
#include "store/recordline.h"
#include "store/textfile.h"

#include <QFileInfo>

namespace cli {
namespace {

const QString kUsage = QStringLiteral("usage: sakurabe-cli catalogue use CONNINFO|--none | status | import [FILE] | export FILE");

// `status` exits with this while the server cannot be reached.
constexpr int kOffline = 3;

// Times are shown in local time, to the second.
QString timeText(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// All lines minus the header, never below 0. For example, a header with three records gives 4 − 1
// = 3.
int productCount(QByteArrayView content)
{
    return std::max(0, static_cast<int>(store::lineViews(content).size()) - 1);
}

// The catalogue catalogue.ini names; the context is failed when none is set.
std::optional<store::CatalogueSettings> currentCatalogue(Context &context)
{
    QString error;
    const std::optional<store::CatalogueSettings> settings = store::readCatalogueSettings(context.workDir, &error);
    // An unreadable settings file and a file that names no catalogue are separate failures, each
    // with its own message.
    if (!settings) {
        context.fail(forTerminal(error));
        return std::nullopt;
    }
    if (!settings->usesCatalogue()) {
        context.fail(QStringLiteral("no catalogue is set: the products live in the product file "
                                    "(sakurabe-cli catalogue use CONNINFO)"));
        return std::nullopt;
    }
    return settings;
}

int use(Context &context, const QString &conninfo)
{
    QString error;
    std::optional<store::CatalogueSettings> settings = store::readCatalogueSettings(context.workDir, &error);
    if (!settings)
        return context.fail(forTerminal(error));
    // --none clears only the connection string, keeps the rest of the settings, and needs no
    // server.
    if (conninfo == u"--none") {
        settings->conninfo.clear();
        error = store::writeCatalogueSettings(context.workDir, *settings);
        if (!error.isEmpty())
            return context.fail(forTerminal(error));
        context.out += QStringLiteral("product file\n");
        return 0;
    }
    // A malformed connection string is refused before any connection is tried.
    const store::ConnInfo parsed = store::parseConnInfo(conninfo);
    if (!parsed.ok)
        return context.fail(forTerminal(parsed.message));
    settings->conninfo = conninfo;
    // Nothing is written until the catalogue has answered and is ours.
    int products = 0;
    // prepare contacts the database and sets how many products it already holds. If it refuses,
    // catalogue.ini stays as it was.
    const store::FileResult prepared = store::ProductCatalogue(*settings, context.workDir).prepare(&products);
    if (!prepared)
        return context.fail(forTerminal(prepared.message));
    error = store::writeCatalogueSettings(context.workDir, *settings);
    if (!error.isEmpty())
        return context.fail(forTerminal(error));
    context.out += QStringLiteral("connected %1 products\n").arg(products);
    return 0;
}

int status(Context &context)
{
    const std::optional<store::CatalogueSettings> settings = currentCatalogue(context);
    if (!settings)
        return 1;
    const store::CatalogueStatus status = store::ProductCatalogue(*settings, context.workDir).status();
    // Three outcomes: connected (exit 0), offline (exit kOffline, below), or any other failure
    // through context.fail.
    if (status.connected) {
        context.out += QStringLiteral("connected %1 products\n").arg(status.products);
        return 0;
    }
    if (!status.offline)
        return context.fail(forTerminal(status.message));
    // An offline status is an answer, not a failure: it goes to stdout.
    context.out += QStringLiteral("offline since %1 (%2)\n")
                       .arg(timeText(status.offlineSince),
                            status.copy.used ? QStringLiteral("copy of ") + timeText(status.copy.time)
                                             : QStringLiteral("no copy"));
    // The reason for being offline still goes to stderr, while the state line above goes to
    // stdout.
    context.err += forTerminal(status.message) + u'\n';
    context.statusIsAnswer = true;
    return kOffline;
}

int import(Context &context, const QStringList &args)
{
    const std::optional<store::CatalogueSettings> settings = currentCatalogue(context);
    if (!settings)
        return 1;
    // args.value(0) is "import", so the optional FILE sits at index 1. Without it, the data
    // folder's product file is used.
    QString path = args.value(1);
    if (path.isEmpty()) {
        QString folder;
        if (!findDataFolder(context, &folder))
            return 1;
        path = store::productFilePaths(folder).product;
    }
    const store::FileContent file = store::readWholeFile(path);
    // A missing file and an unreadable one get different messages. A file that exists is passed
    // whole to importContent, which counts the products it loaded.
    if (file.status == store::ReadStatus::Missing)
        return context.fail(QStringLiteral("商品情報が見当たりません: %1").arg(path));
    if (file.status == store::ReadStatus::Unreadable)
        return context.fail(QStringLiteral("商品情報の読み込みに失敗しました: %1\n%2").arg(path, file.error));
    int imported = 0;
    const store::FileResult done = store::ProductCatalogue(*settings, context.workDir).importContent(file.bytes, &imported);
    if (!done)
        return context.fail(forTerminal(done.message));
    context.out += QStringLiteral("imported %1 products\n").arg(imported);
    return 0;
}

int exportTo(Context &context, const QString &path)
{
    const std::optional<store::CatalogueSettings> settings = currentCatalogue(context);
    if (!settings)
        return 1;
    const store::ProductContent content = store::ProductCatalogue(*settings, context.workDir).readContent();
    if (!content.ok)
        return context.fail(forTerminal(content.message));
    // An export says what the catalogue holds now, never what it held.
    if (content.copy.used)
        return context.fail(QStringLiteral("商品カタログに接続できないため、書き出しませんでした"));
    // The path is made absolute, and replaceFileContent gets both the target and a ".tmp" path
    // next to it.
    const QString target = QFileInfo(path).absoluteFilePath();
    const store::WriteOutcome written = store::replaceFileContent(target, target + QStringLiteral(".tmp"), content.bytes);
    if (!written.ok)
        return context.fail(QStringLiteral("%1 を書き込めませんでした\n%2").arg(path, written.error));
    // The reported count comes from the exported bytes themselves.
    context.out += QStringLiteral("exported %1 products\n").arg(productCount(content.bytes));
    return 0;
}

int runCatalogue(Context &context, const QStringList &args)
{
    const QString action = args.value(0);
    // Each action takes an exact number of words, the action included: use and export take 2,
    // status takes 1, and import takes 1 or 2. Anything else, such as `status now`, gets the usage
    // line.
    if (action == u"use" && args.size() == 2)
        return use(context, args.at(1));
    if (action == u"status" && args.size() == 1)
        return status(context);
    if (action == u"import" && args.size() <= 2)
        return import(context, args);
    if (action == u"export" && args.size() == 2)
        return exportTo(context, args.at(1));
    return context.fail(kUsage);
}

const GroupRegistrar registrar{
    {"catalogue",
     "  sakurabe-cli catalogue use CONNINFO      keep the products in the PostgreSQL catalogue CONNINFO names\n"
     "                                           (\"host=… dbname=… user=…\" or a service name); an empty\n"
     "                                           database gets the catalogue's tables; prints \"connected N products\"\n"
     "  sakurabe-cli catalogue use --none        keep the products in the product file again\n"
     "  sakurabe-cli catalogue status            \"connected N products\" (exit 0), or\n"
     "                                           \"offline since TIME (copy of TIME)\" (exit 3)\n"
     "  sakurabe-cli catalogue import [FILE]     load the product file (or FILE) into an empty catalogue,\n"
     "                                           all of it or nothing\n"
     "  sakurabe-cli catalogue export FILE       write the catalogue as a product file\n",
     &runCatalogue}};

} // namespace
} // namespace cli
