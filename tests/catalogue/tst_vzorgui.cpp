// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/VzorGUI.h"

#include "platform/Errors.h"
#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/PickerScope.h"
#include "support/ReporterRecorder.h"
#include "support/WorkDir.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

// Reads the pixel from the pixmap the dialog's label holds, not from the drawing file, so a
// picture left over from an earlier entry is seen as such.
QColor pictureAt(const TForm2 &dialog, int x, int y)
{
    return dialog.ui.Image1->pixmap().toImage().pixelColor(x, y);
}

// Pages with the dialog's own buttons, 'n' for Next and 'p' for Previous.
void browse(TForm2 &dialog, const QString &clicks)
{
    // One real mouse click for each letter, in order: "np" goes forward and back. An empty string
    // clicks nothing, which the data rows use for the entry shown on opening.
    for (const QChar click : clicks)
        QTest::mouseClick(click == u'n' ? dialog.ui.VpredButton : dialog.ui.ZpetButton,
                          Qt::LeftButton);
}

// A catalogue of three drawings of their own colours, without text files.
void addThreeDrawings(WorkDir &catalogue)
{
    // The names sort in this order, so red, green and blue are entries 0, 1 and 2.
    catalogue.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    catalogue.addDrawing(QStringLiteral("b.jpg"), Qt::green);
    catalogue.addDrawing(QStringLiteral("c.jpg"), Qt::blue);
}

// The user's locale for the length of a test.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    // A copy would set the default locale back a second time, at a moment nobody expects.
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    // A default-constructed QLocale is a copy of the current default. Members are initialised
    // before the constructor body runs, so this holds the old default before setDefault() replaces
    // it.
    QLocale m_previous;
};

// Tests that check the focus or send keys call this first, since QApplication::focusWidget()
// reports a widget only in the active window.
bool showAndActivate(QWidget &window)
{
    return activateWindow(window);
}

} // namespace

// A test first lays out a catalogue in a WorkDir, then creates a PickerScope, whose dialog scans
// the folder and shows the first entry at once. It then drives the dialog with clicks, keys or
// direct calls, and checks the boxes, the picture and the globals SeznamVzoru, AktualniVzor and
// PosledniVzor. Where a ReporterRecorder stands matters: before the picker it also catches errors
// from opening, after it only those from later steps.
class TestVzorGUI : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, when the picker local to the test is already
    // destroyed, so a window still there has leaked.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void window();
    void scanListsEveryMatchingEntrySorted_data();
    void scanListsEveryMatchingEntrySorted();
    void browsingWrapsAround_data();
    void browsingWrapsAround();
    void drawingWithoutTextShowsItsFileName();
    void textFileGivesNameAndDescription_data();
    void textFileGivesNameAndDescription();
    void textFileIsReadEachTimeItsEntryIsShown();
    void longNameShowsItsBeginning_data();
    void longNameShowsItsBeginning();
    void browsingKeepsTheMinutesAndReplacesTypedTexts();
    void buttonsTakeNoFocus_data();
    void buttonsTakeNoFocus();
    void keysBrowseAndConfirmFromEveryBox_data();
    void keysBrowseAndConfirmFromEveryBox();
    void tabMovesThroughTheBoxesAndCleansTheMinutes();
    void emptyCatalogueIsReported_data();
    void emptyCatalogueIsReported();
    void damagedDrawingKeepsThePreviousPicture();
    void folderNamedLikeADrawingKeepsThePicture();
    void drawingThatCannotBeOpened();
    void pictureIsTheDrawingsTopLeftPart_data();
    void pictureIsTheDrawingsTopLeftPart();
    void okCleansTheMinutesAndRefusesTooLarge_data();
    void okCleansTheMinutesAndRefusesTooLarge();
    void okWithoutFocusInTheMinutesBox();
};

void TestVzorGUI::window()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addThreeDrawings(catalogue);
    PickerScope picker;
    TForm2 &dialog = picker.dialog;

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Výběr vzoru"));
    QCOMPARE(dialog.size(), QSize(483, 465));
    QCOMPARE(dialog.pos(), QPoint(192, 107));
    QCOMPARE(dialog.font().pixelSize(), 11);
    QCOMPARE(dialog.ui.ZpetButton->text(), QStringLiteral("<<  Předchozí"));
    QCOMPARE(dialog.ui.VpredButton->text(), QStringLiteral("Další  >>"));
    QCOMPARE(dialog.ui.GroupBox1->title(), QStringLiteral("  O cvičení  "));
    QVERIFY(dialog.ui.GroupBox1->font().bold());
    QVERIFY(dialog.ui.OKButton->font().bold());
    QVERIFY(dialog.ui.Label2->font().bold());
    // The boxes are of different classes, so each is cast to QWidget to give the list one element
    // type.
    for (QWidget *box :
         {static_cast<QWidget *>(dialog.ui.Name), static_cast<QWidget *>(dialog.ui.Popis),
          static_cast<QWidget *>(dialog.ui.Minut)}) {
        QVERIFY(!box->font().bold());
        QCOMPARE(box->font().pixelSize(), 11);
    }
    QCOMPARE(dialog.ui.Minut->text(), QStringLiteral("0"));
    QCOMPARE(dialog.ui.Popis->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void TestVzorGUI::scanListsEveryMatchingEntrySorted_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("expected");

    // Hidden entries and sub-folders are listed; case is ignored everywhere, and the user's
    // locale orders the letters: Czech puts "č" after "c" and "ch" after "h".
    QTest::newRow("C") << QLocale::c()
                       << QStringList{".x.jpg",    "A.jpg", "b.JPG",     "c.JPG",
                                      "chata.jpg", "D.jpg", "empty.jpg", "čára.jpg"};
    QTest::newRow("Czech") << QLocale(QLocale::Czech, QLocale::Czechia)
                           << QStringList{".x.jpg",   "A.jpg", "b.JPG",     "c.JPG",
                                          "čára.jpg", "D.jpg", "empty.jpg", "chata.jpg"};
}

void TestVzorGUI::scanListsEveryMatchingEntrySorted()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, expected);

    // Has to be in place before the picker is created, because the scan sorts by the default
    // locale. It is also declared first, so the old default comes back only after the dialog is
    // gone.
    const DefaultLocale userLocale(locale);
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("b.JPG"), Qt::green);
    catalogue.addDrawing(QStringLiteral("empty.jpg"), Qt::white);
    catalogue.addDrawing(QStringLiteral("čára.jpg"), Qt::cyan);
    catalogue.addDrawing(QStringLiteral("A.jpg"), Qt::red);
    catalogue.addDrawing(QStringLiteral("chata.jpg"), Qt::darkRed);
    catalogue.addDrawing(QStringLiteral("c.JPG"), Qt::blue);
    catalogue.addDrawing(QStringLiteral(".x.jpg"), Qt::gray);
    // Creates a folder named D.jpg with a drawing inside. The folder itself is expected in the
    // list as an entry, its content is not.
    catalogue.addDrawing(QStringLiteral("D.jpg/inner.jpg"), Qt::gray);
    // This and the next three files are near misses: another extension, ".jpeg", ".jpg" not at the
    // end, and "jpg" without a dot. None may appear in the list.
    catalogue.addFile(QStringLiteral("cviceni/notes.txt"), "notes");
    catalogue.addFile(QStringLiteral("cviceni/e.jpeg"), "");
    catalogue.addFile(QStringLiteral("cviceni/f.jpg.bak"), "");
    catalogue.addFile(QStringLiteral("cviceni/jpg"), "");
    PickerScope picker;

    QCOMPARE(SeznamVzoru, expected);
    QCOMPARE(AktualniVzor, 0);
    // PosledniVzor is the last index, not the count: eight entries give 7.
    QCOMPARE(PosledniVzor, 7);
    // This name sorts first in both locales, and without a text file the entry shows its file
    // name.
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral(".x.jpg"));
}

void TestVzorGUI::browsingWrapsAround_data()
{
    QTest::addColumn<int>("drawings");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("index");

    QTest::newRow("next") << 3 << "n" << 1;
    // From entry 0 three clicks go 1, 2 and back to 0.
    QTest::newRow("next on the last entry") << 3 << "nnn" << 0;
    QTest::newRow("previous on the first entry") << 3 << "p" << 2;
    // The first click wraps from 0 to 2, the second steps down to 1.
    QTest::newRow("previous twice from the first") << 3 << "pp" << 1;
    QTest::newRow("there and back") << 3 << "pn" << 0;
    // With one entry the next and the previous are that same entry, so the index stays 0.
    QTest::newRow("single entry, next") << 1 << "n" << 0;
    QTest::newRow("single entry, previous") << 1 << "p" << 0;
}

void TestVzorGUI::browsingWrapsAround()
{
    QFETCH(int, drawings);
    QFETCH(QString, clicks);
    QFETCH(int, index);

    const QString names[] = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                             QStringLiteral("c.jpg")};
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    // Only the first entries of the arrays are created, so the index in the arrays is also the
    // index in the sorted list.
    for (int i = 0; i < drawings; ++i)
        catalogue.addDrawing(names[i], colours[i]);
    PickerScope picker;
    ReporterRecorder recorder;

    browse(picker.dialog, clicks);

    QVERIFY(recorder.errors.isEmpty());
    QCOMPARE(AktualniVzor, index);
    QCOMPARE(PosledniVzor, drawings - 1);
    QCOMPARE(picker.dialog.ui.Name->text(), names[index]);
    QVERIFY(WorkDir::similar(pictureAt(picker.dialog, 100, 200), colours[index]));
    // Prochazeni counts the clicks, not the distance: "pn" ends at entry 0 again but counts 2.
    QCOMPARE(picker.dialog.Prochazeni, int(clicks.size()));
}

void TestVzorGUI::drawingWithoutTextShowsItsFileName()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("Kolo.JPG"), Qt::red);
    catalogue.addDrawing(QStringLiteral("Zed.Jpg"), Qt::green);
    // Only the first entry has a text, so moving to Zed.Jpg must also clear the description left
    // by Kolo.
    catalogue.addFile(QStringLiteral("text/Kolo.TXT"), "Kolo\r\nPopis\r\n");
    PickerScope picker;

    browse(picker.dialog, QStringLiteral("n"));

    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Zed.Jpg"));
    QCOMPARE(picker.dialog.ui.Popis->toPlainText(), QString());
}

void TestVzorGUI::textFileGivesNameAndDescription_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QString>("textFile");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("description");

    // The blank line inside the description has to survive as an empty string.
    const QStringList lines = {QStringLiteral("Run around"), QString(),
                               QStringLiteral("Then back")};
    QTest::newRow("CR LF") << "kruh.jpg"
                           << "kruh.TXT" << QByteArray("Circle\r\nRun around\r\n\r\nThen back\r\n")
                           << "Circle" << lines;
    QTest::newRow("LF only") << "kruh.jpg"
                             << "kruh.TXT" << QByteArray("Circle\nRun around\n\nThen back\n")
                             << "Circle" << lines;
    QTest::newRow("no line end at the end")
        << "kruh.jpg"
        << "kruh.TXT" << QByteArray("Circle\r\nRun around\r\n\r\nThen back") << "Circle" << lines;
    // The drawing and its text differ in the case of the stem as well, so the pairing must not
    // depend on how the file system treats case.
    QTest::newRow("lower-case text file")
        << "Kruh.JPG"
        << "kruh.txt" << QByteArray("Circle\r\n") << "Circle" << QStringList();
    QTest::newRow("upper-case text file")
        << "kruh.jpg"
        << "KRUH.TXT" << QByteArray("Circle\r\n") << "Circle" << QStringList();
    // Only the last extension is exchanged: skok.v2.jpg belongs to skok.v2.txt, not to skok.txt.
    QTest::newRow("extension after the last dot")
        << "skok.v2.jpg"
        << "skok.v2.txt" << QByteArray("Jump") << "Jump" << QStringList();
    // Bytes above 127 are read as Windows-1250, whatever the user's locale. The literal is split
    // before "dav" because a hexadecimal escape takes every hex digit after it, and "da" would
    // become part of \xED.
    QTest::newRow("Windows-1250") << "kruh.jpg"
                                  << "kruh.TXT"
                                  << QByteArray("P\xF8ihr\xE1vky\r\nSt\xF8\xED"
                                                "dav\xEC \x9Elut\xE9 \xE8\xE1ry\r\n")
                                  << QStringLiteral("Přihrávky")
                                  << QStringList{QStringLiteral("Střídavě žluté čáry")};
    // A line end closes its line and does not open another: after the name, "Run" and one empty
    // line remain, not two empty ones.
    QTest::newRow("last description line empty")
        << "kruh.jpg"
        << "kruh.TXT" << QByteArray("Circle\r\nRun\r\n\r\n") << "Circle"
        << QStringList{QStringLiteral("Run"), QString()};
    // The file exists, so its missing first line gives an empty name; the file name is used only
    // when there is no text file.
    QTest::newRow("empty file") << "kruh.jpg"
                                << "kruh.TXT" << QByteArray() << "" << QStringList();
    // The box must hold the whole name even when it cannot show it, so nothing may be cut to the
    // width or to a maximum length.
    const QString longName(300, u'W');
    QTest::newRow("name wider than the box") << "kruh.jpg"
                                             << "kruh.TXT" << (longName.toLatin1() + "\r\nx")
                                             << longName << QStringList{QStringLiteral("x")};
}

void TestVzorGUI::textFileGivesNameAndDescription()
{
    QFETCH(QString, drawing);
    QFETCH(QString, textFile);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QStringList, description);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(drawing, Qt::red);
    // addFile() takes a path from the top of the work folder, while addDrawing() takes only the
    // name inside cviceni.
    catalogue.addFile(QStringLiteral("text/") + textFile, bytes);
    PickerScope picker;

    QCOMPARE(picker.dialog.ui.Name->text(), name);
    // DejPopis() gives the description line by line, without the name. With no description the
    // list is empty, not a list of one empty string.
    QCOMPARE(picker.dialog.DejPopis(), description);
}

void TestVzorGUI::longNameShowsItsBeginning_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::newRow("first entry") << QString();
    QTest::newRow("browsed to") << QStringLiteral("n");
    // Returns to a.jpg, so a name shown for the second time is covered too.
    QTest::newRow("browsed back") << QStringLiteral("np");
}

// A name longer than its box is read from its start, as the coach reads it, whether it is shown
// first or browsed to.
void TestVzorGUI::longNameShowsItsBeginning()
{
    QFETCH(QString, clicks);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    catalogue.addDrawing(QStringLiteral("b.jpg"), Qt::green);
    catalogue.addFile(QStringLiteral("text/a.TXT"),
                      "Reakce na clonu a te\xe8ovan\xe9 st\xf8\xedlen\xed z d\xe1lky\r\nx\r\n");
    catalogue.addFile(QStringLiteral("text/b.TXT"),
                      "Z\xe1krok a dor\xe1\x9eka, samostatn\xfd n\xe1jezd\r\nx\r\n");
    PickerScope picker;
    // The checks below measure the box and its cursor, so the dialog has to be on screen with its
    // final layout.
    picker.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker.dialog));

    browse(picker.dialog, clicks);

    QLineEdit *name = picker.dialog.ui.Name;
    // Guards the test itself: if the name fitted into the box, the checks after it would pass
    // without proving anything.
    QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) > name->width());
    QCOMPARE(name->cursorPosition(), 0);
    // The cursor rectangle is in the coordinates of the box. Lying in its left quarter with the
    // cursor at position 0, it shows that the text is really scrolled to its start.
    QVERIFY(name->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < name->width() / 4);
}

void TestVzorGUI::textFileIsReadEachTimeItsEntryIsShown()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    catalogue.addFile(QStringLiteral("text/a.TXT"), "Old\r\nold line\r\n");
    PickerScope picker;
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Old"));

    catalogue.addFile(QStringLiteral("text/a.TXT"), "New\r\nnew line\r\n");
    // With a single entry Next wraps onto the same one, so the entry is shown again without a new
    // scan and the changed text must appear.
    browse(picker.dialog, QStringLiteral("n"));
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("New"));
    QCOMPARE(picker.dialog.DejPopis(), QStringList{QStringLiteral("new line")});

    // The relative path works because the catalogue's folder is the current directory. With the
    // text gone, the name falls back to the file name and the description becomes empty.
    QVERIFY(QFile::remove(QStringLiteral("text/a.TXT")));
    browse(picker.dialog, QStringLiteral("p"));
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("a.jpg"));
    QCOMPARE(picker.dialog.DejPopis(), QStringList());
}

void TestVzorGUI::browsingKeepsTheMinutesAndReplacesTypedTexts()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addThreeDrawings(catalogue);
    catalogue.addFile(QStringLiteral("text/b.txt"), "Beta\r\nline\r\n");
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    // The minutes do not come from the catalogue, so browsing must leave them, while the name and
    // the description are overwritten by those of the new entry.
    dialog.ui.Minut->setText(QStringLiteral("25"));
    dialog.ui.Name->setText(QStringLiteral("typed"));
    dialog.ui.Popis->setPlainText(QStringLiteral("typed description"));

    browse(dialog, QStringLiteral("n"));

    QCOMPARE(dialog.ui.Minut->text(), QStringLiteral("25"));
    QCOMPARE(dialog.ui.Name->text(), QStringLiteral("Beta"));
    QCOMPARE(dialog.DejPopis(), QStringList{QStringLiteral("line")});
}

void TestVzorGUI::buttonsTakeNoFocus_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("box");

    QTest::newRow("next, name box") << "n"
                                    << "Name";
    QTest::newRow("previous, name box") << "p"
                                        << "Name";
    QTest::newRow("next, minutes box") << "n"
                                       << "Minut";
    QTest::newRow("next, description box") << "n"
                                           << "Popis";
}

void TestVzorGUI::buttonsTakeNoFocus()
{
    QFETCH(QString, click);
    QFETCH(QString, box);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addThreeDrawings(catalogue);
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QVERIFY(showAndActivate(dialog));
    // Finds the box by its object name, so the strings in the data rows must match the names given
    // to the widgets in the form.
    auto *focused = dialog.findChild<QWidget *>(box);
    QVERIFY(focused);
    focused->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), focused);
    // Leaving the box would turn this into 7, so the odd text shows whether the focus was lost
    // even for a moment during the click.
    if (box == u"Minut")
        dialog.ui.Minut->setText(QStringLiteral("007x"));

    browse(dialog, click);

    QCOMPARE(QApplication::focusWidget(), focused);
    // From entry 0 Next leads to 1, and Previous wraps to the last of the three, 2.
    QCOMPARE(AktualniVzor, click == u"n" ? 1 : 2);
    // The minutes box was not left, so it was not cleaned either.
    if (box == u"Minut")
        QCOMPARE(dialog.ui.Minut->text(), QStringLiteral("007x"));
}

void TestVzorGUI::keysBrowseAndConfirmFromEveryBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("name box") << "Name";
    QTest::newRow("minutes box") << "Minut";
    QTest::newRow("description box") << "Popis";
}

// The keys press the buttons wherever the focus is, and like the buttons move no focus; the
// boxes take nothing of them.
void TestVzorGUI::keysBrowseAndConfirmFromEveryBox()
{
    QFETCH(QString, box);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addThreeDrawings(catalogue);
    catalogue.addFile(QStringLiteral("text/b.txt"), "Beta\nbeta line\n");
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QVERIFY(showAndActivate(dialog));
    auto *focused = dialog.findChild<QWidget *>(box);
    focused->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), focused);

    // The key goes to the box, not to the dialog or a button. A text box has its own use for arrow
    // keys, so this checks that the shortcut wins.
    QTest::keyClick(focused, Qt::Key_Right, Qt::AltModifier);
    // Waits for the index to change instead of expecting it right after the key.
    QTRY_COMPARE(AktualniVzor, 1);
    QCOMPARE(dialog.ui.Name->text(), QStringLiteral("Beta"));
    QTest::keyClick(focused, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(AktualniVzor, 0);
    // Previous from entry 0 wraps to entry 2, the same as with the button.
    QTest::keyClick(focused, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(AktualniVzor, 2);
    QCOMPARE(dialog.ui.Name->text(), QStringLiteral("c.jpg"));
    QCOMPARE(QApplication::focusWidget(), focused);
    // Three browsing keys so far; each counts as one click of the button would.
    QCOMPARE(dialog.Prochazeni, 3);

    // In the rows for the name and description boxes the minutes box never has the focus, so the
    // cleaning has to be done by confirming, not just by leaving the box.
    dialog.ui.Minut->setText(QStringLiteral("007x"));
    QTest::keyClick(focused, Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.ui.Minut->text(), QStringLiteral("7"));
    QCOMPARE(dialog.ui.Name->text(), QStringLiteral("c.jpg"));
    // c.jpg has no text, so anything here would be a line break that Ctrl+Return put into the
    // description.
    QCOMPARE(dialog.ui.Popis->toPlainText(), QString());

    // The tooltip is compared with the shortcut actually set, so changing a key means changing its
    // hint as well.
    for (QToolButton *button : {dialog.ui.ZpetButton, dialog.ui.VpredButton, dialog.ui.OKButton})
        QVERIFY2(button->toolTip().contains(button->shortcut().toString(QKeySequence::NativeText)),
                 qPrintable(button->toolTip()));
}

void TestVzorGUI::tabMovesThroughTheBoxesAndCleansTheMinutes()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addThreeDrawings(catalogue);
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QVERIFY(showAndActivate(dialog));
    dialog.ui.Name->setFocus(Qt::MouseFocusReason);

    QTest::keyClick(dialog.ui.Name, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.ui.Popis);
    // By default QPlainTextEdit takes Tab as a character. Here it must move on, and the
    // description checked below must have received nothing.
    QTest::keyClick(dialog.ui.Popis, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.ui.Minut);
    QCOMPARE(dialog.ui.Popis->toPlainText(), QString());

    // Selected so that the typed text replaces the initial 0 instead of being added to it.
    dialog.ui.Minut->selectAll();
    // Only the digits count, and leading zeros go: "-0045 min" becomes "0045" and then "45".
    QTest::keyClicks(dialog.ui.Minut, QStringLiteral("-0045 min"));
    // Moving the focus away is what triggers the cleaning; until then the typed text stays as it
    // is.
    dialog.ui.Name->setFocus(Qt::MouseFocusReason);
    QCOMPARE(dialog.ui.Minut->text(), QStringLiteral("45"));

    dialog.ui.Minut->setFocus(Qt::MouseFocusReason);
    // Without any digit nothing is left after cleaning, and the box falls back to 0.
    dialog.ui.Minut->setText(QStringLiteral("abc"));
    dialog.ui.Popis->setFocus(Qt::MouseFocusReason);
    QCOMPARE(dialog.ui.Minut->text(), QStringLiteral("0"));
}

void TestVzorGUI::emptyCatalogueIsReported_data()
{
    QTest::addColumn<QString>("content");

    QTest::newRow("no folder") << "";
    // The slash at the end tells the test to create a folder; without it the row names a file.
    QTest::newRow("empty folder") << "cviceni/";
    QTest::newRow("no drawing in the folder") << "cviceni/readme.txt";
}

void TestVzorGUI::emptyCatalogueIsReported()
{
    QFETCH(QString, content);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    if (content.endsWith(u'/'))
        catalogue.addFolder(content);
    else if (!content.isEmpty())
        catalogue.addFile(content, "text");
    // Created before the picker, because the error is already reported while the dialog opens.
    ReporterRecorder recorder;
    PickerScope picker;

    // Opening tries to show entry 0 of an empty list. The error is reported and the dialog stays
    // usable.
    QCOMPARE(recorder.errors, QStringList{QStringLiteral("List index out of bounds (0)")});
    QVERIFY(SeznamVzoru.isEmpty());
    QCOMPARE(AktualniVzor, 0);
    // The last index is the count less one, so an empty list gives -1.
    QCOMPARE(PosledniVzor, -1);
    QCOMPARE(picker.dialog.windowTitle(), QStringLiteral("Výběr vzoru"));

    // Browsing an empty list asks for entry 0 again, so the same error is reported a second time
    // and the index does not run away.
    browse(picker.dialog, QStringLiteral("n"));
    QCOMPARE(recorder.errors.size(), 2);
    QCOMPARE(recorder.errors.at(1), QStringLiteral("List index out of bounds (0)"));
}

void TestVzorGUI::damagedDrawingKeepsThePreviousPicture()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    catalogue.addFile(QStringLiteral("text/a.txt"), "Alfa\r\nfirst\r\n");
    catalogue.addFile(QStringLiteral("cviceni/b.jpg"), "this is no JPEG at all");
    catalogue.addFile(QStringLiteral("text/b.txt"), "Beta\r\n");
    PickerScope picker;
    // Starts after the first entry is shown, so the single error expected below belongs to the
    // click.
    ReporterRecorder recorder;

    browse(picker.dialog, QStringLiteral("n"));

    QCOMPARE(recorder.errors.size(), 1);
    // The number depends on what the JPEG decoder objects to, so any number is accepted but the
    // form of the message is fixed.
    QVERIFY2(QRegularExpression(QStringLiteral("^JPEG error #\\d+\\.$"))
                 .match(recorder.errors.at(0))
                 .hasMatch(),
             qPrintable(recorder.errors.at(0)));
    // The index has moved although the picture could not be loaded, so the next click goes on from
    // the damaged entry.
    QCOMPARE(AktualniVzor, 1);
    QVERIFY(WorkDir::similar(pictureAt(picker.dialog, 100, 200), Qt::red));
    // The load ended the showing: the description was already emptied, the name not yet set.
    QCOMPARE(picker.dialog.ui.Popis->toPlainText(), QString());
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Alfa"));
}

void TestVzorGUI::folderNamedLikeADrawingKeepsThePicture()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    // A folder in the place of the text file; the entry must be shown as if it had no text.
    catalogue.addFolder(QStringLiteral("text/a.TXT"));
    catalogue.addFolder(QStringLiteral("cviceni/b.jpg"));
    catalogue.addFile(QStringLiteral("text/b.txt"), "Beta\r\nline\r\n");
    // Stands before the picker so that the folder in place of a.TXT is also shown to cause no
    // error on opening.
    ReporterRecorder recorder;
    PickerScope picker;
    // A folder is no text file either.
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("a.jpg"));

    browse(picker.dialog, QStringLiteral("n"));

    // Unlike a damaged file, a folder does not end the showing: the old picture stays, no error is
    // reported, and the name and description are still taken from b.txt.
    QVERIFY(recorder.errors.isEmpty());
    QVERIFY(WorkDir::similar(pictureAt(picker.dialog, 100, 200), Qt::red));
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Beta"));
    QCOMPARE(picker.dialog.DejPopis(), QStringList{QStringLiteral("line")});
}

void TestVzorGUI::drawingThatCannotBeOpened()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    catalogue.addFolder(QStringLiteral("cviceni/b.jpg"));
    PickerScope picker;

    // Called directly, the loader throws for a folder just as for a missing file, although
    // browsing to such a folder reports nothing. Callers of NactiObrazek() must expect the
    // exception.
    QVERIFY_THROWS_EXCEPTION(EFOpenError,
                             picker.dialog.NactiObrazek(QStringLiteral("cviceni/b.jpg")));
    QVERIFY_THROWS_EXCEPTION(EFOpenError,
                             picker.dialog.NactiObrazek(QStringLiteral("cviceni/gone.jpg")));
    // A failed load must not touch the picture already shown.
    QVERIFY(WorkDir::similar(pictureAt(picker.dialog, 100, 200), Qt::red));
}

void TestVzorGUI::pictureIsTheDrawingsTopLeftPart_data()
{
    QTest::addColumn<QSize>("size");
    // Tells whether the drawing reaches the other three quadrants of the picture; where it does
    // not, white is expected.
    QTest::addColumn<bool>("covered");

    QTest::newRow("catalogue size") << QSize(240, 450) << true;
    QTest::newRow("10 pixels larger") << QSize(250, 460) << true;
    // The drawing is cropped, not scaled: its top-left 240 by 450 pixels fill the picture and the
    // rest is not shown.
    QTest::newRow("much larger") << QSize(600, 900) << true;
    // The drawing covers x from 0 to 119 and y from 0 to 224, so the probe at (60, 110) hits it
    // and the four others fall outside.
    QTest::newRow("top-left quadrant only") << QSize(120, 225) << false;
}

void TestVzorGUI::pictureIsTheDrawingsTopLeftPart()
{
    QFETCH(QSize, size);
    QFETCH(bool, covered);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("a.jpg"), WorkDir::quadrants(size));
    PickerScope picker;

    const QPixmap picture = picker.dialog.ui.Image1->pixmap();
    // The picture has the same size for every drawing, larger or smaller.
    QCOMPARE(picture.size(), QSize(240, 450));
    QVERIFY(WorkDir::similar(pictureAt(picker.dialog, 60, 110), WorkDir::quadrantColour(0)));
    // One point inside each of the remaining quadrants, and one just inside the bottom right
    // corner, where a drawing shifted or shrunk by a few pixels would show. Both last points
    // belong to quadrant 3.
    const QPoint probes[] = {{180, 110}, {60, 340}, {180, 340}, {236, 446}};
    const int quadrants[] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        const QColor expected = covered ? WorkDir::quadrantColour(quadrants[i]) : QColor(Qt::white);
        QVERIFY2(WorkDir::similar(pictureAt(picker.dialog, probes[i].x(), probes[i].y()), expected),
                 qPrintable(QStringLiteral("probe %1").arg(i)));
    }
}

void TestVzorGUI::okCleansTheMinutesAndRefusesTooLarge_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<bool>("accepted");

    // The sign is dropped as a character that is no digit, so the result is 5 and not an error or
    // a negative number.
    QTest::newRow("minus sign") << "-5"
                                << "5" << true;
    // No hexadecimal reading: "$" and "F" are dropped and 1 remains, where $1F as a number would
    // be 31.
    QTest::newRow("hexadecimal") << "$1F"
                                 << "1" << true;
    QTest::newRow("leading zeros and spaces") << " 007 "
                                              << "7" << true;
    // Nothing is typed in this row, so the box still holds its initial 0 when OK is clicked.
    QTest::newRow("empty") << ""
                           << "0" << true;
    // The largest value of a signed 32-bit integer is still accepted.
    QTest::newRow("largest") << "2147483647"
                             << "2147483647" << true;
    // Cleaning changes nothing here, as the text is all digits, but the number does not fit an
    // integer and OK must refuse it.
    QTest::newRow("too large") << "99999999999"
                               << "99999999999" << false;
}

void TestVzorGUI::okCleansTheMinutesAndRefusesTooLarge()
{
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QFETCH(bool, accepted);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addThreeDrawings(catalogue);
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QVERIFY(showAndActivate(dialog));
    // The focus stays in the minutes box until OK is clicked, so the text reaches that click as it
    // was typed.
    dialog.ui.Minut->setFocus(Qt::MouseFocusReason);
    dialog.ui.Minut->selectAll();
    QTest::keyClicks(dialog.ui.Minut, typed);
    ReporterRecorder recorder;

    QTest::mouseClick(dialog.ui.OKButton, Qt::LeftButton);

    QCOMPARE(dialog.ui.Minut->text(), cleaned);
    // A refused number leaves the dialog open with the text in place, so it can be corrected.
    QCOMPARE(dialog.isVisible(), !accepted);
    // Rejected is also the result a QDialog starts with, so for the refused row this says that OK
    // did not accept the dialog, not that it was closed.
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    const QStringList errors = accepted ? QStringList()
                                        : QStringList{QStringLiteral("'99999999999' is not a valid "
                                                                     "integer value.")};
    QCOMPARE(recorder.errors, errors);
}

void TestVzorGUI::okWithoutFocusInTheMinutesBox()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addThreeDrawings(catalogue);
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QVERIFY(showAndActivate(dialog));
    dialog.ui.Name->setFocus(Qt::MouseFocusReason);
    // Set from code while another box has the focus, so no leaving of the minutes box comes before
    // OK. A proper number must pass through unchanged.
    dialog.ui.Minut->setText(QStringLiteral("12"));

    QTest::mouseClick(dialog.ui.OKButton, Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.ui.Minut->text(), QStringLiteral("12"));
}

QTEST_MAIN(TestVzorGUI)
#include "tst_vzorgui.moc"
