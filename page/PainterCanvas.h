// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page/Canvas.h"

#include <QFont>
#include <QPainter>
#include <QPoint>

#include <optional>

// The drawing surface on a QPainter that is already active on a device: a QImage when saving,
// a QPrinter when printing. The painter's owner begins and ends it.
class TPainterCanvas : public TCanvas {
public:
    explicit TPainterCanvas(QPainter &painter);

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
    static QRect coveredPart(const QRect &dest, const QRect &sourceRect, const QRect &available);
    QRect visibleArea() const;
    void thinLine(QPoint from, QPoint to);
    void applyFont();
    void applyPen();
    // The font's height and ascent, measured once for each font and kind of device.
    struct Metrics {
        int height;
        int ascent;
    };
    Metrics metrics() const;

    QPainter &m_painter;
    QString m_fontName;
    int m_fontHeight = 0;
    bool m_fontBold = false;
    mutable std::optional<Metrics> m_metrics;
    QColor m_penColor = Qt::black;
    int m_penWidth = 1;
    QPoint m_position;
};
