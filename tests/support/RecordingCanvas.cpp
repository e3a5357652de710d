// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingCanvas.h"

// Logs drawing calls instead of painting. The drawing methods take a Call that make() has stamped
// with the current font and pen, add their coordinates and append it to m_calls, which calls() and
// texts() read back in order. MoveTo logs nothing: it sets the point from which the next LineTo
// starts. Text sizes are worked out from em(), so they do not depend on the fonts installed.
int TRecordingCanvas::em() const
{
    return m_fontHeight < 0 ? -m_fontHeight : 10;
}

TRecordingCanvas::Call TRecordingCanvas::make(Op op) const
{
    Call call;
    call.op = op;
    call.fontHeight = m_fontHeight;
    call.bold = m_bold;
    call.penWidth = m_penWidth;
    return call;
}

void TRecordingCanvas::TextOut(int x, int y, const QString &text)
{
    Call call = make(Op::TextOut);
    call.x = x;
    call.y = y;
    call.text = text;
    m_calls.append(call);
}

int TRecordingCanvas::TextWidth(const QString &text) const
{
    // At font height -11 em() is 11 and a regular character is 11 / 2 = 5 wide, so three of them
    // take 15, or 18 in bold.
    return int(text.size()) * charWidth();
}

int TRecordingCanvas::TextHeight(const QString &) const
{
    return em() + 4;
}

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Call call = make(Op::Rectangle);
    call.x = x1;
    call.y = y1;
    call.x2 = x2;
    call.y2 = y2;
    m_calls.append(call);
}

void TRecordingCanvas::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void TRecordingCanvas::LineTo(int x, int y)
{
    Call call = make(Op::Line);
    call.x = m_x;
    call.y = m_y;
    call.x2 = x;
    call.y2 = y;
    m_calls.append(call);
    // The end becomes the next start, so successive LineTo calls join up.
    m_x = x;
    m_y = y;
}

void TRecordingCanvas::CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect)
{
    Call call = make(Op::CopyRect);
    call.x = dest.x();
    call.y = dest.y();
    call.x2 = dest.width();
    call.y2 = dest.height();
    call.sourceRect = sourceRect;
    call.sourceSize = source.size();
    m_calls.append(call);
}

QList<TRecordingCanvas::Call> TRecordingCanvas::calls(Op op) const
{
    QList<Call> result;
    for (const Call &call : m_calls) {
        if (call.op == op)
            result.append(call);
    }
    return result;
}

QStringList TRecordingCanvas::texts() const
{
    QStringList result;
    for (const Call &call : calls(Op::TextOut))
        result.append(call.text);
    return result;
}
