#include "check/labelfit.h"
#include "tests/support/checkedlabel.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate kToday(2026, 3, 10);
const QString kPortrait = u"65×45(タテ)"_s;
const QString kLandscape = u"65×45(ヨコ)"_s;
const QString kSmall = u"28×38"_s;

// Ingredients that take exactly `lines` lines of `perLine` full-width
// characters, their title included.
QString ingredientsOfLines(int lines, int perLine = 15)
{
    const QString title = u"原材料名："_s;
    return title + QString(lines * perLine - title.size(), u'米');
}

store::UserSettings settingsFor(const QString &printer, int startX = 100, int startY = 110)
{
    store::UserSettings settings = store::UserSettings::defaults();
    settings.printer = printer;
    settings.portraitStartX = settings.landscapeStartX = QString::number(startX);
    settings.portraitStartY = settings.landscapeStartY = QString::number(startY);
    return settings;
}

} // namespace

// Whether the composed label fits on the label: what crosses its edge, and
// what a printer of the 2130 family leaves out.
class TestLabelFit : public QObject
{
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("field");   // empty: the label fits
        QTest::addColumn<QStringList>("cut"); // the captions the message lists

        // The clean label takes a row for its name, category, content and
        // expiry, two for its storage and two for its maker: 8 and the
        // ingredients' rows. A standing label has 18.
        const QString t408 = u"SATO_T408v"_s;
        const QString cl2130 = u"SATO_CL4NX_2130"_s;
        QTest::newRow("the clean label") << t408 << QStringList() << QString() << QStringList();
        QTest::newRow("eighteen rows") << t408 << QStringList{u"ingredients="_s + ingredientsOfLines(10)} << QString()
                                       << QStringList();
        QTest::newRow("nineteen rows") << t408 << QStringList{u"ingredients="_s + ingredientsOfLines(11)}
                                       << u"responsible"_s << QStringList{u"責任者表記"_s};
        QTest::newRow("ingredients push the rest off")
            << t408 << QStringList{u"ingredients="_s + ingredientsOfLines(16)} << u"netContent"_s
            << QStringList{u"内容量"_s, u"期限表記"_s, u"保存方法"_s, u"責任者表記"_s};
        QTest::newRow("ingredients run off themselves")
            << t408 << QStringList{u"ingredients="_s + ingredientsOfLines(17)} << u"ingredients"_s
            << QStringList{u"原材料名"_s, u"内容量"_s, u"期限表記"_s, u"保存方法"_s, u"責任者表記"_s};
        // Only the price runs off: the label keeps what the law asks of it.
        QTest::newRow("remarks only") << t408 << QStringList{u"ingredients="_s + ingredientsOfLines(10), u"remarks=¥398"_s}
                                      << u"remarks"_s << QStringList{u"備考/価格"_s};
        // A 2130 printer draws 17 rows and leaves the rest out.
        QTest::newRow("2130: seventeen rows") << cl2130 << QStringList{u"ingredients="_s + ingredientsOfLines(9)}
                                              << QString() << QStringList();
        QTest::newRow("2130: eighteen rows") << cl2130 << QStringList{u"ingredients="_s + ingredientsOfLines(10)}
                                             << u"responsible"_s << QStringList{u"責任者表記"_s};
        // Lying, the label has 12 rows of 22 characters; the maker takes one.
        QTest::newRow("lying: twelve rows")
            << t408 << QStringList{u"labelSize="_s + kLandscape, u"ingredients="_s + ingredientsOfLines(5, 22)} << QString()
            << QStringList();
        QTest::newRow("lying: thirteen rows")
            << t408 << QStringList{u"labelSize="_s + kLandscape, u"ingredients="_s + ingredientsOfLines(6, 22)}
            << u"responsible"_s << QStringList{u"責任者表記"_s};
        // The small label leaves out what passes its eleventh line of 18 characters.
        QTest::newRow("small: eleven lines") << t408 << QStringList{u"labelSize="_s + kSmall,
                                                                    u"ingredients="_s + ingredientsOfLines(3, 18)}
                                             << QString() << QStringList();
        QTest::newRow("small: twelve lines") << t408 << QStringList{u"labelSize="_s + kSmall,
                                                                    u"ingredients="_s + ingredientsOfLines(4, 18)}
                                             << u"responsible"_s << QStringList{u"責任者表記"_s};
        // A wide name is set at 14 points: ten characters run off the right edge.
        QTest::newRow("wide name") << t408 << QStringList{u"productName=<w>品名:特製幕の内"_s} << QString() << QStringList();
        QTest::newRow("wide name too long") << t408 << QStringList{u"productName=<w>品名:特製幕の内弁当春の彩"_s}
                                            << u"productName"_s << QStringList{u"品名"_s};
        // The second label of split ingredients is a label too.
        QTest::newRow("second label too long")
            << t408 << QStringList{u"ingredients=原材料名:米？"_s + QString(15 * 19, u'米')} << u"ingredients"_s
            << QStringList{u"原材料名"_s};
        QTest::newRow("second label") << t408 << QStringList{u"ingredients=原材料名:米？"_s + QString(15 * 17, u'米')}
                                      << QString() << QStringList();
    }

    void fit()
    {
        QFETCH(QString, printer);
        QFETCH(QStringList, changes);
        QFETCH(QString, field);
        QFETCH(QStringList, cut);
        const store::ProductRecord record = testsupport::changed(testsupport::cleanLabel(), changes);
        check::LabelFit fit(settingsFor(printer));
        const std::optional<check::Finding> finding = fit.check(record, kToday);
        QCOMPARE(finding.has_value(), !field.isEmpty());
        if (!finding)
            return;
        QCOMPARE(finding->code, u"label-overflow"_s);
        // The name and the price are no mandatory items.
        const bool mandatory = field != u"remarks" && field != u"productName";
        QCOMPARE(finding->severity, mandatory ? check::Severity::Error : check::Severity::Warning);
        QCOMPARE(finding->field, field);
        QVERIFY2(finding->message.contains(cut.join(u'・') + u"が"_s), qPrintable(finding->message));
        // Checking again, with the same renderer, says the same.
        QCOMPARE(fit.check(record, kToday), finding);
    }

    // The label is compared with itself where it starts, not with the page:
    // the start positions move both.
    void startPositionsMoveTheLabel()
    {
        const store::ProductRecord fits
            = testsupport::changed(testsupport::cleanLabel(), {u"ingredients="_s + ingredientsOfLines(10)});
        const store::ProductRecord runsOff
            = testsupport::changed(testsupport::cleanLabel(), {u"ingredients="_s + ingredientsOfLines(11)});
        for (const auto &[x, y] : {std::pair{0, 0}, std::pair{100, 110}, std::pair{1740, 2000}}) {
            check::LabelFit fit(settingsFor(u"SATO_T408v"_s, x, y));
            QVERIFY(!fit.check(fits, kToday));
            QVERIFY(fit.check(runsOff, kToday));
        }
    }

    // A label of no size the composers know is not composed.
    void unknownSize()
    {
        check::LabelFit fit(settingsFor(u"SATO_T408v"_s));
        QVERIFY(!fit.check(testsupport::changed(testsupport::cleanLabel(),
                                                {u"labelSize=A4"_s, u"ingredients="_s + ingredientsOfLines(40)}),
                           kToday));
    }
};

QTEST_GUILESS_MAIN(TestLabelFit)
#include "tst_labelfit.moc"
