/*
 * Applies the product file's rules to a whole content held as code page 932 bytes, decoding no
 * more than each task needs. The functions that walk lines split the content into line views, pass
 * over the first line as the header and match a record by its first four characters after leading
 * blanks. Lookups return the matching line, saves and deletes rebuild the content line by line,
 * and recordsOfContent decodes and checks every line before records are carried elsewhere. Nothing
 * is kept between calls; each call gets the whole content.
 */
#include "store/productcontent.h"

#include "store/cp932.h"
#include "store/productconversion.h"
#include "store/recordline.h"
#include "store/textfile.h"
#include "store/valuecleaning.h"

#include <QSet>

namespace store {
namespace {

// Beyond a few, a list of bad lines says nothing more.
constexpr qsizetype kProblemsShown = 10;

// The key a record line is matched by: its first four characters once leading blanks are skipped,
// so an indented line still matches its number.
QByteArrayView firstFourChars(QByteArrayView line)
{
    return leadingChars(skipLeadingBlanks(line), 4);
}

// Every line written gets kLineEnd, the last one too, so rebuilt content always ends with a line
// end.
void appendLine(QByteArray &out, QByteArrayView line)
{
    out += line;
    out += kLineEnd;
}

// The shown part of a record line: the number, a colon and the product name.
QString listEntry(QString entry)
{
    // An entry is the number, a colon, then the name: the three characters after "0001:" are
    // checked, and a caption 品名 with either colon is dropped, so "0001:品名:X" becomes "0001:X";
    // size 8 keeps the slice in range.
    if (entry.size() >= 8) {
        const QStringView caption = QStringView(entry).sliced(5, 3);
        if (caption == u"品名:" || caption == u"品名：")
            entry.remove(5, 3);
    }
    // Whichever of the two memo tags comes first cuts everything between the number's colon and
    // the tag's end, so "0001:abc<m>def" becomes "0001:def".
    if (entry.size() > 2) {
        const qsizetype lower = entry.indexOf(u"<m>");
        const qsizetype upper = entry.indexOf(u"<M>");
        const qsizetype memo = lower < 0 ? upper : (upper < 0 ? lower : std::min(lower, upper));
        if (memo >= 0)
            entry = entry.left(5) + entry.mid(memo + 3);
    }
    // The list shows the product as printed, with its commas.
    return unescapeValue(entry);
}

} // namespace

QStringList entriesOf(QByteArrayView content)
{
    // Only the number and the product name are decoded, all of them at once:
    // a line end between the parts survives any broken byte before it.
    const QList<QByteArrayView> lines = lineViews(content);
    QByteArray shown;
    shown.reserve(lines.size() * 40);
    // Starts at 1 to skip the header; a line needs two tabs to count, and only its first field and
    // the field between the tabs are copied, joined by a colon, one per line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView item = skipLeadingBlanks(lines.at(i));
        const qsizetype firstTab = item.indexOf('\t');
        if (firstTab < 0)
            continue;
        const qsizetype secondTab = item.indexOf('\t', firstTab + 1);
        if (secondTab < 0)
            continue; // not a record
        shown += item.first(firstTab);
        shown += ':';
        shown += item.sliced(firstTab + 1, secondTab - firstTab - 1);
        shown += '\n';
    }
    QStringList entries;
    // No record line at all: nothing is decoded.
    if (shown.isEmpty())
        return entries;
    const QString decoded = fromCp932(shown);
    entries.reserve(lines.size());
    qsizetype start = 0;
    // Each copied line ended with \n, so splitting at every \n yields one entry per record and
    // leaves no remainder.
    for (qsizetype end = decoded.indexOf(u'\n'); end >= 0; end = decoded.indexOf(u'\n', start)) {
        entries.append(listEntry(decoded.sliced(start, end - start)));
        start = end + 1;
    }
    return entries;
}

QByteArrayView recordLineIn(QByteArrayView content, QByteArrayView key)
{
    // The view points into `content` and is valid only while that content lives.
    const QList<QByteArrayView> lines = lineViews(content);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (firstFourChars(lines.at(i)) == key)
            return skipLeadingBlanks(lines.at(i));
    }
    return {};
}

std::optional<QString> findRecordIn(QByteArrayView content, QStringView number)
{
    if (number.isEmpty())
        return std::nullopt;
    const QByteArray key = toCp932(number);
    const QList<QByteArrayView> lines = lineViews(content);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Only the first matching line is returned, so a later line with the same number is never
        // seen by a lookup.
        if (firstFourChars(lines.at(i)) == key)
            return fromCp932(skipLeadingBlanks(lines.at(i)));
    }
    return std::nullopt;
}

QByteArray contentWithRecord(QByteArrayView content, QByteArrayView recordLine, int number, SaveState *state)
{
    const QList<QByteArrayView> lines = lineViews(content);
    QByteArray out;
    out.reserve(content.size() + recordLine.size() + 64 + lines.size());

    // A missing or empty file is a file with the header only.
    if (lines.isEmpty())
        appendLine(out, toCp932(productFileHeader()));
    else
        appendLine(out, lines.first());

    *state = SaveState::New;
    bool written = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines.at(i);
        const int lineValue = lineNumber(line);
        if (!written && number < lineValue) {
            appendLine(out, recordLine);
            *state = SaveState::Inserted;
            written = true;
        }
        if (lineValue != number || written) {
            appendLine(out, line);
        } else {
            appendLine(out, recordLine);
            *state = SaveState::Overwritten;
            written = true;
        }
    }
    // A number above every line, or no records at all, appends the record and leaves the state
    // New.
    if (!written)
        appendLine(out, recordLine);
    return out;
}

QByteArray contentWithout(QByteArrayView content, QByteArrayView key, int *removed)
{
    *removed = 0;
    const QList<QByteArrayView> lines = lineViews(content);
    QByteArray out;
    // Unlike contentWithRecord, empty content stays empty and no header is made.
    if (lines.isEmpty())
        return out;
    out.reserve(content.size() + lines.size());
    appendLine(out, lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Every matching line goes, not only the first, so all duplicates of the number are
        // removed and counted.
        if (firstFourChars(lines.at(i)) == key)
            ++*removed;
        else
            appendLine(out, lines.at(i));
    }
    return out;
}

QList<ProductRecord> recordsIn(QByteArrayView content)
{
    const QList<QByteArrayView> lines = lineViews(content);
    QList<ProductRecord> records;
    records.reserve(lines.size());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Each line is decoded alone, so a broken byte affects only its own line; lines
        // fromRecordText rejects leave no trace.
        if (std::optional<ProductRecord> record = ProductRecord::fromRecordText(fromCp932(skipLeadingBlanks(lines.at(i)))))
            records.append(std::move(*record));
    }
    return records;
}

QByteArray emptyProductContent()
{
    QByteArray header = toCp932(productFileHeader());
    header += kLineEnd;
    return header;
}

RecordsOfContent recordsOfContent(QByteArrayView content)
{
    RecordsOfContent result;
    QByteArray converted;
    // `converted` owns the new bytes so the view `content` stays valid for the rest of the
    // function.
    if (isOldVersionContent(content)) {
        converted = convertOldVersionContent(content);
        content = converted;
    }
    const QList<QByteArrayView> lines = lineViews(content);
    QSet<QString> numbers;
    qsizetype problems = 0;
    // Problems are named with 1-based line numbers (index i + 1); after kProblemsShown of them one
    // notice of more is added, and later ones are counted only.
    const auto problem = [&](qsizetype index, const QString &what) {
        if (++problems <= kProblemsShown)
            result.problems.append(QStringLiteral("%1行目: %2").arg(index + 1).arg(what));
        else if (problems == kProblemsShown + 1)
            result.problems.append(QStringLiteral("ほかにもあります"));
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = skipLeadingBlanks(lines.at(i));
        if (line.isEmpty())
            continue;
        const QString text = fromCp932(line);
        if (splitRecord(text).size() < 3) {
            problem(i, QStringLiteral("商品情報の行ではありません"));
            continue;
        }
        // splitRecord runs a second time here: once to count the cells, once to build the record.
        ProductRecord record = ProductRecord::fromCells(splitRecord(text));
        if (!isRegistrationNumber(record.number)) {
            problem(i, QStringLiteral("登録番号「%1」は0001から9999までの4桁の数字ではありません").arg(record.number));
            continue;
        }
        // The first line with a number is taken; each later one is reported and left out.
        if (numbers.contains(record.number)) {
            problem(i, QStringLiteral("登録番号%1が二度あります").arg(record.number));
            continue;
        }
        numbers.insert(record.number);
        result.records.append(std::move(record));
    }
    return result;
}

} // namespace store
