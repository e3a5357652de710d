// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page/Canvas.h"

// Passes every call on to another surface. Tests derive from it to watch some of the calls a
// drawing makes on a real surface (the texts, the lines, the pictures) and override just those.
class TForwardingCanvas : public TCanvas {
public:
    explicit TForwardingCanvas(TCanvas &target)
        : m_target(target)
    {
    }

    void TextOut(int x, int y, const QString &text) override { m_target.TextOut(x, y, text); }
    int TextWidth(const QString &text) const override { return m_target.TextWidth(text); }
    int TextHeight(const QString &text) const override { return m_target.TextHeight(text); }
    void SetFontName(const QString &name) override { m_target.SetFontName(name); }
    void SetFontHeight(int height) override { m_target.SetFontHeight(height); }
    void SetFontBold(bool bold) override { m_target.SetFontBold(bold); }
    QString FontName() const override { return m_target.FontName(); }
    int FontHeight() const override { return m_target.FontHeight(); }
    bool FontBold() const override { return m_target.FontBold(); }
    void SetPenColor(const QColor &color) override { m_target.SetPenColor(color); }
    void SetPenWidth(int width) override { m_target.SetPenWidth(width); }
    QColor PenColor() const override { return m_target.PenColor(); }
    int PenWidth() const override { return m_target.PenWidth(); }
    void Rectangle(int x1, int y1, int x2, int y2) override { m_target.Rectangle(x1, y1, x2, y2); }
    void MoveTo(int x, int y) override { m_target.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_target.LineTo(x, y); }
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect) override
    {
        m_target.CopyRect(dest, source, sourceRect);
    }

private:
    TCanvas &m_target;
};
