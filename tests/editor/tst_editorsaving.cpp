// SPDX-License-Identifier: GPL-3.0-or-later
// The editor keeps the coach's work: saving under another name, shipped drills kept as they
// came, the question on closing, the title's mark and the rink changed without losing items.
#include "EditorFixture.h"

#include "drill/DrillFile.h"
#include "editor/DrillPanel.h"
#include "editor/DrillSaver.h"
#include "platform/CoachFolder.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QComboBox>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

const QString Name = QStringLiteral("Přihrávka a běh");
// The file name the editor is expected to make from Name: lower case, without diacritics, with
// hyphens for spaces. The two constants have to be changed together.
const QString FileName = QStringLiteral("prihravka-a-beh");

void nameIt(EditorFixture &editor, const QString &name = Name)
{
    EditorFixture::type(editor.window.panel().ui.nameEdit, name);
}

// A shipped drill in the shipped data folder, copied into the coach's folder (the working
// directory) as the first start copies it, and recorded as added.
class ShippedFixture {
public:
    explicit ShippedFixture(EditorFixture &editor)
    {
        Drill drill = Drill::blank();
        drill.fileName = QStringLiteral("utok-2na1");
        drill.text = {QStringLiteral("Útok dva na jednoho")};
        drill.panels[0].markers.append(Marker::single(Shape::Attacker, {5, 30}));
        // contents() and files() are matched by index: bytes[i] belongs in files[i]. The tests
        // rely on index 1 being the text and index 2 the drill that DrillFile reads.
        const QList<QByteArray> bytes = DrillSaver::contents(drill);
        const QStringList files = DrillSaver::files(drill.fileName);
        QByteArray list("# added\n");
        for (qsizetype i = 0; i < files.size(); ++i) {
            // Both copies get the same bytes, since a drill counts as shipped here only while the
            // coach's files match the shipped ones. After a failed write the && skips the
            // remaining writes and valid stays false.
            valid = valid && writeFile(shipped.filePath(files[i]), bytes[i]) &&
                    writeFile(editor.path(files[i]), bytes[i]);
            list += files[i].toUtf8() + '\n';
        }
        // The list holds one file name to a line under its heading, and it goes into the coach's
        // folder beside the copies.
        valid = valid && writeFile(editor.path(QString::fromLatin1(CoachFolder::AddedList)), list);
        editor.window.setShippedFolder(shipped.path());
        // The local list hides the member of the same name, hence this->.
        this->files = files;
        original = bytes;
    }

    // The folder is deleted together with the fixture, so the fixture has to stay alive for as
    // long as the test opens and saves drills.
    QTemporaryDir shipped;
    QStringList files;
    // What was shipped, in the order of files, for comparing with the coach's folder after a save.
    QList<QByteArray> original;
    // A failed QVERIFY inside the constructor could not end the test that builds the fixture, so
    // failures are gathered here and the test checks them itself.
    bool valid = true;
};

} // namespace

class TestEditorSaving : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void saveAsKeepsTheFirstDrill();
    void shippedDrillIsSavedAsACopy_data();
    void shippedDrillIsSavedAsACopy();
    void changedShippedDrillIsTheCoachs();
    void closingWithChangesAsks_data();
    void closingWithChangesAsks();
    void titleNamesTheDrillAndMarksChanges();
    void statusForgetsTheSaveAfterAnEdit();
    void rinkChangeKeepsEveryItem();
    void itemAcrossTheCentreLineStaysWhole();
};

void TestEditorSaving::saveAsKeepsTheFirstDrill()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    nameIt(editor);
    QVERIFY(editor.window.save());
    // The bytes of the first drill are kept before the second save, to show later that saving
    // under another name did not touch them.
    const QByteArray first = EditorFixture::contents(editor.path(DrillSaver::files(FileName)[2]));

    QString proposed;
    // Takes the place of the name dialog: it records the proposed name and answers with a
    // different one, which no file in the folder has yet. That is why no question about replacing
    // is expected below.
    editor.window.setNameChooser([&](QWidget *, const QString &name) {
        proposed = name;
        return QStringLiteral("druha-verze");
    });
    editor.choose(Tool::Coach);
    editor.click(10, 10);
    editor.keys(&editor.canvas(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(proposed, FileName);
    QCOMPARE(reporter.questions, QStringList());
    QCOMPARE(EditorFixture::contents(editor.path(DrillSaver::files(FileName)[2])), first);
    const Drill second =
        DrillFile::read(editor.path(DrillSaver::files(QStringLiteral("druha-verze"))[2]));
    // The coach placed after the first save is only in the second file.
    QCOMPARE(second.panels[0].markers.size(), 1);
    QCOMPARE(editor.window.panel().ui.fileNameEdit->text(), QStringLiteral("druha-verze"));
    QVERIFY(!editor.window.document().isModified());
    // The document now belongs to the new name, which is also shown in the panel's box.
    QCOMPARE(editor.window.document().savedAs(), QStringLiteral("druha-verze"));
}

void TestEditorSaving::shippedDrillIsSavedAsACopy_data()
{
    QTest::addColumn<bool>("keepProposal");
    QTest::addColumn<bool>("replace");
    // The replace column is the answer to the question about overwriting. In the first row that
    // question is not asked, so its value plays no part there.
    QTest::newRow("as a copy") << true << false;
    QTest::newRow("replaced when chosen") << false << true;
    QTest::newRow("not replaced when refused") << false << false;
}

void TestEditorSaving::shippedDrillIsSavedAsACopy()
{
    QFETCH(bool, keepProposal);
    QFETCH(bool, replace);
    EditorFixture editor;
    ReporterRecorder reporter;
    reporter.answer = replace;
    QVERIFY(editor.isValid());
    ShippedFixture shipped(editor);
    QVERIFY(shipped.valid);
    // A copy saved before takes the first proposal.
    QVERIFY(writeFile(editor.path(DrillSaver::files(QStringLiteral("utok-2na1-kopie"))[2]),
                      shipped.original[2]));
    QVERIFY(editor.window.openFile(editor.path(shipped.files[2])));

    QString proposed;
    // Either accepts the proposed name or insists on the shipped drill's own, which leads to the
    // question about replacing it.
    editor.window.setNameChooser([&](QWidget *, const QString &name) {
        proposed = name;
        return keepProposal ? name : QStringLiteral("utok-2na1");
    });
    editor.choose(Tool::Ball);
    editor.click(8, 28);
    editor.keys(&editor.canvas(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(proposed, QStringLiteral("utok-2na1-kopie-2"));

    // All files of the shipped drill are read back, so a change to just one of them would show in
    // the comparisons.
    QList<QByteArray> now;
    for (const QString &file : shipped.files)
        now.append(EditorFixture::contents(editor.path(file)));
    if (keepProposal) {
        QCOMPARE(reporter.questions, QStringList());
        QCOMPARE(now, shipped.original);
        const Drill copy =
            DrillFile::read(editor.path(DrillSaver::files(QStringLiteral("utok-2na1-kopie-2"))[2]));
        // The shipped attacker and the ball just placed.
        QCOMPARE(copy.panels[0].markers.size(), 2);
        QCOMPARE(editor.window.document().savedAs(), QStringLiteral("utok-2na1-kopie-2"));
        return;
    }
    // The question names the drill it would replace.
    QCOMPARE(reporter.questions.size(), 1);
    QVERIFY2(reporter.questions[0].contains(QStringLiteral("„Útok dva na jednoho“ (utok-2na1)")),
             qPrintable(reporter.questions[0]));
    // The files differ from the shipped ones exactly when replacing was agreed to. After a refusal
    // nothing is written and the document stays modified, so the ball is not lost.
    QCOMPARE(now == shipped.original, !replace);
    QCOMPARE(editor.window.document().isModified(), !replace);
}

void TestEditorSaving::changedShippedDrillIsTheCoachs()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    ShippedFixture shipped(editor);
    QVERIFY(shipped.valid);
    // The coach replaced the text before: the drill is no longer as shipped.
    QVERIFY(writeFile(editor.path(shipped.files[1]), "Můj útok\r\n"));
    QVERIFY(editor.window.openFile(editor.path(shipped.files[2])));
    bool asked = false;
    // The chooser is there only to notice being called; a plain save should go straight to the
    // drill's own files.
    editor.window.setNameChooser([&](QWidget *, const QString &) {
        asked = true;
        return QString();
    });
    editor.choose(Tool::Ball);
    editor.click(8, 28);
    editor.keys(&editor.canvas(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!asked);
    QCOMPARE(reporter.questions, QStringList());
    QCOMPARE(DrillFile::read(editor.path(shipped.files[2])).panels[0].markers.size(), 2);
}

void TestEditorSaving::closingWithChangesAsks_data()
{
    QTest::addColumn<Reporter::Choice>("choice");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // Saving and discarding both close the window, but only saving leaves a file. Cancelling does
    // neither.
    QTest::newRow("save") << Reporter::Choice::Save << true << true;
    QTest::newRow("discard") << Reporter::Choice::Discard << true << false;
    QTest::newRow("cancel") << Reporter::Choice::Cancel << false << false;
}

void TestEditorSaving::closingWithChangesAsks()
{
    QFETCH(Reporter::Choice, choice);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    EditorFixture editor;
    ReporterRecorder reporter;
    // The answer must be set before Ctrl+Q, since the question is put and answered while that key
    // is being handled.
    reporter.choice = choice;
    QVERIFY(editor.isValid());
    nameIt(editor);
    editor.choose(Tool::Cone);
    editor.click(10, 20);
    editor.keys(&editor.canvas(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(reporter.questions,
             QStringList{QStringLiteral("Cvičení „%1“ má neuložené změny. Uložit je?").arg(Name)});
    QCOMPARE(editor.window.isVisible(), !closed);
    // The drill was not saved earlier in the test, so the file can only come from the closing.
    QCOMPARE(QFileInfo::exists(editor.path(DrillSaver::files(FileName)[2])), saved);
}

void TestEditorSaving::titleNamesTheDrillAndMarksChanges()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    // windowTitle() returns the text with Qt's [*] placeholder still in it, as Qt replaces it only
    // for display. The lambda does the same replacement from isWindowModified(), so the checks see
    // the title as the coach does.
    const auto shownTitle = [&] {
        QString title = editor.window.windowTitle();
        return title.replace(QStringLiteral("[*]"),
                             editor.window.isWindowModified() ? QStringLiteral("*") : QString());
    };
    QCOMPARE(shownTitle(), QStringLiteral("Nové cvičení – Kalimor – kreslení cvičení"));
    nameIt(editor);
    QCOMPARE(shownTitle(), Name + QStringLiteral("* – Kalimor – kreslení cvičení"));
    editor.keys(&editor.canvas(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(shownTitle(), Name + QStringLiteral(" – Kalimor – kreslení cvičení"));
    editor.choose(Tool::Cone);
    editor.click(10, 20);
    QCOMPARE(shownTitle(), Name + QStringLiteral("* – Kalimor – kreslení cvičení"));
    // Undoing the cone brings the drill back to what was saved, and the mark goes away without
    // another save.
    editor.keys(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownTitle(), Name + QStringLiteral(" – Kalimor – kreslení cvičení"));
}

void TestEditorSaving::statusForgetsTheSaveAfterAnEdit()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    nameIt(editor);
    editor.keys(&editor.canvas(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(editor.window.statusBar()->currentMessage().startsWith(QStringLiteral("Uloženo:")));
    editor.choose(Tool::Cone);
    editor.click(10, 20);
    // The message about the save would no longer be true of the drawing once the cone is on it.
    QVERIFY(!editor.window.statusBar()->currentMessage().startsWith(QStringLiteral("Uloženo")));
}

// The rink chosen in its box by the keyboard, as a coach does with the box focused.
void chooseRink(EditorFixture &editor, bool halves)
{
    QComboBox *box = editor.window.panel().ui.layoutBox;
    box->setFocus();
    // The key moves one entry from the current one, so this works only when the box stands on the
    // other of the two layouts.
    editor.keys(box, halves ? Qt::Key_Down : Qt::Key_Up);
    // When this fails it returns from the helper alone; the test that called it runs on with the
    // failure recorded.
    QCOMPARE(editor.window.document().drill().layout,
             halves ? RinkLayout::TwoHalves : RinkLayout::Full);
}

void TestEditorSaving::rinkChangeKeepsEveryItem()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.choose(Tool::Attacker);
    editor.click(5, 30);
    // One player on each side of the centre line at y 20, so that both halves receive something.
    editor.click(15, 8);
    editor.choose(Tool::Pass);
    editor.click(5, 30);
    editor.doubleClick(12, 36);
    // A copy and not a reference, because it has to keep the drill as it was before the rink
    // changes.
    const Drill whole = editor.window.document().drill();

    chooseRink(editor, true);
    const Drill &halves = editor.window.document().drill();
    QCOMPARE(halves.panels.size(), 2);
    QCOMPARE(halves.panels[0].markers.size(), 1);
    QCOMPARE(halves.panels[0].markers[0].at, QPointF(15, 8));
    QCOMPARE(halves.panels[1].markers.size(), 1);
    // The lower half counts from the centre line, so 20 is taken off: y 30 becomes 10, and the
    // pass from y 30 to 36 runs from 10 to 16. Items of the upper half keep their place.
    QCOMPARE(halves.panels[1].markers[0].at, QPointF(5, 10));
    QCOMPARE(halves.panels[1].moves.size(), 1);
    QCOMPARE(halves.panels[1].moves[0].points, (QList<QPointF>{{5, 10}, {12, 16}}));

    chooseRink(editor, false);
    const Drill &back = editor.window.document().drill();
    QCOMPARE(back.panels.size(), 1);
    QCOMPARE(back.panels[0].moves, whole.panels[0].moves);
    QCOMPARE(back.panels[0].markers.size(), 2);
    // Looked up by value and not by index, since the markers were spread over two panels and may
    // come back in another order. With the count checked above, none is missing or added.
    for (const Marker &marker : whole.panels[0].markers)
        QVERIFY(back.panels[0].markers.contains(marker));
}

void TestEditorSaving::itemAcrossTheCentreLineStaysWhole()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.choose(Tool::Run);
    // The run goes from y 16 to y 26 and so crosses the centre line at 20.
    editor.click(4, 16);
    editor.doubleClick(8, 26);
    chooseRink(editor, true);
    const Drill &halves = editor.window.document().drill();
    QCOMPARE(halves.panels[1].moves.size(), 1);
    // Moved into the lower half as a whole: its shape is kept, nothing lies on the centre line.
    const QList<QPointF> points = halves.panels[1].moves[0].points;
    QCOMPARE(points.size(), 2);
    // The same offset as was drawn, (8 - 4, 26 - 16), which shows that both points moved together
    // and neither was cut or pushed in alone.
    QCOMPARE(points[1] - points[0], QPointF(4, 10));
    // Taking off 20 alone would put the first point at y -4. It may lie outside the half by no
    // more than the margin, with a little room for rounding.
    QVERIFY(points[0].y() >= -OutsideMargin - 1e-9);
}

QTEST_MAIN(TestEditorSaving)
#include "tst_editorsaving.moc"
