/*
 * Builds every Japanese text the check shows from a few formatting helpers. Field names become
 * their captions on the registration screen, words go in corner brackets, lists are joined with a
 * middle dot, and day counts use the C locale. The message builders depend only on their
 * arguments. errorNotice and listEntry combine findings with noticeDescription and
 * severityCaption.
 */
#include "check/checkmessages.h"

#include <QLocale>

namespace check {
namespace {

QString quoted(const QString &text)
{
    return u'「' + text + u'」';
}

QString days(double value)
{
    // The C locale keeps the decimal point a '.', and 'g' with 6 digits drops trailing zeros: 3.0
    // gives "3日" and 1.5 gives "1.5日".
    return QLocale::c().toString(value, 'g', 6) + QStringLiteral("日");
}

QString listed(const QStringList &items)
{
    return items.join(u'・');
}

QString declarationOf(const QString &word, const AllergenName &allergen)
{
    // Appends the declaration word inside "(…を含む)" with ASCII parentheses: word マヨネーズ with
    // declaredAs 卵 gives 「マヨネーズ(卵を含む)」.
    return quoted(word + QStringLiteral("(") + allergen.declaredAs + QStringLiteral("を含む)"));
}

} // namespace

QString fieldCaption(QStringView field)
{
    // A function-local static, built on the first call; lookups are a linear search in the order
    // listed.
    static const QList<QPair<QString, QString>> captions{
        {QStringLiteral("productName"), QStringLiteral("品名")},
        {QStringLiteral("categoryName"), QStringLiteral("名称")},
        {QStringLiteral("ingredients"), QStringLiteral("原材料名")},
        {QStringLiteral("netContent"), QStringLiteral("内容量")},
        {QStringLiteral("netContentUnit"), QStringLiteral("内容量の単位")},
        {QStringLiteral("expiryTitle"), QStringLiteral("期限表記")},
        {QStringLiteral("expiryFormat"), QStringLiteral("期限の書式")},
        {QStringLiteral("expiryAddDays"), QStringLiteral("加算日数")},
        {QStringLiteral("expiryAltText"), QStringLiteral("別途記載表現")},
        {QStringLiteral("storage"), QStringLiteral("保存方法")},
        {QStringLiteral("spare1"), QStringLiteral("予備欄１")},
        {QStringLiteral("spare2"), QStringLiteral("予備欄２")},
        {QStringLiteral("responsible"), QStringLiteral("責任者表記")},
        {QStringLiteral("spare3"), QStringLiteral("予備欄３")},
        {QStringLiteral("remarks"), QStringLiteral("備考/価格")},
        {QStringLiteral("barcode"), QStringLiteral("バーコード")},
        {QStringLiteral("recycleMark"), QStringLiteral("リサイクルマーク")},
    };
    for (const auto &[name, caption] : captions) {
        if (field == name)
            return caption;
    }
    // A field with no caption falls back to its raw name rather than an empty string.
    return field.toString();
}

QString undeclaredMessage(QStringView field, const QString &word, const AllergenName &allergen)
{
    // QString::arg with several strings fills all markers in one pass, so %3 takes the allergen
    // name at both of its places.
    return QStringLiteral("%1の%2には%3が含まれますが、%3の表示がありません。%4のように表示してください。")
        .arg(fieldCaption(field), quoted(word), allergen.name, declarationOf(word, allergen));
}

QString undeclaredInNoteMessage(QStringView field, const QString &word, const AllergenName &allergen,
                                const QString &note)
{
    return QStringLiteral("%1の%2には%3が含まれますが、一括表示%4に%5がありません。"
                          "一括表示には、原材料名に出てくるものも含めてすべてのアレルゲンを書きます。")
        .arg(fieldCaption(field), quoted(word), allergen.name, quoted(note), allergen.declaredAs);
}

QString mandatoryFromMessage(const QString &allergen, const QDate &from)
{
    // Each chained arg() fills the lowest-numbered marker still left, so year, month and day land
    // in %2, %3 and %4 in that order.
    return QStringLiteral("（%1の表示は%2年%3月%4日から義務になります）")
        .arg(allergen)
        .arg(from.year())
        .arg(from.month())
        .arg(from.day());
}

QString recommendedMessage(QStringView field, const QString &word, const QString &allergen)
{
    return QStringLiteral("%1の%2には%3（表示が推奨される品目）が含まれますが、%3の表示がありません。")
        .arg(fieldCaption(field), quoted(word), allergen);
}

QString recommendedInNoteMessage(QStringView field, const QString &word, const QString &allergen, const QString &note)
{
    return QStringLiteral("%1の%2には%3（表示が推奨される品目）が含まれますが、一括表示%4に%3がありません。")
        .arg(fieldCaption(field), quoted(word), allergen, quoted(note));
}

QString unexplainedMessage(const QString &note, const QString &allergen)
{
    return QStringLiteral("原材料名の一括表示%1にある%2を含む原材料が見当たりません。"
                          "原材料をご確認ください（%2が含まれていることが確かなら、このままで構いません）。")
        .arg(quoted(note), allergen);
}

QString mixedDisplayMessage(const QString &note, const QString &declaration)
{
    return QStringLiteral("原材料名に一括表示%1と個別表示%2が混在しています。どちらか一方にそろえてください。")
        .arg(quoted(note), quoted(declaration));
}

QString milkWordingMessage(QStringView field, const QString &declaration, const AllergenName &allergen)
{
    return QStringLiteral("%1の%2では、%3は「%4」と書きます。")
        .arg(fieldCaption(field), quoted(declaration), allergen.name, allergen.declaredAs);
}

QString outdatedWordingMessage(const QString &note)
{
    return QStringLiteral("原材料名の%1は2020年3月までの書き方です。「(一部に…を含む)」と書き、"
                          "原材料名に出てくるアレルゲンもすべて書いてください。")
        .arg(quoted(note));
}

QString mayContainMessage(QStringView field, const QString &phrase)
{
    return QStringLiteral("%1の%2のように、アレルゲンが入っている可能性を示す表示は認められていません。"
                          "同じ工場で作っている場合は「本品製造工場では○○を含む製品を生産しています」と書けます。")
        .arg(fieldCaption(field), quoted(phrase));
}

QString missingItemMessage(QStringView field)
{
    // Two fields get wording that says what the missing item is; every other field uses its
    // caption.
    if (field == u"expiryTitle")
        return QStringLiteral("期限表記のタイトル（消費期限または賞味期限）が書かれていません。");
    if (field == u"responsible")
        return QStringLiteral("責任者表記（製造者などの氏名と住所）が書かれていません。");
    return QStringLiteral("%1が書かれていません。").arg(fieldCaption(field));
}

QString expiryHiddenMessage()
{
    return QStringLiteral("期限表記が「表示しない」になっています。期限の表示を省略できる食品でなければ、"
                          "消費期限か賞味期限を表示してください。");
}

QString additiveSeparatorMessage(const QString &additive)
{
    return QStringLiteral("原材料名の%1は添加物ですが、その前に原材料と分ける「／」がありません。"
                          "添加物の前に「／」を入れてください。")
        .arg(quoted(additive));
}

QString useByTooLongMessage(const QString &title, double value)
{
    return QStringLiteral("期限表記が%1で、加算日数が%2です。日持ちが5日を超える食品には、ふつう賞味期限を使います。")
        .arg(quoted(title), days(value));
}

QString bestBeforeTooShortMessage(const QString &title, double value)
{
    return QStringLiteral("期限表記が%1で、加算日数が%2です。傷みやすく5日ほどで食べきる食品には消費期限を使います。")
        .arg(quoted(title), days(value));
}

QString yearMonthUseByMessage(const QString &format)
{
    return QStringLiteral("期限の書式%1には日がありません。消費期限は年月日で表示します。").arg(quoted(format));
}

QString yearMonthShortMessage(const QString &format, double value)
{
    return QStringLiteral("期限の書式%1には日がありません。年月だけの表示は、賞味期限が製造から3か月を超える食品に"
                          "限られます（加算日数は%2です）。")
        .arg(quoted(format), days(value));
}

QString spareMismatchMessage(QStringView field, const QStringList &spare, const QStringList &declared,
                             const QStringList &missing, const QStringList &extra)
{
    // An empty list shows as なし, so a spare line with no allergens still reads sensibly against
    // the ingredients.
    QString text = QStringLiteral("%1のアレルギー表示（%2）が原材料名の表示（%3）と違います。")
                       .arg(fieldCaption(field), spare.isEmpty() ? QStringLiteral("なし") : listed(spare),
                            declared.isEmpty() ? QStringLiteral("なし") : listed(declared));
    // Each sentence is added only when its list is non-empty, so a pure difference in order adds
    // nothing beyond the first sentence.
    if (!missing.isEmpty())
        text += QStringLiteral("%1がありません。").arg(listed(missing));
    if (!extra.isEmpty())
        text += QStringLiteral("%1は原材料名に表示がありません。").arg(listed(extra));
    return text;
}

QString overflowMessage(const QStringList &cutFields)
{
    // `cutFields` are already captions, joined in the order given.
    return QStringLiteral("ラベルに収まりません。%1がラベルの外にはみ出すか、印刷されません。"
                          "文字を減らすか、長い原材料名は「？」で2枚目のラベルに分けてください。")
        .arg(listed(cutFields));
}

QString nothingFoundMessage()
{
    return QStringLiteral("問題は見つかりませんでした");
}

QString errorNotice(const QList<Finding> &findings)
{
    // The pointers point into `findings` and are used only before returning, while the list is
    // unchanged.
    QList<const Finding *> errors;
    for (const Finding &f : findings) {
        if (f.severity == Severity::Error)
            errors.append(&f);
    }
    if (errors.isEmpty())
        return {};
    // With three errors this reads "表示チェック: 要確認 3件" and then, after a full-width space, the first
    // error's message.
    return QStringLiteral("%1: 要確認 %2件　%3").arg(noticeDescription()).arg(errors.size()).arg(errors.first()->message);
}

QString noticeDescription()
{
    return QStringLiteral("表示チェック");
}

QString listEntry(const Finding &finding)
{
    return u'【' + severityCaption(finding.severity) + u'】' + finding.message;
}

QString severityCaption(Severity severity)
{
    // Info breaks out of the switch so that it shares the final return with any value outside the
    // enum; both give 確認.
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("エラー");
    case Severity::Warning:
        return QStringLiteral("警告");
    case Severity::Info:
        break;
    }
    return QStringLiteral("確認");
}

} // namespace check
