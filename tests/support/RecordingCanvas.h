// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page/Canvas.h"

#include <QList>

// A drawing surface for layout tests: simple fixed metrics, and a log of every drawing call
// with the font and pen in force at that moment, so a test can state exact positions.
//
// Metrics, with em = -FontHeight() (10 when the height is 0 or positive):
//   TextWidth(s)  = s.size() * (em / 2 + (bold ? 1 : 0))
//   TextHeight(s) = em + 4, whatever s
class TRecordingCanvas : public TCanvas {
public:
    enum class Op { TextOut, Rectangle, Line, CopyRect };

    struct Call {
        Op op;
        int x = 0, y = 0;   // TextOut: the point; Rectangle: x1, y1; Line: from; CopyRect: dest
        int x2 = 0, y2 = 0; // Rectangle: x2, y2; Line: to; CopyRect: dest width, height
        QString text;       // TextOut only
        int fontHeight = 0;
        bool bold = false;
        int penWidth = 0;
        QRect sourceRect; // CopyRect only
        QSize sourceSize; // CopyRect only: the size of the source image
    };

    int em() const;
    int charWidth() const { return em() / 2 + (m_bold ? 1 : 0); }

    void TextOut(int x, int y, const QString &text) override;
    int TextWidth(const QString &text) const override;
    int TextHeight(const QString &text) const override;

    void SetFontName(const QString &name) override { m_fontName = name; }
    void SetFontHeight(int height) override { m_fontHeight = height; }
    void SetFontBold(bool bold) override { m_bold = bold; }
    QString FontName() const override { return m_fontName; }
    int FontHeight() const override { return m_fontHeight; }
    bool FontBold() const override { return m_bold; }

    void SetPenColor(const QColor &color) override { m_penColor = color; }
    void SetPenWidth(int width) override { m_penWidth = width; }
    QColor PenColor() const override { return m_penColor; }
    int PenWidth() const override { return m_penWidth; }

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect) override;

    const QList<Call> &calls() const { return m_calls; }
    QList<Call> calls(Op op) const;
    // The texts written, in order.
    QStringList texts() const;
    void clear() { m_calls.clear(); }

private:
    Call make(Op op) const;

    QList<Call> m_calls;
    QString m_fontName;
    int m_fontHeight = 0;
    bool m_bold = false;
    QColor m_penColor = Qt::black;
    int m_penWidth = 1;
    int m_x = 0, m_y = 0;
};
