#include "screens/registration/labelchecklist.h"
#include "tests/screens/registration/registrationfixture.h"
#include "tests/support/checkedlabel.h"
#include "tests/support/typing.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;
using screens::S_Touroku;

namespace {

screens::LabelCheckList *checkList(QWidget *screen)
{
    return control<screens::LabelCheckList>(screen, "LabelCheck");
}

QStringList entries(QWidget *screen)
{
    QStringList shown;
    auto *list = checkList(screen);
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->item(i)->text());
    return shown;
}

// The ingredients box with the cursor at its end, as a click behind the text leaves it.
QPlainTextEdit *ingredientsBox(QWidget *screen)
{
    auto *box = control<QPlainTextEdit>(screen, "Text4");
    box->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    box->moveCursor(QTextCursor::End);
    return box;
}

bool mentions(const QStringList &list, const QString &a, const QString &b)
{
    return std::any_of(list.begin(), list.end(), [&](const QString &e) { return e.contains(a) && e.contains(b); });
}

} // namespace

// "表示チェック" beside the registration form: the label check of what is
// typed, refreshed once typing pauses, each entry leading to its field.
class TestLabelCheckList : public QObject
{
    Q_OBJECT

private slots:
    void namedAndBesideTheForm()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        auto *list = checkList(screen.get());
        QVERIFY(list);
        QCOMPARE(list->accessibleName(), u"表示チェック"_s);
        QVERIFY(list->isVisible());
        // The new form's empty items are said at once.
        QVERIFY(mentions(entries(screen.get()), u"警告"_s, u"名称が書かれていません"_s));
        // Right of the form and of the product list.
        const QWidget *products = control<QListWidget>(screen.get(), "List1");
        QVERIFY(list->mapTo(screen.get(), QPoint()).x() > products->mapTo(screen.get(), QPoint()).x() + products->width());
    }

    // The input method commits マヨネーズ: the egg it holds is an error, in red.
    void mayonnaiseTyped()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        QPlainTextEdit *box = ingredientsBox(screen.get());
        testsupport::commitText(box, u"米、ツナ、マヨネーズ"_s);
        QCOMPARE(box->toPlainText(), u"原材料名:米、ツナ、マヨネーズ"_s);
        QTRY_VERIFY(mentions(entries(screen.get()), u"マヨネーズ"_s, u"卵"_s));
        auto *list = checkList(screen.get());
        QListWidgetItem *error = list->item(0);
        QVERIFY2(error->text().startsWith(u"【エラー】原材料名の「マヨネーズ」には卵が含まれますが"_s), qPrintable(error->text()));
        QCOMPARE(error->foreground().color(), QColor(255, 0, 0));
        QVERIFY(list->item(1)->foreground().color() != QColor(255, 0, 0));

        // Declared, the error goes.
        testsupport::commitText(box, u"(卵を含む)"_s);
        QTRY_VERIFY(!mentions(entries(screen.get()), u"マヨネーズ"_s, u"卵"_s));
    }

    // Keys go into the box at once; the list follows when typing pauses.
    void typingNeverWaitsForTheCheck()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        const QStringList before = entries(screen.get());
        QLineEdit *category = box(screen.get(), "Text3");
        category->setFocus(Qt::MouseFocusReason);
        category->end(false);
        testsupport::typeText(category, u"おにぎり"_s);
        QCOMPARE(category->text(), u"名称:おにぎり"_s);
        QCOMPARE(entries(screen.get()), before);
        QTRY_VERIFY(!mentions(entries(screen.get()), u"名称"_s, u"書かれていません"_s));
    }

    // An entry chosen, by a click or by Enter, takes the focus to its field.
    void choosingAnEntryGoesToItsField()
    {
        RegistrationFixture f;
        const auto screen = f.open();
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        testsupport::commitText(ingredientsBox(screen.get()), u"マヨネーズ"_s);
        auto *list = checkList(screen.get());
        QTRY_VERIFY(list->count() > 0 && list->item(0)->text().contains(u"マヨネーズ"_s));

        box(screen.get(), "Text2")->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTRY_COMPARE(QApplication::focusWidget(), control<QWidget>(screen.get(), "Text4"));

        // The first warning is about the empty 名称.
        int missingName = -1;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().contains(u"名称が書かれていません"_s))
                missingName = i;
        }
        QVERIFY(missingName > 0);
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentRow(missingName);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), control<QWidget>(screen.get(), "Text3"));
    }

    // A stored product with nothing wrong says so once it is loaded.
    void nothingFound()
    {
        RegistrationFixture f;
        QVERIFY(f.products().saveRecord(testsupport::cleanLabel()).ok);
        const auto screen = f.open();
        auto *products = control<QListWidget>(screen.get(), "List1");
        products->setCurrentRow(0);
        QTest::keyClick(products, Qt::Key_Return);
        QCOMPARE(shown(screen.get(), "Text2"), u"品名:鮭おにぎり"_s);
        QTRY_COMPARE(entries(screen.get()), QStringList{u"問題は見つかりませんでした"_s});
        // Choosing it goes nowhere.
        QWidget *before = QApplication::focusWidget();
        auto *list = checkList(screen.get());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QVERIFY(QApplication::focusWidget() == before || QApplication::focusWidget() == list);
    }

    // Switching the ruled lines and the label size changes what fits.
    void labelSizeIsChecked()
    {
        RegistrationFixture f;
        store::ProductRecord tight = testsupport::cleanLabel();
        tight.ingredients = u"原材料名："_s + QString(15 * 5 - 5, u'米');
        QVERIFY(f.products().saveRecord(tight).ok);
        const auto screen = f.open();
        auto *products = control<QListWidget>(screen.get(), "List1");
        products->setCurrentRow(0);
        QTest::keyClick(products, Qt::Key_Return);
        QTRY_COMPARE(entries(screen.get()), QStringList{u"問題は見つかりませんでした"_s});
        auto *size = control<QComboBox>(screen.get(), "Combo7");
        size->setFocus(Qt::TabFocusReason);
        QTest::keyClick(size, Qt::Key_Down);
        QTest::keyClick(size, Qt::Key_Down);
        QCOMPARE(size->currentText(), u"28×38"_s);
        QTRY_VERIFY(mentions(entries(screen.get()), u"エラー"_s, u"ラベルに収まりません"_s));
    }
};

QTEST_MAIN(TestLabelCheckList)
#include "tst_labelchecklist.moc"
