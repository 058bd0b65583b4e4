#pragma once

#include "check/finding.h"
#include "store/productrecord.h"

#include <QStringList>

namespace testsupport {

// A rice ball's label that the label check finds nothing on: every mandatory
// item, salmon named as itself, a use-by date one day out. A test changes
// the fields it is about.
inline store::ProductRecord cleanLabel()
{
    store::ProductRecord r;
    r.number = QStringLiteral("0001");
    r.productName = QStringLiteral("品名:鮭おにぎり");
    r.categoryName = QStringLiteral("名称:おにぎり");
    r.ingredients = QStringLiteral("原材料名:米(国産)、鮭、のり、食塩");
    r.netContent = QStringLiteral("内容量:1");
    r.netContentUnit = QStringLiteral("個");
    r.expiryTitle = QStringLiteral("消費期限:");
    r.expiryFormat = QStringLiteral("YYYY/MM/DD");
    r.expiryAddDays = QStringLiteral("1");
    r.storage = QStringLiteral("保存方法:直射日光、高温多湿を避けて保存してください");
    r.responsible = QStringLiteral("製造者:さくら食品株式会社 東京都千代田区1-1");
    r.recycleMark = QStringLiteral("なし");
    r.labelSize = QStringLiteral("65×45(タテ)");
    r.ruledLines = QStringLiteral("ooooooooooo");
    return r;
}

// The record with "field=value" changes.
inline store::ProductRecord changed(store::ProductRecord record, const QStringList &changes)
{
    for (const QString &change : changes) {
        const qsizetype equals = change.indexOf(u'=');
        const QString name = change.left(equals);
        const std::optional<size_t> index = store::productFieldIndex(name);
        if (!index)
            qFatal("no field %s", qPrintable(name));
        record.*store::kProductFields[*index] = change.mid(equals + 1);
    }
    return record;
}

// Findings as "code severity field allergen word", the parts a table of
// cases compares; empty parts are left out.
inline QStringList summaries(const QList<check::Finding> &findings)
{
    QStringList out;
    for (const check::Finding &f : findings) {
        QStringList parts{f.code, check::severityName(f.severity), f.field};
        if (!f.allergen.isEmpty())
            parts.append(f.allergen);
        if (!f.word.isEmpty())
            parts.append(f.word);
        out.append(parts.join(u' '));
    }
    return out;
}

} // namespace testsupport
