// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window on small screens: ctest runs this on screens of several sizes and scales
// (tests/editor/CMakeLists.txt).
#include "EditorFixture.h"

#include "drill/DrillPicture.h"
#include "editor/DrillPanel.h"

#include "support/NoLeakedWindows.h"

#include <QAction>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

namespace {

// Whether the widget lies inside the window's area on the screen.
bool inside(const QWidget &widget, const QRect &area)
{
    return area.contains(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

} // namespace

class TestEditorScreen : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void windowFitsTheScreen();
    void sideColumnsAreWholeWhereThereIsRoom();
    void zoomToFitShowsTheWholeDrawing();
};

void TestEditorScreen::windowFitsTheScreen()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    EditorWindow &window = editor.window;
    const QRect available = window.screen()->availableGeometry();
    qInfo("screen %dx%d at scale %g", available.width(), available.height(),
          window.devicePixelRatioF());

    QTRY_VERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
    const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
    QVERIFY(inside(*window.statusBar(), area));
    // The palette and the right-hand columns are on the window; where they do not fit they
    // scroll, and their scroll areas are.
    for (QWidget *column :
         {static_cast<QWidget *>(&window.palette()), static_cast<QWidget *>(&window.panel())}) {
        QWidget *shown = column;
        for (QWidget *w = column; w && w != &window; w = w->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(w))
                shown = scroll;
        }
        QVERIFY2(inside(*shown, area), column->metaObject()->className());
    }
}

// On a screen with room for the window, the columns beside the drawing show whole, with no
// scroll bar; the drawing takes what is left.
void TestEditorScreen::sideColumnsAreWholeWhereThereIsRoom()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    EditorWindow &window = editor.window;
    if (window.screen()->availableGeometry().width() < 1400)
        QSKIP("a screen too narrow for the window's columns");
    QScrollArea *side = nullptr;
    for (QWidget *w = &window.panel(); w && w != &window; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w))
            side = scroll;
    }
    QVERIFY(side);
    QTRY_VERIFY2(side->viewport()->width() >= side->widget()->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 of %2")
                                .arg(side->viewport()->width())
                                .arg(side->widget()->sizeHint().width())));
    QVERIFY(!side->horizontalScrollBar()->isVisible());
}

void TestEditorScreen::zoomToFitShowsTheWholeDrawing()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    EditorWindow &window = editor.window;
    DrillCanvas &canvas = editor.canvas();
    canvas.setZoom(DrillCanvas::MaxZoom);

    QAction *fit = nullptr;
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_0))
            fit = action;
    }
    QVERIFY(fit);
    fit->trigger();

    auto *scroll = window.findChild<QScrollArea *>(QString(), Qt::FindChildrenRecursively);
    for (QScrollArea *area : window.findChildren<QScrollArea *>()) {
        if (area->widget() == &canvas)
            scroll = area;
    }
    const QSize viewport = scroll->viewport()->size();
    QVERIFY2(canvas.width() <= viewport.width() && canvas.height() <= viewport.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(canvas.width())
                            .arg(canvas.height())
                            .arg(viewport.width())
                            .arg(viewport.height())));
    // As large as the viewport allows, in one direction or the other.
    QVERIFY(canvas.width() >= viewport.width() - 2 || canvas.height() >= viewport.height() - 2 ||
            canvas.zoom() == DrillCanvas::MinZoom);
}

QTEST_MAIN(TestEditorScreen)
#include "tst_editorscreen.moc"
