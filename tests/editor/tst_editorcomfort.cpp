// SPDX-License-Identifier: GPL-3.0-or-later
// Editing by mouse and keys: nudging, choosing several items, copying them between drills and
// editors, the grid, the tool after opening, the file name field and undo in the description.
#include "EditorFixture.h"

#include "drill/DrillFile.h"
#include "drill/DrillPicture.h"
#include "editor/DrillPanel.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QClipboard>
#include <QStatusBar>

namespace {

// Checks the editor as a user handles it by mouse and keyboard: choosing, nudging, dragging,
// copying and undoing, and how the name, file name and description fields act on the drill. The
// tests send events to the canvas or to a field of the panel, then read the drill back from the
// document, since that is where edits from both meet. placeAttackers prepares the markers that
// most of the canvas tests work on and leaves the Select tool chosen. Shortcuts go to the widget
// that has the focus, so tests of text fields set the focus first.
const Panel &firstPanel(EditorFixture &editor)
{
    return editor.window.document().drill().panels.first();
}

// Marker indexes follow the order of the list. Positions should lie on the half metre grid,
// because a new editor snaps and would shift others. Ends with the Select tool, so the next click
// chooses a marker instead of placing another.
void placeAttackers(EditorFixture &editor, const QList<QPointF> &at)
{
    editor.choose(Tool::Attacker);
    for (const QPointF &p : at)
        editor.click(p.x(), p.y());
    editor.choose(Tool::Select);
}

} // namespace

// The clipboard is shared by the whole program, so the tests that paste first put their own
// content there and do not depend on what an earlier one left.
class TestEditorComfort : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void arrowKeysNudge_data();
    void arrowKeysNudge();
    void nudgesAreOneUndoStep();
    void rubberBandChoosesAndDragMovesAll();
    void shiftClickAddsAndTakesAway();
    void copyAndPasteBetweenEditors();
    void pasteIntoTheSameDrillIsOffset();
    void pasteWithoutADrillSaysSo();
    void gridIsDrawnWhileSnapping();
    void openChoosesTheSelectTool();
    void fileNameFieldNotesDroppedCharacters();
    void emptyFileNameIsRefilledFromTheName();
    void descriptionUndoesByBursts();
    void descriptionPauseEndsABurst();
};

void TestEditorComfort::arrowKeysNudge_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPointF>("to");
    // An arrow moves by 0.1 m, with Shift by 0.5 m. y grows down the rink, so Up takes 8 to 7.9.
    // The short step lands off the half metre grid although snapping is on: nudges do not snap.
    QTest::newRow("right") << Qt::Key_Right << Qt::KeyboardModifiers() << QPointF(6.1, 8);
    QTest::newRow("up") << Qt::Key_Up << Qt::KeyboardModifiers() << QPointF(6, 7.9);
    QTest::newRow("shift left") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << QPointF(5.5, 8);
    QTest::newRow("shift down") << Qt::Key_Down << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << QPointF(6, 8.5);
}

void TestEditorComfort::arrowKeysNudge()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPointF, to);
    EditorFixture editor;
    QVERIFY(editor.isValid());
    placeAttackers(editor, {{6, 8}});
    // Placing leaves the Select tool active, and this click chooses the attacker the key is to
    // move.
    editor.click(6, 8);
    editor.keys(&editor.canvas(), key, modifiers);
    QCOMPARE(firstPanel(editor).markers[0].at, to);
}

void TestEditorComfort::nudgesAreOneUndoStep()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    placeAttackers(editor, {{6, 8}});
    editor.click(6, 8);
    for (int i = 0; i < 3; ++i)
        editor.keys(&editor.canvas(), Qt::Key_Right);
    // Small steps added up are kept to the centimetre.
    QCOMPARE(firstPanel(editor).markers[0].at, QPointF(6.3, 8));
    // Adding 0.1 again and again in binary can leave a tail such as 6.2999999. Comparing QPointF
    // is tolerant and would hide it, so the written text is checked too.
    QVERIFY(DrillFile::write(editor.window.document().drill()).contains("utocnik 6.3,8\n"));
    // One undo takes back the three presses together, from 6.3 to 6.
    editor.keys(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(firstPanel(editor).markers[0].at, QPointF(6, 8));
}

void TestEditorComfort::rubberBandChoosesAndDragMovesAll()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    placeAttackers(editor, {{4, 24}, {6, 26}, {15, 34}});
    editor.choose(Tool::Pass);
    editor.click(4, 24);
    editor.doubleClick(6, 26);
    editor.choose(Tool::Select);

    // Starts on empty floor, so it draws a band instead of moving something. The band from (2, 22)
    // to (8, 28) holds the first two attackers and the pass, while the one at (15, 34) is outside.
    editor.drag({2, 22}, {8, 28});
    QCOMPARE(editor.canvas().selectedItems().size(), 3); // two attackers and the pass
    // selection() stands for a single chosen item, so it is invalid while several are chosen. Code
    // that handles groups has to use selectedItems().
    QVERIFY(!editor.canvas().selection().isValid());
    // Starting on a chosen item moves the whole group by the same (+1, -2): the second attacker
    // goes from (6, 26) to (7, 24), and the third, not chosen, stays.
    editor.drag({4, 24}, {5, 22});
    const Panel &panel = firstPanel(editor);
    QCOMPARE(panel.markers[0].at, QPointF(5, 22));
    QCOMPARE(panel.markers[1].at, QPointF(7, 24));
    QCOMPARE(panel.markers[2].at, QPointF(15, 34));
    // The pass moved once, with them.
    QCOMPARE(panel.moves[0].points, (QList<QPointF>{{5, 22}, {7, 24}}));
    // Delete removes the group at once, the pass included, and leaves the third attacker.
    editor.keys(&editor.canvas(), Qt::Key_Delete);
    QCOMPARE(firstPanel(editor).markers.size(), 1);
    QCOMPARE(firstPanel(editor).moves.size(), 0);
}

void TestEditorComfort::shiftClickAddsAndTakesAway()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    placeAttackers(editor, {{4, 10}, {10, 20}, {16, 30}});
    editor.click(4, 10);
    // Sent through QTest directly, because the click needs the Shift modifier.
    QTest::mouseClick(&editor.canvas(), Qt::LeftButton, Qt::ShiftModifier, editor.at(16, 30));
    QCOMPARE(editor.canvas().selectedItems().size(), 2);
    // Shift+Down nudges both chosen attackers by half a metre. The one in the middle was not
    // clicked and must keep its place.
    editor.keys(&editor.canvas(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(firstPanel(editor).markers[0].at, QPointF(4, 10.5));
    QCOMPARE(firstPanel(editor).markers[1].at, QPointF(10, 20));
    QCOMPARE(firstPanel(editor).markers[2].at, QPointF(16, 30.5));
    // Aims at the place after the nudge, (4, 10.5). A second click with Shift takes an item out of
    // the choice without touching the others.
    QTest::mouseClick(&editor.canvas(), Qt::LeftButton, Qt::ShiftModifier, editor.at(4, 10.5));
    QCOMPARE(editor.canvas().selectedItems(),
             (QList<ItemRef>{ItemRef{ItemRef::Kind::Marker, 0, 2}}));
    // A band with Shift adds what it covers.
    QTest::mousePress(&editor.canvas(), Qt::LeftButton, Qt::ShiftModifier, editor.at(8, 18));
    QTest::mouseMove(&editor.canvas(), editor.at(12, 22));
    QTest::mouseRelease(&editor.canvas(), Qt::LeftButton, Qt::ShiftModifier, editor.at(12, 22));
    // The band covers the attacker at (10, 20). Together with the one at (16, 30.5), still chosen
    // from before, that makes two; a band that replaced the choice would give one.
    QCOMPARE(editor.canvas().selectedItems().size(), 2);
}

void TestEditorComfort::copyAndPasteBetweenEditors()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    placeAttackers(editor, {{4, 30}, {8, 34}});
    editor.choose(Tool::Dribble);
    editor.click(4, 30);
    editor.doubleClick(4, 22);
    editor.choose(Tool::Select);
    // The band takes both attackers and the dribble, so the copy holds markers as well as a move.
    editor.drag({1, 20}, {10, 36});
    editor.keys(&editor.canvas(), Qt::Key_C, Qt::ControlModifier);
    const Drill source = editor.window.document().drill();

    // What the clipboard holds is a drill description another program can read.
    const Drill onClipboard = DrillFile::parse(QGuiApplication::clipboard()->text().toUtf8(),
                                               QStringLiteral("schránka"), QString());
    // Equal lists mean that positions, kinds and order came through the text unchanged, with
    // nothing shifted at the time of copying.
    QCOMPARE(onClipboard.panels[0].markers, source.panels[0].markers);
    QCOMPARE(onClipboard.panels[0].moves, source.panels[0].moves);

    // A second editor with a drill of two halves takes them into its lower half.
    EditorWindow second;
    // The second window has to be active, or the key press below would not reach its shortcut.
    QVERIFY(activateWindow(second));
    Drill halves = Drill::blank();
    halves.layout = RinkLayout::TwoHalves;
    // The layout with two halves needs a panel for each, and the blank drill brings just one.
    halves.panels.append(Panel());
    second.document().reset(halves, QString());
    second.canvas().setFocus();
    QTest::keyClick(&second.canvas(), Qt::Key_V, Qt::ControlModifier);
    const Panel &lower = second.document().drill().panels[1];
    QCOMPARE(lower.markers.size(), 2);
    // A half has its own coordinates, starting at its upper edge. The lower half begins at 20 m of
    // the whole rink, so y 30 becomes 10 and the end of the dribble goes from 22 to 2.
    QCOMPARE(lower.markers[0].at, QPointF(4, 10));
    QCOMPARE(lower.moves.size(), 1);
    QCOMPARE(lower.moves[0].points, (QList<QPointF>{{4, 10}, {4, 2}}));
    // The pasted items are left chosen, two attackers and the dribble, so they can be moved on at
    // once.
    QCOMPARE(second.canvas().selectedItems().size(), 3);
    QVERIFY(second.document().drill().panels[0].markers.isEmpty());
}

void TestEditorComfort::pasteIntoTheSameDrillIsOffset()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    placeAttackers(editor, {{4, 30}});
    editor.click(4, 30);
    // Cutting frees the place, which is why the first paste needs no offset.
    editor.keys(&editor.canvas(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(firstPanel(editor).markers.isEmpty());
    // Cut and pasted: in its place again.
    editor.keys(&editor.canvas(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(firstPanel(editor).markers.size(), 1);
    QCOMPARE(firstPanel(editor).markers[0].at, QPointF(4, 30));
    // Pasted once more: beside it, not hiding it.
    editor.keys(&editor.canvas(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(firstPanel(editor).markers.size(), 2);
    // The place is taken now, so the copy goes one metre right and down, from (4, 30) to (5, 31).
    QCOMPARE(firstPanel(editor).markers[1].at, QPointF(5, 31));
}

void TestEditorComfort::pasteWithoutADrillSaysSo()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    // A line that would be valid inside a drill, but without the rest of the description. It must
    // be refused as a whole, with a message and without a change to the drill.
    QGuiApplication::clipboard()->setText(QStringLiteral("utocnik 5,5"));
    editor.keys(&editor.canvas(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(editor.window.document().drill() == Drill::blank());
    QCOMPARE(editor.window.statusBar()->currentMessage(),
             QStringLiteral("Ve schránce nejsou prvky nákresu."));
}

void TestEditorComfort::gridIsDrawnWhileSnapping()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    // Enlarged so that neighbouring grid lines lie well apart in the grabbed picture.
    editor.canvas().setZoom(3);
    const QImage snapping = editor.canvas().grab().toImage();
    editor.keys(&editor.canvas(), Qt::Key_G, Qt::ControlModifier);
    const QImage free = editor.canvas().grab().toImage();
    // Across the floor at 7.25 m down the rink (between the markings), every half metre is a
    // line while snapping, and none without.
    int lines = 0;
    int bare = 0;
    const int y = editor.at(0, 7.25).y();
    // From 0.25 m to 19.75 m the row crosses the lines at 0.5, 1 and so on to 19.5, which makes
    // 39. Starting between two lines keeps the first pixel clear of the grid.
    for (int x = editor.at(0.25, 0).x(); x < editor.at(19.75, 0).x(); ++x) {
        lines += snapping.pixel(x, y) != free.pixel(x, y);
        // Compares the row without a grid with its own first pixel. Any other colour there would
        // mean that the row crosses a marking, and the count of lines would not be about the grid
        // alone.
        bare += free.pixel(x, y) != free.pixel(editor.at(0.25, 0).x(), y);
    }
    // At least 39, not exactly, since a line can be more than one pixel wide.
    QVERIFY2(lines >= 39, qPrintable(QString::number(lines)));
    QCOMPARE(bare, 0);
    // The grid is an aid on the canvas: the preview must stay equal to the plain catalogue
    // drawing.
    QCOMPARE(editor.window.preview(), DrillPicture::render(editor.window.document().drill()));
}

void TestEditorComfort::openChoosesTheSelectTool()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    Drill drill = Drill::blank();
    drill.text = {QStringLiteral("Cvičení")};
    QVERIFY(
        writeFile(editor.path(QStringLiteral("kresby/cviceni.drill")), DrillFile::write(drill)));
    // Some other tool has to be active first, or the change to Select could not be seen.
    editor.choose(Tool::Shot);
    editor.window.setFileChooser([](QWidget *) { return QStringLiteral("kresby/cviceni.drill"); });
    editor.keys(&editor.canvas(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(editor.window.document().drill().text.value(0), QStringLiteral("Cvičení"));
    QCOMPARE(editor.canvas().tool(), Tool::Select);
    // The canvas and the palette each report a tool, and they must agree, or the palette would
    // show one and the mouse use another.
    QCOMPARE(editor.window.palette().tool(), Tool::Select);
}

void TestEditorComfort::fileNameFieldNotesDroppedCharacters()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    DrillPanel &panel = editor.window.panel();
    // isHidden() tells whether the note itself was hidden, whatever the state of the widgets
    // around it.
    QVERIFY(panel.ui.fileNameNote->isHidden());
    panel.ui.fileNameEdit->setFocus();
    EditorFixture::type(panel.ui.fileNameEdit, QStringLiteral("Moje Cvičení-2"));
    // Capitals become small, and the space, č and í are left out, not replaced: this differs from
    // the name derived from the drill's title, where letters just lose their accents.
    QCOMPARE(panel.ui.fileNameEdit->text(), QStringLiteral("mojecvien-2"));
    QCOMPARE(editor.window.document().drill().fileName, QStringLiteral("mojecvien-2"));
    QVERIFY(!panel.ui.fileNameNote->isHidden());
    // The note lists what was left out in the order it was typed, with the space given as a word.
    QVERIFY2(panel.ui.fileNameNote->text().endsWith(QStringLiteral("mezera, č, í.")),
             qPrintable(panel.ui.fileNameNote->text()));
    // Edited again, with nothing left out.
    panel.ui.nameEdit->setFocus();
    // Leaving the field and coming back begins a new edit, so the note about the earlier
    // characters must not stay once an allowed one is typed.
    panel.ui.fileNameEdit->setFocus();
    EditorFixture::type(panel.ui.fileNameEdit, QStringLiteral("x"));
    QVERIFY(panel.ui.fileNameNote->isHidden());
}

void TestEditorComfort::emptyFileNameIsRefilledFromTheName()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    DrillPanel &panel = editor.window.panel();
    panel.ui.nameEdit->setFocus();
    EditorFixture::type(panel.ui.nameEdit, QStringLiteral("Hra 2 na 1"));
    editor.keys(panel.ui.nameEdit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), panel.ui.fileNameEdit);
    editor.keys(panel.ui.fileNameEdit, Qt::Key_A, Qt::ControlModifier);
    editor.keys(panel.ui.fileNameEdit, Qt::Key_Backspace);
    // While the field has the focus it may stay empty, and the drill holds an empty name. The
    // refill waits until the field is left, so it does not get in the way of typing.
    QCOMPARE(editor.window.document().drill().fileName, QString());
    editor.keys(panel.ui.fileNameEdit, Qt::Key_Tab);
    QCOMPARE(panel.ui.fileNameEdit->text(), QStringLiteral("hra-2-na-1"));
    QCOMPARE(editor.window.document().drill().fileName, QStringLiteral("hra-2-na-1"));
    // The note is shown here too, since the field was filled without the user typing it.
    QVERIFY(!panel.ui.fileNameNote->isHidden());
    // And it follows the name again.
    panel.ui.nameEdit->setFocus();
    EditorFixture::type(panel.ui.nameEdit, QStringLiteral("x"));
    // The refilled name counts as derived again, so the x typed into the title is carried over
    // into the file name.
    QCOMPARE(editor.window.document().drill().fileName, QStringLiteral("hra-2-na-1x"));
}

void TestEditorComfort::descriptionUndoesByBursts()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    QPlainTextEdit *description = editor.window.panel().ui.descriptionEdit;
    description->setFocus();
    EditorFixture::type(description, QStringLiteral("Organizace: dvojice."));
    editor.keys(description, Qt::Key_Return);
    EditorFixture::type(description, QStringLiteral("Průběh: přihrávky."));
    // Three lines: the first is the drill's name, empty here, followed by the two paragraphs.
    QCOMPARE(editor.window.document().drill().text.size(), 3);
    editor.keys(description, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.window.document().drill().text.mid(1),
             QStringList{QStringLiteral("Organizace: dvojice.")});
    // The line break goes together with the second paragraph, so no empty line is left at the end.
    // The field itself must show the undone text, not just the drill.
    QCOMPARE(description->toPlainText(), QStringLiteral("Organizace: dvojice."));
    editor.keys(description, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor.window.document().drill().text.size(), 3);
    editor.keys(description, Qt::Key_Z, Qt::ControlModifier);
    editor.keys(description, Qt::Key_Z, Qt::ControlModifier);
    // Back at the start the list is empty: the line kept for the missing name goes as well once no
    // paragraph needs it.
    QCOMPARE(editor.window.document().drill().text.size(), 0);
}

void TestEditorComfort::descriptionPauseEndsABurst()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    QPlainTextEdit *description = editor.window.panel().ui.descriptionEdit;
    description->setFocus();
    EditorFixture::type(description, QStringLiteral("Dvojice"));
    // Longer than the pause that ends a burst of typing. Without the wait both pieces would count
    // as one, and the undo would take away the first word too.
    QTest::qWait(1200);
    EditorFixture::type(description, QStringLiteral(" u mantinelu"));
    editor.keys(description, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(description->toPlainText(), QStringLiteral("Dvojice"));
}

// Makes the program's main function. The include after it brings in the code moc generates, which
// a class with Q_OBJECT needs when it is defined in a source file.
QTEST_MAIN(TestEditorComfort)
#include "tst_editorcomfort.moc"
