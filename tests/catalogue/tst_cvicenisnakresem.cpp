// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/CviceniSNakresem.h"

#include "catalogue/VzorGUI.h"
#include "page/PainterCanvas.h"
#include "platform/Errors.h"
#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/PickerScope.h"
#include "support/RecordingCanvas.h"
#include "support/ReporterRecorder.h"
#include "support/WorkDir.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// The title each Slot starts with; an exercise may replace it on show, and removing the exercise
// has to bring it back.
const QString Title = QStringLiteral("Cvičení 1:");
// Caption of FVybrat while the slot is empty. It changes to the next one when an exercise is held,
// so the tests read the slot's state from it.
const QString Choose = QStringLiteral("Vybrat/Vytvořit");
const QString Edit = QStringLiteral("Editovat");
// An empty slot still names a drawing, this one. It is also the last entry of the test catalogue.
const QString EmptyDrawing = QStringLiteral("cviceni/empty.jpg");

// Acts on the picker once a slot has shown it modally, then closes it if the action left it
// open, so that a test never hangs in the dialog's loop. Made before the click that shows the
// dialog; if the dialog is never shown, nothing runs.
class WhenPickerShown {
public:
    explicit WhenPickerShown(std::function<void(TForm2 &)> action)
    {
        m_timer.setSingleShot(true);
        // The lambda uses this object and whatever the action refers to, so both must live until
        // the dialog has closed. If the object goes earlier, its timer goes with it and nothing
        // runs.
        QObject::connect(&m_timer, &QTimer::timeout, [this, action] {
            // The timer may fire when no dialog was opened, for instance after an error on the
            // click; shown then stays false, and a test can check that.
            if (!Form2 || !Form2->isVisible())
                return;
            shown = true;
            action(*Form2);
            // An OK that is refused leaves the dialog open, as does an action that does nothing.
            // Without this the click that opened it would never return.
            if (Form2->isVisible())
                Form2->reject();
        });
        // A delay of 0 fires the next time events are handled, which is inside the loop of the
        // dialog.
        m_timer.start(0);
    }

    bool shown = false;

private:
    QTimer m_timer;
};

void clickOk(TForm2 &dialog)
{
    QTest::mouseClick(dialog.ui.OKButton, Qt::LeftButton);
}

// The catalogue the slot tests choose from, sorted a, b, c, empty.
void addCatalogue(WorkDir &catalogue)
{
    catalogue.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    // The two text files differ on purpose: this one has a capital extension and CRLF line ends,
    // the next a small one and plain LF. Both must be read alike, with the first line as title and
    // the rest as description.
    catalogue.addFile(QStringLiteral("text/a.TXT"), "Alfa\r\nfirst\r\nsecond\r\n");
    catalogue.addDrawing(QStringLiteral("b.jpg"), Qt::green);
    catalogue.addFile(QStringLiteral("text/b.txt"), "Beta\nbeta line\n");
    // This drawing and the next have no text file, so the picker shows their file names as titles
    // and gives them no description.
    catalogue.addDrawing(QStringLiteral("c.jpg"), Qt::blue);
    catalogue.addDrawing(QStringLiteral("empty.jpg"), Qt::white);
}

// A slot as the plan makes it.
class Slot {
public:
    // The first title that is not empty becomes the slot's own, so it is set before anything is
    // chosen.
    Slot() { row.NastavNazev(Title); }

    void clickChoose() { QTest::mouseClick(row.FVybrat, Qt::LeftButton); }
    void clickRemove() { QTest::mouseClick(row.FOdstranit, Qt::LeftButton); }

    // Chooses the first entry with the dialog's minutes set to the given text.
    void chooseFirst(const QString &minutes)
    {
        // Capturing by reference works here because clickChoose() returns only after the dialog
        // has closed.
        WhenPickerShown whenShown([&](TForm2 &dialog) {
            dialog.ui.Minut->setText(minutes);
            clickOk(dialog);
        });
        clickChoose();
    }

    TCviceniSNakresem row;
};

// Compares the slot with one that holds no exercise.
void verifyEmpty(const TCviceniSNakresem &row)
{
    // A failed comparison leaves only this helper. The calling test is marked as failed but runs
    // on.
    QCOMPARE(row.DejNazev(), Title);
    QCOMPARE(row.FMinuty, 0);
    QCOMPARE(row.FMinutEdit->text(), QStringLiteral("0"));
    QCOMPARE(row.FVybrat->text(), Choose);
    QVERIFY(!row.FOdstranit->isEnabled());
    QCOMPARE(row.FObrazek, EmptyDrawing);
    QVERIFY(row.FPopis.isEmpty());
}

QColor pictureAt(const TForm2 &dialog, int x, int y)
{
    // The coordinates count in the picture's own pixels, not in those of the window.
    return dialog.ui.Image1->pixmap().toImage().pixelColor(x, y);
}

// Each TextOut as "x,y,B|N,text".
QStringList textOuts(const TRecordingCanvas &canvas)
{
    QStringList result;
    // The text is filled in last, so a percent sign in it is not taken for a place to fill.
    for (const TRecordingCanvas::Call &call : canvas.calls(TRecordingCanvas::Op::TextOut))
        result.append(QStringLiteral("%1,%2,%3,%4")
                          .arg(call.x)
                          .arg(call.y)
                          .arg(call.bold ? QStringLiteral("B") : QStringLiteral("N"))
                          .arg(call.text));
    return result;
}

} // namespace

// Tests one row of the plan in two halves: first choosing, editing and removing through the real
// picker, then drawing the entry and its picture. A test that uses the picker enters its folder
// first, then makes the dialog, which scans that folder, and sets up WhenPickerShown before the
// click. The drawing tests set the row's fields directly and read either the recorded calls or the
// painted pixels.
class TestCviceniSNakresem : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row as well, so a window left open is reported with the row that left
    // it.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void newSlotHoldsNoExercise();
    void laterTitleDoesNotReplaceTheOwnTitle();
    void chooseThenOk_data();
    void chooseThenOk();
    void chooseThenCancel_data();
    void chooseThenCancel();
    void chooseWithAnEmptyCatalogue();
    void removeRestoresTheOwnTitle();
    void keysInTheMinutesBoxChooseAndRemove();
    void editOpensOnTheSlotsOwnExercise_data();
    void editOpensOnTheSlotsOwnExercise();
    void editWhenTheDrawingIsGone();
    void minutesOnOk_data();
    void minutesOnOk();

    void entryDrawing_data();
    void entryDrawing();
    void cellIsFilledFromTheDrawingsTopLeft_data();
    void cellIsFilledFromTheDrawingsTopLeft();
    void cellCopiesTheCatalogueSizedPart();
    void uncoveredPartOfTheCellIsWhite();
    void cellErrorsReachTheCaller();
};

void TestCviceniSNakresem::newSlotHoldsNoExercise()
{
    Slot slot;
    const TCviceniSNakresem &row = slot.row;

    verifyEmpty(row);
    // isHidden() is asked because the row itself is never shown here: isVisible() would be false
    // for every child, hidden or not.
    QVERIFY(row.FKomentar->isHidden());
    QCOMPARE(row.FKomentarLabel->text(), QStringLiteral("Volby:"));
    QCOMPARE(row.findChild<QToolButton *>(QStringLiteral("FVybrat")), row.FVybrat);
    QCOMPARE(row.findChild<QToolButton *>(QStringLiteral("FOdstranit")), row.FOdstranit);
    // The buttons are 94 wide with 10 between them: 320 + 94 + 10 = 424.
    QCOMPARE(row.FVybrat->geometry(), QRect(320, 1, 94, 21));
    QCOMPARE(row.FOdstranit->geometry(), QRect(424, 1, 94, 21));
    QCOMPARE(row.FOdstranit->text(), QStringLiteral("Odstranit"));
    for (const QToolButton *button : {row.FVybrat, row.FOdstranit}) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->font().bold());
    }
    QVERIFY(!row.FNazev->font().bold());

    TRecordingCanvas canvas;
    int y = 100;
    // The vertical position is passed by reference and moved on by what is drawn. An empty slot
    // draws nothing, so it stays at 100.
    row.Vykresli(canvas, 1900, 2650, y);
    QCOMPARE(y, 100);
    QVERIFY(canvas.calls().isEmpty());
}

void TestCviceniSNakresem::laterTitleDoesNotReplaceTheOwnTitle()
{
    // The bare row is used and not Slot, whose constructor would already have set the title.
    TCviceniSNakresem row;
    QCOMPARE(row.FPuvodniNazev, QString());
    // An empty title does not count as the first one: the own title is still open afterwards, and
    // the next call sets it.
    row.NastavNazev(QString());
    row.NastavNazev(Title);
    row.NastavNazev(QStringLiteral("Přihrávky"));

    QCOMPARE(row.DejNazev(), QStringLiteral("Přihrávky"));
    QCOMPARE(row.FPuvodniNazev, Title);
}

void TestCviceniSNakresem::chooseThenOk_data()
{
    // One letter for each click: n for next, p for previous, starting from position 0.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QStringList>("description");

    QTest::newRow("no browsing") << ""
                                 << "Alfa"
                                 << "cviceni/a.jpg"
                                 << QStringList{QStringLiteral("first"), QStringLiteral("second")};
    QTest::newRow("next") << "n"
                          << "Beta"
                          << "cviceni/b.jpg" << QStringList{QStringLiteral("beta line")};
    // Two steps reach position 2, a drawing without a text file, so its file name becomes the
    // title.
    QTest::newRow("drawing without text") << "nn"
                                          << "c.jpg"
                                          << "cviceni/c.jpg" << QStringList();
    // One step back from position 0 goes round to position 3, the last of the four.
    QTest::newRow("previous wraps to the last") << "p"
                                                << "empty.jpg" << EmptyDrawing << QStringList();
}

void TestCviceniSNakresem::chooseThenOk()
{
    QFETCH(QString, clicks);
    QFETCH(QString, name);
    QFETCH(QString, drawing);
    QFETCH(QStringList, description);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addCatalogue(catalogue);
    PickerScope picker;
    // Left so by an earlier showing for another slot.
    AktualniVzor = 2;
    // The minutes are left in the dialog beforehand. Choosing for an empty slot does not reset
    // them, so the 12 ends up in the row.
    picker.dialog.ui.Minut->setText(QStringLiteral("12"));
    // The opposite of what the dialog should have while it is shown for a slot; at the end the
    // test checks that this setting has come back.
    picker.dialog.ui.Popis->setLineWrapMode(QPlainTextEdit::NoWrap);
    Slot slot;

    // No valid position, so the comparison below cannot succeed unless the dialog was really
    // looked at.
    int shownIndex = -1;
    QString shownName;
    QPlainTextEdit::LineWrapMode shownWrap = QPlainTextEdit::NoWrap;
    WhenPickerShown whenShown([&](TForm2 &dialog) {
        shownIndex = AktualniVzor;
        shownName = dialog.ui.Name->text();
        shownWrap = dialog.ui.Popis->lineWrapMode();
        for (const QChar click : clicks)
            QTest::mouseClick(click == u'n' ? dialog.ui.VpredButton : dialog.ui.ZpetButton,
                              Qt::LeftButton);
        clickOk(dialog);
    });
    slot.clickChoose();

    QVERIFY(whenShown.shown);
    // An empty slot opens the picker on the first entry, whatever position the dialog was left at:
    // here 0 and not 2.
    QCOMPARE(shownIndex, 0);
    QCOMPARE(shownName, QStringLiteral("Alfa"));
    QCOMPARE(shownWrap, QPlainTextEdit::WidgetWidth);
    const TCviceniSNakresem &row = slot.row;
    QCOMPARE(row.FVybrat->text(), Edit);
    QVERIFY(row.FOdstranit->isEnabled());
    QCOMPARE(row.DejNazev(), name);
    // The exercise's name replaces only the title on show; the own title is kept for when the
    // exercise is removed.
    QCOMPARE(row.FPuvodniNazev, Title);
    QCOMPARE(row.FMinuty, 12);
    QCOMPARE(row.FMinutEdit->text(), QStringLiteral("12"));
    QCOMPARE(row.FObrazek, drawing);
    QCOMPARE(row.FPopis, description);
    QCOMPARE(picker.dialog.ui.Popis->lineWrapMode(), QPlainTextEdit::NoWrap);
}

void TestCviceniSNakresem::chooseThenCancel_data()
{
    // Leaving by reject() and closing the window must come to the same: the result is Rejected and
    // the slot is untouched.
    QTest::addColumn<bool>("byClosing");

    QTest::newRow("reject") << false;
    QTest::newRow("close button") << true;
}

void TestCviceniSNakresem::chooseThenCancel()
{
    QFETCH(bool, byClosing);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addCatalogue(catalogue);
    PickerScope picker;
    Slot slot;

    // The dialog is changed in several ways before it is left, so a slot that took over anything
    // would show it.
    WhenPickerShown whenShown([&](TForm2 &dialog) {
        QTest::mouseClick(dialog.ui.VpredButton, Qt::LeftButton);
        dialog.ui.Name->setText(QStringLiteral("typed"));
        dialog.ui.Minut->setText(QStringLiteral("30"));
        if (byClosing)
            dialog.close();
        else
            dialog.reject();
    });
    slot.clickChoose();

    QVERIFY(whenShown.shown);
    QCOMPARE(picker.dialog.result(), int(QDialog::Rejected));
    verifyEmpty(slot.row);
    // The dialog keeps what the user did.
    QCOMPARE(AktualniVzor, 1);
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("typed"));
    QCOMPARE(picker.dialog.ui.Minut->text(), QStringLiteral("30"));
}

void TestCviceniSNakresem::chooseWithAnEmptyCatalogue()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    // Made before the picker, so that errors reported while the dialog is being built are counted
    // as well.
    ReporterRecorder recorder;
    PickerScope picker;
    Slot slot;

    // Nothing to do if the dialog appears; the object is here for its shown flag, and to close the
    // dialog if it opens after all.
    WhenPickerShown whenShown([](TForm2 &) {});
    slot.clickChoose();

    QVERIFY(!whenShown.shown);
    QCOMPARE(recorder.errors, QStringList(2, QStringLiteral("List index out of bounds (0)")));
    verifyEmpty(slot.row);
}

void TestCviceniSNakresem::removeRestoresTheOwnTitle()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addCatalogue(catalogue);
    PickerScope picker;
    Slot slot;
    WhenPickerShown whenShown([](TForm2 &dialog) {
        // An empty name is accepted and becomes the row's title. The title restored below can
        // therefore only come from the one the slot was first given.
        dialog.ui.Name->clear();
        dialog.ui.Minut->setText(QStringLiteral("15"));
        clickOk(dialog);
    });
    slot.clickChoose();
    QVERIFY(whenShown.shown);
    QCOMPARE(slot.row.DejNazev(), QString());
    QCOMPARE(slot.row.FMinuty, 15);

    slot.clickRemove();

    verifyEmpty(slot.row);
    QCOMPARE(slot.row.FOdstranit->text(), QStringLiteral("Odstranit"));
}

// The row's keys press its buttons from the minutes box, which keeps the focus throughout.
void TestCviceniSNakresem::keysInTheMinutesBoxChooseAndRemove()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addCatalogue(catalogue);
    PickerScope picker;
    Slot slot;
    TCviceniSNakresem &row = slot.row;
    // Key presses and the focus checks need an active window.
    QVERIFY(activateWindow(row));
    row.FMinutEdit->setFocus(Qt::MouseFocusReason);

    // Alt+Delete with nothing chosen does nothing.
    QTest::keyClick(row.FMinutEdit, Qt::Key_Delete, Qt::AltModifier);
    // There is no event to wait for when nothing should happen, so the test gives the key a fixed
    // time to have an effect.
    QTest::qWait(200);
    verifyEmpty(row);

    // A failed check in here ends only the action. WhenPickerShown then closes the dialog, and the
    // test does not hang.
    WhenPickerShown whenShown([](TForm2 &dialog) {
        QVERIFY(activateWindow(dialog));
        QWidget *focus = QApplication::focusWidget();
        QCOMPARE(focus->window(), &dialog);
        QTest::keyClick(focus, Qt::Key_Right, Qt::AltModifier);
        // The effect of a key is waited for, not expected at once; the wait keeps handling events
        // while the dialog is open.
        QTRY_COMPARE(AktualniVzor, 1);
        dialog.ui.Minut->setText(QStringLiteral("9"));
        QTest::keyClick(focus, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!dialog.isVisible());
    });
    QTest::keyClick(row.FMinutEdit, Qt::Key_F4);
    QTRY_VERIFY(whenShown.shown);
    QTRY_COMPARE(row.FVybrat->text(), Edit);
    QCOMPARE(row.DejNazev(), QStringLiteral("Beta"));
    QCOMPARE(row.FMinuty, 9);
    QCOMPARE(row.FObrazek, QStringLiteral("cviceni/b.jpg"));
    // The dialog was the active window in between, so the row is made active again before its
    // focus is checked.
    QVERIFY(activateWindow(row));
    QCOMPARE(QApplication::focusWidget(), row.FMinutEdit);

    QTest::keyClick(row.FMinutEdit, Qt::Key_Delete, Qt::AltModifier);
    QTRY_COMPARE(row.FVybrat->text(), Choose);
    verifyEmpty(row);
    QCOMPARE(QApplication::focusWidget(), row.FMinutEdit);

    // The tool tips must name the keys. The key for removing is taken from the row's own constant
    // and written the way the platform writes it.
    QVERIFY(row.FVybrat->toolTip().contains(QStringLiteral("F4")));
    QVERIFY(row.FOdstranit->toolTip().contains(
        TCviceniSNakresem::OdstranitKlavesa.toString(QKeySequence::NativeText)));
}

void TestCviceniSNakresem::editOpensOnTheSlotsOwnExercise_data()
{
    QTest::addColumn<bool>("browse");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QStringList>("description");

    // Another slot left the position at b; browsing moves on from there to c.
    QTest::newRow("without browsing keeps the slot's drawing")
        << false << "Alfa edited"
        << "cviceni/a.jpg"
        << QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
    // One step from position 1 leads to c, which has no description, so only the line typed in the
    // test remains.
    QTest::newRow("browsing takes the entry shown")
        << true << "c.jpg edited"
        << "cviceni/c.jpg" << QStringList{QStringLiteral("third")};
}

void TestCviceniSNakresem::editOpensOnTheSlotsOwnExercise()
{
    QFETCH(bool, browse);
    QFETCH(QString, name);
    QFETCH(QString, drawing);
    QFETCH(QStringList, description);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addCatalogue(catalogue);
    PickerScope picker;
    Slot slot;
    // Gives the slot its own exercise: entry a, with 12 minutes.
    slot.chooseFirst(QStringLiteral("12"));
    QCOMPARE(slot.row.FVybrat->text(), Edit);
    // From here the dialog is left as if used for another slot, with a different position, name,
    // minutes and picture. Opening it for this slot has to replace all but the position.
    AktualniVzor = 1;
    picker.dialog.ui.Name->setText(QStringLiteral("left over"));
    picker.dialog.ui.Minut->setText(QStringLiteral("99"));
    picker.dialog.NactiObrazek(QStringLiteral("cviceni/b.jpg"));

    QString shownName, shownMinutes;
    QStringList shownDescription;
    QColor shownColour;
    int shownIndex = -1;
    QPlainTextEdit::LineWrapMode shownWrap = QPlainTextEdit::NoWrap;
    WhenPickerShown whenShown([&](TForm2 &dialog) {
        shownName = dialog.ui.Name->text();
        shownMinutes = dialog.ui.Minut->text();
        shownDescription = dialog.DejPopis();
        // Entry a is red and the picture loaded above is green, so one pixel tells which drawing
        // is on show.
        shownColour = pictureAt(dialog, 100, 200);
        shownIndex = AktualniVzor;
        shownWrap = dialog.ui.Popis->lineWrapMode();
        if (browse)
            QTest::mouseClick(dialog.ui.VpredButton, Qt::LeftButton);
        // Added to the name on show, so the result also tells whether it began as "Alfa" or as
        // "c.jpg".
        dialog.ui.Name->setText(dialog.ui.Name->text() + QStringLiteral(" edited"));
        dialog.ui.Minut->setText(QStringLiteral("20"));
        // With entry a, the word typed at the end comes out as a third line of its own, so the
        // text in the box already ends with a line break.
        dialog.ui.Popis->moveCursor(QTextCursor::End);
        dialog.ui.Popis->insertPlainText(QStringLiteral("third"));
        clickOk(dialog);
    });
    slot.clickChoose();

    QVERIFY(whenShown.shown);
    QCOMPARE(shownName, QStringLiteral("Alfa"));
    QCOMPARE(shownMinutes, QStringLiteral("12"));
    QCOMPARE(shownDescription, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    QVERIFY(WorkDir::similar(shownColour, Qt::red));
    // The position stays at b although the slot's own entry a is on show. That is why one step
    // forward gives c and not b.
    QCOMPARE(shownIndex, 1);
    QCOMPARE(shownWrap, QPlainTextEdit::WidgetWidth);

    const TCviceniSNakresem &row = slot.row;
    QCOMPARE(row.FVybrat->text(), Edit);
    QVERIFY(row.FOdstranit->isEnabled());
    QCOMPARE(row.DejNazev(), name);
    QCOMPARE(row.FMinuty, 20);
    QCOMPARE(row.FObrazek, drawing);
    QCOMPARE(row.FPopis, description);
}

void TestCviceniSNakresem::editWhenTheDrawingIsGone()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addCatalogue(catalogue);
    PickerScope picker;
    Slot slot;
    slot.chooseFirst(QStringLiteral("12"));
    // The path is relative, so it works only while the catalogue is the working directory.
    QVERIFY(QFile::remove(QStringLiteral("cviceni/a.jpg")));
    // Made after the first choice, so only errors from the second click are counted.
    ReporterRecorder recorder;

    WhenPickerShown whenShown([](TForm2 &) {});
    slot.clickChoose();

    QVERIFY(!whenShown.shown);
    // One message that names the missing file, and no dialog; the slot keeps its name, drawing and
    // description.
    QCOMPARE(recorder.errors.size(), 1);
    QVERIFY2(recorder.errors.at(0).contains(QStringLiteral("cviceni/a.jpg")),
             qPrintable(recorder.errors.at(0)));
    QCOMPARE(slot.row.DejNazev(), QStringLiteral("Alfa"));
    QCOMPARE(slot.row.FObrazek, QStringLiteral("cviceni/a.jpg"));
    QCOMPARE(slot.row.FPopis, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

void TestCviceniSNakresem::minutesOnOk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("box");

    // Only digits count. Without the minus sign -5 gives 5, and without its letters 0x1F leaves
    // 01, which is 1.
    QTest::newRow("minus sign") << "-5" << true << 5 << "5";
    QTest::newRow("hexadecimal") << "0x1F" << true << 1 << "1";
    QTest::newRow("empty") << "" << true << 0 << "0";
    // Read as a decimal number in spite of the zeros: 45, not an octal value.
    QTest::newRow("leading zeros") << "0045" << true << 45 << "45";
    // Larger than an int can hold (2147483647), so OK is refused and the slot stays empty.
    QTest::newRow("too large") << "99999999999" << false << 0 << "0";
}

void TestCviceniSNakresem::minutesOnOk()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(int, minutes);
    QFETCH(QString, box);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    addCatalogue(catalogue);
    PickerScope picker;
    Slot slot;
    ReporterRecorder recorder;

    bool openAfterOk = false;
    WhenPickerShown whenShown([&](TForm2 &dialog) {
        dialog.ui.Minut->setFocus(Qt::MouseFocusReason);
        dialog.ui.Minut->selectAll();
        // Typed key by key, because setText() would go past any validator the box has.
        QTest::keyClicks(dialog.ui.Minut, typed);
        clickOk(dialog);
        // Noted inside the action, since WhenPickerShown closes a dialog that is still open as
        // soon as the action ends.
        openAfterOk = dialog.isVisible();
    });
    slot.clickChoose();

    QVERIFY(whenShown.shown);
    QCOMPARE(openAfterOk, !accepted);
    if (accepted) {
        QVERIFY(recorder.errors.isEmpty());
        QCOMPARE(slot.row.FVybrat->text(), Edit);
        QCOMPARE(slot.row.FObrazek, QStringLiteral("cviceni/a.jpg"));
    } else {
        QCOMPARE(recorder.errors,
                 QStringList{QStringLiteral("'99999999999' is not a valid integer value.")});
        verifyEmpty(slot.row);
    }
    QCOMPARE(slot.row.FMinuty, minutes);
    QCOMPARE(slot.row.FMinutEdit->text(), box);
}

// Page 1900 x 2650: u = 10, v = 10, so the entry's font is -30: a character 15 pixels wide
// (16 in bold), a line 34 pixels high. The minutes start at 5u = 50, the title column at
// 50 + 7 * 16 + 50 = 212, the description column ends at 1900 - 50 = 1850.
void TestCviceniSNakresem::entryDrawing_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QStringList>("description");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("advance");

    const QString title = Title;
    // Without a description, minutes of zero or less draw nothing, and the position does not move.
    QTest::newRow("no minutes, no description") << 0 << QStringList() << QStringList() << 0;
    QTest::newRow("negative minutes, no description") << -3 << QStringList() << QStringList() << 0;
    // The title line is 34 high with a gap of 10 below, so the description starts at 100 + 34 + 10
    // = 144 and goes on at 178. The whole advance is 156.
    QTest::newRow("no minutes, two lines")
        << 0 << QStringList{QStringLiteral("first"), QStringLiteral("second")}
        << QStringList{QStringLiteral("50,100,B,0 min"), QStringLiteral("212,100,B,") + title,
                       QStringLiteral("212,144,N,first"), QStringLiteral("212,178,N,second")}
        << 34 + 10 + 2 * 34 + 34 + 10;
    // Even without a description the advance has two line heights and two gaps: 88.
    QTest::newRow("minutes, no description")
        << 15 << QStringList()
        << QStringList{QStringLiteral("50,100,B,15 min"), QStringLiteral("212,100,B,") + title}
        << 2 * 34 + 2 * 10;
    // An empty line is drawn as empty text and takes its full height, so "b" comes at 144 + 2 * 34
    // = 212. That this equals the column's x is chance.
    QTest::newRow("empty description line")
        << 5 << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}
        << QStringList{QStringLiteral("50,100,B,5 min"), QStringLiteral("212,100,B,") + title,
                       QStringLiteral("212,144,N,a"), QStringLiteral("212,178,N,"),
                       QStringLiteral("212,212,N,b")}
        << 34 + 10 + 3 * 34 + 34 + 10;
    // With a description the entry is drawn whatever the minutes are, minus sign included.
    QTest::newRow("negative minutes with a line")
        << -7 << QStringList{QStringLiteral("x")}
        << QStringList{QStringLiteral("50,100,B,-7 min"), QStringLiteral("212,100,B,") + title,
                       QStringLiteral("212,144,N,x")}
        << 3 * 34 + 2 * 10;
    // "1234 min" is 8 bold characters, 128 pixels from 50 to 178. The title column does not depend
    // on that width and stays at 212.
    QTest::newRow("four-digit minutes keep the title column")
        << 1234 << QStringList()
        << QStringList{QStringLiteral("50,100,B,1234 min"), QStringLiteral("212,100,B,") + title}
        << 2 * 34 + 2 * 10;
    // 100 + 1 + 10 characters are 1665 pixels, not less than the 1638 from 212 to 1850.
    const QString longWord(100, u'x');
    const QString shortWord(10, u'y');
    // The break comes at the space, which is drawn on neither line. The one description line
    // counts as two in the advance: 4 * 34 + 20 = 156.
    QTest::newRow("a line wraps in the title column")
        << 1 << QStringList{longWord + u' ' + shortWord}
        << QStringList{QStringLiteral("50,100,B,1 min"), QStringLiteral("212,100,B,") + title,
                       QStringLiteral("212,144,N,") + longWord,
                       QStringLiteral("212,178,N,") + shortWord}
        << 4 * 34 + 2 * 10;
}

void TestCviceniSNakresem::entryDrawing()
{
    QFETCH(int, minutes);
    QFETCH(QStringList, description);
    QFETCH(QStringList, texts);
    QFETCH(int, advance);

    Slot slot;
    slot.row.NastavMinuty(minutes);
    slot.row.FPopis = description;
    TRecordingCanvas canvas;
    // Set so that the check after drawing can tell that the entry leaves the font's name alone.
    canvas.SetFontName(QStringLiteral("Arial"));
    int y = 100;

    slot.row.Vykresli(canvas, 1900, 2650, y);

    QCOMPARE(textOuts(canvas), texts);
    QCOMPARE(y, 100 + advance);
    QCOMPARE(canvas.FontName(), QStringLiteral("Arial"));
    // The font is set only when something is drawn. Afterwards the height stays at -30 and bold is
    // off again.
    if (!texts.isEmpty()) {
        QCOMPARE(canvas.FontHeight(), -30);
        QVERIFY(!canvas.FontBold());
    }
}

void TestCviceniSNakresem::cellIsFilledFromTheDrawingsTopLeft_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("covered");

    QTest::newRow("catalogue size") << QSize(240, 450) << true;
    // The extra 10 pixels on the right and at the bottom are black. They must be cut off, not
    // scaled into the cell.
    QTest::newRow("10 pixels larger") << QSize(250, 460) << true;
    // The drawing holds only the red quadrant; the other three quarters of the cell have to stay
    // white.
    QTest::newRow("top-left quadrant only") << QSize(120, 225) << false;
}

void TestCviceniSNakresem::cellIsFilledFromTheDrawingsTopLeft()
{
    QFETCH(QSize, size);
    QFETCH(bool, covered);

    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("q.jpg"), WorkDir::quadrants(size));
    Slot slot;
    slot.row.FObrazek = QStringLiteral("cviceni/q.jpg");
    QImage page(300, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    TPainterCanvas canvas(painter);

    // Half the drawing's size, so each quadrant becomes 60 x 112 pixels from (40, 50).
    slot.row.VykresliObrazek(canvas, 120, 225, 40, 50);
    painter.end();

    // The middle of the first quadrant: 40 + 30 across and 50 + 56 down.
    QVERIFY(WorkDir::similar(page.pixelColor(70, 106), WorkDir::quadrantColour(0)));
    // Three middles, then a point near the cell's last pixel (159, 274). If the 250 x 460 drawing
    // were scaled whole, its black edge would fill about the last 5 pixels each way and show at
    // (158, 272).
    const QPoint probes[] = {{130, 106}, {70, 219}, {130, 219}, {158, 272}};
    const int quadrants[] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        const QColor expected = covered ? WorkDir::quadrantColour(quadrants[i]) : QColor(Qt::white);
        QVERIFY2(WorkDir::similar(page.pixelColor(probes[i]), expected),
                 qPrintable(QStringLiteral("probe %1").arg(i)));
    }
    // Nothing outside the cell.
    QCOMPARE(page.pixelColor(38, 48), QColor(Qt::white));
    QCOMPARE(page.pixelColor(162, 277), QColor(Qt::white));
}

void TestCviceniSNakresem::cellCopiesTheCatalogueSizedPart()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    // A new slot points to this file, so it can be drawn without choosing anything.
    catalogue.addDrawing(QStringLiteral("empty.jpg"), Qt::white);
    Slot slot;
    TRecordingCanvas canvas;

    // Size comes before position: 198 wide and 371 high, at (202, 350).
    slot.row.VykresliObrazek(canvas, 198, 371, 202, 350);

    const QList<TRecordingCanvas::Call> copies = canvas.calls(TRecordingCanvas::Op::CopyRect);
    QCOMPARE(copies.size(), 1);
    // For this call x2 and y2 hold the width and height, not the opposite corner, so they fit
    // QRect's constructor as they are.
    QCOMPARE(QRect(copies[0].x, copies[0].y, copies[0].x2, copies[0].y2),
             QRect(202, 350, 198, 371));
    QCOMPARE(copies[0].sourceRect, QRect(0, 0, 240, 450));
    QCOMPARE(copies[0].sourceSize, QSize(240, 450));
}

// Whatever lies under the cell: what a smaller drawing does not cover comes out white.
void TestCviceniSNakresem::uncoveredPartOfTheCellIsWhite()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addDrawing(QStringLiteral("q.jpg"), WorkDir::quadrants(QSize(120, 225)));
    Slot slot;
    slot.row.FObrazek = QStringLiteral("cviceni/q.jpg");
    // Dark and far from white, so a cell that merely left the page showing through would fail.
    const QColor under(30, 30, 30);
    QImage page(300, 400, QImage::Format_RGB32);
    page.fill(under);
    QPainter painter(&page);
    TPainterCanvas canvas(painter);

    slot.row.VykresliObrazek(canvas, 120, 225, 40, 50);
    painter.end();

    QVERIFY(WorkDir::similar(page.pixelColor(70, 106), WorkDir::quadrantColour(0)));
    for (const QPoint probe :
         {QPoint(130, 106), QPoint(70, 219), QPoint(130, 219), QPoint(159, 274)})
        QCOMPARE(page.pixelColor(probe), QColor(Qt::white));
    // The pixels just outside two corners: the cell covers 40 to 159 across and 50 to 274 down,
    // and the white must not go past that.
    QCOMPARE(page.pixelColor(39, 49), under);
    QCOMPARE(page.pixelColor(160, 275), under);
}

void TestCviceniSNakresem::cellErrorsReachTheCaller()
{
    WorkDir catalogue;
    QVERIFY(catalogue.isValid());
    catalogue.addFile(QStringLiteral("cviceni/bad.jpg"), "no JPEG");
    Slot slot;
    TRecordingCanvas canvas;

    // The slot still points to the empty drawing, which this catalogue does not have, so opening
    // the file fails.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, slot.row.VykresliObrazek(canvas, 10, 10, 0, 0));
    slot.row.FObrazek = QStringLiteral("cviceni/bad.jpg");
    // This file can be opened but is not a JPEG, so a different exception arrives.
    QVERIFY_THROWS_EXCEPTION(EJpegError, slot.row.VykresliObrazek(canvas, 10, 10, 0, 0));
    // In both cases the drawing is read before anything goes to the canvas, so no half-drawn cell
    // is left.
    QVERIFY(canvas.calls().isEmpty());
}

QTEST_MAIN(TestCviceniSNakresem)
#include "tst_cvicenisnakresem.moc"
