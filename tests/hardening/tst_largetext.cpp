// SPDX-License-Identifier: GPL-3.0-or-later
// A comment of a megabyte in a section row and a focus text of a megabyte in the header: the
// row keeps the whole text, and drawing it, on the recording surface and on a real painter
// surface, returns with every character placed on the lines of its column.

#include "HardeningSupport.h"

#include "page/PainterCanvas.h"
#include "platform/Rounding.h"
#include "sheet/Cviceni.h"
#include "sheet/Hlavicka.h"
#include "support/LargeText.h"
#include "support/NoLeakedWindows.h"
#include "support/RecordingCanvas.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

constexpr int Megabyte = 1000000;
// The default saved page; the painter surface under it is much smaller, so that most lines
// fall below its edge and are cut off there, as a long text is on a real page.
constexpr int PageWidth = 800;
constexpr int PageHeight = 1131;

QString hugeText(const QString &kind)
{
    return kind == QLatin1String("one word") ? QString(Megabyte, u'w') : LargeText::prose(Megabyte);
}

// The surface a test draws on: the recording one, or a painter one over a small bitmap.
class Surface {
public:
    explicit Surface(const QString &kind)
    {
        if (kind == QLatin1String("recording")) {
            m_canvas = std::make_unique<TRecordingCanvas>();
        } else {
            m_image = QImage(PageWidth / 4, PageHeight / 4, QImage::Format_RGB32);
            m_image.fill(Qt::white);
            m_painter.begin(&m_image);
            m_canvas = std::make_unique<TPainterCanvas>(m_painter);
        }
        m_canvas->SetFontName(QStringLiteral("Arial"));
        log = std::make_unique<TextLog>(*m_canvas);
    }

    std::unique_ptr<TextLog> log;

private:
    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<TCanvas> m_canvas;
};

void addCases()
{
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("text");
    for (const char *surface : {"recording", "painter"}) {
        for (const char *text : {"words", "one word"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(surface, text)))
                << QString::fromLatin1(surface) << QString::fromLatin1(text);
    }
}

// The lines of one wrapped text: all at one x, one line height apart from startY, each one
// narrower than the column unless it holds a single word, and together the whole text with
// one space lost at each break.
void checkWrapped(const TextLog &canvas, const QList<TextLog::Line> &lines, int startY,
                  int columnWidth, const QString &text)
{
    QVERIFY(!lines.isEmpty());
    const int lineHeight = canvas.TextHeight(QStringLiteral("M"));
    QStringList texts;
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].x, lines[0].x);
        QCOMPARE(lines[i].y, startY + i * lineHeight);
        if (lines[i].text.contains(QLatin1Char(' ')))
            QVERIFY2(canvas.TextWidth(lines[i].text) < columnWidth, qPrintable(QString::number(i)));
        texts.append(lines[i].text);
    }
    QVERIFY(texts.join(QLatin1Char(' ')) == text);
}

} // namespace

class TestLargeText : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void rowDrawsAHugeComment_data() { addCases(); }
    void rowDrawsAHugeComment();
    void headerDrawsAHugeFocusText_data() { addCases(); }
    void headerDrawsAHugeFocusText();
};

void TestLargeText::rowDrawsAHugeComment()
{
    QFETCH(QString, surface);
    QFETCH(QString, text);
    const QString comment = hugeText(text);
    TCviceni row;
    row.NastavNazev(QStringLiteral("Rozběhání a protažení:"));
    row.NastavMinuty(15);
    row.FKomentar->setText(comment);
    Surface page(surface);
    TextLog &canvas = *page.log;

    const int top = 50;
    int y = top;
    row.Vykresli(canvas, PageWidth, PageHeight, y);

    // The minutes and the title, then the comment's lines to the right of the title.
    const QList<TextLog::Line> commentLines = canvas.lines.mid(2);
    const int u = pageUnitU(PageWidth);
    QVERIFY(commentLines.value(0).x > canvas.lines[1].x);
    checkWrapped(canvas, commentLines, top, PageWidth - 5 * u - commentLines[0].x, comment);
    if (QTest::currentTestFailed())
        return;
    const int lineHeight = canvas.TextHeight(QStringLiteral("M"));
    QCOMPARE(y, top + int(commentLines.size() + 1) * lineHeight + pageUnitV(PageHeight));
    if (text == QLatin1String("words"))
        QVERIFY(commentLines.size() > 1000);
}

void TestLargeText::headerDrawsAHugeFocusText()
{
    QFETCH(QString, surface);
    QFETCH(QString, text);
    THlavicka header;
    header.FDruzstvo = QStringLiteral("Junioři A");
    header.FCislo = QStringLiteral("14");
    header.FZamereni = hugeText(text);
    Surface page(surface);
    TextLog &canvas = *page.log;

    int y = 0;
    header.Vykresli(canvas, PageWidth, PageHeight, y);

    // Three labels and three values, two labels and the training number, then the focus text
    // from the second row down.
    QCOMPARE(canvas.lines.value(8).text, header.FCislo);
    const int secondRow = canvas.lines[8].y;
    const QList<TextLog::Line> focusLines = canvas.lines.mid(9);
    const int u = pageUnitU(PageWidth);
    QVERIFY(focusLines.value(0).x > canvas.lines[7].x);
    checkWrapped(canvas, focusLines, secondRow, PageWidth - 5 * u - focusLines[0].x,
                 header.FZamereni);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(y, secondRow + int(focusLines.size()) * canvas.TextHeight(QStringLiteral("M")));
}

QTEST_MAIN(TestLargeText)
#include "tst_largetext.moc"
