// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/Hlavicka.h"

#include "support/NoLeakedWindows.h"
#include "support/RecordingCanvas.h"

#include <QTest>

namespace {

// The default saved page: u = 4, v = 4, so the header's font is -16, a character 8 pixels wide
// (9 in bold), a line 20 pixels high; x1 = 8, x2 = 200, x3 = 480.
constexpr int PageWidth = 800;
constexpr int PageHeight = 1131;
constexpr int V = 4;
constexpr int LineHeight = 20;
constexpr int Top = 12;
// The rows lie a line height plus v apart: 12 + 20 + 4 = 36.
constexpr int SecondRow = Top + LineHeight + V;
// Each value column starts 5u after its label measured in the normal style.
constexpr int SquadX = 8 + 9 * 8 + 20;
// "Datum:" has 6 characters, so its value starts at 200 + 48 + 20 = 268. The 8 is the normal
// character width although the label is drawn in bold; bold's 9 would give 274.
constexpr int DateX = 200 + 6 * 8 + 20;
constexpr int PeriodX = 480 + 7 * 8 + 20;
constexpr int FocusX = 200 + 12 * 8 + 20;

struct TExpectedText {
    int x;
    int y;
    QString text;
    bool bold;
};

// The list stands in drawing order because the test matches it with the recorded calls by index: a
// row's labels come first, then its values. A change in the order of drawing has to be repeated
// here, even when the page would look the same.
QList<TExpectedText> expectedTexts(const THlavicka &header)
{
    return {
        {8, Top, QStringLiteral("Družstvo:"), true},
        {200, Top, QStringLiteral("Datum:"), true},
        {480, Top, QStringLiteral("Období:"), true},
        {SquadX, Top, header.FDruzstvo, false},
        {DateX, Top, header.FDatum, false},
        {PeriodX, Top, header.FObdobi, false},
        {8, SecondRow, QStringLiteral("Trénink č.:"), true},
        {200, SecondRow, QStringLiteral("zaměřený na:"), true},
        {SquadX, SecondRow, header.FCislo, false},
        {FocusX, SecondRow, header.FZamereni, false},
    };
}

} // namespace

// Lets Vykresli draw on a recording canvas and compares the calls it made with positions worked
// out by hand for known page widths. No pixels are compared, so a change of order, font or number
// of calls fails just as a shifted text does.
class TestHlavicka : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void drawsLabelsAndValues_data();
    void drawsLabelsAndValues();
    void focusTextWraps();
    void columns_data();
    void columns();
};

void TestHlavicka::drawsLabelsAndValues_data()
{
    QTest::addColumn<QString>("druzstvo");
    QTest::addColumn<QString>("obdobi");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("cislo");
    QTest::addColumn<QString>("zamereni");

    // Empty fields are drawn too: an empty string is expected at the place of each value, so this
    // row also gives ten calls.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << ""
                               << "";
    QTest::newRow("filled") << "Dorostenci"
                            << "Jaro 2024"
                            << "12. 3."
                            << "17"
                            << "Střelba, Přihrávky";
    // The name has 44 characters, 352 pixels, and runs from 100 to 452, across the date column at
    // 200. It must stay one unwrapped call and move nothing else.
    QTest::newRow("long squad name runs on") << "Velmi dlouhý název družstva, který přesahuje"
                                             << ""
                                             << ""
                                             << "123456"
                                             << "";
}

void TestHlavicka::drawsLabelsAndValues()
{
    THlavicka header;
    QFETCH(QString, druzstvo);
    QFETCH(QString, obdobi);
    QFETCH(QString, datum);
    QFETCH(QString, cislo);
    QFETCH(QString, zamereni);
    header.FDruzstvo = druzstvo;
    header.FObdobi = obdobi;
    header.FDatum = datum;
    header.FCislo = cislo;
    header.FZamereni = zamereni;

    TRecordingCanvas canvas;
    canvas.SetFontName(QStringLiteral("Arial"));
    // Goes in as the top of the header and comes back as the first free position under it.
    int y = Top;
    header.Vykresli(canvas, PageWidth, PageHeight, y);

    const QList<TRecordingCanvas::Call> calls = canvas.calls();
    const QList<TExpectedText> expected = expectedTexts(header);
    // Must come before the loop: a failed QCOMPARE leaves the function, so the loop never indexes
    // past the end of the expected list.
    QCOMPARE(calls.size(), expected.size());
    for (int i = 0; i < calls.size(); ++i) {
        QCOMPARE(calls[i].op, TRecordingCanvas::Op::TextOut);
        QCOMPARE(calls[i].text, expected[i].text);
        QCOMPARE(calls[i].x, expected[i].x);
        QCOMPARE(calls[i].y, expected[i].y);
        QCOMPARE(calls[i].bold, expected[i].bold);
        QCOMPARE(calls[i].fontHeight, -4 * V);
    }
    // One line of focus text ends the header at 36 + 20 = 56.
    QCOMPARE(y, SecondRow + LineHeight);
    // The font name must survive the call, and the bold used for labels must be switched off
    // again.
    QCOMPARE(canvas.FontName(), QStringLiteral("Arial"));
    QCOMPARE(canvas.FontHeight(), -4 * V);
    QVERIFY(!canvas.FontBold());
}

void TestHlavicka::focusTextWraps()
{
    // The focus column runs from 316 to 780: 57 characters fit, five words of nine letters.
    THlavicka header;
    header.FCislo = QStringLiteral("3");
    // Five words and their four spaces make 49 characters; a sixth word would make 59, over the 57
    // that fit. Fifteen words therefore fill three equal lines.
    header.FZamereni = QStringList(15, QStringLiteral("abcdefghi")).join(u' ');
    TRecordingCanvas canvas;
    int y = Top;
    header.Vykresli(canvas, PageWidth, PageHeight, y);

    const QList<TRecordingCanvas::Call> calls = canvas.calls();
    // Nine calls for the labels and the other values, then one for each line of the focus text,
    // which starts at index 9.
    QCOMPARE(calls.size(), 9 + 3);
    QCOMPARE(calls[8].text, QStringLiteral("3"));
    QCOMPARE(calls[8].y, SecondRow);
    const QString line = QStringList(5, QStringLiteral("abcdefghi")).join(u' ');
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(calls[9 + i].text, line);
        QCOMPARE(calls[9 + i].x, FocusX);
        QCOMPARE(calls[9 + i].y, SecondRow + i * LineHeight);
    }
    // The wrapped text pushes the end of the header down: 12 + 20 + 4 + 60 = 96.
    QCOMPARE(y, Top + LineHeight + V + 3 * LineHeight);
}

void TestHlavicka::columns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("x3");

    // The widths are picked for rounding, where halves go to the even neighbour. x2 is a quarter
    // of the width: 802 gives 200.5 and 200, 806 gives 201.5 and 202, 810 gives 202.5 and 202. x3
    // is six tenths: 802 gives 481.2 and 481. x1 agrees with twice width / 190: 285 gives 1.5, so
    // 2 and x1 = 4, while 475 gives 2.5, again 2 and 4.
    QTest::newRow("95") << 95 << 0 << 24 << 57;
    QTest::newRow("285") << 285 << 4 << 71 << 171;
    QTest::newRow("475") << 475 << 4 << 119 << 285;
    QTest::newRow("800") << 800 << 8 << 200 << 480;
    QTest::newRow("802") << 802 << 8 << 200 << 481;
    QTest::newRow("806") << 806 << 8 << 202 << 484;
    QTest::newRow("810") << 810 << 8 << 202 << 486;
}

void TestHlavicka::columns()
{
    QFETCH(int, width);
    QFETCH(int, x1);
    QFETCH(int, x2);
    QFETCH(int, x3);

    const THlavicka header;
    TRecordingCanvas canvas;
    int y = Top;
    header.Vykresli(canvas, width, PageHeight, y);

    const QList<TRecordingCanvas::Call> calls = canvas.calls();
    QCOMPARE(calls.size(), 10);
    QCOMPARE(calls[0].x, x1);
    QCOMPARE(calls[1].x, x2);
    QCOMPARE(calls[2].x, x3);
    // Calls 6 and 7 are the labels of the second row, which share the first two columns with the
    // row above; the third column has no label there.
    QCOMPARE(calls[6].x, x1);
    QCOMPARE(calls[7].x, x2);
}

QTEST_MAIN(TestHlavicka)
#include "tst_hlavicka.moc"
