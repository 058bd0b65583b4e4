/*
 * Builds the results and texts that every product store shares: the refused save that asks whether
 * to overwrite, the notice shown while a catalogue copy is read, the shown form of a time, the
 * check of a registration number and the number proposed for a new product. None of these
 * functions keeps state, so any store or screen may call them in any order.
 */
#include "store/productstore.h"

#include "store/numericvalue.h"
#include "store/recordline.h"

#include <vector>

namespace store {
namespace {

constexpr int kHighestNumber = 9999;

QString fourDigits(int number)
{
    // Pads with zeros on the left to four characters, so 7 gives "0007".
    return QString::number(number).rightJustified(4, u'0');
}

} // namespace

SaveResult changedElsewhere(const QDateTime &when, const QString &where)
{
    SaveResult result;
    result.ok = false;
    result.changedElsewhere = true;
    result.otherChange = when;
    result.otherWorkstation = where;
    result.message = QStringLiteral("他の端末で更新されています。上書きしますか？");
    QString detail;
    // The time and the workstation are each added only when known. A full-width space separates
    // them only when both are present, and a CR puts the detail on its own line under the
    // question.
    if (when.isValid())
        detail = QStringLiteral("更新日時: ") + shownTime(when);
    if (!where.isEmpty())
        detail += (detail.isEmpty() ? QString() : QStringLiteral("　")) + QStringLiteral("端末: ") + where;
    if (!detail.isEmpty())
        result.message += u'\r' + detail;
    return result;
}

QString offlineNotice(const CopySource &copy)
{
    QString notice = QStringLiteral("商品カタログに接続できないため、前回の内容で表示しています");
    if (copy.time.isValid())
        notice += u'\r' + QStringLiteral("(%1 時点の内容)").arg(shownTime(copy.time));
    return notice;
}

QString shownTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

bool isRegistrationNumber(QStringView text)
{
    // Needs exactly four ASCII digits and rejects 0000: "0001" passes, while "001", "12a4" and
    // "0000" fail.
    if (text.size() != 4 || text == u"0000")
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString nextFreeNumber(const QStringList &entries)
{
    int highest = 0;
    std::vector<bool> taken(kHighestNumber + 1, false);
    for (const QString &entry : entries) {
        // Only the first four characters of an entry are read as a number and rounded. A number
        // outside 1 to 9999 still raises `highest` but marks nothing as taken.
        const int number = roundedNumber(numericValue(QStringView(entry).left(4)));
        highest = std::max(highest, number);
        if (number >= 1 && number <= kHighestNumber)
            taken[static_cast<size_t>(number)] = true;
    }
    // For example, entries 0001 and 0005 give a highest of 5 and propose "0006". Gaps below the
    // highest are filled only once 9999 is taken.
    if (highest < kHighestNumber)
        return fourDigits(highest + 1);
    for (int number = 1; number <= kHighestNumber; ++number) {
        if (!taken[static_cast<size_t>(number)])
            return fourDigits(number);
    }
    return fourDigits(kHighestNumber);
}

} // namespace store
