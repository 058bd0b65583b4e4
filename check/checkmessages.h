#pragma once

#include "check/finding.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace check {

// Every text the check shows, in Japanese, in one place. Each message names
// the field by its caption on the registration screen, and the word and the
// allergen it is about.

// "原材料名" for "ingredients".
QString fieldCaption(QStringView field);

// The allergen as a declaration writes it: 乳 as "乳成分".
struct AllergenName
{
    QString name;       // 乳
    QString declaredAs; // 乳成分
};

QString undeclaredMessage(QStringView field, const QString &word, const AllergenName &allergen);
QString undeclaredInNoteMessage(QStringView field, const QString &word, const AllergenName &allergen,
                                const QString &note);
// Added to an undeclared allergen's message before the day it becomes mandatory.
QString mandatoryFromMessage(const QString &allergen, const QDate &from);
QString recommendedMessage(QStringView field, const QString &word, const QString &allergen);
QString recommendedInNoteMessage(QStringView field, const QString &word, const QString &allergen, const QString &note);
QString unexplainedMessage(const QString &note, const QString &allergen);
QString mixedDisplayMessage(const QString &note, const QString &declaration);
QString milkWordingMessage(QStringView field, const QString &declaration, const AllergenName &allergen);
QString outdatedWordingMessage(const QString &note);
QString mayContainMessage(QStringView field, const QString &phrase);

QString missingItemMessage(QStringView field);
QString expiryHiddenMessage();
QString additiveSeparatorMessage(const QString &additive);
QString useByTooLongMessage(const QString &title, double days);
QString bestBeforeTooShortMessage(const QString &title, double days);
QString yearMonthUseByMessage(const QString &format);
QString yearMonthShortMessage(const QString &format, double days);
QString spareMismatchMessage(QStringView field, const QStringList &spare, const QStringList &declared,
                             const QStringList &missing, const QStringList &extra);
// `cutFields` are captions, the first field that does not fit first.
QString overflowMessage(const QStringList &cutFields);

// Shown where a label has no finding at all.
QString nothingFoundMessage();
// The issuing screen's notice for a label with errors: how many, and the
// first of them. Empty when `findings` holds no error.
QString errorNotice(const QList<Finding> &findings);
// What the issuing screen's notice is, for a screen reader.
QString noticeDescription();
// A finding as the registration screen's list shows it.
QString listEntry(const Finding &finding);
// The list's and the terminal's word for a severity.
QString severityCaption(Severity severity);

} // namespace check
