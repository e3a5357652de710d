// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// The drawing surface the plan is drawn on: a bitmap when saving, the printer's page when
// printing. Coordinates are device pixels with the origin at the top-left corner. The plan's
// layout code talks only to this interface, so that tests can lay a plan out on a recording
// surface with fixed metrics.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    // Writes the text with the top-left corner of its character cell at (x, y). The cell is
    // filled white behind the text, so the text covers whatever lies under it.
    virtual void TextOut(int x, int y, const QString &text) = 0;

    // Measured in the current font (name, height and style at the moment of the call).
    // TextHeight is the font's full cell height, ascent plus descent, whatever the text.
    virtual int TextWidth(const QString &text) const = 0;
    virtual int TextHeight(const QString &text) const = 0;

    // A negative height -n asks for an em height of n device pixels; 0 leaves the size to a
    // default of the surface's choice.
    virtual void SetFontName(const QString &name) = 0;
    virtual void SetFontHeight(int height) = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual QString FontName() const = 0;
    virtual int FontHeight() const = 0;
    virtual bool FontBold() const = 0;

    // Width in device pixels; a wide line is centred on its path and 0 still draws one pixel.
    virtual void SetPenColor(const QColor &color) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual QColor PenColor() const = 0;
    virtual int PenWidth() const = 0;

    // Outlines the rectangle with the pen, centred on its edges, and fills the inside white.
    // The right and bottom coordinates are the edges' positions, as in MoveTo/LineTo.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;

    // A straight line from the current position to (x, y), the end point excluded.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;

    // Copies sourceRect of the image into dest, scaled by a plain stretch without smoothing.
    // Parts of sourceRect that lie outside the image leave the surface as it was.
    virtual void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect) = 0;
};
