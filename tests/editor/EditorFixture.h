// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/DrillCanvas.h"
#include "editor/EditorWindow.h"
#include "editor/ToolPalette.h"

#include "support/ActiveWindow.h"
#include "support/WorkDir.h"

#include <QApplication>
#include <QTest>

// The editor's window in an empty working directory of its own (the coach's folder), shown
// and active.
class EditorFixture {
public:
    EditorFixture()
    {
        // The window is already built when the body runs. The result is kept because a constructor
        // cannot fail a test itself; tests check isValid first.
        m_active = activateWindow(window);
    }
    EditorFixture(const EditorFixture &) = delete;
    EditorFixture &operator=(const EditorFixture &) = delete;

    bool isValid() const { return m_work.isValid() && m_active; }
    QString path(const QString &relative) const { return m_work.filePath(relative); }

    DrillCanvas &canvas() { return window.canvas(); }

    void choose(Tool tool)
    {
        ToolPalette &palette = window.palette();
        // A tool's position in Tools::all() is taken as its row in the palette, so both must keep
        // the same order. The click goes to the viewport, where an item view receives its mouse
        // events.
        const QRect rect = palette.visualItemRect(palette.item(int(Tools::all().indexOf(tool))));
        QTest::mouseClick(palette.viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Takes rink coordinates of one panel and gives the widget's pixel, so tests do not depend on
    // the window's size.
    QPoint at(double x, double y, int panel = 0) { return canvas().widgetPoint(panel, {x, y}); }
    void click(double x, double y) { QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at(x, y)); }
    void doubleClick(double x, double y)
    {
        QTest::mouseDClick(&canvas(), Qt::LeftButton, {}, at(x, y));
    }
    void drag(QPointF from, QPointF to)
    {
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, at(from.x(), from.y()));
        // Four equal moves: from (0, 0) to (8, 4) they stop at (2, 1), (4, 2), (6, 3) and (8, 4).
        // The last one reaches the target before the button is released.
        const QPointF step = (to - from) / 4;
        for (int i = 1; i <= 4; ++i) {
            const QPointF p = from + step * i;
            QTest::mouseMove(&canvas(), at(p.x(), p.y()));
        }
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, at(to.x(), to.y()));
    }
    // Types the text, whatever its letters (QTest::keyClicks takes ASCII only).
    static void type(QWidget *widget, const QString &text)
    {
        // Each letter travels as the event's text with an unknown key, so a capital needs no
        // Shift.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void keys(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(widget, key, modifiers);
    }

    static QByteArray contents(const QString &path) { return readFile(path); }

private:
    // Made, and made the working directory, before the window.
    WorkDir m_work;

public:
    // Declared after the working directory, so it is also destroyed before it.
    EditorWindow window;

private:
    bool m_active = false;
};
