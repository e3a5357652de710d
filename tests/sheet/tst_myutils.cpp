// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/MyUtils.h"

#include "support/NoLeakedWindows.h"
#include "support/RecordingCanvas.h"

#include <QTest>

namespace {

// With the font at -10 a character is 5 pixels wide (6 in bold) and a line 14 pixels high.
constexpr int FontHeight = -10;
constexpr int LineHeight = 14;
// As Left is not 0, a right edge and a width are different numbers: the edge Left + 50 is 60 and
// leaves 50 pixels for text.
constexpr int Left = 10;
constexpr int Top = 100;

} // namespace

// Covers two helpers. JenCislice is checked as text in, text out. VypisZalomene is checked through
// a recording canvas: the lines it drew, where they stand, the font they used and the y it hands
// back. The data rows are the closest thing to a specification of the wrapping, so a change there
// should be deliberate.
class TestMyUtils : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, so a failure here is reported against the row that
    // has just run.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void jenCislice_data();
    void jenCislice();

    void vypisZalomene_data();
    void vypisZalomene();
    void vypisZalomeneMeasuresInTheCallersFont();
    void vypisZalomeneReturnsForHugeTexts_data();
    void vypisZalomeneReturnsForHugeTexts();
};

void TestMyUtils::jenCislice_data()
{
    // The expected result keeps the ASCII digits, drops the zeros in front and falls back to "0"
    // when nothing is left. The result is never empty.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("letters") << "abc"
                             << "0";
    QTest::newRow("zeros") << "000"
                           << "0";
    QTest::newRow("leading zeros") << "007"
                                   << "7";
    // Leading zeros are judged after the other characters are gone: "0a05" becomes "005" and then
    // "5".
    QTest::newRow("zero after a letter") << "0a05"
                                         << "5";
    QTest::newRow("minus") << "-12"
                           << "12";
    QTest::newRow("space") << "1 000"
                           << "1000";
    QTest::newRow("decimal point") << "12.50"
                                   << "1250";
    QTest::newRow("inner zeros") << "100"
                                 << "100";
    // No prefix is understood: "0x1F" leaves "01", which becomes "1", not 31.
    QTest::newRow("hexadecimal") << "0x1F"
                                 << "1";
    // The result is text, so a number too large for a 32-bit integer has to come through whole.
    QTest::newRow("beyond 32 bits") << "99999999999"
                                    << "99999999999";
    // These are an Arabic-Indic three and a fullwidth two. QChar::isDigit accepts both, so a
    // filter built on it would fail here; the range '0' to '9' is what counts.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0663\uFF12") << "0";
    QTest::newRow("non-ASCII digits between") << QString::fromUtf8("4\u0663\uFF122") << "42";
}

void TestMyUtils::jenCislice()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // Keeps the input for comparison, as the call must not change its argument.
    const QString original = text;
    QCOMPARE(JenCislice(text), expected);
    QCOMPARE(text, original);
}

void TestMyUtils::vypisZalomene_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("right");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << "" << 100 << QStringList{""};
    QTest::newRow("one line") << "ab cd" << 100 << QStringList{"ab cd"};
    QTest::newRow("third word wraps")
        << "aaa bbb ccc" << Left + 50 << QStringList{"aaa bbb", "ccc"};
    // A line must be narrower than the space, not equal to it: "aaa bbb" is 7 * 5 = 35 pixels, so
    // it wraps at 35 and stays whole at 36.
    QTest::newRow("exactly the width") << "aaa bbb" << Left + 35 << QStringList{"aaa", "bbb"};
    QTest::newRow("one pixel more") << "aaa bbb" << Left + 36 << QStringList{"aaa bbb"};
    QTest::newRow("double space inside") << "a  b" << 100 << QStringList{"a  b"};
    QTest::newRow("leading space") << " ab" << 100 << QStringList{" ab"};
    // A space at the very end is dropped, whereas the leading one in the row above is kept.
    QTest::newRow("trailing space") << "ab " << 100 << QStringList{"ab"};
    QTest::newRow("control character") << "a\tb c" << Left + 20 << QStringList{"a\tb", "c"};
    // Each space parts two words, so a double space holds an empty word between them. "aaa " takes
    // 20 of 25 pixels and keeps that empty word; the second space is used up by the break.
    QTest::newRow("double space ends a line")
        << "aaa  bbb" << Left + 25 << QStringList{"aaa ", "bbb"};
    // Here "aaaa " would take all 25 pixels, so the break comes at the first space and the empty
    // word opens the next line: " bbb", 20 pixels.
    QTest::newRow("double space starts a line")
        << "aaaa  bbb" << Left + 25 << QStringList{"aaaa", " bbb"};
    // With one letter more, " bbbb" takes 25 pixels and no longer fits, so the empty word is left
    // alone as an empty line.
    QTest::newRow("double space gives an empty line")
        << "aaaa  bbbb" << Left + 25 << QStringList{"aaaa", "", "bbbb"};
    // A word wider than the space is neither split nor shortened; it gets a line of its own, and
    // wrapping resumes after it.
    QTest::newRow("overlong word, then the next continues")
        << "aa bbbbbbbbbb cc dd" << Left + 30 << QStringList{"aa", "bbbbbbbbbb", "cc dd"};
    QTest::newRow("overlong first word")
        << "bbbbbbbbbb cc" << Left + 30 << QStringList{"bbbbbbbbbb", "cc"};
    QTest::newRow("overlong last word")
        << "aa bbbbbbbbbb" << Left + 30 << QStringList{"aa", "bbbbbbbbbb"};
    // With no room at all, every word still gets its line, so the function must always move on by
    // at least one word.
    QTest::newRow("zero width") << "ab cd ef" << Left << QStringList{"ab", "cd", "ef"};
    QTest::newRow("negative width") << "ab cd ef" << Left - 40 << QStringList{"ab", "cd", "ef"};
    QTest::newRow("zero width, empty text") << "" << Left << QStringList{""};
    QTest::newRow("zero width, double space") << "ab  cd" << Left << QStringList{"ab", "", "cd"};
    QTest::newRow("negative width, leading space") << " ab" << Left - 1 << QStringList{"", "ab"};
}

void TestMyUtils::vypisZalomene()
{
    QFETCH(QString, text);
    QFETCH(int, right);
    QFETCH(QStringList, lines);

    TRecordingCanvas canvas;
    canvas.SetFontHeight(FontHeight);
    int y = Top;
    VypisZalomene(canvas, Left, right, y, text);

    QCOMPARE(canvas.texts(), lines);
    const QList<TRecordingCanvas::Call> calls = canvas.calls();
    for (int i = 0; i < calls.size(); ++i) {
        QCOMPARE(calls[i].x, Left);
        QCOMPARE(calls[i].y, Top + i * LineHeight);
    }
    // y ends under the last line. Empty text still draws one empty line, so it moves y from 100 to
    // 114.
    QCOMPARE(y, Top + int(lines.size()) * LineHeight);
}

void TestMyUtils::vypisZalomeneMeasuresInTheCallersFont()
{
    // "aaa bbb" is 35 pixels wide in the normal style and 42 in bold.
    TRecordingCanvas canvas;
    canvas.SetFontName(QStringLiteral("Arial"));
    canvas.SetFontHeight(FontHeight);
    canvas.SetFontBold(true);
    int y = Top;
    // The 40 pixels lie between the two widths, so the text breaks only if it is measured in bold.
    VypisZalomene(canvas, Left, Left + 40, y, QStringLiteral("aaa bbb"));

    QCOMPARE(canvas.texts(), (QStringList{"aaa", "bbb"}));
    // The lines must also be drawn in that font, and the checks below want it unchanged
    // afterwards.
    for (const TRecordingCanvas::Call &call : canvas.calls()) {
        QCOMPARE(call.fontHeight, FontHeight);
        QVERIFY(call.bold);
    }
    QCOMPARE(canvas.FontName(), QStringLiteral("Arial"));
    QCOMPARE(canvas.FontHeight(), FontHeight);
    QVERIFY(canvas.FontBold());
}

void TestMyUtils::vypisZalomeneReturnsForHugeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("right");
    QTest::addColumn<QStringList>("firstLines");
    QTest::addColumn<int>("lineCount");

    // Twenty words of "abcd" make 99 characters, 495 pixels: the most that fits in 500.
    const QString twenty = QStringList(20, QStringLiteral("abcd")).join(u' ');
    const QString word(1000000, u'x');
    // 200000 words at 20 to a line make 10000 lines. The text ends in a space, which must not add
    // another line.
    QTest::newRow("short words") << QStringLiteral("abcd ").repeated(200000) << Left + 500
                                 << QStringList{twenty, twenty} << 10000;
    // One word of 5000000 pixels has to come out whole, in a single call.
    QTest::newRow("one word") << word << Left + 500 << QStringList{word} << 1;
    QTest::newRow("one word among others")
        << QStringLiteral("ab ") + word + QStringLiteral(" cd ef") << Left + 500
        << QStringList{"ab", word, "cd ef"} << 3;
    QTest::newRow("short words, zero width") << QStringLiteral("abcd ").repeated(200000) << Left
                                             << QStringList{"abcd", "abcd"} << 200000;
}

void TestMyUtils::vypisZalomeneReturnsForHugeTexts()
{
    QFETCH(QString, text);
    QFETCH(int, right);
    QFETCH(QStringList, firstLines);
    QFETCH(int, lineCount);

    TRecordingCanvas canvas;
    canvas.SetFontHeight(FontHeight);
    int y = Top;
    VypisZalomene(canvas, Left, right, y, text);

    const QStringList texts = canvas.texts();
    QCOMPARE(texts.size(), lineCount);
    // Comparing the first lines is enough to show where the breaks fall; the count and the final y
    // cover the rest.
    QCOMPARE(texts.mid(0, firstLines.size()), firstLines);
    QCOMPARE(y, Top + lineCount * LineHeight);
}

QTEST_MAIN(TestMyUtils)
#include "tst_myutils.moc"
