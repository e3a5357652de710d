// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page/Canvas.h"

#include <QImage>
#include <QPainter>
#include <QSize>

#include <memory>
#include <vector>

class TPainterCanvas;

// A page drawn once onto this surface and kept as the list of its drawing calls, with the font
// and pen of each, so that any band of its rows can be drawn later on its own: a page of any
// size is then saved with only a few bands of pixels in memory. Texts are measured as on a
// bitmap, by the same surface that draws them later, and a band holds exactly the pixels that
// drawing the whole page at once puts into its rows.
class TRecordedPage : public TCanvas {
public:
    explicit TRecordedPage(QSize size);
    ~TRecordedPage() override;
    TRecordedPage(const TRecordedPage &) = delete;
    TRecordedPage &operator=(const TRecordedPage &) = delete;

    QSize size() const { return m_size; }

    // Draws the page's rows from top down into the band, a white bitmap of the page's width
    // (QImage::Format_RGB32) whose first row is the page's row top. Safe to call from any
    // thread, one band at a time, once the page has been drawn.
    void drawBand(QImage &band, int top) const;

    void TextOut(int x, int y, const QString &text) override;
    int TextWidth(const QString &text) const override;
    int TextHeight(const QString &text) const override;

    void SetFontName(const QString &name) override;
    void SetFontHeight(int height) override;
    void SetFontBold(bool bold) override;
    QString FontName() const override;
    int FontHeight() const override;
    bool FontBold() const override;

    void SetPenColor(const QColor &color) override;
    void SetPenWidth(int width) override;
    QColor PenColor() const override;
    int PenWidth() const override;

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect) override;

private:
    enum class Op { Text, Rectangle, Line, Copy };

    // One drawing call with the settings in force when it was made, and the rows it may touch.
    struct Call {
        Op op;
        QRect area;   // Rectangle: the corners; Line: from and to; Copy: the destination
        QString text; // Text only
        QImage image; // Copy only: the source, shared with the drawing it came from
        QRect sourceRect;
        QString fontName;
        int fontHeight = 0;
        bool bold = false;
        QColor penColor;
        int penWidth = 0;
        qint64 firstRow = 0, lastRow = 0;
    };

    Call make(Op op, qint64 reach) const;
    bool coversThePage(const Call *call) const;
    static void replay(const Call &call, TCanvas &canvas);

    QSize m_size;
    // Measures, and keeps the settings, as the bitmap's surface will.
    QImage m_scratch;
    QPainter m_painter;
    std::unique_ptr<TPainterCanvas> m_measure;
    QPoint m_position;
    std::vector<Call> m_calls;
};
