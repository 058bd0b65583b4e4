/*
 * Prints labels through the same issuing job the issuing screen uses, for a single product or for
 * every line of a list file. runPrint parses the options, fixes the clock to --date when one is
 * given, and collects entries. It then wires a CUPS printer system, file settings, terminal
 * messages and a CommandExit into IssuingServices around the opened product store. Each entry
 * becomes an IssuingInput with a checked date and a product lookup. A single product is printed on
 * its own, while list entries are registered and printed as one issue list. An exit code set
 * through CommandExit takes precedence over the print results.
 */
#include "tools/commandgroup.h"
#include "tools/commandsupport.h"

#include "tools/issuingsupport.h"

#include "engine/render/expirydate.h"
#include "engine/render/markpictures.h"
#include "platform/clock.h"
#include "platform/cupsprintersystem.h"
#include "platform/pdfprinter.h"
#include "platform/removabledrive.h"
#include "print/copycount.h"
#include "print/issuingjob.h"
#include "store/settingssource.h"
#include "store/textfile.h"

#include <QRegularExpression>

namespace cli {
namespace {

// This is returned for every parse failure, whatever the cause.
const QString kUsage = QStringLiteral("usage: sakurabe-cli print NNNN --copies N [--date \"YYYY-MM-DD hh:mm\"] [--method TEXT]\n"
                                      "       sakurabe-cli print --list FILE");

// "1" and "0001" name the same product.
QString registrationNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    return digits.match(text).hasMatch() ? QStringLiteral("%1").arg(text.toInt(), 4, 10, QLatin1Char('0')) : text;
}

// The method defaults to the added-days display. hasDate records that --date was given, even when
// its value is empty.
struct PrintOptions
{
    QString number;
    QString copies;
    QString date;
    bool hasDate = false;
    QString method = QString::fromUtf16(engine::kDisplayByAddedDays);
    QString list;
};

// An option given as the last argument has no value, so it falls to the else branch and gives the
// usage text. So does a second bare argument. Repeated options overwrite earlier ones.
bool parse(const QStringList &args, PrintOptions *options, QString *error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--copies" && hasValue) {
            options->copies = args.at(++i);
        } else if (arg == u"--date" && hasValue) {
            options->date = args.at(++i);
            options->hasDate = true;
        } else if (arg == u"--method" && hasValue) {
            options->method = args.at(++i);
        } else if (arg == u"--list" && hasValue) {
            options->list = args.at(++i);
        } else if (!arg.startsWith(u"--") && options->number.isEmpty()) {
            options->number = arg;
        } else {
            *error = kUsage;
            return false;
        }
    }
    // Single mode needs a number and copies. List mode needs --list and forbids a number, --copies
    // and --date; --method is allowed in both. Both modes at once, or neither, fails: "print 12"
    // without --copies is neither.
    const bool single = !options->number.isEmpty() && !options->copies.isEmpty();
    const bool list = !options->list.isEmpty() && options->number.isEmpty() && options->copies.isEmpty() && !options->hasDate;
    if (single == list) {
        *error = kUsage;
        return false;
    }
    return true;
}

// One entry of a list file: "NNNN COPIES [YYYY-MM-DD hh:mm]", blanks or
// commas between; empty lines and lines starting with "#" are skipped.
struct ListLine
{
    QString number, copies, date;
};

// A missing file gets its own message. Any other read failure also reports the reader's error
// text.
std::optional<QList<ListLine>> readList(const QString &path, QString *error)
{
    const store::FileContent file = store::readWholeFile(path);
    if (file.status != store::ReadStatus::Ok) {
        *error = file.status == store::ReadStatus::Missing ? QStringLiteral("no such list file: %1").arg(path)
                                                           : QStringLiteral("cannot read %1: %2").arg(path, file.error);
        return std::nullopt;
    }
    QList<ListLine> lines;
    int lineNumber = 0;
    // Lines may end in CRLF, LF or CR. lineNumber also counts skipped lines, so the reported
    // position matches the file.
    for (const QString &line : QString::fromUtf8(file.bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        ++lineNumber;
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        // A cell boundary is a comma with optional blanks around it, or a run of whitespace. A
        // date with its time is therefore two cells, which allows four cells at most.
        QStringList cells = text.split(QRegularExpression(QStringLiteral("\\s*,\\s*|\\s+")), Qt::SkipEmptyParts);
        if (cells.size() < 2 || cells.size() > 4) {
            *error = QStringLiteral("%1:%2: expected NNNN COPIES [YYYY-MM-DD hh:mm]").arg(path).arg(lineNumber);
            return std::nullopt;
        }
        // The cells after the copies are rejoined with a single space, so the date and time reach
        // baseDateOf as "D T" whichever separator the file used.
        lines.append({cells.at(0), cells.at(1), cells.mid(2).join(u' ')});
    }
    return lines;
}

int runPrint(Context &context, const QStringList &args)
{
    PrintOptions options;
    QString error;
    if (!parse(args, &options, &error))
        return context.fail(error);
    // The labels are dated by --date, or by now; a list line may name its own date.
    std::optional<platform::FixedClock> givenDate;
    // baseDateOf gives nothing for a wrong shape and an invalid QDateTime for a shape that names
    // no day. The two cases get different messages.
    if (options.hasDate) {
        const std::optional<QDateTime> date = baseDateOf(options.date);
        if (!date)
            return context.fail(QStringLiteral("the date \"%1\" is not YYYY-MM-DD hh:mm").arg(options.date));
        if (!date->isValid())
            return context.fail(QString::fromUtf16(engine::kInvalidDateMessage) + QStringLiteral(": ") + options.date);
        // The fixed clock stands in for the context clock for every entry that names no date of
        // its own.
        givenDate.emplace(*date);
    }
    const platform::Clock &clock = givenDate ? static_cast<const platform::Clock &>(*givenDate) : *context.clock;

    QList<ListLine> entries;
    if (options.list.isEmpty()) {
        // The single entry has no date of its own, so it takes the clock's time.
        entries.append({options.number, options.copies, {}});
    } else {
        const auto read = readList(options.list, &error);
        if (!read)
            return context.fail(error);
        entries = *read;
    }

    // As the program does at start: its own mark pictures where the user has none.
    engine::ensureMarkPictures(context.workDir);
    // The printer system is always built on the context clock, not on the clock fixed by --date.
    // PDF output goes to the output folder of the working directory.
    platform::CupsPrinterSystem printers(*context.clock, platform::PdfPrinter::outputFolder(context.workDir));
    const store::FileSettingsSource settings(context.workDir);
    TerminalMessages messages(context);
    CommandExit exit;
    const print::IssuingServices services{.printers = &printers, .settings = &settings, .messages = &messages,
                                          .exit = &exit, .workDir = context.workDir};
    // openProducts reports its own failure, so only the status is returned here.
    const std::shared_ptr<const store::ProductStore> products = openProducts(context);
    if (!products)
        return 1;
    print::IssuingJob job(services, products);

    // now is read once, so all undated entries share the same base time.
    const QDateTime now = clock.now();
    QList<print::IssuingInput> inputs;
    for (const ListLine &entry : std::as_const(entries)) {
        print::IssuingInput input;
        input.number = registrationNumber(entry.number);
        input.displayMethod = options.method;
        input.copies = entry.copies;
        // The issuing screen takes any copies text into its list and prints
        // nothing for it; a script is told before anything is printed.
        if (!options.list.isEmpty() && !print::copyCountOf(entry.copies))
            return context.fail(QString::fromUtf16(print::kBadCopiesMessage) + QStringLiteral(": ") + entry.copies);
        // An entry's own date overrides the clock.
        const std::optional<QDateTime> date = entry.date.isEmpty() ? std::optional<QDateTime>(now) : baseDateOf(entry.date);
        if (!date)
            return context.fail(QStringLiteral("the date \"%1\" is not YYYY-MM-DD hh:mm").arg(entry.date));
        // The issuing screen reports a date that names no day when it is typed.
        if (!date->isValid())
            return context.fail(QString::fromUtf16(engine::kInvalidDateMessage) + QStringLiteral(": ") + entry.date);
        input.setBaseDate(*date);
        QString lookupError;
        // A lookup error ends the whole command before anything is printed. A product that is
        // simply not found leaves the error empty and is handled below.
        const auto product = job.lookupProduct(input.number, &lookupError);
        if (!lookupError.isEmpty())
            return context.fail(forTerminal(lookupError));
        inputs.append(print::showProduct(input, product));
    }

    // Single mode prints the one shown product. In list mode, entries without a product are
    // reported and skipped but still make the result a failure; the others are registered and
    // printed together as one list.
    bool ok = true;
    if (options.list.isEmpty()) {
        ok = job.printShownProduct(inputs.constFirst()).ok;
    } else {
        for (const print::IssuingInput &input : std::as_const(inputs)) {
            if (!input.product) {
                messages.information(QStringLiteral("登録番号に対する商品情報が見当りませんでした為、印刷を行いませんでした: ") +
                                     input.number);
                ok = false;
                continue;
            }
            job.registerIssueEntry(input);
        }
        ok = job.printIssueList().ok && ok;
    }
    // A code set by the job through CommandExit wins over the print results.
    if (exit.code != 0)
        return exit.code;
    return ok ? 0 : 1;
}

} // namespace

// The registrar entry holds the group name, the help text and the handler.
static const GroupRegistrar registrar{
    {"print",
     "  sakurabe-cli print NNNN --copies N [--date \"YYYY-MM-DD hh:mm\"] [--method TEXT]\n"
     "                                        prints the product as the issuing screen's print button does\n"
     "  sakurabe-cli print --list FILE        prints an issue list: one entry a line, NNNN COPIES [YYYY-MM-DD hh:mm]\n",
     &runPrint}};

} // namespace cli
