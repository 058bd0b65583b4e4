// `sakurabe-cli check`: the label check of products, for scripts. The output
// and the exit status are a contract: 0 when no label has an error, 1 when
// one has, 2 when the check could not run.
#include "tools/commandgroup.h"
#include "tools/commandsupport.h"
#include "tools/recordjson.h"

#include "check/checkmessages.h"
#include "check/labelcheck.h"
#include "check/labelreader.h"
#include "engine/compose/labeltexts.h"
#include "platform/clock.h"
#include "platform/removabledrive.h"
#include "store/productcontent.h"
#include "store/productconversion.h"
#include "store/productstore.h"
#include "store/textfile.h"
#include "store/usersettings.h"

#include <QRegularExpression>

#include <optional>
#include <utility>

namespace cli {
namespace {

// The three exit statuses of the contract; kCannotRun is also the fourth value handed to the
// registrar at the end of the file.
constexpr int kNoError = 0;
constexpr int kError = 1;
constexpr int kCannotRun = 2;

// After a successful parse, exactly one of all, record and numbers is set; date stays invalid
// unless --date was given, and runCheck then uses today's date from the clock.
struct CheckOptions
{
    bool json = false;
    bool all = false;
    QString record; // a file, or "-" for stdin
    QStringList numbers;
    QDate date;
};

// This text is the whole error when the number of product sources is not exactly one, and it is
// appended to the message for an unknown option.
QString usage()
{
    return QStringLiteral("usage: sakurabe-cli check [--json] [--date YYYY-MM-DD] (NUMBER... | --all | --record FILE)");
}

// The "check: " prefix is added only when the message lacks it, so a helper's own prefixed text is
// not doubled; for example "no product 0012" is written to stderr as "check: no product 0012". The
// function always returns 2.
int cannotRun(Context &context, const QString &message)
{
    const QString prefix = QStringLiteral("check: ");
    context.err += (message.startsWith(prefix) ? message : prefix + message) + u'\n';
    return kCannotRun;
}

// Options and numbers may come in any order. A repeated --date or --record overwrites the earlier
// value. Numbers are appended in order and duplicates are kept, so a product named twice is
// checked and printed twice. The first bad argument ends the parse.
std::optional<CheckOptions> parseOptions(const QStringList &args, QString *error)
{
    CheckOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == u"--json") {
            options.json = true;
        } else if (arg == u"--all") {
            options.all = true;
        } else if (arg == u"--date" || arg == u"--record") {
            // An option that needs a value but comes last is rejected here rather than reading
            // past the list.
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("%1 needs a value").arg(arg);
                return std::nullopt;
            }
            // The pre-increment consumes the value, so it is never parsed as an option or a
            // number; "--record --json" therefore takes "--json" as the file name.
            const QString value = args.at(++i);
            if (arg == u"--record") {
                options.record = value;
                continue;
            }
            // The pattern fixes the shape, and fromString then rejects days that do not exist. A
            // month of 13, for example, matches the pattern but gives an invalid QDate, which
            // leads to the error below. The pattern is static, so it is compiled once.
            static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
            options.date = form.match(value).hasMatch() ? QDate::fromString(value, Qt::ISODate) : QDate();
            if (!options.date.isValid()) {
                *error = QStringLiteral("--date must be a day as YYYY-MM-DD, not \"%1\"").arg(value);
                return std::nullopt;
            }
        } else if (arg.startsWith(u"--")) {
            *error = QStringLiteral("unknown option %1 (%2)").arg(arg, usage());
            return std::nullopt;
        } else {
            // The value returned here is kept and later looked up, not the raw argument.
            const std::optional<QString> number = registrationNumberOf(arg);
            if (!number) {
                *error = QStringLiteral("not a registration number: \"%1\"").arg(arg);
                return std::nullopt;
            }
            options.numbers.append(*number);
        }
    }
    // This counts how many product sources were given. Zero sources, or two such as --all together
    // with numbers, both give the bare usage text.
    const int ways = int(options.all) + int(!options.record.isEmpty()) + int(!options.numbers.isEmpty());
    if (ways != 1) {
        *error = usage();
        return std::nullopt;
    }
    return options;
}

// The products to check, in the order asked for; none with `error` set when
// they cannot be read.
std::optional<QList<store::ProductRecord>> productsToCheck(Context &context, const CheckOptions &options,
                                                           const store::UserSettings &settings, QString *error)
{
    // A record file takes this branch only. The parse guarantees that all is false and numbers is
    // empty here, so the product store is never opened.
    if (!options.record.isEmpty()) {
        const bool fromStdin = options.record == u"-";
        QByteArray json;
        if (fromStdin) {
            json = context.readStdin();
        } else {
            const store::FileContent file = store::readWholeFile(options.record);
            if (file.status != store::ReadStatus::Ok) {
                *error = file.error.isEmpty() ? QStringLiteral("cannot read %1").arg(options.record)
                                              : QStringLiteral("cannot read %1: %2").arg(options.record, file.error);
                return std::nullopt;
            }
            json = file.bytes;
        }
        // On failure saveRecordFromJson fills *error itself. The source name it receives is
        // "stdin" or the file path.
        const std::optional<store::ProductRecord> record
            = saveRecordFromJson(json, error, u"check", fromStdin ? QStringView(u"stdin") : QStringView(options.record));
        if (!record)
            return std::nullopt;
        return QList<store::ProductRecord>{*record};
    }

    // The products wherever they live: the product file or the catalogue.
    const std::shared_ptr<const store::ProductStore> products = openProducts(context, settings);
    if (!products) {
        *error = context.err.trimmed();
        context.err.clear();
        return std::nullopt;
    }
    const store::ProductStore &file = *products;
    // A catalogue that cannot be reached is read from this workstation's copy: said once.
    bool told = false;
    const auto tellCopyOnce = [&](const store::CopySource &copy) {
        if (copy.used && !std::exchange(told, true))
            tellCopy(context, copy);
    };
    if (options.all) {
        // --all reads the whole content in a single read instead of one lookup per product.
        const store::ProductContent all = file.readContent();
        if (!all.ok) {
            *error = forTerminal(all.message);
            return std::nullopt;
        }
        tellCopyOnce(all.copy);
        // check only reads; it does not convert an old-version file, so it stops with a pointer to
        // the command that does.
        if (store::isOldVersionContent(all.bytes)) {
            *error = QStringLiteral("the product file is of the older version; \"sakurabe-cli products ensure\" converts it");
            return std::nullopt;
        }
        return store::recordsIn(all.bytes);
    }
    QList<store::ProductRecord> records;
    // The first failed lookup ends the whole check before anything is printed. An unknown number
    // therefore exits with 2, not 1.
    for (const QString &number : options.numbers) {
        const store::RecordLookup found = file.findRecord(number);
        if (!found.ok) {
            *error = forTerminal(found.message);
            return std::nullopt;
        }
        tellCopyOnce(found.copy);
        const std::optional<store::ProductRecord> record
            = found.recordText ? store::ProductRecord::fromRecordText(*found.recordText) : std::nullopt;
        if (!record) {
            *error = QStringLiteral("no product %1").arg(number);
            return std::nullopt;
        }
        records.append(*record);
    }
    return records;
}

// The object is built by hand with jsonString escaping, and the keys always come in a fixed order:
// code, severity, field, then allergen and word only when they are non-empty, and message last.
QString findingJson(const check::Finding &finding)
{
    QString out = QStringLiteral("{\"code\":") + jsonString(finding.code);
    out += QStringLiteral(",\"severity\":") + jsonString(check::severityName(finding.severity));
    out += QStringLiteral(",\"field\":") + jsonString(finding.field);
    if (!finding.allergen.isEmpty())
        out += QStringLiteral(",\"allergen\":") + jsonString(finding.allergen);
    if (!finding.word.isEmpty())
        out += QStringLiteral(",\"word\":") + jsonString(finding.word);
    out += QStringLiteral(",\"message\":") + jsonString(finding.message) + u'}';
    return out;
}

// Each product becomes one line of JSON ending in a newline. With no findings the line holds
// "findings":[].
QString productJson(const QString &number, const QList<check::Finding> &findings)
{
    QString out = QStringLiteral("{\"number\":") + jsonString(number) + QStringLiteral(",\"findings\":[");
    for (qsizetype i = 0; i < findings.size(); ++i) {
        if (i > 0)
            out += u',';
        out += findingJson(findings.at(i));
    }
    return out + QStringLiteral("]}\n");
}

// One block a product: its number and name, then a line a finding.
QString productText(const store::ProductRecord &record, const QList<check::Finding> &findings)
{
    // The name is the body read from the composed label product name. When it is empty, the header
    // line is just the number, with no trailing space.
    const QString name = check::readField(engine::labelProductName(record.productName)).body;
    QString out = record.number + (name.isEmpty() ? QString() : u' ' + name) + u'\n';
    // Every block gets at least one indented line, even when nothing was found.
    if (findings.isEmpty())
        out += QStringLiteral("  ") + check::nothingFoundMessage() + u'\n';
    for (const check::Finding &finding : findings) {
        // The caption is padded with ideographic spaces (U+3000) up to four characters. A
        // two-character caption gets two, a three-character caption gets one, so the messages
        // start in the same column.
        const QString caption = check::severityCaption(finding.severity);
        // Captions of two and three characters line up on a terminal.
        out += QStringLiteral("  ") + caption + QString(4 - caption.size(), u'　') + finding.message + u'\n';
    }
    return out;
}

int runCheck(Context &context, const QStringList &args)
{
    QString error;
    const std::optional<CheckOptions> parsed = parseOptions(args, &error);
    if (!parsed)
        return cannotRun(context, error);
    const CheckOptions &options = *parsed;

    // The printer and start positions the labels are composed for.
    store::UserSettings settings;
    // readSettings reports its failure into context.err. As with openProducts, the text is moved
    // out so that cannotRun writes it once with the prefix.
    if (!readSettings(context, &settings)) {
        error = context.err.trimmed();
        context.err.clear();
        return cannotRun(context, error);
    }
    const std::optional<QList<store::ProductRecord>> products = productsToCheck(context, options, settings, &error);
    if (!products)
        return cannotRun(context, error);

    // One date serves every product in the run.
    const QDate date = options.date.isValid() ? options.date : context.clock->now().date();
    // A single checker, built from the user settings, is reused for every product.
    check::LabelChecker checker(settings);
    bool anyError = false;
    for (qsizetype i = 0; i < products->size(); ++i) {
        const store::ProductRecord &record = products->at(i);
        const QList<check::Finding> findings = checker.check(record, date);
        // Once an error is seen the flag stays set. Later products are still checked and printed.
        anyError = anyError || check::hasError(findings);
        if (options.json) {
            context.out += productJson(record.number, findings);
        } else {
            // A blank line goes between text blocks, but not before the first one.
            if (i > 0)
                context.out += u'\n';
            context.out += productText(record, findings);
        }
    }
    // This is set only on the path where the check actually ran, never on the cannotRun returns
    // above.
    context.statusIsAnswer = true;
    return anyError ? kError : kNoError;
}

} // namespace

// The entry holds the group name, the help text, the handler and kCannotRun.
static const GroupRegistrar registrar{
    {"check",
     "  sakurabe-cli check NNNN...            the label check of products, as a food-labelling inspector\n"
     "                                        reads them: undeclared allergens, empty mandatory items,\n"
     "                                        additives, dates, labels that do not fit; options: --all,\n"
     "                                        --record FILE.json (- for stdin) instead of NNNN, --json\n"
     "                                        (one object a product and line), --date YYYY-MM-DD (today);\n"
     "                                        exits 0 without errors, 1 with errors, 2 when it cannot check\n",
     &runCheck, kCannotRun}};

} // namespace cli
