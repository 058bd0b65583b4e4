/*
 * These tests run the label checker on labels written the way small shops write them. A shared
 * base record supplies the number, net content, use-by date, maker, sizes and ruled lines, and
 * each case overwrites its own fields with "field=value" strings. Unlike checkLabelText, the check
 * here goes through a LabelChecker built from settings naming a printer, so cases can also get
 * findings that depend on the printed label, such as the overflow of the yakisoba lunch box. Each
 * case compares the whole ordered list of summaries.
 */
#include "check/labelcheck.h"
#include "tests/support/checkedlabel.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The same fixed check day as the rules tests, so every offset in days gives the same findings on
// each run.
const QDate kToday(2026, 3, 10);

// The fields every label of the shop has; a case writes the rest.
store::ProductRecord shopLabel(const QStringList &fields)
{
    // Fields set here apply to every case unless the case's own changes overwrite them.
    store::ProductRecord r;
    r.number = u"0001"_s;
    r.netContent = u"内容量:1"_s;
    r.netContentUnit = u"個"_s;
    // The base is a use-by date one day out in full year, month and day, which cases change to
    // best-before or longer offsets.
    r.expiryTitle = u"消費期限:"_s;
    r.expiryFormat = u"YYYY.MM.DD"_s;
    r.expiryAddDays = u"1"_s;
    r.responsible = u"製造者:菓子工房さくら 東京都台東区1-2-3"_s;
    r.recycleMark = u"なし"_s;
    r.labelSize = u"65×45(タテ)"_s;
    r.ruledLines = u"ooooooooooo"_s;
    // The case's fields are applied last, so a case such as どら焼き can replace the base's expiry
    // title.
    return testsupport::changed(r, fields);
}

} // namespace

// A dozen labels as small shops write them: Japanese sweets, Western
// sweets, side dishes, lunch boxes and bread, and what the check says of
// each, composed for a T408v.
class TestShopLabels : public QObject
{
    Q_OBJECT

private slots:
    // A ProductRecord column needs the type known to Qt's meta-type system, as for any addColumn
    // type.
    void labels_data()
    {
        QTest::addColumn<store::ProductRecord>("record");
        QTest::addColumn<QStringList>("expected");

        // Nothing in the list shows an allergen, and the additives follow the slash, so no finding
        // is expected.
        QTest::newRow("大福") << shopLabel({u"productName=品名:豆大福"_s, u"categoryName=名称:和生菓子"_s,
                                            u"ingredients=原材料名:砂糖、もち米(国産)、小豆、赤えんどう豆、水あめ、食塩／トレハロース、酵素"_s,
                                            u"expiryAddDays=2"_s, u"storage=保存方法:直射日光、高温多湿を避けて保存"_s})
                              << QStringList();
        // A best-before of seven days prompts nothing, and the note covers the egg and wheat shown
        // by 鶏卵 and flour.
        QTest::newRow("どら焼き") << shopLabel({u"productName=品名:どら焼き"_s, u"categoryName=名称:和菓子"_s,
                                                u"ingredients=原材料名:砂糖、小豆、小麦粉、鶏卵、水あめ、はちみつ、植物油脂／膨張剤、(一部に卵・小麦を含む)"_s,
                                                u"expiryTitle=賞味期限:"_s, u"expiryAddDays=7"_s,
                                                u"storage=保存方法:直射日光、高温多湿を避けて保存"_s})
                                  << QStringList();
        // Soy sauce holds wheat, which the shop forgot.
        QTest::newRow("みたらし団子") << shopLabel({u"productName=品名:みたらし団子"_s, u"categoryName=名称:和生菓子"_s,
                                                    u"ingredients=原材料名:米粉(国産)、砂糖、しょうゆ、水あめ、でん粉／加工デンプン、調味料(アミノ酸等)、カラメル色素"_s,
                                                    u"storage=保存方法:直射日光を避けて保存"_s, u"labelSize=28×38"_s})
                                      << QStringList{u"allergen-undeclared error ingredients 小麦 しょうゆ"_s,
                                                     u"allergen-recommended info ingredients 大豆 しょうゆ"_s};
        // The spare line leaves wheat out.
        QTest::newRow("シュークリーム")
            << shopLabel({u"productName=品名:カスタードシュー"_s, u"categoryName=名称:洋生菓子"_s,
                          u"ingredients=原材料名:カスタードクリーム(国内製造)、生クリーム、小麦粉、卵、砂糖、バター／香料、(一部に卵・乳成分・小麦を含む)"_s,
                          u"storage=保存方法:要冷蔵(10℃以下)"_s, u"spare1=アレルギー物質:卵・乳"_s})
            << QStringList{u"spare-allergen-mismatch warning spare1 卵・乳"_s};
        // The note covers the cheese and cream, yet writing milk as 乳 still gives the wording
        // warning.
        QTest::newRow("チーズケーキ") << shopLabel({u"productName=品名:ベイクドチーズケーキ"_s, u"categoryName=名称:洋生菓子"_s,
                                                    u"ingredients=原材料名:クリームチーズ、砂糖、卵、生クリーム、小麦粉、レモン果汁、(一部に乳・卵・小麦を含む)"_s,
                                                    u"expiryAddDays=3"_s, u"storage=保存方法:要冷蔵(10℃以下)"_s})
                                      << QStringList{u"milk-wording warning ingredients 乳 (一部に乳・卵・小麦を含む)"_s};
        // A month's keeping is too short for a date without its day.
        QTest::newRow("くるみクッキー")
            << shopLabel({u"productName=品名:くるみクッキー"_s, u"categoryName=名称:焼菓子"_s, u"netContent=内容量:8"_s,
                          u"netContentUnit=枚"_s,
                          u"ingredients=原材料名:小麦粉、バター、砂糖、くるみ、卵、アーモンドパウダー／膨張剤"_s,
                          u"expiryTitle=賞味期限:"_s, u"expiryAddDays=30"_s, u"expiryFormat=YYYY年MM月"_s,
                          u"storage=保存方法:直射日光、高温多湿を避けて保存"_s,
                          u"spare2=本品製造工場では落花生を含む製品を生産しています"_s})
            << QStringList{u"year-month-only warning expiryFormat YYYY年MM月"_s};
        // Mayonnaise holds egg; ham holds pork, which is only recommended.
        QTest::newRow("ポテトサラダ")
            << shopLabel({u"productName=品名:ポテトサラダ"_s, u"categoryName=名称:そうざい"_s, u"netContent=内容量:150"_s,
                          u"netContentUnit=ｇ"_s,
                          u"ingredients=原材料名:じゃがいも(国産)、きゅうり、人参、玉ねぎ、ハム、マヨネーズ、食塩、こしょう／調味料(アミノ酸等)、pH調整剤、リン酸塩(Na)、酸化防止剤(V.C)、発色剤(亜硝酸Na)"_s,
                          u"storage=保存方法:要冷蔵(10℃以下)"_s})
            << QStringList{u"allergen-undeclared error ingredients 卵 マヨネーズ"_s,
                           u"allergen-recommended info ingredients 豚肉 ハム"_s};
        // The note lists wheat and soy, which cover the soy sauce, and chicken, so the label
        // passes.
        QTest::newRow("唐揚げ")
            << shopLabel({u"productName=品名:若鶏の唐揚げ"_s, u"categoryName=名称:そうざい"_s, u"netContent=内容量:200"_s,
                          u"netContentUnit=ｇ"_s, u"labelSize=65×45(ヨコ)"_s,
                          u"ingredients=原材料名:鶏肉(国産)、しょうゆ、でん粉、小麦粉、にんにく、しょうが、食塩、こしょう、揚げ油(なたね油)／調味料(アミノ酸等)、(一部に小麦・大豆・鶏肉を含む)"_s,
                          u"storage=保存方法:要冷蔵(10℃以下)"_s})
            << QStringList();
        // The note lists milk and soy, which no ingredient shows: the potato
        // salad has them, the shop knows. The long list needs a second label.
        QTest::newRow("幕の内弁当")
            << shopLabel({u"productName=品名:幕の内弁当"_s, u"categoryName=名称:弁当"_s,
                          u"ingredients=原材料名:ご飯(国産米)、鮭塩焼き、玉子焼き、鶏唐揚げ、煮物(里芋、人参、椎茸、こんにゃく)？ポテトサラダ、スパゲッティ、漬物、ごま／調味料(アミノ酸等)、pH調整剤、グリシン、着色料(カロチノイド、赤106)、(一部に小麦・卵・乳成分・大豆・鶏肉・さけ・ごまを含む)"_s,
                          u"storage=保存方法:直射日光、高温多湿を避けて保存"_s, u"remarks=<b>¥598"_s,
                          u"barcode=4901234567894"_s})
            << QStringList{u"allergen-unexplained info ingredients 乳 (一部に小麦・卵・乳成分・大豆・鶏肉・さけ・ごまを含む)"_s,
                           u"allergen-unexplained info ingredients 大豆 (一部に小麦・卵・乳成分・大豆・鶏肉・さけ・ごまを含む)"_s};
        // 焼きそば is wheat, not buckwheat. Written on one label, the list
        // pushes the maker off it.
        QTest::newRow("焼きそば弁当")
            << shopLabel({u"productName=品名:ソース焼きそば弁当"_s, u"categoryName=名称:弁当"_s,
                          u"ingredients=原材料名:焼きそば(小麦を含む)、キャベツ、豚肉、人参、もやし、ウスターソース、紅しょうが、青のり、かつお節、ご飯(国産米)、目玉焼き(卵を含む)、ウインナー、ブロッコリー、ミニトマト、ポテトサラダ、たくあん、桜でんぶ／調味料(アミノ酸等)、かんすい、着色料(カラメル、赤102)、酸味料、pH調整剤、グリシン、酸化防止剤(V.C)、発色剤(亜硝酸Na)"_s,
                          u"storage=保存方法:直射日光、高温多湿を避けて保存してください"_s,
                          u"spare3=※お早めにお召し上がりください"_s})
            << QStringList{u"label-overflow error responsible"_s};
        // Margarine and shortening are not taken as showing soy, and 乳化剤 is a false friend, so the
        // note's soy is unexplained; a three-day best-before adds the kind note after it.
        QTest::newRow("メロンパン")
            << shopLabel({u"productName=品名:メロンパン"_s, u"categoryName=名称:菓子パン"_s, u"expiryTitle=賞味期限:"_s,
                          u"expiryAddDays=3"_s,
                          u"ingredients=原材料名:小麦粉、砂糖、マーガリン、卵、ショートニング、イースト、脱脂粉乳、食塩／乳化剤、香料、(一部に小麦・卵・乳成分・大豆を含む)"_s,
                          u"storage=保存方法:直射日光、高温多湿を避けて保存"_s})
            << QStringList{u"allergen-unexplained info ingredients 大豆 (一部に小麦・卵・乳成分・大豆を含む)"_s,
                           u"expiry-kind info expiryTitle 賞味期限"_s};
        // Saying that shrimp may be in it is not allowed.
        QTest::newRow("カレーパン")
            << shopLabel({u"productName=品名:カレーパン"_s, u"categoryName=名称:調理パン"_s,
                          u"ingredients=原材料名:カレーフィリング(牛肉、玉ねぎ、人参、カレー粉、小麦粉、バター)、小麦粉、パン粉、ショートニング、砂糖、卵、食塩、イースト／調味料(アミノ酸等)、カラメル色素、乳化剤、膨張剤"_s,
                          u"storage=保存方法:直射日光、高温多湿を避けて保存"_s,
                          u"spare1=※えびが混入している可能性があります"_s})
            << QStringList{u"may-contain warning spare1 可能性があります"_s};
        // The shop's note predates walnuts becoming mandatory.
        QTest::newRow("くるみパン")
            << shopLabel({u"productName=品名:くるみパン"_s, u"categoryName=名称:パン"_s, u"expiryTitle=賞味期限:"_s,
                          u"expiryAddDays=6"_s,
                          u"ingredients=原材料名:小麦粉、くるみ、砂糖、バター、イースト、食塩、(一部に小麦・乳成分を含む)"_s,
                          u"storage=保存方法:直射日光、高温多湿を避けて保存"_s})
            << QStringList{u"allergen-undeclared error ingredients くるみ くるみ"_s};
    }

    // Builds the checker from the default settings with only the printer changed, so
    // printer-dependent findings follow from that printer.
    void labels()
    {
        QFETCH(store::ProductRecord, record);
        QFETCH(QStringList, expected);
        store::UserSettings settings = store::UserSettings::defaults();
        settings.printer = u"SATO_T408v"_s;
        // Each row gets a checker of its own, so no state carries from one row to the next.
        check::LabelChecker checker(settings);
        QCOMPARE(testsupport::summaries(checker.check(record, kToday)), expected);
    }
};

QTEST_GUILESS_MAIN(TestShopLabels)
#include "tst_shoplabels.moc"
