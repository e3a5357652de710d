// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/MyUtils.h"

#include "page/Canvas.h"
#include "platform/Convert.h"
#include "platform/Errors.h"

#include <QLineEdit>

#include <QStringView>

QString JenCislice(const QString &text)
{
    QString result;
    bool onlyZerosSoFar = true;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            continue;
        if (c != u'0')
            onlyZerosSoFar = false;
        if (!onlyZerosSoFar)
            result.append(c);
    }
    if (result.isEmpty())
        result = QStringLiteral("0");
    return result;
}

namespace {

// The line being built and the word waiting to join it are always one stretch of the text, so
// they are kept as one string that only grows by appending: each fit test measures it as it
// stands instead of concatenating the line and the word again.
class TZalamovani {
public:
    TZalamovani(TCanvas &canvas, int leftX, int rightX, int &y, const QString &text)
        : m_canvas(canvas)
        , m_leftX(leftX)
        , m_width(qint64(rightX) - leftX)
        , m_lineHeight(canvas.TextHeight(QStringLiteral("M")))
        , m_y(y)
        , m_text(text)
    {
    }

    void run()
    {
        while (m_pos < m_text.size()) {
            gatherWord();
            if (wordFits())
                acceptWord();
            else if (lineIsFresh())
                acceptOverlongWord();
            else
                breakLine();
        }
        m_candidate.truncate(m_lineLength);
        writeLine();
    }

private:
    void gatherWord()
    {
        qsizetype end = m_text.indexOf(u' ', m_pos);
        if (end < 0)
            end = m_text.size();
        m_candidate.append(QStringView(m_text).sliced(m_pos, end - m_pos));
        m_pos = end;
    }

    bool wordFits() const { return !m_overlong && m_canvas.TextWidth(m_candidate) < m_width; }

    // Nothing accepted and no space pending: the word was gathered at the start of an empty
    // line, so breaking the line again would gather the same word for ever.
    bool lineIsFresh() const { return m_lineLength == 0 && !m_spacePending; }

    void acceptWord()
    {
        m_lineLength = m_candidate.size();
        m_candidate.append(u' ');
        m_spacePending = true;
        ++m_pos;
        m_restart = m_pos;
    }

    // A word too wide even for an empty line gets a line of its own, running past the right x.
    void acceptOverlongWord()
    {
        acceptWord();
        m_overlong = true;
    }

    void breakLine()
    {
        m_candidate.truncate(m_lineLength);
        writeLine();
        m_candidate.clear();
        m_lineLength = 0;
        m_spacePending = false;
        m_overlong = false;
        m_pos = m_restart;
    }

    void writeLine()
    {
        m_canvas.TextOut(m_leftX, m_y, m_candidate);
        m_y += m_lineHeight;
    }

    TCanvas &m_canvas;
    const int m_leftX;
    const qint64 m_width;
    const int m_lineHeight;
    int &m_y;
    const QString &m_text;

    QString m_candidate;
    qsizetype m_lineLength = 0;
    bool m_spacePending = false;
    bool m_overlong = false;
    qsizetype m_pos = 0;
    qsizetype m_restart = 0;
};

} // namespace

int PrevezmiCislo(QLineEdit &box, int kept)
{
    box.setText(JenCislice(box.text()));
    try {
        return StrToInt(box.text());
    } catch (const EConvertError &) {
        box.setText(QString::number(kept));
        throw;
    }
}

void VypisZalomene(TCanvas &canvas, int leftX, int rightX, int &y, const QString &text)
{
    TZalamovani(canvas, leftX, rightX, y, text).run();
}
