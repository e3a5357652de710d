// SPDX-License-Identifier: GPL-3.0-or-later
// Floorball's vocabulary in the editor, by mouse and keys: texts, labels on players, the moves
// added to the four, the small rink and step numbers up to 20.
#include "EditorFixture.h"

#include "drill/DrillFile.h"
#include "drill/DrillPicture.h"
#include "editor/DrillPanel.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QComboBox>

namespace {

const Panel &firstPanel(EditorFixture &editor)
{
    // The tests call this anew for their checks and so read the drill as the last edit left it.
    // The document must have at least one panel.
    return editor.window.document().drill().panels.first();
}

} // namespace

class TestEditorVocabulary : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void textIsPlacedWrittenAndSized();
    void playerTakesALabel();
    void paletteDrawsTheNewMoves_data();
    void paletteDrawsTheNewMoves();
    void stepNumbersUpToTwenty();
    void smallRinkKeepsItemsInProportion();
    void savedNewItemsReadBack();
};

void TestEditorVocabulary::textIsPlacedWrittenAndSized()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.choose(Tool::Caption);
    editor.click(6, 12);
    QCOMPARE(firstPanel(editor).captions.size(), 1);
    // A new text is selected as soon as it is placed, which is what makes its box in the panel
    // ready for typing.
    QCOMPARE(editor.canvas().selection().kind, ItemRef::Kind::Caption);
    DrillPanel &panel = editor.window.panel();
    QVERIFY(panel.ui.captionEdit->isEnabled());
    panel.ui.captionEdit->setFocus();
    // Selecting everything first lets the typed words replace the A that a new text starts with.
    editor.keys(panel.ui.captionEdit, Qt::Key_A, Qt::ControlModifier);
    EditorFixture::type(panel.ui.captionEdit, QStringLiteral("Stanoviště #C"));
    // The # is dropped as the text is typed, while spaces and letters with diacritics stay.
    QCOMPARE(firstPanel(editor).captions[0].text, QStringLiteral("Stanoviště C"));
    panel.ui.captionSizeBox->setFocus();
    editor.keys(panel.ui.captionSizeBox, Qt::Key_Down);
    QCOMPARE(firstPanel(editor).captions[0].size, TextSize::Large);
    QCOMPARE(firstPanel(editor).captions[0].at, QPointF(6, 12));
    // Typing it was one undo step.
    editor.keys(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier);
    // The first undo takes back the size and the second the whole typed text. Were the letters
    // separate steps, the text would still be partly there.
    editor.keys(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(firstPanel(editor).captions[0].text, QStringLiteral("A"));
    // It is chosen by a click and dragged like any item.
    editor.choose(Tool::Select);
    // Dragging by (2, 2) moves the text from (6, 12) to (8, 14).
    editor.drag({6, 12}, {8, 14});
    QCOMPARE(firstPanel(editor).captions[0].at, QPointF(8, 14));
}

void TestEditorVocabulary::playerTakesALabel()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.choose(Tool::Attacker);
    editor.click(5, 20);
    editor.choose(Tool::Cone);
    editor.click(12, 20);
    // With the select tool the clicks below choose the items already drawn instead of placing
    // more.
    editor.choose(Tool::Select);
    DrillPanel &panel = editor.window.panel();
    editor.click(12, 20);
    QVERIFY(!panel.ui.labelEdit->isEnabled()); // a cone takes none
    editor.click(5, 20);
    QVERIFY(panel.ui.labelEdit->isEnabled());
    panel.ui.labelEdit->setFocus();
    EditorFixture::type(panel.ui.labelEdit, QStringLiteral("-Č1x"));
    // The leading hyphen and the trailing x do not get into the label, so four typed characters
    // leave two.
    QCOMPARE(firstPanel(editor).markers[0].label, QStringLiteral("Č1"));
    // In the file the label follows the position after an equals sign, on the line of its player.
    QVERIFY(DrillFile::write(editor.window.document().drill()).contains("utocnik 5,20=Č1\n"));
}

void TestEditorVocabulary::paletteDrawsTheNewMoves_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<MoveKind>("kind");
    // Every row pairs a palette tool with the kind of move it should draw; a tool wired to another
    // kind fails its own row.
    QTest::newRow("backward run") << Tool::BackwardRun << MoveKind::BackwardRun;
    QTest::newRow("screen") << Tool::Screen << MoveKind::Screen;
    QTest::newRow("turn") << Tool::Turn << MoveKind::Turn;
    QTest::newRow("air pass") << Tool::AirPass << MoveKind::AirPass;
}

void TestEditorVocabulary::paletteDrawsTheNewMoves()
{
    QFETCH(Tool, tool);
    QFETCH(MoveKind, kind);
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.choose(tool);
    QCOMPARE(editor.window.palette().tool(), tool);
    editor.click(4, 30);
    editor.doubleClick(10, 20);
    QCOMPARE(firstPanel(editor).moves.size(), 1);
    QCOMPARE(firstPanel(editor).moves[0].kind, kind);
    // Each kind has a line of its own: no two draw the same.
    Drill other = editor.window.document().drill();
    other.panels[0].moves[0].kind = kind == MoveKind::Run ? MoveKind::Pass : MoveKind::Run;
    QVERIFY(DrillPicture::render(other) != editor.window.preview());
}

void TestEditorVocabulary::stepNumbersUpToTwenty()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.choose(Tool::Run);
    editor.click(4, 30);
    editor.doubleClick(10, 20);
    // The new move is still selected and takes the digits. The second joins the first as long as
    // the number stays within 20: 1 and 2 give 12.
    editor.keys(&editor.canvas(), Qt::Key_1);
    editor.keys(&editor.canvas(), Qt::Key_2);
    QCOMPARE(firstPanel(editor).moves[0].order, 12);
    QCOMPARE(editor.window.panel().ui.stepBox->value(), 12);
    // 3 after 12 is a step of its own, as 123 would be too many.
    editor.keys(&editor.canvas(), Qt::Key_3);
    QCOMPARE(firstPanel(editor).moves[0].order, 3);
    editor.window.panel().ui.stepBox->setFocus();
    // The old number is selected first so that 20 replaces it and is not typed beside it.
    editor.keys(editor.window.panel().ui.stepBox, Qt::Key_A, Qt::ControlModifier);
    EditorFixture::type(editor.window.panel().ui.stepBox, QStringLiteral("20"));
    QCOMPARE(firstPanel(editor).moves[0].order, 20);
}

void TestEditorVocabulary::smallRinkKeepsItemsInProportion()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.choose(Tool::Attacker);
    editor.click(5, 30);
    QComboBox *box = editor.window.panel().ui.layoutBox;
    box->setFocus();
    editor.keys(box, Qt::Key_Down);
    // The first press stops at the two halves and the second reaches the small rink, so the player
    // passes through both changes.
    editor.keys(box, Qt::Key_Down);
    QCOMPARE(editor.window.document().drill().layout, RinkLayout::Small);
    // Both coordinates are halved: (5, 30) becomes (2.5, 15).
    QCOMPARE(firstPanel(editor).markers[0].at, QPointF(2.5, 15));
    // The small rink is drawn larger: a click lands where it is seen.
    editor.choose(Tool::Cone);
    editor.click(9, 19);
    QCOMPARE(firstPanel(editor).markers[1].at, QPointF(9, 19));
    editor.keys(box, Qt::Key_Up);
    editor.keys(box, Qt::Key_Up);
    QCOMPARE(editor.window.document().drill().layout, RinkLayout::Full);
    // The way back doubles the position again and returns exactly the starting point, so changing
    // the rink there and back does not shift the player.
    QCOMPARE(firstPanel(editor).markers[0].at, QPointF(5, 30));
}

void TestEditorVocabulary::savedNewItemsReadBack()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    EditorFixture::type(editor.window.panel().ui.nameEdit, QStringLiteral("Clona"));
    editor.choose(Tool::Screen);
    editor.click(4, 30);
    editor.doubleClick(8, 26);
    // 1 and 5 join into step 15, a number of two digits that the file has to carry.
    editor.keys(&editor.canvas(), Qt::Key_1);
    editor.keys(&editor.canvas(), Qt::Key_5);
    editor.choose(Tool::Caption);
    editor.click(12, 12);
    QVERIFY(editor.window.save());
    const Drill saved = DrillFile::read(editor.path(QStringLiteral("kresby/clona.drill")));
    // Comparing whole drills covers the screen move, its step and the text at once; anything the
    // writer dropped or the reader misread would show here.
    QVERIFY(saved == editor.window.document().drill());
    QCOMPARE(saved.panels[0].moves[0].order, 15);
}

QTEST_MAIN(TestEditorVocabulary)
#include "tst_editorvocabulary.moc"
