// The registration screen on a product catalogue: a product another
// workstation changed after the form was loaded is overwritten only when the
// user says so; with the server out of reach the list comes from the copy
// and nothing is saved.
#include "tests/screens/registration/registrationfixture.h"
#include "store/cataloguesettings.h"
#include "store/cp932.h"
#include "store/offlinecopy.h"
#include "store/productcatalogue.h"
#include "tests/support/catalogueserver.h"
#include "tests/support/sampleproduct.h"
#include "tests/support/typing.h"

#include <QTest>

using screens::ConfirmationAnswer;

namespace {

// Builds catalogue settings that differ from a default-constructed object only in the connection
// string. Both the test's own catalogue handle and the screen's work folder can then point at the
// same database.
store::CatalogueSettings catalogueAt(const QString &conninfo)
{
    store::CatalogueSettings settings;
    settings.conninfo = conninfo;
    return settings;
}

} // namespace

class TestStourokuCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void changedElsewhereIsAsked()
    {
        // A live catalogue server is required, and without one the test fails with the given
        // message instead of passing silently.
        QVERIFY2(testsupport::catalogueServerRunning(), testsupport::kNoCatalogueServer);
        testsupport::TestDatabase db;
        QVERIFY(db.ok());
        RegistrationFixture f;
        QTemporaryDir otherDir;
        // A second catalogue handle on the same database, with its own folder and the workstation
        // name "shiten". That name is what the overwrite question later reports in its third line.
        const store::ProductCatalogue other(catalogueAt(db.conninfo()), otherDir.path(), QStringLiteral("shiten"));
        QVERIFY(other.prepare().ok);
        // Product 0001 exists before the screen opens, so the list shows it and typing its number
        // loads it into the form.
        QVERIFY(other.saveRecord(testsupport::sampleProduct(QStringLiteral("0001"))).ok);
        // An empty string means the settings were written. The screen opened next reads them from
        // the work folder.
        QCOMPARE(store::writeCatalogueSettings(f.work.path(), catalogueAt(db.conninfo())), QString());

        const auto screen = f.open();
        QCOMPARE(listed(screen.get()), QStringList{QStringLiteral("0001:幕の内弁当")});
        QLineEdit *number = box(screen.get(), "Text1");
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("0001"));
        // Return after the number loads the record, and that loaded state is what the later save
        // is compared against.
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(shown(screen.get(), "Text2"), QStringLiteral("品名:幕の内弁当"));

        // Meanwhile the other shop renames it.
        QVERIFY(other.saveRecord(testsupport::sampleProduct(QStringLiteral("0001"), QStringLiteral("品名:支店の弁当"))).ok);
        QLineEdit *name = box(screen.get(), "Text2");
        name->setFocus();
        name->selectAll();
        testsupport::commitText(name, QStringLiteral("品名:本店の弁当"));

        // The answer is queued before the press, which is where the question gets asked. Right is
        // the button that is not "はい", so the first save must leave the other handle's name in the
        // database and the typed name in the form.
        f.confirmation.answerNext(ConfirmationAnswer::Right);
        press(screen.get(), "Command1");
        QCOMPARE(f.confirmation.asked().size(), 1);
        const screens::ConfirmationRequest asked = f.confirmation.asked().first();
        QCOMPARE(asked.line1, QStringLiteral("他の端末で更新されています。上書きしますか？"));
        // Only the prefix is checked, because the time comes from the other handle's save.
        QVERIFY2(asked.line2.startsWith(QStringLiteral("更新日時: ")), qPrintable(asked.line2));
        QCOMPARE(asked.line3, QStringLiteral("端末: shiten"));
        QCOMPARE(asked.leftCaption, QStringLiteral("はい"));
        QVERIFY(other.findRecord(u"0001").recordText->contains(QStringLiteral("支店の弁当")));
        QCOMPARE(shown(screen.get(), "Text2"), QStringLiteral("品名:本店の弁当"));

        // After clearing, the count of two below is the overwrite question, answered with the left
        // "はい" button, followed by the acknowledgement.
        f.confirmation.clear();
        f.confirmation.answerNext(ConfirmationAnswer::Left);
        press(screen.get(), "Command1");
        QCOMPARE(f.confirmation.asked().size(), 2);
        QCOMPARE(f.confirmation.asked().at(1).line3, QStringLiteral("上書き保存しました"));
        QVERIFY(other.findRecord(u"0001").recordText->contains(QStringLiteral("本店の弁当")));
        QVERIFY(f.messages.shown().isEmpty());
        // Its own save is no other workstation's change.
        f.confirmation.clear();
        // A third press with nothing queued asks only the acknowledgement. This shows that the
        // screen's own last save is not taken for a change from elsewhere.
        press(screen.get(), "Command1");
        QCOMPARE(f.confirmation.asked().size(), 1);
        QCOMPARE(f.confirmation.asked().first().line3, QStringLiteral("上書き保存しました"));
    }

    // A catalogue whose server is away: the copy this workstation kept is
    // listed and the user told so; saving is refused and says why.
    void serverAway()
    {
        RegistrationFixture f;
        // The host is a socket folder that does not exist, and the two-second connect timeout
        // keeps the failing connection short.
        const store::CatalogueSettings away = catalogueAt(QStringLiteral("host=/nonexistent/sakurabe dbname=x connect_timeout=2"));
        QCOMPARE(store::writeCatalogueSettings(f.work.path(), away), QString());
        // The copy is a header line and one record for 0003, each encoded as CP932 and ended with
        // CRLF.
        const QByteArray copy = store::toCp932(store::productFileHeader()) + "\r\n"
                              + store::toCp932(testsupport::sampleProduct(QStringLiteral("0003")).recordText()) + "\r\n";
        const QDateTime copied(QDate(2026, 3, 5), QTime(9, 7), Qt::UTC);
        // The copy is kept under the same connection string as the settings, with a copy time that
        // the opening message must show.
        QCOMPARE(store::OfflineCopy(f.work.path()).write(copy, {away.conninfo, QStringLiteral("id"), 4, copied, {}}), QString());

        const auto screen = f.open();
        QCOMPARE(listed(screen.get()), QStringList{QStringLiteral("0003:幕の内弁当")});
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().first().startsWith(QStringLiteral("商品カタログに接続できないため、前回の内容で表示しています\r(")));
        QVERIFY(f.messages.shown().first().contains(store::shownTime(copied)));
        // With 0003 as the copy's only product number, the number box offers 0004.
        QCOMPARE(shown(screen.get(), "Text1"), QStringLiteral("0004"));

        f.messages.clear();
        // Saving while the server is away gives exactly one message and no confirmation question.
        press(screen.get(), "Command1");
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY2(f.messages.shown().first().startsWith(QStringLiteral("商品カタログに接続できないため、保存できませんでした")),
                 qPrintable(f.messages.shown().first()));
        QVERIFY(f.confirmation.asked().isEmpty());
    }
};

QTEST_MAIN(TestStourokuCatalogue)
#include "tst_stourokucatalogue.moc"
