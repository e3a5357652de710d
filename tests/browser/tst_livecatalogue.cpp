// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFixture.h"

#include "browser/CatalogueBrowser.h"
#include "catalogue/CviceniSNakresem.h"
#include "catalogue/VzorGUI.h"
#include "editor/EditorWindow.h"
#include "support/ActiveWindow.h"
#include "support/ModalWindows.h"
#include "support/NoLeakedWindows.h"
#include "support/PickerScope.h"
#include "support/ReporterRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Types into the widget; once the first letter has moved the focus, into where it went.
void type(QWidget *widget, const QString &text)
{
    // The focus is looked up again after each character, so a search box that takes over on the
    // first letter gets the rest of the word.
    for (const QChar c : text) {
        // The character travels as the event's text with no key code, so letters with diacritics
        // need no matching key.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        widget = widget->window()->focusWidget();
    }
}

// Answers the next catalogue browser: types the search into its grid and presses Enter.
void chooseInTheNextBrowser(const QString &search, QStringList *listed = nullptr)
{
    // Has to be called before the action that opens the browser, as that action does not return
    // until the browser closes. The list is captured as a pointer and filled later, so the
    // caller's list must still exist then.
    whenModal([search, listed](QWidget *modal) {
        auto *browser = qobject_cast<CatalogueBrowser *>(modal);
        if (!browser)
            return false;
        // Read before the search is typed, so the list holds what the browser offers at first:
        // with "obrana" as the search, editorOpensThroughTheBrowser still expects three names.
        if (listed) {
            for (int row = 0; row < browser->filter().rowCount(); ++row)
                listed->append(
                    browser->filter().index(row, 0).data(CatalogueModel::DrawingRole).toString());
        }
        // Only a warning, because QVERIFY returns without a value and cannot stand in a lambda
        // that returns bool. The checks after the dialog then decide the test.
        if (!QTest::qWaitForWindowActive(browser))
            qWarning("the catalogue browser did not become active");
        type(browser->ui.drills, search);
        QTest::keyClick(browser->ui.search, Qt::Key_Return);
        return true;
    });
}

} // namespace

// Runs the picker and the editor against a real folder whose files change under them. The fixture
// is declared before the picker in each test, since the picker scans the working directory when it
// is made and has to be gone before that folder is. Changes on disk are noticed some time later,
// so the tests wait for them with QTRY macros and look at the shared list SeznamVzoru and the
// positions AktualniVzor and PosledniVzor.
class TestLiveCatalogue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after each test function, when the windows that were its local variables are already
    // destroyed.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void pickerChoosesInTheBrowser();
    void pickerBrowserKeyOpensIt();
    void pickerButtonMovesNoControl();
    void drillSavedByTheEditorAppearsInThePicker();
    void temporaryAndHalfWrittenFilesAreIgnored();
    void currentDrillStaysWhileItExists();
    void followsItsFolderWhileTheWorkingDirectoryIsElsewhere();
    void currentDrillRemoved();
    void aChosenDrillKeepsWhatItWasGiven();
    void editorOpensThroughTheBrowser();
    void editorOpensAnyFileThroughSoubor();
};

// Runs once, before the first test. editorOpensAnyFileThroughSoubor relies on it, as it looks for
// a QFileDialog and types a path into it.
void TestLiveCatalogue::initTestCase()
{
#ifdef Q_OS_WIN
    // Windows' own file dialog is a window of the system's that no widget of it can be typed into;
    // Qt's own dialog takes the very settings the program gives.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
}

void TestLiveCatalogue::pickerChoosesInTheBrowser()
{
    CatalogueFixture dir;
    ReporterRecorder reporter;
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QVERIFY(activateWindow(dialog));
    dialog.ui.Minut->setText(QStringLiteral("12"));
    // Kept from before the browser opens, so that the later check sees an increase and does not
    // depend on the counter's starting value.
    const int browsed = dialog.Prochazeni;
    // Set up before the click, which comes back only when the browser has closed; the checks below
    // can therefore follow without waiting.
    chooseInTheNextBrowser(QStringLiteral("strelba"));
    QTest::mouseClick(dialog.ui.HledatButton, Qt::LeftButton);
    QCOMPARE(SeznamVzoru.value(AktualniVzor), QStringLiteral("strelba.jpg"));
    QCOMPARE(dialog.ui.Name->text(), QStringLiteral("Střelba z první"));
    QVERIFY(dialog.DejPopis().contains(QStringLiteral("Nahrávka zboku, ŠVIHEM na branku.")));
    // As if browsed to: the minutes stay, and the slot knows the coach moved.
    QCOMPARE(dialog.ui.Minut->text(), QStringLiteral("12"));
    QVERIFY(dialog.Prochazeni > browsed);
    QCOMPARE(reporter.errors, QStringList());
}

void TestLiveCatalogue::pickerBrowserKeyOpensIt()
{
    CatalogueFixture dir;
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QVERIFY(activateWindow(dialog));
    dialog.ui.Name->setFocus();
    // Stays empty unless the handler runs, so the wait below also fails when the key opens no
    // browser.
    QString current;
    whenModal([&current](QWidget *modal) {
        auto *browser = qobject_cast<CatalogueBrowser *>(modal);
        if (!browser)
            return false;
        current = browser->currentDrawing();
        browser->reject();
        return true;
    });
    // Sent to the name box, where the focus is, because the button itself never takes the focus.
    QTest::keyClick(dialog.ui.Name, Qt::Key_F, Qt::ControlModifier);
    // It opens on the picker's current drill, and a cancel changes nothing.
    QTRY_COMPARE(current, QStringLiteral("bez-textu.jpg"));
    // Position 0 is the first drawing in the sorted list. It has no title of its own, so the name
    // box shows its file name.
    QCOMPARE(AktualniVzor, 0);
    QCOMPARE(dialog.ui.Name->text(), QStringLiteral("bez-textu.jpg"));
}

void TestLiveCatalogue::pickerButtonMovesNoControl()
{
    CatalogueFixture dir;
    PickerScope picker;
    const TForm2 &dialog = picker.dialog;
    const QRect button = dialog.ui.HledatButton->geometry();
    // Only direct children are compared: geometry() counts from the parent's corner, so rectangles
    // of more deeply nested widgets could not be set against the button's.
    for (const QWidget *control :
         dialog.ui.GroupBox1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control != dialog.ui.HledatButton)
            QVERIFY2(!control->geometry().intersects(button), qPrintable(control->objectName()));
    }
    // The description box is pinned exactly: it runs from 17 to 192 across and from 88 to 361
    // down.
    QCOMPARE(dialog.ui.Popis->geometry(), QRect(17, 88, 175, 273));
    QCOMPARE(dialog.ui.HledatButton->focusPolicy(), Qt::NoFocus);
    QVERIFY(dialog.ui.GroupBox1->rect().contains(button));
    // Its caption fits.
    QVERIFY(dialog.ui.HledatButton->sizeHint().width() <= button.width());
}

void TestLiveCatalogue::drillSavedByTheEditorAppearsInThePicker()
{
    CatalogueFixture dir;
    ReporterRecorder reporter;
    PickerScope picker;
    // Checked first, or the wait further down could succeed on a drawing that was there all along.
    QVERIFY(!SeznamVzoru.contains(QStringLiteral("novy.jpg")));
    {
        EditorWindow editor;
        Drill drill = Drill::blank();
        drill.fileName = QStringLiteral("novy");
        // The first line is the title and the rest is the description, which is why the picker
        // later shows "Nový nájezd" as the name.
        drill.text = {QStringLiteral("Nový nájezd"), QStringLiteral("Popis")};
        editor.document().reset(drill, QString());
        // Answers the question for a name at once, so save() runs through without a dialog.
        editor.setNameChooser([](QWidget *, const QString &) { return QStringLiteral("novy"); });
        QVERIFY(editor.save());
    }
    QTRY_VERIFY(SeznamVzoru.contains(QStringLiteral("novy.jpg")));
    // PosledniVzor is the last index, not the count: with six drawings it is 5.
    QCOMPARE(PosledniVzor, int(SeznamVzoru.size()) - 1);
    // The position is looked up by name, since a new drawing goes to its sorted place and not to
    // the end.
    picker.dialog.VypisCviceni(int(SeznamVzoru.indexOf(QStringLiteral("novy.jpg"))));
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Nový nájezd"));
    QCOMPARE(reporter.errors, QStringList());
}

void TestLiveCatalogue::temporaryAndHalfWrittenFilesAreIgnored()
{
    CatalogueFixture dir;
    ReporterRecorder reporter;
    PickerScope picker;
    const QByteArray whole = readFile(dir.filePath(QStringLiteral("cviceni/obrana.jpg")));
    dir.addFile(QStringLiteral("cviceni/~$kopie.jpg"), whole);
    dir.addFile(QStringLiteral("cviceni/.syncthing.kopie.jpg"), whole);
    // Integer division gives the first part: of 10 bytes, 3 are written here and the other 7 are
    // appended later.
    dir.addFile(QStringLiteral("cviceni/pulka.jpg"), whole.left(whole.size() / 3));
    // Added last as a marker. Once it is listed, the three files before it have been there to be
    // found too, and the exact comparison shows that none was taken.
    dir.addFile(QStringLiteral("cviceni/hotova.jpg"), whole);
    QTRY_VERIFY(SeznamVzoru.contains(QStringLiteral("hotova.jpg")));
    QStringList expected = CatalogueFixture::sorted() << "hotova.jpg";
    sortDrawings(expected);
    QCOMPARE(SeznamVzoru, expected);
    QCOMPARE(reporter.errors, QStringList());
    // The half-written drawing joins once it is whole.
    QFile rest(dir.filePath(QStringLiteral("cviceni/pulka.jpg")));
    // Append keeps the first third in place; opening for plain writing would empty the file.
    QVERIFY(rest.open(QIODevice::Append));
    QVERIFY(rest.write(whole.mid(whole.size() / 3)) == whole.size() - whole.size() / 3);
    // Closing writes out what is still buffered, so the file is whole before the wait begins.
    rest.close();
    // No file name is added this time, so the picker has to notice that a file it passed over has
    // grown.
    QTRY_VERIFY(SeznamVzoru.contains(QStringLiteral("pulka.jpg")));
    QCOMPARE(reporter.errors, QStringList());
}

void TestLiveCatalogue::currentDrillStaysWhileItExists()
{
    CatalogueFixture dir;
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    AktualniVzor = int(SeznamVzoru.indexOf(QStringLiteral("prihravky.jpg")));
    dialog.VypisCviceni(AktualniVzor);
    dialog.ui.Name->setText(QStringLiteral("Upravený název"));
    // The name sorts before all the others, so each drawing already listed moves up by one and
    // AktualniVzor has to move with its drill.
    dir.addDrawing(QStringLiteral("a-prvni.jpg"), Qt::black);
    QTRY_VERIFY(SeznamVzoru.contains(QStringLiteral("a-prvni.jpg")));
    QCOMPARE(SeznamVzoru.value(AktualniVzor), QStringLiteral("prihravky.jpg"));
    // Nothing was shown again: what the coach typed stays.
    QCOMPARE(dialog.ui.Name->text(), QStringLiteral("Upravený název"));
}

// As while a file dialog of Save is open elsewhere.
void TestLiveCatalogue::followsItsFolderWhileTheWorkingDirectoryIsElsewhere()
{
    CatalogueFixture dir;
    PickerScope picker;
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    // Both paths must lead into the catalogue from anywhere, because the working directory is now
    // the other folder.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cviceni/a-prvni.jpg")),
                      readFile(dir.filePath(QStringLiteral("cviceni/obrana.jpg")))));
    QTRY_VERIFY(SeznamVzoru.contains(QStringLiteral("a-prvni.jpg")));
    // Exactly one more than before: the old entries are still there, and the list was not read
    // from the empty folder.
    QCOMPARE(SeznamVzoru.size(), CatalogueFixture::sorted().size() + 1);
    // Goes back before the other folder is destroyed, which happens first as it was declared last.
    // Windows does not delete a folder that is a process's working directory.
    dir.enter();
}

void TestLiveCatalogue::currentDrillRemoved()
{
    CatalogueFixture dir;
    ReporterRecorder reporter;
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    AktualniVzor = int(SeznamVzoru.indexOf(QStringLiteral("obrana.jpg")));
    dialog.VypisCviceni(AktualniVzor);
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("cviceni/obrana.jpg"))));
    QTRY_VERIFY(!SeznamVzoru.contains(QStringLiteral("obrana.jpg")));
    // Five drawings have become four, so the last index falls from 4 to 3.
    QCOMPARE(PosledniVzor, 3);
    // The drill that took its place is shown.
    QCOMPARE(SeznamVzoru.value(AktualniVzor), QStringLiteral("prihravky.jpg"));
    QCOMPARE(dialog.ui.Name->text(), QStringLiteral("Přihrávka ve dvojicích"));
    // The last one removed too: the position stays in the list.
    AktualniVzor = PosledniVzor;
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("cviceni/strelba.jpg"))));
    QTRY_COMPARE(PosledniVzor, 2);
    // Position 3 no longer exists with three drawings left, so it is drawn back to 2.
    QCOMPARE(AktualniVzor, 2);
    QCOMPARE(reporter.errors, QStringList());
}

void TestLiveCatalogue::aChosenDrillKeepsWhatItWasGiven()
{
    CatalogueFixture dir;
    ReporterRecorder reporter;
    PickerScope picker;
    TCviceniSNakresem slot;
    // The timer fires inside the loop of the dialog that the click below opens. Set after the
    // click, it would come too late, as the click waits for the dialog to close.
    QTimer::singleShot(0, [] {
        AktualniVzor = int(SeznamVzoru.indexOf(QStringLiteral("obrana.jpg")));
        Form2->VypisCviceni(AktualniVzor);
        QTest::mouseClick(Form2->ui.OKButton, Qt::LeftButton);
    });
    QTest::mouseClick(slot.FVybrat, Qt::LeftButton);
    QCOMPARE(slot.FObrazek, QStringLiteral("cviceni/obrana.jpg"));
    // A copy, so the later comparison is against the lines as they were when chosen.
    const QStringList given = slot.FPopis;
    QVERIFY(!given.isEmpty());
    // Its text changes and its drawing goes: the slot keeps the drill as it was chosen.
    dir.addFile(QStringLiteral("text/obrana.txt"), "Jiná obrana\r\nJiný popis\r\n");
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("cviceni/obrana.jpg"))));
    // Waits until the picker has seen the removal; before that, an unchanged slot would prove
    // nothing.
    QTRY_VERIFY(!SeznamVzoru.contains(QStringLiteral("obrana.jpg")));
    QCOMPARE(slot.FObrazek, QStringLiteral("cviceni/obrana.jpg"));
    QCOMPARE(slot.FPopis, given);
    QCOMPARE(slot.DejNazev(), QStringLiteral("Obrana 2 na 2"));
    QCOMPARE(reporter.errors, QStringList());
}

void TestLiveCatalogue::editorOpensThroughTheBrowser()
{
    CatalogueFixture dir;
    ReporterRecorder reporter;
    EditorWindow editor;
    QVERIFY(activateWindow(editor));
    QStringList listed;
    chooseInTheNextBrowser(QStringLiteral("obrana"), &listed);
    QTest::keyClick(&editor, Qt::Key_O, Qt::ControlModifier);
    // value(0) gives an empty string when the drill has no text, so a failed opening shows as a
    // failed comparison and not as a crash.
    QCOMPARE(editor.document().drill().text.value(0), QStringLiteral("Obrana 2 na 2"));
    QCOMPARE(editor.document().drill().layout, RinkLayout::TwoHalves);
    // Only drills that have a description to open are offered.
    QCOMPARE(listed, QStringList({"obrana.jpg", "prihravky.jpg", "strelba.jpg"}));
    QCOMPARE(reporter.errors, QStringList());
}

void TestLiveCatalogue::editorOpensAnyFileThroughSoubor()
{
    CatalogueFixture dir;
    ReporterRecorder reporter;
    Drill drill = Drill::blank();
    drill.text = {QStringLiteral("Odjinud")};
    dir.addFile(QStringLiteral("jinde/odjinud.drill"), DrillFile::write(drill));
    EditorWindow editor;
    QVERIFY(activateWindow(editor));
    const QString path = dir.filePath(QStringLiteral("jinde/odjinud.drill"));
    // The two handlers are nested in the order the dialogs open. The one for the file dialog is
    // set up before the button is clicked, since that click waits until the file dialog closes.
    whenModal([path](QWidget *modal) {
        auto *browser = qobject_cast<CatalogueBrowser *>(modal);
        if (!browser)
            return false;
        whenModal([path](QWidget *next) {
            auto *files = qobject_cast<QFileDialog *>(next);
            if (!files)
                return false;
            typeFileName(files, path);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(files)->accept();
            return true;
        });
        auto *soubor = browser->findChild<QPushButton *>();
        for (QPushButton *button : browser->findChildren<QPushButton *>()) {
            // The button is told by its caption, and text() gives that with the ampersand of its
            // shortcut.
            if (button->text() == QStringLiteral("&Soubor…"))
                soubor = button;
        }
        QTest::mouseClick(soubor, Qt::LeftButton);
        return true;
    });
    QTest::keyClick(&editor, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(editor.document().drill().text.value(0), QStringLiteral("Odjinud"));
    QCOMPARE(reporter.errors, QStringList());
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestLiveCatalogue)
#include "tst_livecatalogue.moc"
