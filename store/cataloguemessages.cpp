/*
 * Turns catalogue errors and schema checks into the text shown to the user, with lines joined by
 * '\r'. catalogueMessage() heads a message with the caller's failure text, and schemaRefusal()
 * turns a schema state into a Refused error.
 */
#include "store/cataloguemessages.h"

namespace store {

// A None fault gives no message. For Failed the heading stands alone; for every other fault the
// heading comes first, then the fault's sentence. Example: Unreachable with heading H and detail D
// gives H, the connect sentence, then D on three lines.
QString catalogueMessage(QStringView failed, const CatalogueError &error)
{
    QString first;
    switch (error.fault) {
    case CatalogueFault::None:
        return {};
    case CatalogueFault::Unreachable:
        first = QStringLiteral("商品カタログのサーバーに接続できません");
        break;
    case CatalogueFault::Refused:
        first = QStringLiteral("商品カタログを使えません");
        break;
    case CatalogueFault::BadConnInfo:
        first = QStringLiteral("商品カタログの接続文字列が正しくありません");
        break;
    case CatalogueFault::Failed:
        first = failed.toString();
        break;
    }
    if (!failed.isEmpty() && error.fault != CatalogueFault::Failed)
        first = failed.toString() + u'\r' + first;
    return error.detail.isEmpty() ? first : first + u'\r' + error.detail;
}

// An error from the check itself wins over the state. Ready gives no error.
CatalogueError schemaRefusal(const SchemaCheck &check)
{
    if (check.error.failed())
        return check.error;
    switch (check.state) {
    case SchemaState::Ready:
        return {};
    case SchemaState::Empty:
        return {CatalogueFault::Refused,
                QStringLiteral("このデータベースには商品カタログがまだありません") + u'\r'
                    + QStringLiteral("「sakurabe-cli catalogue use」か印刷設定で用意して下さい")};
    case SchemaState::Foreign: {
        // Names at most five tables. Example: seven tables show five names and "…".
        QStringList shown = check.otherTables.mid(0, 5);
        if (check.otherTables.size() > shown.size())
            shown.append(QStringLiteral("…"));
        return {CatalogueFault::Refused,
                QStringLiteral("このデータベースには商品カタログ以外の表があるため、使いません") + u'\r'
                    + QStringLiteral("(表: %1)").arg(shown.join(QStringLiteral(", "))) + u'\r'
                    + QStringLiteral("商品カタログには空のデータベースを用意して下さい")};
    }
    case SchemaState::Newer:
        return {CatalogueFault::Refused,
                QStringLiteral("この商品カタログは新しい版のさくらべで作られています(表の版 %1、このさくらべは %2 まで)")
                        .arg(check.version)
                        .arg(kCatalogueSchemaVersion)
                    + u'\r' + QStringLiteral("さくらべを新しくして下さい")};
    }
    return {};
}

} // namespace store
