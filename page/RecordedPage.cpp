// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/RecordedPage.h"

#include "page/PainterCanvas.h"

// Records drawing calls and replays them band by band. The setters act on m_measure, a canvas over
// a one-pixel bitmap, which so holds the font and pen in force; make() copies them into a new
// call, and the drawing method adds its geometry and rows before appending it to m_calls.
// drawBand() replays, in recorded order, the calls whose rows meet the band. Recording has to be
// over by then, since the list is read without a lock.
TRecordedPage::TRecordedPage(QSize size)
    : m_size(size)
    , m_scratch(1, 1, QImage::Format_RGB32)
    , m_painter(&m_scratch)
    , m_measure(std::make_unique<TPainterCanvas>(m_painter))
{
}

// Members go in reverse order of declaration: the canvas before the painter it uses, and the
// painter before its bitmap.
TRecordedPage::~TRecordedPage() = default;

void TRecordedPage::drawBand(QImage &band, int top) const
{
    // A plan's first call is its frame, which paints every pixel of the page (its inside
    // white): the band is whitened first only when that is not so.
    if (!coversThePage(m_calls.empty() ? nullptr : &m_calls.front()))
        band.fill(Qt::white);
    QPainter painter(&band);
    // Calls keep page coordinates; the shift puts page row top on the band's row 0.
    painter.translate(0, -top);
    TPainterCanvas canvas(painter);
    const qint64 bottom = qint64(top) + band.height() - 1;
    for (const Call &call : m_calls) {
        // With top 100 and 50 rows, bottom is 149: a line along row 99 with a pen of 3 has rows 96
        // to 102 and is replayed.
        if (call.lastRow >= top && call.firstRow <= bottom)
            replay(call, canvas);
    }
}

bool TRecordedPage::coversThePage(const Call *call) const
{
    if (!call || call->op != Op::Rectangle)
        return false;
    const QRect &a = call->area;
    // The corners may come in either order. On a page of 800 by 600, a far corner of (800, 600)
    // passes and (799, 599) does not.
    return qMin(a.left(), a.right()) <= 0 && qMin(a.top(), a.bottom()) <= 0 &&
           qMax(a.left(), a.right()) >= m_size.width() &&
           qMax(a.top(), a.bottom()) >= m_size.height();
}

// The rows a call may paint: its own, and as far beyond them as its pen, or a text's letters
// (accents above the cell, tails below it), can reach.
TRecordedPage::Call TRecordedPage::make(Op op, qint64 reach) const
{
    Call call;
    call.op = op;
    call.fontName = m_measure->FontName();
    call.fontHeight = m_measure->FontHeight();
    call.bold = m_measure->FontBold();
    call.penColor = m_measure->PenColor();
    call.penWidth = m_measure->PenWidth();
    // Rows around zero for now; the drawing method adds the call's own position.
    call.firstRow = -reach;
    call.lastRow = reach;
    return call;
}

void TRecordedPage::replay(const Call &call, TCanvas &canvas)
{
    // The canvas keeps its settings from one call to the next. As each call carries the full set,
    // calls skipped for this band leave nothing missing.
    if (canvas.FontName() != call.fontName)
        canvas.SetFontName(call.fontName);
    if (canvas.FontHeight() != call.fontHeight)
        canvas.SetFontHeight(call.fontHeight);
    if (canvas.FontBold() != call.bold)
        canvas.SetFontBold(call.bold);
    if (canvas.PenColor() != call.penColor)
        canvas.SetPenColor(call.penColor);
    if (canvas.PenWidth() != call.penWidth)
        canvas.SetPenWidth(call.penWidth);
    const QRect &a = call.area;
    switch (call.op) {
    case Op::Text:
        canvas.TextOut(a.x(), a.y(), call.text);
        break;
    case Op::Rectangle:
        canvas.Rectangle(a.left(), a.top(), a.right(), a.bottom());
        break;
    case Op::Line:
        // Both ends are replayed, as the line before this one may have been skipped.
        canvas.MoveTo(a.left(), a.top());
        canvas.LineTo(a.right(), a.bottom());
        break;
    case Op::Copy:
        canvas.CopyRect(a, call.image, call.sourceRect);
        break;
    }
}

void TRecordedPage::TextOut(int x, int y, const QString &text)
{
    const int height = m_measure->TextHeight(text);
    Call call = make(Op::Text, height);
    call.area = QRect(x, y, 1, 1);
    call.text = text;
    // At y 100 with a height of 20 the rows become 80 to 140: one height above the cell and one
    // below it.
    call.firstRow += y;
    call.lastRow += qint64(y) + height;
    m_calls.push_back(std::move(call));
}

int TRecordedPage::TextWidth(const QString &text) const
{
    return m_measure->TextWidth(text);
}

int TRecordedPage::TextHeight(const QString &text) const
{
    return m_measure->TextHeight(text);
}

void TRecordedPage::SetFontName(const QString &name)
{
    m_measure->SetFontName(name);
}

void TRecordedPage::SetFontHeight(int height)
{
    m_measure->SetFontHeight(height);
}

void TRecordedPage::SetFontBold(bool bold)
{
    m_measure->SetFontBold(bold);
}

QString TRecordedPage::FontName() const
{
    return m_measure->FontName();
}

int TRecordedPage::FontHeight() const
{
    return m_measure->FontHeight();
}

bool TRecordedPage::FontBold() const
{
    return m_measure->FontBold();
}

void TRecordedPage::SetPenColor(const QColor &color)
{
    m_measure->SetPenColor(color);
}

void TRecordedPage::SetPenWidth(int width)
{
    m_measure->SetPenWidth(width);
}

QColor TRecordedPage::PenColor() const
{
    return m_measure->PenColor();
}

int TRecordedPage::PenWidth() const
{
    return m_measure->PenWidth();
}

// Corners and ends are kept as they were given: QRect's right() and bottom() hand them back.
void TRecordedPage::Rectangle(int x1, int y1, int x2, int y2)
{
    // A pen width of 0 still gets a reach of one row.
    Call call = make(Op::Rectangle, qMax(m_measure->PenWidth(), 1));
    call.area = QRect(QPoint(x1, y1), QPoint(x2, y2));
    call.firstRow += qMin(y1, y2);
    call.lastRow += qMax(y1, y2);
    m_calls.push_back(std::move(call));
}

void TRecordedPage::MoveTo(int x, int y)
{
    // Not recorded as a call: LineTo() stores the starting point with each line.
    m_position = QPoint(x, y);
}

void TRecordedPage::LineTo(int x, int y)
{
    Call call = make(Op::Line, qMax(m_measure->PenWidth(), 1));
    call.area = QRect(m_position, QPoint(x, y));
    call.firstRow += qMin(m_position.y(), y);
    call.lastRow += qMax(m_position.y(), y);
    m_calls.push_back(std::move(call));
    m_position = QPoint(x, y);
}

void TRecordedPage::CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect)
{
    Call call = make(Op::Copy, 0);
    call.area = dest;
    call.image = source;
    call.sourceRect = sourceRect;
    call.firstRow += dest.top();
    // The last row is inclusive: top 10 and height 5 give rows 10 to 14.
    call.lastRow += qint64(dest.top()) + dest.height() - 1;
    m_calls.push_back(std::move(call));
}
