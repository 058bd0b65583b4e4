/*
 * Drives the label renderer's text output through LabelFixture with printer output on, then reads
 * back what it recorded as tab-separated lines under the "text" and "rotated" keys.
 * drawnCharacters turns each recorded text line into one Drawn entry, so tests can check each
 * character's position, its underline flag and the character actually drawn. The cases cover
 * advance widths by point size, underline tags, the 14-point blank shift, carriage returns, the
 * backslash substitution, a printer that fails, grid text and rotated text at several resolutions.
 */
#include "tests/support/labelfixture.h"

#include <QTest>

namespace {

const QString kFont = QStringLiteral("ＭＳ ゴシック");

// One recorded text line, reduced to what the tests compare: the character drawn, its recorded
// position and whether it was underlined.
struct Drawn
{
    QString character;
    double x = 0;
    double y = 0;
    bool underline = false;
};

QList<Drawn> drawnCharacters(const LabelFixture &fixture)
{
    QList<Drawn> drawn;
    for (const QString &line : fixture.lines(QStringLiteral("text"))) {
        const QStringList f = line.split(u'\t');
        // Fields are taken by index: 9 is the character, 2 and 3 the position, and 8 the underline
        // flag, which is set only when it is exactly "1". A line with fewer than ten fields would
        // fail QList::at.
        drawn.append({f.at(9), f.at(2).toDouble(), f.at(3).toDouble(), f.at(8) == u"1"});
    }
    return drawn;
}

} // namespace

class TestTextOutput : public QObject
{
    Q_OBJECT

private slots:
    // Each expected x is the start x plus Int(unit × column), and the integer is taken of the
    // whole offset, not per character. At 10 points, 87.875 a unit: 100 + Int(87.875) = 187 and
    // 100 + Int(175.75) = 275, not 100 + 87 + 87 = 274.
    void placement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<double>>("xs");
        QTest::newRow("8 points: 74 a unit") << "ABC" << 8 << QList<double>{100, 174, 248};
        QTest::newRow("10 points: Int of 87.875 a unit") << "ABC" << 10 << QList<double>{100, 187, 275};
        // あ takes columns 0 and 1, so A starts at column 2: 100 + 2 × 74 = 248.
        QTest::newRow("full-width advances two units") << "あA" << 8 << QList<double>{100, 248};
        // 100 + Int(55.5) = 155, then 100 + Int(111) = 211.
        QTest::newRow("6 points: Int of 55.5 a unit") << "ABC" << 6 << QList<double>{100, 155, 211};
    }
    void placement()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QList<double>, xs);
        LabelFixture fixture;
        fixture.renderer->toPrinter = true;
        float x = 100;
        fixture.renderer->drawText(x, 300, text, kFont, false, false, size);
        const QList<Drawn> drawn = drawnCharacters(fixture);
        QCOMPARE(drawn.size(), xs.size());
        for (qsizetype i = 0; i < xs.size(); ++i) {
            QCOMPARE(drawn.at(i).x, xs.at(i));
            QCOMPARE(drawn.at(i).y, 300.0);
        }
        // drawText takes x by reference; with no 14-point blank it leaves it at its start value.
        QCOMPARE(x, 100.0f);
    }

    void underline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("underlined");
        // The drawn characters lose the tags, and underlined holds a 0 or 1 for each drawn
        // character.
        QTest::newRow("a pair") << "a<u>bc</u>d" << "abcd" << "0110";
        // A closing tag with no opener still switches underlining, here on for b and c.
        QTest::newRow("lone closing tag toggles") << "a</u>bc" << "abc" << "011";
        // A '<' that starts no tag is drawn as an ordinary character.
        QTest::newRow("no tag, brackets kept") << "a<b" << "a<b" << "000";
        QTest::newRow("full-width inside") << "<u>あい</u>う" << "あいう" << "110";
        // 150 pairs give 300 characters alternating underlined and plain, so the underline state
        // is checked over a long line.
        QTest::newRow("many pairs") << QString(QStringLiteral("<u>x</u>y")).repeated(150)
                                    << QStringLiteral("xy").repeated(150) << QStringLiteral("10").repeated(150);
    }
    void underline()
    {
        QFETCH(QString, text);
        QFETCH(QString, characters);
        QFETCH(QString, underlined);
        LabelFixture fixture;
        fixture.renderer->toPrinter = true;
        float x = 0;
        fixture.renderer->drawText(x, 0, text, kFont, false, false, 8);
        QString gotCharacters;
        QString gotUnderlined;
        for (const Drawn &d : drawnCharacters(fixture)) {
            gotCharacters += d.character;
            gotUnderlined += d.underline ? u'1' : u'0';
        }
        QCOMPARE(gotCharacters, characters);
        QCOMPARE(gotUnderlined, underlined);
    }

    // At 14 points a blank pulls the rest of the line, and the caller's x, 50 twips left.
    void fourteenPointBlank()
    {
        // At 14 points, 124.875 a unit: the blank at column 1 sits at 100 + Int(124.875) = 224. B
        // at column 2 would be at 100 + Int(249.75) = 349, and the pull puts it at 299.
        LabelFixture fixture;
        fixture.renderer->toPrinter = true;
        float x = 100;
        fixture.renderer->drawText(x, 0, QStringLiteral("A B"), kFont, true, false, 14);
        const QList<Drawn> drawn = drawnCharacters(fixture);
        QCOMPARE(drawn.size(), 3);
        QCOMPARE(drawn.at(0).x, 100.0);
        QCOMPARE(drawn.at(1).x, 224.0);        // 100 + Int(124.875)
        QCOMPARE(drawn.at(2).x, 50.0 + 249.0); // moved 50 left
        QCOMPARE(x, 50.0f);
    }

    void carriageReturnFeedsALine()
    {
        LabelFixture fixture;
        fixture.renderer->toPrinter = true;
        // With linePitch 164, the carriage return starts a new line at y 20 + 164 = 184 and
        // returns x to the start, 100. The '\r' itself is not among the drawn entries: two, not
        // three.
        fixture.renderer->linePitch = 164;
        float x = 100;
        fixture.renderer->drawText(x, 20, QStringLiteral("X\rY"), kFont, false, false, 8);
        const QList<Drawn> drawn = drawnCharacters(fixture);
        QCOMPARE(drawn.size(), 2);
        QCOMPARE(drawn.at(1).x, 100.0);
        QCOMPARE(drawn.at(1).y, 184.0);
    }

    void backslashPrintsAsYen()
    {
        LabelFixture fixture;
        fixture.renderer->toPrinter = true;
        float x = 0;
        fixture.renderer->drawText(x, 0, QStringLiteral("\\398"), kFont, false, false, 8);
        const QList<Drawn> drawn = drawnCharacters(fixture);
        QCOMPARE(drawn.at(0).character, QStringLiteral("¥"));
        // The backslash is drawn as the yen sign but keeps its width, so the next character is one
        // 8-point unit, 74, from 0.
        QCOMPARE(drawn.at(1).x, 74.0); // still one unit wide
    }

    // A printer that cannot draw stops the label: nothing more is drawn, and
    // the program goes on (the issuing job says what happened).
    void failingPrinterStopsTheLabel()
    {
        LabelFixture fixture;
        fixture.renderer->toPrinter = true;
        // setPageWorking(false) makes the recorded page refuse drawing. After that the renderer
        // stays aborted, so the second drawText and the drawLine record nothing either.
        fixture.recording.setPageWorking(false);
        float x = 0;
        fixture.renderer->drawText(x, 0, QStringLiteral("A"), kFont, false, false, 8);
        fixture.renderer->drawText(x, 0, QStringLiteral("B"), kFont, false, false, 8);
        fixture.renderer->drawLine(0, 0, 10, 10, 1);
        QVERIFY(fixture.recording.lines().isEmpty());
        QVERIFY(!fixture.exit.requested());
        QVERIFY(fixture.renderer->aborted());
    }

    void gridTextHasNoTagsAndGoesToTheSecondPicture()
    {
        LabelFixture fixture;
        fixture.renderer->toPrinter = true;
        fixture.renderer->drawGridText(100, 0, QStringLiteral("<u>A"), kFont, false, false, 10);
        const QStringList text = fixture.lines(QStringLiteral("text"));
        // Grid text ignores tags, so "<u>A" gives four lines with A at column 3. With 9.25 × 10 =
        // 92.5 a unit, A lands at 100 + Int(277.5) = 377.
        QCOMPARE(text.size(), 4);
        // Grid text keeps the 8-point rule at any size: Int(9.25 x 10 x col).
        QCOMPARE(text.at(3).section(u'\t', 2, 2), QStringLiteral("377"));
    }

    void rotatedTextLandsAtTheSameTwips_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("203 dpi") << 203;
        QTest::newRow("305 dpi") << 305;
        QTest::newRow("300 dpi") << 300;
    }
    void rotatedTextLandsAtTheSameTwips()
    {
        QFETCH(int, dpi);
        // The expected position is the same in twips at every dpi, and it may differ by one device
        // pixel: 1440/dpi twips, about 7.1 at 203 dpi and 4.7 at 305.
        LabelFixture fixture(QStringLiteral("SATO_T412v"), dpi);
        fixture.renderer->toPrinter = true;
        // The rotated text's x is measured from landscapeOriginX, hence 2950 + 3367.8 below.
        fixture.renderer->landscapeOriginX = 2950;
        fixture.renderer->drawRotatedText(0, 1000.0f, QStringLiteral("4901234567894"));
        // value() rather than at() keeps a missing line or field from failing before QVERIFY2 can
        // print the recorded fields.
        const QStringList f = fixture.lines(QStringLiteral("rotated")).value(0).split(u'\t');
        const double pixel = 1440.0 / dpi;
        QVERIFY2(std::abs(f.value(2).toDouble() - (2950 + 3367.8)) <= pixel, qPrintable(f.join(u' ')));
        QVERIFY2(std::abs(f.value(3).toDouble() - (1000 - 195.7)) <= pixel, qPrintable(f.join(u' ')));
        QCOMPARE(f.value(4), QStringLiteral("4901234567894"));
    }
};

QTEST_GUILESS_MAIN(TestTextOutput)
#include "tst_textoutput.moc"
