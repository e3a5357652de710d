// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorFixture.h"

#include "catalogue/CviceniSNakresem.h"
#include "drill/DrillFile.h"
#include "drill/DrillPicture.h"
#include "editor/DrillPanel.h"
#include "editor/DrillSaver.h"
#include "page/PainterCanvas.h"
#include "plan/Trenink.h"
#include "platform/Catalogue.h"
#include "platform/Jpeg.h"
#include "platform/TextFile.h"
#include "platform/Windows1250.h"
#include "support/ForwardingCanvas.h"
#include "support/NoLeakedWindows.h"
#include "support/PickerScope.h"
#include "support/ReporterRecorder.h"

#include <QPainter>
#include <QUndoStack>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Drives the real drill editor window with mouse and key events, then checks the drill held in
// memory, the files written to disk and the pixels of the resulting pictures. The helpers draw,
// name and save one fixed drill, and the tests that use them rely on its coordinates, on the order
// its items were placed in and on its count of undo steps. A test builds its own EditorFixture,
// and where messages or questions matter also a ReporterRecorder, which stores them and supplies
// the answer. Later tests follow the saved files into the catalogue wizard and onto a drawn plan,
// and the last ones cover refused files and editing of single items.
const QString Name = QStringLiteral("Přihrávka a běh");
// What the editor makes of Name by itself: lower case, letters without their diacritics, hyphens
// for spaces. The tests build the paths of the saved files from it, so the two constants must
// change together.
const QString FileName = QStringLiteral("prihravka-a-beh");
// Has accented letters on purpose, but just ones Windows-1250 can encode:
// savedDrillHasItsThreeFiles needs the whole text to fit that code page.
const QString Paragraph = QStringLiteral("Organizace: dva útočníci, kužel.");

// Where a point of a whole rink is in the catalogue picture.
QPoint picturePoint(double x, double y)
{
    // Goes through the view the renderer itself uses, from metres on the rink to pixels, so the
    // pixel checks follow a change of margins or scale. toPoint rounds to the nearest pixel.
    return DrillPicture::views(RinkLayout::Full).first().map({x, y}).toPoint();
}

// Compares channel by channel with a strict limit of 40. For AttackerRed, whose red is 214, a red
// of 175 to 253 passes. The floor cannot pass for an attacker: their reds differ by just 20, but
// their greens are 43 and 240.
bool looksLike(const QColor &colour, const QColor &expected)
{
    // JPEG changes colours a little, most of all beside edges.
    return std::abs(colour.red() - expected.red()) < 40 &&
           std::abs(colour.green() - expected.green()) < 40 &&
           std::abs(colour.blue() - expected.blue()) < 40;
}

const QColor AttackerRed(0xd6, 0x2b, 0x2b);
const QColor Floor(0xea, 0xf0, 0xf5);

// Two attackers and a cone, a pass from the first to the second, a run of the second with step
// number 1, and the first attacker moved from (5, 30) to (6, 34), with its pass.
void drawTheDrill(EditorFixture &editor)
{
    // The tool stays chosen after a click, so two clicks place two attackers. The order of placing
    // fixes the indexes the tests use: markers 0 and 1 are the attackers, 2 is the cone.
    editor.choose(Tool::Attacker);
    editor.click(5, 30);
    editor.click(15, 30);
    editor.choose(Tool::Cone);
    editor.click(10, 25);

    // A click on a marker starts the move there and the double click ends it. The pass must end up
    // with two points, so the double click may not leave its last point in twice.
    editor.choose(Tool::Pass);
    editor.click(5, 30);
    editor.doubleClick(15, 30);

    editor.choose(Tool::Run);
    editor.click(15, 30);
    editor.click(15, 20);
    editor.click(12, 12);
    // Return ends the run at its last clicked point and adds none. The run is then still the item
    // the next key acts on, so 1 becomes its step number, as an undo step of its own.
    editor.keys(&editor.canvas(), Qt::Key_Return);
    editor.keys(&editor.canvas(), Qt::Key_1);

    editor.choose(Tool::Select);
    // Comes last because it needs the pass in place: the drag starts on the first attacker and
    // must take the start of the pass along, both in one undo step. The run starts at the other
    // attacker and stays as it is.
    editor.drag({5, 30}, {6, 34});
}

// Typing the name also fills the file name, so a save after this needs nothing else. Drawing is
// not needed for it: some tests save a drill that is named and otherwise empty.
void nameTheDrill(EditorFixture &editor)
{
    DrillPanel &panel = editor.window.panel();
    EditorFixture::type(panel.ui.nameEdit, Name);
    EditorFixture::type(panel.ui.descriptionEdit, Paragraph);
}

// Notes where the plan puts its pictures.
class CellProbe : public TForwardingCanvas {
public:
    using TForwardingCanvas::TForwardingCanvas;

    // Records the target rectangle and still forwards the call, so the picture reaches the page
    // and its pixels can be checked as well.
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect) override
    {
        cells.append(dest);
        TForwardingCanvas::CopyRect(dest, source, sourceRect);
    }

    // In the order the plan draws its pictures, so the first entry belongs to the first drawn
    // section.
    QList<QRect> cells;
};

// The drill above, named and saved.
bool saveTheDrill(EditorFixture &editor)
{
    // The result is that of the save itself, so callers wrap this in QVERIFY and stop before they
    // look for files that were not written.
    drawTheDrill(editor);
    nameTheDrill(editor);
    return editor.window.save();
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once for each row.
class TestEditor : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row. The fixtures are local to the tests
    // and gone by then, so a window still alive is a leak and fails the test that made it.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void caption();
    void drawingMakesTheDrill();
    void undoAndRedoEveryStep();
    void savedDrillHasItsThreeFiles();
    void textFileInUtf8WhenTheCodePageLacksACharacter();
    void reopenedDrillSavesTheSameDrawing();
    void wizardListsTheSavedDrill();
    void wizardDrawsTheSavedDrillOnAPlan();
    void replacingADrillIsAsked_data();
    void replacingADrillIsAsked();
    void unwritableFolderChangesNothing();
    void damagedDrillIsReportedAndChangesNothing();
    void hostileDrillFileIsRefusedAtOnce_data();
    void hostileDrillFileIsRefusedAtOnce();
    void deleteAndDuplicate();
    void snapToHalfMetres_data();
    void snapToHalfMetres();
    void movePointsAreEditedAfterwards();
};

void TestEditor::caption()
{
    EditorFixture editor;
    // The [*] is Qt's placeholder for the mark of unsaved changes. windowTitle() returns it as it
    // was set, so it belongs in the expected text.
    QCOMPARE(editor.window.windowTitle(),
             QStringLiteral("Nové cvičení[*] – Kalimor – kreslení cvičení"));
}

void TestEditor::drawingMakesTheDrill()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    drawTheDrill(editor);

    const Panel &panel = editor.window.document().drill().panels.first();
    QCOMPARE(panel.markers.size(), 3);
    QCOMPARE(panel.markers[0].shape, Shape::Attacker);
    // Dragging changes a marker in place: the first attacker keeps index 0 although it was moved
    // last.
    QCOMPARE(panel.markers[0].at, QPointF(6, 34));
    QCOMPARE(panel.markers[1].at, QPointF(15, 30));
    QCOMPARE(panel.markers[2].shape, Shape::Cone);
    QCOMPARE(panel.markers[2].at, QPointF(10, 25));
    QCOMPARE(panel.moves.size(), 2);
    QCOMPARE(panel.moves[0].kind, MoveKind::Pass);
    // The pass went with the attacker it starts from.
    QCOMPARE(panel.moves[0].points, (QList<QPointF>{{6, 34}, {15, 30}}));
    // 0 stands for a move without a step number. The run below has 1, from the key pressed after
    // it was drawn.
    QCOMPARE(panel.moves[0].order, 0);
    QCOMPARE(panel.moves[1].kind, MoveKind::Run);
    QCOMPARE(panel.moves[1].points, (QList<QPointF>{{15, 30}, {15, 20}, {12, 12}}));
    QCOMPARE(panel.moves[1].order, 1);
    // The preview is the catalogue drawing of it.
    QCOMPARE(editor.window.preview(), DrillPicture::render(editor.window.document().drill()));
}

void TestEditor::undoAndRedoEveryStep()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    drawTheDrill(editor);
    // A copy, not a reference, because the undo steps below change the drill inside the document
    // and the redo must be compared with the state before them.
    const Drill drawn = editor.window.document().drill();
    // Three symbols, two moves, a step number, a move of a symbol.
    QCOMPARE(editor.window.document().undoStack().count(), 7);

    // Takes back the drag. The marker and the start of its pass must return together, or one
    // gesture would need two undos.
    editor.keys(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.window.document().drill().panels[0].markers[0].at, QPointF(5, 30));
    QCOMPARE(editor.window.document().drill().panels[0].moves[0].points.first(), QPointF(5, 30));
    editor.keys(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.window.document().drill().panels[0].moves[1].order, 0);
    // Two of the seven steps are undone by now. The other five are the run, the pass, the cone and
    // the two attackers, which leads back to the blank drill.
    for (int i = 0; i < 5; ++i)
        editor.keys(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(editor.window.document().drill() == Drill::blank());

    // Redoing the seven steps must give an equal drill, with positions, points and step number,
    // not just the same number of items.
    for (int i = 0; i < 7; ++i)
        editor.keys(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(editor.window.document().drill() == drawn);
}

void TestEditor::savedDrillHasItsThreeFiles()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    drawTheDrill(editor);
    nameTheDrill(editor);
    QCOMPARE(editor.window.panel().ui.fileNameEdit->text(), FileName);
    // Saves by the shortcut, not by calling save(), so the wiring of the key is tested too. Errors
    // are compared first because a failed save then shows its message in the test output.
    editor.keys(&editor.canvas(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(reporter.errors, QStringList());
    // No drill of this name exists yet, so nothing may be asked.
    QCOMPARE(reporter.questions, QStringList());
    QVERIFY(!editor.window.document().isModified());

    const QImage picture =
        Jpeg::readFile(editor.path(QStringLiteral("cviceni/%1.jpg").arg(FileName)));
    QCOMPARE(picture.size(), QSize(240, 450));
    QVERIFY(looksLike(picture.pixelColor(picturePoint(6, 34)), AttackerRed));
    QVERIFY(looksLike(picture.pixelColor(picturePoint(15, 30)), AttackerRed));
    // A cone is small, with a white middle: its ring comes out of the JPEG orange, if paler.
    const QColor cone = picture.pixelColor(picturePoint(10, 25) + QPoint(3, 0));
    // Tests the hue instead of a fixed colour, as compression pales so thin a ring. A hue between
    // 10 and 50 degrees is orange, and red at least 81 above blue rules out a washed-out grey.
    QVERIFY2(cone.red() > cone.blue() + 80 && cone.hue() > 10 && cone.hue() < 50,
             qPrintable(cone.name()));
    // The attacker is no longer where it was placed first.
    QVERIFY(looksLike(picture.pixelColor(picturePoint(5, 30) - QPoint(3, 3)), Floor));
    // The run is drawn between its points.
    int darkest = 255;
    // Looks at eleven pixels across (15, 25), the middle of the run's first leg from (15, 30) to
    // (15, 20), and keeps the darkest, so the line need not hit one exact column.
    for (int dx = -5; dx <= 5; ++dx)
        darkest =
            std::min(darkest, picture.pixelColor(picturePoint(15, 25) + QPoint(dx, 0)).lightness());
    // Bare floor has a lightness of about 239, midway between its largest channel 245 and its
    // smallest 234, so a value under 110 means that a line was drawn there.
    QVERIFY2(darkest < 110, qPrintable(QString::number(darkest)));

    // The expected file: the name, a line made from the topic and difficulty, which nobody chose
    // here and so are the defaults, then the description. Lines end in CR LF, the last one too.
    const std::optional<QByteArray> text = Windows1250::encode(
        Name +
        QStringLiteral("\r\nZaměření: nácvik útoku a útočných kombinací, obtížnost nízká.\r\n") +
        Paragraph + QStringLiteral("\r\n"));
    // Must come before the dereference below: the optional is empty if a character does not fit
    // the code page.
    QVERIFY(text);
    QCOMPARE(EditorFixture::contents(editor.path(QStringLiteral("text/%1.txt").arg(FileName))),
             *text);

    const Drill saved =
        DrillFile::read(editor.path(QStringLiteral("kresby/%1.drill").arg(FileName)));
    // The round trip must lose nothing: what the description file gives back equals the drill
    // still open in the editor.
    QVERIFY(saved == editor.window.document().drill());
}

void TestEditor::textFileInUtf8WhenTheCodePageLacksACharacter()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    // The arrow has no place in Windows-1250, which forces the other encoding. In the file name
    // the arrow and the spaces around it shrink to a single hyphen, giving hra-3-3.
    const QString name = QStringLiteral("Hra 3 → 3");
    EditorFixture::type(editor.window.panel().ui.nameEdit, name);
    EditorFixture::type(editor.window.panel().ui.descriptionEdit, QStringLiteral("Obě pětky."));
    QVERIFY(editor.window.save());
    const QByteArray bytes =
        EditorFixture::contents(editor.path(QStringLiteral("text/hra-3-3.txt")));
    // The file starts with the UTF-8 byte order mark, EF BB BF, by which a reader can tell it from
    // a file in the code page. The lines are the same as in the other encoding.
    QCOMPARE(bytes, QByteArray("\xef\xbb\xbf") +
                        (name + QStringLiteral("\r\nZaměření: nácvik útoku a útočných kombinací, "
                                               "obtížnost nízká.\r\nObě pětky.\r\n"))
                            .toUtf8());
    // The wizard's reader takes it.
    QCOMPARE(TextFile::readLines(editor.path(QStringLiteral("text/hra-3-3.txt"))).value(0), name);
}

void TestEditor::reopenedDrillSavesTheSameDrawing()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    QVERIFY(saveTheDrill(editor));
    const QString picture = editor.path(QStringLiteral("cviceni/%1.jpg").arg(FileName));
    const QByteArray first = EditorFixture::contents(picture);
    // The old picture has to go, or the comparison at the end would pass on the file of the first
    // save even if the second wrote nothing.
    QVERIFY(QFile::remove(picture));

    // Empties the document first, so what is saved later can come just from the description file
    // and not from the drill left in memory.
    editor.keys(&editor.canvas(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(editor.window.document().drill() == Drill::blank());
    // Stands in for the file dialog, which would otherwise wait for a user. It returns a path
    // relative to the catalogue's folder.
    editor.window.setFileChooser(
        [](QWidget *) { return QStringLiteral("kresby/%1.drill").arg(FileName); });
    editor.keys(&editor.canvas(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(editor.window.document().drill().text.value(0), Name);
    editor.keys(&editor.canvas(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(reporter.errors, QStringList());
    // Byte for byte, not just similar: the same drill must give the same pixels and the same JPEG.
    QCOMPARE(EditorFixture::contents(picture), first);
}

void TestEditor::wizardListsTheSavedDrill()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    QVERIFY(saveTheDrill(editor));

    // Opened after the save, because its list of drawings has to include the new one.
    PickerScope picker;
    const qsizetype index = SeznamVzoru.indexOf(FileName + QStringLiteral(".jpg"));
    // indexOf gives -1 for a missing file, which must not reach VypisCviceni as an index.
    QVERIFY(index >= 0);
    picker.dialog.VypisCviceni(int(index));
    QCOMPARE(picker.dialog.ui.Name->text(), Name);
    QVERIFY(picker.dialog.DejPopis().contains(Paragraph));
    const QImage shown = picker.dialog.ui.Image1->pixmap().toImage();
    QVERIFY(looksLike(shown.pixelColor(picturePoint(6, 34)), AttackerRed));
    QCOMPARE(reporter.errors, QStringList());
}

// A plan with the saved drill in its first drawn section shows the drawing in its first cell.
void TestEditor::wizardDrawsTheSavedDrillOnAPlan()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    QVERIFY(saveTheDrill(editor));

    // The other three sections show the blank drawing, which a catalogue has beside its drills.
    QVERIFY(
        writeFile(editor.path(Catalogue::EmptyDrawing), Jpeg::encode(WorkDir::solid(Qt::white))));
    TTrenink plan;
    // The plan refers to a drawing by its path inside the catalogue, with a forward slash, and
    // finds the saved picture through it.
    plan.FCviceni1->FObrazek = Catalogue::DrawingsFolder + u'/' + FileName + QStringLiteral(".jpg");
    QImage page(800, 1131, QImage::Format_RGB32);
    QPainter painter(&page);
    TPainterCanvas surface(painter);
    // The probe sits between the plan and the painter: calls pass through it to the page, and the
    // places of the pictures stay behind in cells.
    CellProbe probe(surface);
    plan.Vykresli(probe, page.width(), page.height());
    // Painting has to be finished before the pixels of the page are read.
    painter.end();

    QCOMPARE(probe.cells.size(), 4);
    const QRect cell = probe.cells.first();
    const QPoint attacker = picturePoint(6, 34);
    // Scales a point of the drawing into its cell. It multiplies before dividing, since these are
    // whole numbers: x 60 of a 240 wide drawing in a 120 wide cell gives 60 * 120 / 240 = 30,
    // while 60 / 240 first would give 0.
    const QPoint onPage(cell.x() + attacker.x() * cell.width() / Catalogue::DrawingSize.width(),
                        cell.y() + attacker.y() * cell.height() / Catalogue::DrawingSize.height());
    QVERIFY(looksLike(page.pixelColor(onPage), AttackerRed));
    QCOMPARE(reporter.errors, QStringList());
}

void TestEditor::replacingADrillIsAsked_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("replace") << true;
    QTest::newRow("keep") << false;
}

void TestEditor::replacingADrillIsAsked()
{
    QFETCH(bool, answer);
    EditorFixture editor;
    ReporterRecorder reporter;
    // Set before anything is saved, as the question comes in the middle of save() and is answered
    // from here.
    reporter.answer = answer;
    QVERIFY(editor.isValid());
    nameTheDrill(editor);
    QVERIFY(editor.window.save());
    const QByteArray firstText =
        EditorFixture::contents(editor.path(QStringLiteral("text/%1.txt").arg(FileName)));

    // Another new drill of the same name.
    editor.keys(&editor.canvas(), Qt::Key_N, Qt::ControlModifier);
    // The same name gives the same file name, which causes the clash. This drill has a coach and
    // no description, so both its drawing and its text differ from the first one's.
    EditorFixture::type(editor.window.panel().ui.nameEdit, Name);
    editor.choose(Tool::Coach);
    editor.click(10, 10);
    // Refusing counts as not saved, so save() returns false for the row that keeps the old drill.
    QCOMPARE(editor.window.save(), answer);
    // One question stands for the whole drill, although it has three files.
    QCOMPARE(reporter.questions.size(), 1);
    QVERIFY(reporter.questions.first().contains(FileName));
    const QByteArray text =
        EditorFixture::contents(editor.path(QStringLiteral("text/%1.txt").arg(FileName)));
    const Drill onDisk =
        DrillFile::read(editor.path(QStringLiteral("kresby/%1.drill").arg(FileName)));
    // The first drill had no markers and the second has one, so the count tells which of them is
    // on disk.
    QCOMPARE(onDisk.panels.first().markers.size(), answer ? 1 : 0);
    QCOMPARE(text == firstText, !answer);
    // Saved once, it is the coach's own drill: saving again asks no more.
    if (answer) {
        QVERIFY(editor.window.save());
        QCOMPARE(reporter.questions.size(), 1);
    }
}

void TestEditor::unwritableFolderChangesNothing()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    nameTheDrill(editor);
    QVERIFY(editor.window.save());
    // The file at index 1 is the text, which is lost with its folder below. That is why the end of
    // the test compares just 0 and 2.
    const QStringList files = DrillSaver::files(FileName);
    QList<QByteArray> before;
    for (const QString &file : files)
        before.append(EditorFixture::contents(editor.path(file)));

    // The text folder is gone, and a file stands in its place.
    QVERIFY(QDir(editor.path(QStringLiteral("text"))).removeRecursively());
    // A plain file under the folder's name stops the writing for any user, where taking away
    // permissions would not stop a privileged one.
    QFile blocker(editor.path(QStringLiteral("text")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Changes the drill, so the new picture and description would differ from the saved ones.
    // Without this the comparisons below would pass even if those files had been overwritten.
    editor.choose(Tool::Goalkeeper);
    editor.click(10, 4);
    editor.keys(&editor.canvas(), Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(reporter.errors.size(), 1);
    QVERIFY2(reporter.errors.first().contains(QStringLiteral("text")),
             qPrintable(reporter.errors.first()));
    QVERIFY(reporter.errors.first().contains(QStringLiteral("nic nezměnilo")));
    // The failed save must leave the drill marked as unsaved, or the window could be closed
    // without a question and the change lost.
    QVERIFY(editor.window.document().isModified());
    QCOMPARE(EditorFixture::contents(editor.path(files[0])), before[0]);
    QCOMPARE(EditorFixture::contents(editor.path(files[2])), before[2]);
    // No temporary file is left behind either.
    QCOMPARE(QDir(editor.path(QStringLiteral("cviceni"))).entryList(QDir::Files),
             QStringList{FileName + QStringLiteral(".jpg")});
    QCOMPARE(QDir(editor.path(QStringLiteral("kresby"))).entryList(QDir::Files),
             QStringList{FileName + QStringLiteral(".drill")});
}

void TestEditor::damagedDrillIsReportedAndChangesNothing()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    drawTheDrill(editor);
    // The copy and the count of undo steps are taken before the attempt, to show afterwards that
    // it neither touched the drill nor added a step.
    const Drill drawn = editor.window.document().drill();
    const int steps = editor.window.document().undoStack().count();

    QVERIFY(QDir().mkpath(editor.path(QStringLiteral("kresby"))));
    QFile damaged(editor.path(QStringLiteral("kresby/poskozene.drill")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("tema: utok\nobtiznost: nizka\nhriste: cele\n\nnakres\nutocnik 5,5\nhrac 1,1\n");
    damaged.close();
    reporter.answer = true; // drop the unsaved drawing
    QVERIFY(!editor.window.openFile(QStringLiteral("kresby/poskozene.drill")));

    QCOMPARE(reporter.errors,
             QStringList{QStringLiteral("Cvičení kresby/poskozene.drill nelze otevřít, na řádku "
                                        "7: neznámý prvek „hrac“.")});
    QVERIFY(editor.window.document().drill() == drawn);
    QCOMPARE(editor.window.document().undoStack().count(), steps);
    QVERIFY(editor.window.document().isModified());
}

void TestEditor::hostileDrillFileIsRefusedAtOnce_data()
{
    // kind chooses what the test puts in the file's place, and reason is the end of the message
    // expected for it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO") << "fifo"
                          << "není běžný soubor";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "není běžný soubor";
#else
    // Windows' counterparts: a name that opens the console, which waits for its input as a FIFO
    // does, and the null device.
    QTest::newRow("console") << "con"
                             << "není běžný soubor";
    QTest::newRow("null device") << "nul"
                                 << "není běžný soubor";
#endif
    QTest::newRow("300 MB") << "huge"
                            << "soubor je příliš velký";
}

// A FIFO or the console held the editor before its window showed; /dev/zero or a huge file
// filled the memory.
void TestEditor::hostileDrillFileIsRefusedAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    QVERIFY(QDir().mkpath(editor.path(QStringLiteral("kresby"))));
    // A device's name is the device in any folder on Windows: there is nothing to make.
    const bool device = kind == u"con" || kind == u"nul";
    const QString file =
        QStringLiteral("kresby/%1.drill").arg(device ? kind : QStringLiteral("zly"));
    const QString path = editor.path(file);
    // The chain is split by the preprocessor: outside Unix the first branch is empty and the one
    // for zero is gone, so the braces have to match in both forms. Devices fall through with
    // nothing made.
    if (kind == u"fifo") {
#ifdef Q_OS_UNIX
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
#endif
    } else if (!device) {
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // resize sets the length without any content being written here, so 314,572,800 bytes cost
        // the test little time.
        QVERIFY(huge.resize(300LL * 1024 * 1024));
    }
    // Nothing ever writes to the FIFO, so an open that waited for a writer would hang the test at
    // this point.
    QVERIFY(!editor.window.openFile(file));
    // The message has no line number, unlike that for a damaged drill: the file is refused for
    // what it is, not for what it says.
    QCOMPARE(reporter.errors,
             QStringList{QStringLiteral("Cvičení %1 nelze otevřít: %2.").arg(file, reason)});
}

void TestEditor::deleteAndDuplicate()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.choose(Tool::Defender);
    editor.click(8, 8);
    editor.choose(Tool::Select);
    editor.click(8, 8);
    // Ctrl+D puts the copy one metre right and down, from (8, 8) to (9, 9), so it does not hide
    // the original, and chooses it.
    editor.keys(&editor.canvas(), Qt::Key_D, Qt::ControlModifier);
    const Panel &panel = editor.window.document().drill().panels.first();
    QCOMPARE(panel.markers.size(), 2);
    QCOMPARE(panel.markers[1].at, QPointF(9, 9));
    QCOMPARE(editor.canvas().selection().index, 1);
    editor.keys(&editor.canvas(), Qt::Key_Delete);
    // The panel is looked up again, as a reference taken before an edit may not outlive it. The
    // original is the one left, because Delete acted on the chosen copy.
    QCOMPARE(editor.window.document().drill().panels.first().markers.size(), 1);
    QCOMPARE(editor.window.document().drill().panels.first().markers[0].at, QPointF(8, 8));
}

void TestEditor::snapToHalfMetres_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QPointF>("placed");
    // The click at (7.3, 11.9) goes to the nearest half metre on each axis: 7.3 / 0.5 = 14.6
    // rounds to 15, which is 7.5, and 23.8 rounds to 24, which is 12.
    QTest::newRow("on the grid") << true << QPointF(7.5, 12);
    QTest::newRow("off the grid") << false << QPointF(7.3, 11.9);
}

void TestEditor::snapToHalfMetres()
{
    QFETCH(bool, snap);
    QFETCH(QPointF, placed);
    EditorFixture editor;
    QVERIFY(editor.isValid());
    QVERIFY(editor.window.snapAction()->isChecked());
    if (!snap)
        editor.keys(&editor.canvas(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(editor.canvas().snaps(), snap);
    // A mouse position is a whole pixel. Zooming in makes a pixel a smaller part of a metre, so
    // the unsnapped position comes close to the one asked for.
    editor.canvas().setZoom(4);
    editor.choose(Tool::Ball);
    editor.click(7.3, 11.9);
    const QPointF at = editor.window.document().drill().panels.first().markers.first().at;
    // 0.06 leaves room for that rounding and still tells the rows apart, whose y differ by just
    // 0.1.
    QVERIFY2(std::abs(at.x() - placed.x()) < 0.06 && std::abs(at.y() - placed.y()) < 0.06,
             qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
}

void TestEditor::movePointsAreEditedAfterwards()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.choose(Tool::Dribble);
    editor.click(4, 30);
    editor.doubleClick(4, 20);
    editor.choose(Tool::Select);
    // Clicks the line halfway between its ends, so it chooses the move and not one of its points.
    editor.click(4, 25);
    QCOMPARE(editor.canvas().selection().kind, ItemRef::Kind::Move);
    // Its end dragged elsewhere, a point added in its middle, then taken away again.
    editor.drag({4, 20}, {8, 16});
    QCOMPARE(editor.window.document().drill().panels[0].moves[0].points,
             (QList<QPointF>{{4, 30}, {8, 16}}));
    // (6, 23) is the exact middle of the line from (4, 30) to (8, 16). A double click on the line
    // adds a point there, between its neighbours in the list; one on an existing inner point
    // removes it, as the next step shows.
    editor.doubleClick(6, 23);
    QCOMPARE(editor.window.document().drill().panels[0].moves[0].points,
             (QList<QPointF>{{4, 30}, {6, 23}, {8, 16}}));
    editor.doubleClick(6, 23);
    QCOMPARE(editor.window.document().drill().panels[0].moves[0].points.size(), 2);
}

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
