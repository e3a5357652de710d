// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a plan to a plan file and opening it again, through the real windows.
#include "wizard/GUI.h"

#include "catalogue/CviceniSNakresem.h"
#include "plan/PlanFile.h"
#include "plan/RadkyPlanu.h"
#include "plan/Trenink.h"
#include "platform/Jpeg.h"
#include "sheet/Cviceni.h"
#include "wizard/SouborPlanu.h"
#include "wizard/Vystup.h"

#include "support/ActiveWindow.h"
#include "support/ModalWindows.h"
#include "support/NoLeakedWindows.h"
#include "support/PickerScope.h"
#include "support/ReporterRecorder.h"
#include "support/SmallDisk.h"
#include "support/WorkDir.h"

#include "support/WaitingFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Matched character for character by the stav() comparisons, mnemonic ampersand and both spaces
// included, so a change to the button's caption has to be made here too.
const QString DalsiText = QStringLiteral("&Další  >>");

// The catalogue: five drawings with their texts, sorted as listed, and the blank one.
struct Drill {
    // Has to end in an extension of four characters, because addCatalogue() cuts off that many to
    // name the text file.
    const char *file;
    QColor colour;
    // The first line is the drill's title and the rest its description: slot 4, confirmed
    // untouched, ends up titled "Rozcvička".
    QByteArray text;
};
// The order matters: vyplnVse() reaches an entry by its distance from the first one, so 1 step is
// b-utok, 2 steps c-obrana and 3 steps d-strelba. Inserting or reordering entries changes which
// drills the tests expect in which slot.
const Drill Drills[] = {
    {"a-rozcvicka.jpg", QColor(210, 40, 40), "Rozcvička\nBěh v kruhu.\n"},
    {"b-utok.jpg", QColor(40, 170, 60), "Útok 2 na 1\nRychlý přechod.\n\nZakončení.\n"},
    {"c-obrana.jpg", QColor(40, 60, 200), "Obrana\nNapadání.\n"},
    {"d-strelba.jpg", QColor(235, 200, 30), "Střelba z první\nPřihrávka a střela.\n"},
    {"e-brankar.jpg", QColor(120, 40, 160), "Brankář\nRozchytání.\n"},
};

void addCatalogue(WorkDir &dir)
{
    // The blank drawing has no text file. A slot whose own drawing is gone from the catalogue
    // falls back to it, as missingDrawings() checks.
    dir.addDrawing(QStringLiteral("empty.jpg"), QColor(150, 150, 150));
    for (const Drill &drill : Drills) {
        const QString file = QString::fromLatin1(drill.file);
        dir.addDrawing(file, drill.colour);
        // "a-rozcvicka.jpg" loses its last four characters and so gets "text/a-rozcvicka.txt".
        dir.addFile(QStringLiteral("text/") + file.chopped(4) + QStringLiteral(".txt"), drill.text);
    }
}

bool ukaz(QWidget &okno)
{
    return activateWindow(okno);
}

void klikni(QWidget *widget)
{
    // With no position given, the click lands in the middle of the widget.
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Types the text key by key; unlike QTest::keyClicks, also letters beyond Latin-1.
void pis(QWidget *widget, const QString &text)
{
    // Each event carries its character as text under an unknown key code, so no keyboard layout
    // has to know it. One event is sent per UTF-16 unit.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Clicks into the box, replaces its text by typing, and stays in it.
void napis(QWidget *box, const QString &text)
{
    klikni(box);
    // The keys go to whichever widget took the focus from the click, which need not be the box
    // itself. A failed check here leaves this helper, not the test that called it.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    // Selecting everything and deleting it first makes the result independent of what the box held
    // before.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Delete);
    pis(focus, text);
}

// Toggles the box by its indicator at the left edge. A check box reacts only over its indicator
// and label, so a click in the middle of a wide box with a short label could miss.
void zaskrtni(QCheckBox *tema)
{
    QTest::mouseClick(tema, Qt::LeftButton, {}, QPoint(6, 8));
}

// Acts on the picker once a slot has shown it, then closes it if the action left it open.
void vyberVzor(TCviceniSNakresem *slot, const std::function<void(TForm2 &)> &action)
{
    // Captured by reference, which works because the click below returns only once the picker has
    // closed.
    bool shown = false;
    // Has to be queued before the click: the slot's button runs the picker modally, and this timer
    // fires inside the picker's own event loop.
    QTimer::singleShot(0, [&] {
        QVERIFY(Form2 && Form2->isVisible());
        shown = true;
        QVERIFY(activateWindow(*Form2));
        action(*Form2);
        // An action that ended with OK has already closed the picker. Any other would leave the
        // click below waiting for good.
        if (Form2->isVisible())
            Form2->reject();
    });
    klikni(slot->FVybrat);
    // Catches the case where the click returned without the picker ever being shown.
    QVERIFY(shown);
    // As the window system does once a modal dialog is gone.
    QVERIFY(activateWindow(*slot->window()));
}

// Browses on `steps` entries, types the name, the minutes and the description lines, and
// confirms; an empty name keeps the entry's own.
void vyber(TCviceniSNakresem *slot, int steps, const QString &name, const QString &minutes,
           const QStringList &lines)
{
    // Each slot's picker starts at the first entry, so the steps count from there and not from the
    // entry the previous slot took.
    vyberVzor(slot, [&](TForm2 &dialog) {
        for (int i = 0; i < steps; ++i)
            klikni(dialog.ui.VpredButton);
        if (!name.isEmpty())
            napis(dialog.ui.Name, name);
        // The minutes are always replaced, whereas an empty name or an empty list of lines leaves
        // the entry's own text alone.
        napis(dialog.ui.Minut, minutes);
        if (!lines.isEmpty()) {
            napis(dialog.ui.Popis, lines.first());
            // Return goes between the lines, so an empty string in the list becomes an empty line
            // of the description. The box still has the focus from napis().
            for (const QString &line : lines.mid(1)) {
                QTest::keyClick(dialog.ui.Popis, Qt::Key_Return);
                pis(dialog.ui.Popis, line);
            }
        }
        klikni(dialog.ui.OKButton);
    });
}

// Everything the coach sees in the boxes and the slots, and every value of the plan.
QStringList snimek(const TForm1 &okno)
{
    // The result is a flat list of "name=value" strings, so a failed QCOMPARE of two snapshots
    // points at the first entry that differs, and a test can derive an expected snapshot by
    // replacing text in it.
    const TForm1Ui &ui = okno.ui;
    QStringList radky;
    for (const QLineEdit *box :
         {ui.DelkaTreninku, ui.Mikrocyklus, ui.Datum, ui.SirkaObrazku, ui.VyskaObrazku})
        radky << box->objectName() + u'=' + box->text();
    for (const QComboBox *box : {ui.NazevDruzstva, ui.Obdobi})
        radky << box->objectName() + u'=' + box->currentText();
    // Found by type, so a topic box added to the window joins the snapshot by itself.
    for (const QCheckBox *tema : okno.findChildren<QCheckBox *>())
        radky << tema->objectName() + u'=' + QString::number(tema->isChecked());

    // The rows come from the global Plan and not from the window passed in, so a snapshot
    // describes the plan that is current when it is taken.
    for (const TRadekPlanu &popis : RadkyPlanu) {
        const TCviceni *radek = popis.radek(*Plan);
        const QString kdo = popis.nazev.toString() + u' ';
        radky << kdo + QStringLiteral("title=") + radek->DejNazev()
              << kdo + QStringLiteral("minutes=") + QString::number(radek->FMinuty)
              << kdo + QStringLiteral("box=") + radek->FMinutEdit->text()
              << kdo + QStringLiteral("comment=") + radek->FKomentar->text();
        // This also guards the cast below: only rows with a drawing are TCviceniSNakresem.
        if (!popis.maNakres())
            continue;
        const auto *nakres = static_cast<const TCviceniSNakresem *>(radek);
        // The button's caption and the enabled state of the remove button are included because
        // they show whether the slot counts as filled, which the title alone would not tell.
        radky << kdo + QStringLiteral("mode=") + nakres->FVybrat->text()
              << kdo + QStringLiteral("remove=") + QString::number(nakres->FOdstranit->isEnabled())
              << kdo + QStringLiteral("own title=") + nakres->FPuvodniNazev
              << kdo + QStringLiteral("drawing=") + nakres->FObrazek
              << kdo + QStringLiteral("description=") + nakres->FPopis.join(u'|');
    }

    // The stored values are listed beside the boxes because the two can differ: a box may hold
    // more than the plan takes from it.
    const THlavicka &hlavicka = Plan->FHlavicka;
    radky << QStringLiteral("FDelka=%1").arg(Plan->FDelka)
          << QStringLiteral("FDruzstvo=") + hlavicka.FDruzstvo
          << QStringLiteral("FObdobi=") + hlavicka.FObdobi
          << QStringLiteral("FCislo=") + hlavicka.FCislo
          << QStringLiteral("FDatum=") + hlavicka.FDatum
          << QStringLiteral("FZamereni=") + hlavicka.FZamereni;
    return radky;
}

// The page shown and the wizard's buttons.
QString stav(const TForm1 &okno)
{
    // A freshly started window gives "page 0, back 0, next " followed by DalsiText; the enabled
    // state is printed as 0 or 1.
    return QStringLiteral("page %1, back %2, next %3")
        .arg(okno.ui.PageControl1->currentIndex())
        .arg(okno.ui.BackButton->isEnabled())
        .arg(okno.ui.NextButton->text());
}

// Starts from a default plan as the program itself writes it, so the resulting file differs from a
// valid one only by what the callback changes.
QByteArray changedPlan(const std::function<void(QJsonObject &)> &change)
{
    QJsonObject file = QJsonDocument::fromJson(PlanFile::write(PlanFile::Plan())).object();
    change(file);
    return QJsonDocument(file).toJson();
}

// Sets one key of one entry of "casti". The indexes follow the file's order of sections: 1 is the
// goalkeepers' warm-up, 2 and 3 are "Cvičení 1:" and "Cvičení 2:", 8 is the closing run.
QByteArray withSection(int index, const QString &key, const QJsonValue &value)
{
    return changedPlan([&](QJsonObject &file) {
        // QJsonArray and QJsonObject are values, so the changed section has to be put back into
        // the array and the array back into the file, or the change is lost.
        QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
        QJsonObject section = sections[index].toObject();
        section.insert(key, value);
        sections[index] = section;
        file.insert(QStringLiteral("casti"), sections);
    });
}

} // namespace

// Each test drives the real main window by clicks and keys, with the file dialogs replaced by
// functions that return a path. The usual course is to fill in a plan, take a snapshot, start
// afresh with novyStart(), open the file and compare snapshots, while the recorder shows what the
// coach would have been told.
class TestPlanFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttons_data();
    void buttons();
    void roundTrip();
    void openRefused_data();
    void openRefused();
    void unreadableFile();
    void missingDrawings();
    void plansCarryTheirDrills_data();
    void plansCarryTheirDrills();
    void commandLine();
    void commandLineWithoutPlan();
    void planTheFileCannotHoldIsNotSaved();
    void saveFailureNamesTheFile();
    void fullDiskKeepsTheOldPlan();
    void fifoIsRefusedAtOnce();
    void cancelledDialogsDoNothing();
    void workingDirectoryIsKept();
    void defaultSaveDialog();
    void defaultSaveDialogAsksBeforeReplacing();
    void defaultOpenDialog();

private:
    void novyStart();
    void konec();
    void vyplnVse();
    void ulozJpeg(const QString &name);
    void ulozPlan(const QString &path);
    void otevri(const QString &path);

    // The working directory with the catalogue, made first and dropped last. The members are
    // declared in the order in which they depend on each other, so plain destruction also takes
    // the window first and the directory last.
    std::optional<WorkDir> m_dir;
    // Gathers messages, errors and questions for the whole test, across restarts of the window, so
    // counts add up until a test clears them. Its answer is what a question gets.
    std::optional<ReporterRecorder> m_reporter;
    // Set up after the main window and released after it; novyStart() and konec() keep that order.
    std::optional<PickerScope> m_picker;
    std::unique_ptr<TForm1> m_okno;
};

void TestPlanFiles::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    addCatalogue(*m_dir);
    m_reporter.emplace();
    // An empty function brings back the program's own dialog, which the tests of the default
    // dialogs rely on.
    Vystup::setSaveDialog({});
    SouborPlanu::setSaveDialog({});
    SouborPlanu::setOpenDialog({});
#ifdef Q_OS_WIN
    // Windows' own file dialog is a window of the system's that no widget of it can be typed into;
    // Qt's own dialog takes the very settings the program gives, which these tests check.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
}

void TestPlanFiles::cleanup()
{
    // The window goes first, while the recorder and the working directory it may still use exist.
    konec();
    // Some tests install functions that capture their local variables by reference. Those
    // variables are gone by now, so the functions must not outlive the test.
    Vystup::setSaveDialog({});
    SouborPlanu::setSaveDialog({});
    SouborPlanu::setOpenDialog({});
    m_reporter.reset();
    m_dir.reset();
    // Comes last, because the main window and the picker would themselves count as leaked before
    // konec() has run.
    QVERIFY(noWindowLeaked());
}

// The program as it starts: the main window shown, then the picker.
void TestPlanFiles::novyStart()
{
    // Without this, the assignment below would build the new window while the old one still lives,
    // and both would share the global Plan. It also lets a test call novyStart() again to act as a
    // restart.
    konec();
    m_okno = std::make_unique<TForm1>();
    m_picker.emplace();
    QVERIFY(ukaz(*m_okno));
}

void TestPlanFiles::konec()
{
    // Resetting what is already empty does nothing, so a test may call konec() itself before
    // cleanup() does.
    m_okno.reset();
    m_picker.reset();
}

// Every box of the header, main-part and finish pages typed, every topic box clicked, and the
// four drawn slots taken from the picker, one of them confirmed untouched.
void TestPlanFiles::vyplnVse()
{
    // Expects a window fresh from novyStart() on its first page, and leaves it on the last page,
    // where both save buttons are.
    const TForm1Ui &ui = m_okno->ui;
    klikni(ui.NextButton);
    napis(ui.DelkaTreninku, QStringLiteral("0100"));
    // The quotation marks and the trailing space are there to be carried through the file
    // unchanged.
    napis(ui.NazevDruzstva, QStringLiteral("Dorost „B“ "));
    napis(ui.Obdobi, QStringLiteral("podzim 2024"));
    // Only the number is taken from this: roundTrip() expects FCislo to be 12.
    napis(ui.Mikrocyklus, QStringLiteral("12a"));
    napis(ui.Datum, QStringLiteral("v sobotu 3. 2."));
    // Tema6 is clicked twice and so ends as it began, which puts a box toggled there and back
    // among the others.
    for (QCheckBox *tema : {ui.Tema2, ui.Tema5, ui.Tema6, ui.Tema6})
        zaskrtni(tema);
    klikni(ui.NextButton);
    QCOMPARE(ui.PageControl1->currentIndex(), 2);

    const std::pair<TCviceni *, const char *> plainRows[] = {
        {Plan->FRozbehani, "Rozklus, kruhy a protažení"},
        {Plan->FRozchytani, "Střely z dálky"},
        {Plan->FKondice, "Sprinty 6 × 30 m"},
        {Plan->FVyklus, "Volně"}};
    // The rows get 3, 4, 5 and 6 minutes in turn, each typed with a stray letter after the digits.
    // Distinct numbers make rows swapped by saving or opening show up.
    int minuty = 3;
    for (const auto &[radek, komentar] : plainRows) {
        napis(radek->FMinutEdit, QString::number(minuty++) + QStringLiteral("x"));
        napis(radek->FKomentar, QString::fromUtf8(komentar));
    }
    // Only a comment is typed here. The minutes of this row are left to the program, and
    // roundTrip() expects 50 of them.
    napis(Plan->FHra->FKomentar, QStringLiteral("Turnaj 3 na 3"));

    // One step on is b-utok. The new title differs from the catalogue's, and the empty string
    // gives the description a blank line in the middle.
    vyber(Plan->FCviceni1, 1, QStringLiteral("Útok, upravený"), QStringLiteral("8"),
          {QStringLiteral("Rychlý přechod."), QString(), QStringLiteral("Zakončení do brány.")});
    // Three steps on is d-strelba, which keeps its own title and description. The minutes are
    // typed with a leading zero.
    vyber(Plan->FCviceni2, 3, QString(), QStringLiteral("012"), {});
    vyber(Plan->FCviceni3, 2, QStringLiteral("Obrana"), QStringLiteral("6"),
          {QStringLiteral("Jen jeden řádek")});
    // No step and no typing, so this slot takes the first entry, a-rozcvicka, just as the
    // catalogue has it.
    vyberVzor(Plan->FCviceni4, [](TForm2 &dialog) { klikni(dialog.ui.OKButton); });
    klikni(ui.NextButton);
    QCOMPARE(ui.PageControl1->currentIndex(), 3);
    napis(ui.SirkaObrazku, QStringLiteral("640"));
    // Tab leaves the width box, and the exit is what makes the program take the value: for a width
    // of 640, roundTrip() expects a height of 905.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Filling in must leave the recorder empty, so that later checks see only what saving or
    // opening reported.
    QCOMPARE(m_reporter->messages, QStringList());
    QCOMPARE(m_reporter->errors, QStringList());
}

void TestPlanFiles::ulozJpeg(const QString &name)
{
    // The name is always placed in m_dir, even while another WorkDir is the current directory,
    // whereas ulozPlan() and otevri() take a path as it stands.
    const QString path = m_dir->filePath(name);
    // The path is captured by value because the function stays installed after this helper has
    // returned.
    Vystup::setSaveDialog([path](QWidget *, const QString &) { return path; });
    klikni(m_okno->ui.SaveButton);
}

void TestPlanFiles::ulozPlan(const QString &path)
{
    // An empty path stands for a dialog the coach cancelled; the same goes for otevri().
    SouborPlanu::setSaveDialog([path](QWidget *, const QString &) { return path; });
    klikni(m_okno->ui.UlozitPlanButton);
}

void TestPlanFiles::otevri(const QString &path)
{
    SouborPlanu::setOpenDialog([path](QWidget *, const QString &) { return path; });
    klikni(m_okno->ui.OtevritPlanButton);
}

void TestPlanFiles::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    // Position and size within the page, not within the window.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("open") << "OtevritPlanButton"
                          << "TabSheet1" << QRect(384, 240, 209, 25)
                          << QStringLiteral("Otevřít plán…");
    QTest::newRow("save") << "UlozitPlanButton"
                          << "TabSheet4" << QRect(24, 360, 257, 25)
                          << QStringLiteral("Uložit plán k úpravám…");
}

// Each button lies on its page, inside it, clear of every control the page already has.
void TestPlanFiles::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, page);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    novyStart();
    const auto *button = m_okno->findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->parentWidget()->objectName(), page);
    QCOMPARE(button->geometry(), geometry);
    QCOMPARE(button->text(), text);
    // Both rectangles are in the page's coordinates. The open button, for one, spans x 384 to 592
    // and y 240 to 264.
    QVERIFY(button->parentWidget()->rect().contains(geometry));
    // Only direct children are compared, since a deeper widget's geometry is relative to its own
    // parent. Hidden controls count as well; edges that merely touch do not.
    for (const QWidget *other :
         button->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != button)
            QVERIFY2(!other->geometry().intersects(geometry), qPrintable(other->objectName()));
    }
}

// Saved, the program started afresh and the plan opened: every box, slot and value as it was,
// and the JPEG of the reopened plan the very same file.
void TestPlanFiles::roundTrip()
{
    novyStart();
    vyplnVse();
    // Drawn before the plan is saved, as the reference for the JPEG made from the reopened plan.
    ulozJpeg(QStringLiteral("puvodni.jpg"));
    const QString soubor = m_dir->filePath(QStringLiteral("plan.kalimor"));
    ulozPlan(soubor);
    QCOMPARE(m_reporter->errors, QStringList());
    QCOMPARE(m_reporter->messages, QStringList());
    const QStringList puvodni = snimek(*m_okno);
    // The values reached the plan as the boxes' exits took them.
    QVERIFY(puvodni.contains(QStringLiteral("FCislo=12")));
    QVERIFY(puvodni.contains(QStringLiteral("VyskaObrazku=905")));
    QVERIFY(puvodni.contains(QStringLiteral("Hra: minutes=50")));
    QVERIFY(puvodni.contains(QStringLiteral("Cvičení 4: title=Rozcvička")));

    novyStart();
    QCOMPARE(stav(*m_okno), QStringLiteral("page 0, back 0, next ") + DalsiText);
    // Shows that a fresh window does not already look like the filled one; otherwise the
    // comparison after opening would prove nothing.
    QVERIFY(snimek(*m_okno) != puvodni);
    otevri(soubor);
    QCOMPARE(m_reporter->messages, QStringList());
    QCOMPARE(m_reporter->errors, QStringList());
    // Opening a plan leads straight to the main part, with the way back open.
    QCOMPARE(stav(*m_okno), QStringLiteral("page 2, back 1, next ") + DalsiText);
    QCOMPARE(snimek(*m_okno), puvodni);

    klikni(m_okno->ui.NextButton);
    QCOMPARE(m_okno->ui.PageControl1->currentIndex(), 3);
    ulozJpeg(QStringLiteral("znovu.jpg"));
    QCOMPARE(m_reporter->errors, QStringList());
    const QByteArray jpeg = readFile(m_dir->filePath(QStringLiteral("puvodni.jpg")));
    // Keeps two empty results from passing as equal files.
    QVERIFY(jpeg.size() > 1000);
    QVERIFY(jpeg == readFile(m_dir->filePath(QStringLiteral("znovu.jpg"))));
}

void TestPlanFiles::openRefused_data()
{
    // Qt Test calls this function before init(), so there is no working directory or window here,
    // and the rows have to be built from static functions alone.
    QTest::addColumn<QByteArray>("bytes");
    // A size above 0 makes the test stretch the file to that many bytes after writing it; 0 leaves
    // it as written.
    QTest::addColumn<qint64>("size");
    // A text that ends in an opening bracket is compared as a beginning only, because a detailed
    // reason follows it in the message.
    QTest::addColumn<QString>("problem");

    QByteArray cut = PlanFile::write(PlanFile::Plan());
    // Cutting the end off leaves the outermost JSON object unclosed.
    cut.chop(30);
    QTest::newRow("damaged JSON") << cut << qint64(0)
                                  << QStringLiteral(
                                         "Soubor je poškozený: není to platný zápis JSON (");
    QTest::newRow("newer version")
        << changedPlan([](QJsonObject &file) { file.insert(QStringLiteral("verze"), 3); })
        << qint64(0)
        << QStringLiteral("Plán je uložen novější verzí programu Kalimor (formát verze 3); tato "
                          "verze otevře jen plány formátu verze 2.");
    QTest::newRow("wrong type")
        << withSection(1, QStringLiteral("minuty"), QStringLiteral("5")) << qint64(0)
        << QStringLiteral("Položka „minuty“ části „Základní rozchytání brankářů:“ má být celé "
                          "číslo nejvýše 2147483647.");
    QTest::newRow("negative minutes")
        << withSection(8, QStringLiteral("minuty"), -10) << qint64(0)
        << QStringLiteral("Položka „minuty“ části „Závěrečný výklus:“ nesmí být záporná (-10).");
    // Makes a plan whose first drill slot is filled and carries its own copy of the drill, with
    // the given bytes as the drawing. The rest of the carried drill is the same in every row, so
    // only the drawing can be the cause of a refusal.
    const auto withDrill = [](const QByteArray &drawing) {
        return changedPlan([&](QJsonObject &file) {
            QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
            QJsonObject section = sections[2].toObject();
            section.insert(QStringLiteral("vybrano"), true);
            section.insert(QStringLiteral("nazev"), QStringLiteral("Cizí"));
            section.insert(QStringLiteral("popis"), QJsonArray());
            section.insert(QStringLiteral("nakres"), QStringLiteral("cizi.jpg"));
            section.insert(
                QStringLiteral("cviceni"),
                QJsonObject{{QStringLiteral("nazev"), QStringLiteral("cizi")},
                            {QStringLiteral("nakres"), QString::fromLatin1(drawing.toBase64())},
                            {QStringLiteral("text"), QStringLiteral("Q2l6w60NCg==")}});
            sections[2] = section;
            file.insert(QStringLiteral("casti"), sections);
        });
    };
    QTest::newRow("damaged drill")
        << withDrill(QByteArray("\xff\xd8\xff\xe0 not a drawing")) << qint64(0)
        << QStringLiteral("Nákres cvičení „cizi“ je poškozený (");
    QTest::newRow("drill of another size")
        << withDrill(Jpeg::encode(WorkDir::solid(Qt::red, QSize(450, 240)))) << qint64(0)
        << QStringLiteral("Nákres cvičení „cizi“ nemá rozměr 240 × 450 bodů.");
    // The bytes stay empty and the test stretches the file instead, so the row holds no 100 MB in
    // memory. The limit in the message is 16 × 1024 × 1024 bytes.
    QTest::newRow("100 MB file") << QByteArray() << qint64(100) * 1024 * 1024
                                 << QStringLiteral("Soubor je příliš velký: plán má nejvýše "
                                                   "16777216 bajtů.");
    QTest::newRow("1 MB name")
        << changedPlan([](QJsonObject &file) {
               QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
               QJsonObject slot = sections[3].toObject();
               slot.insert(QStringLiteral("vybrano"), true);
               // 1024 × 1024 is 1048576 characters, over the 65536 allowed for one text, while the
               // file as a whole stays well under the 16777216 bytes. So it is the check of the
               // single text that refuses it.
               slot.insert(QStringLiteral("nazev"), QString(1024 * 1024, u'n'));
               slot.insert(QStringLiteral("popis"), QJsonArray());
               slot.insert(QStringLiteral("nakres"), QStringLiteral("b-utok.jpg"));
               sections[3] = slot;
               file.insert(QStringLiteral("casti"), sections);
           })
        << qint64(0)
        << QStringLiteral("Text položky „nazev“ části „Cvičení 2:“ je příliš dlouhý (1048576 "
                          "znaků, nejvýše 65536).");
}

// A file that cannot be taken is reported, and nothing the coach typed is touched.
void TestPlanFiles::openRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, problem);
    const QString soubor = m_dir->filePath(QStringLiteral("vadny.kalimor"));
    QVERIFY(writeFile(soubor, bytes));
    // QFile::resize() lengthens the file without the test writing its content.
    if (size > 0)
        QVERIFY(QFile::resize(soubor, size));

    novyStart();
    const TForm1Ui &ui = m_okno->ui;
    // Something is typed on the second page and the wizard taken back to the first, where the open
    // button is. The plan then holds values that a half-done opening would overwrite.
    klikni(ui.NextButton);
    napis(ui.DelkaTreninku, QStringLiteral("75"));
    napis(ui.Datum, QStringLiteral("úterý"));
    zaskrtni(ui.Tema1);
    klikni(ui.BackButton);
    const QStringList pred = snimek(*m_okno);
    const QString stavPred = stav(*m_okno);

    otevri(soubor);
    // One refusal gives one message, and it arrives as a message, not as an error.
    QCOMPARE(m_reporter->messages.size(), 1);
    const QString prefix =
        QStringLiteral("Plán „%1“ nelze otevřít. ").arg(QDir::toNativeSeparators(soubor));
    const QString message = m_reporter->messages.first();
    // The test data marks an open-ended text by its last character; every other text has to match
    // to the end.
    if (problem.endsWith(u'('))
        QVERIFY2(message.startsWith(prefix + problem), qPrintable(message));
    else
        QCOMPARE(message, prefix + problem);
    QCOMPARE(m_reporter->errors, QStringList());
    // The file has to be judged completely before anything of it reaches the window, or some box
    // or value would differ here.
    QCOMPARE(snimek(*m_okno), pred);
    QCOMPARE(stav(*m_okno), stavPred);
}

void TestPlanFiles::unreadableFile()
{
    novyStart();
    const QStringList pred = snimek(*m_okno);
    // No such file exists. Only the beginning of the message is compared, because the system's own
    // reason follows it.
    otevri(m_dir->filePath(QStringLiteral("neni.kalimor")));
    QCOMPARE(m_reporter->messages.size(), 1);
    const QString prefix = QStringLiteral("Plán „%1“ nelze otevřít. Soubor nelze otevřít: ")
                               .arg(QDir::toNativeSeparators(m_dir->filePath("neni.kalimor")));
    QVERIFY2(m_reporter->messages.first().startsWith(prefix), qPrintable(m_reporter->messages[0]));
    // A folder is no plan either.
    m_dir->addFolder(QStringLiteral("slozka.kalimor"));
    otevri(m_dir->filePath(QStringLiteral("slozka.kalimor")));
    // The recorder still holds the message about the absent file, so the folder's message is the
    // second.
    QCOMPARE(m_reporter->messages.size(), 2);
    QCOMPARE(snimek(*m_okno), pred);
    QCOMPARE(m_okno->ui.PageControl1->currentIndex(), 0);
}

// Drawings gone from the catalogue since the plan was saved: their slots keep everything but the
// drawing, one message names them all, and the plan can still be saved.
// A plan file of the first version names its drawings only: those the catalogue lost are blank.
void TestPlanFiles::missingDrawings()
{
    novyStart();
    vyplnVse();
    const QString soubor = m_dir->filePath(QStringLiteral("plan.kalimor"));
    ulozPlan(soubor);
    QJsonObject file = QJsonDocument::fromJson(readFile(soubor)).object();
    // Turns the saved file into one of the first version: the number is lowered and the drills
    // each section carries are taken out, so that only the names of the drawings remain.
    file.insert(QStringLiteral("verze"), 1);
    QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
    // QJsonValueRef refers into the array, so the assignment at the end of the loop changes the
    // array itself.
    for (QJsonValueRef section : sections) {
        QJsonObject object = section.toObject();
        object.remove(QStringLiteral("cviceni"));
        section = object;
    }
    file.insert(QStringLiteral("casti"), sections);
    QVERIFY(writeFile(soubor, QJsonDocument(file).toJson()));
    // Taken while the catalogue is still whole, so it holds the real drawings of all four slots.
    const QStringList puvodni = snimek(*m_okno);
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("cviceni/b-utok.jpg"))));
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("cviceni/c-obrana.jpg"))));

    novyStart();
    otevri(soubor);
    // The other two slots use a-rozcvicka and d-strelba, which are still in the catalogue, so the
    // message must not name them.
    QCOMPARE(m_reporter->messages,
             QStringList{QStringLiteral(
                 "Tyto nákresy plánu v katalogu nejsou: „b-utok.jpg“ (Cvičení 1:), „c-obrana.jpg“ "
                 "(Cvičení 3:). Jejich cvičení mají prázdný nákres.")});
    QCOMPARE(stav(*m_okno), QStringLiteral("page 2, back 1, next ") + DalsiText);
    // The expected state is the saved one with only the two drawing entries swapped for the blank.
    // Titles, minutes and descriptions have to come back from the plan itself.
    QStringList ocekavany = puvodni;
    ocekavany.replaceInStrings(QStringLiteral("drawing=cviceni/b-utok.jpg"),
                               QStringLiteral("drawing=cviceni/empty.jpg"));
    ocekavany.replaceInStrings(QStringLiteral("drawing=cviceni/c-obrana.jpg"),
                               QStringLiteral("drawing=cviceni/empty.jpg"));
    QCOMPARE(snimek(*m_okno), ocekavany);
    // The slot still counts as filled although its drawing is blank.
    QCOMPARE(Plan->FCviceni1->FVybrat->text(), QStringLiteral("Editovat"));
    QCOMPARE(Plan->FCviceni2->FObrazek, QStringLiteral("cviceni/d-strelba.jpg"));

    klikni(m_okno->ui.NextButton);
    ulozJpeg(QStringLiteral("bez-nakresu.jpg"));
    QCOMPARE(m_reporter->errors, QStringList());
    QVERIFY(readFile(m_dir->filePath(QStringLiteral("bez-nakresu.jpg"))).size() > 1000);
}

void TestPlanFiles::plansCarryTheirDrills_data()
{
    // The answer given when the program asks whether to add the plan's drills to the catalogue.
    QTest::addColumn<bool>("add");
    QTest::newRow("kept for the plan") << false;
    QTest::newRow("added to the catalogue") << true;
}

// A plan mailed to a coach whose catalogue has none of its drills, and another drill under the
// name of one of them, shows, prints and saves its own drawings.
void TestPlanFiles::plansCarryTheirDrills()
{
    QFETCH(bool, add);
    novyStart();
    vyplnVse();
    const QString soubor = m_dir->filePath(QStringLiteral("plan.kalimor"));
    ulozPlan(soubor);
    ulozJpeg(QStringLiteral("doma.jpg"));
    const QByteArray doma = readFile(m_dir->filePath(QStringLiteral("doma.jpg")));
    QVERIFY(doma.size() > 1000);
    // The window has to go before the second WorkDir takes over as the working directory.
    konec();

    WorkDir jinde;
    QVERIFY(jinde.isValid());
    jinde.addDrawing(QStringLiteral("empty.jpg"), QColor(150, 150, 150));
    // Has the name of a drill in the plan but another picture and text, so a lookup by name alone
    // would show the wrong one.
    jinde.addDrawing(QStringLiteral("b-utok.jpg"), QColor(0, 0, 0));
    jinde.addFile(QStringLiteral("text/b-utok.txt"), "Jiný útok\nJinak.\n");
    const QByteArray jinyUtok = readFile(jinde.filePath(QStringLiteral("cviceni/b-utok.jpg")));
    // File names of both folders, kept to show that answering no adds nothing.
    const QStringList katalogPred =
        jinde.entries(QStringLiteral("cviceni")) + jinde.entries(QStringLiteral("text"));

    // The recorder gives this answer to every question from here on, including the one after the
    // second opening.
    m_reporter->answer = add;
    novyStart();
    otevri(soubor);
    QCOMPARE(m_reporter->messages, QStringList());
    // One question covers all the drills together, not one for each.
    QCOMPARE(m_reporter->questions.size(), 1);
    QVERIFY2(m_reporter->questions.first().contains(QStringLiteral("„b-utok“ (Cvičení 1:)")),
             qPrintable(m_reporter->questions.first()));
    QVERIFY(m_reporter->questions.first().endsWith(QStringLiteral("Přidat do katalogu?")));
    klikni(m_okno->ui.NextButton);
    ulozJpeg(QStringLiteral("jinde.jpg"));
    QCOMPARE(m_reporter->errors, QStringList());
    // The picture has to match the one made at home whichever answer was given, even though the
    // catalogue here has another b-utok.
    QVERIFY(readFile(m_dir->filePath(QStringLiteral("jinde.jpg"))) == doma);
    QCOMPARE(readFile(jinde.filePath(QStringLiteral("cviceni/b-utok.jpg"))), jinyUtok);

    if (!add) {
        QCOMPARE(jinde.entries(QStringLiteral("cviceni")) + jinde.entries(QStringLiteral("text")),
                 katalogPred);
    } else {
        // Two files were there and the plan brings four. The b-utok already present keeps its name
        // and content, so the plan's own is stored as b-utok-2; the others had no clash and keep
        // their names.
        QCOMPARE(jinde.entries(QStringLiteral("cviceni")),
                 QStringList({"a-rozcvicka.jpg", "b-utok-2.jpg", "b-utok.jpg", "c-obrana.jpg",
                              "d-strelba.jpg", "empty.jpg"}));
        QCOMPARE(Plan->FCviceni1->FObrazek, QStringLiteral("cviceni/b-utok-2.jpg"));
        // Each pair gives the name in this catalogue and the name in the one at home. The files
        // have to be byte for byte equal, so a drawing encoded again on its way would fail.
        for (const auto &[doKatalogu, zKatalogu] :
             {std::pair{"b-utok-2", "b-utok"}, {"c-obrana", "c-obrana"}}) {
            const QString jpg = QStringLiteral("cviceni/%1.jpg");
            QCOMPARE(readFile(jinde.filePath(jpg.arg(QLatin1StringView(doKatalogu)))),
                     readFile(m_dir->filePath(jpg.arg(QLatin1StringView(zKatalogu)))));
        }
        QCOMPARE(readFile(jinde.filePath(QStringLiteral("text/b-utok-2.txt"))),
                 readFile(m_dir->filePath(QStringLiteral("text/b-utok.txt"))));
    }

    // Saved again here, the plan holds the same drills and asks nothing more once they are in.
    const QString znovu = jinde.filePath(QStringLiteral("znovu.kalimor"));
    ulozPlan(znovu);
    // Questions pile up across restarts, so the first opening's has to be dropped before counting
    // anew.
    m_reporter->questions.clear();
    novyStart();
    otevri(znovu);
    // Added drills are now found in the catalogue and need no question. Drills kept only for the
    // plan are still foreign to it, so the same question comes once more.
    QCOMPARE(m_reporter->questions.size(), add ? 0 : 1);
    klikni(m_okno->ui.NextButton);
    ulozJpeg(QStringLiteral("znovu.jpg"));
    QVERIFY(readFile(m_dir->filePath(QStringLiteral("znovu.jpg"))) == doma);
    // The second WorkDir is a local variable and goes before cleanup() runs, so the window has to
    // be closed here while the directory still exists.
    konec();
}

// What main() does with the command line's plans, named relative to the working directory.
void TestPlanFiles::commandLine()
{
    novyStart();
    vyplnVse();
    // The space in the name checks that it is taken as one name.
    ulozPlan(m_dir->filePath(QStringLiteral("tyden 12.kalimor")));
    const QStringList puvodni = snimek(*m_okno);

    novyStart();
    // Relative on purpose: it is found only because the working directory is that of m_dir.
    m_okno->OtevritPlanZPrikazoveRadky({QStringLiteral("tyden 12.kalimor")});
    QCOMPARE(m_reporter->messages, QStringList());
    QCOMPARE(stav(*m_okno), QStringLiteral("page 2, back 1, next ") + DalsiText);
    QCOMPARE(snimek(*m_okno), puvodni);

    novyStart();
    // The first plan opens as usual. The second was never created, and the message still says only
    // that it was one too many, not that it cannot be opened.
    m_okno->OtevritPlanZPrikazoveRadky(
        {QStringLiteral("tyden 12.kalimor"), QStringLiteral("dalsi.kalimor")});
    QCOMPARE(m_reporter->messages,
             QStringList{QStringLiteral(
                 "Kalimor otevírá jen jeden plán; tyto se neotevřely: dalsi.kalimor.")});
    QCOMPARE(snimek(*m_okno), puvodni);
}

void TestPlanFiles::commandLineWithoutPlan()
{
    novyStart();
    const QStringList pred = snimek(*m_okno);
    // Started without arguments, the program has to show its plain first page and say nothing.
    m_okno->OtevritPlanZPrikazoveRadky({});
    QCOMPARE(snimek(*m_okno), pred);
    QCOMPARE(stav(*m_okno), QStringLiteral("page 0, back 0, next ") + DalsiText);

    m_okno->OtevritPlanZPrikazoveRadky({QStringLiteral("chybi.kalimor")});
    QCOMPARE(m_reporter->messages.size(), 1);
    // The plan is named as it was given, not by its full path.
    QVERIFY(m_reporter->messages[0].startsWith(
        QStringLiteral("Plán „chybi.kalimor“ nelze otevřít. Soubor nelze otevřít: ")));
    QCOMPARE(snimek(*m_okno), pred);
    QCOMPARE(stav(*m_okno), QStringLiteral("page 0, back 0, next ") + DalsiText);
}

// A comment longer than the file takes is refused before the dialog is shown.
void TestPlanFiles::planTheFileCannotHoldIsNotSaved()
{
    novyStart();
    // Three clicks lead from the first page to the last, where the button for saving the plan is.
    for (int page = 0; page < 3; ++page)
        klikni(m_okno->ui.NextButton);
    // Set directly, since typing 70000 characters key by key would serve nothing here. The limit
    // for one text is 65536.
    Plan->FHra->FKomentar->setText(QString(70000, u'k'));
    int asked = 0;
    // Counts its calls, and would return a usable path, so a save that skipped the check would
    // leave a file behind and be caught below.
    SouborPlanu::setSaveDialog([&](QWidget *, const QString &) {
        ++asked;
        return m_dir->filePath(QStringLiteral("plan.kalimor"));
    });
    klikni(m_okno->ui.UlozitPlanButton);
    QCOMPARE(asked, 0);
    QCOMPARE(m_reporter->messages,
             QStringList{QStringLiteral("Plán nelze uložit. Text položky „komentar“ části „Hra:“ "
                                        "je příliš dlouhý (70000 znaků, nejvýše 65536).")});
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("plan.kalimor"))));
}

// A folder that is a regular file stops root too; the file there before is kept.
void TestPlanFiles::saveFailureNamesTheFile()
{
    m_dir->addFile(QStringLiteral("soubor"), "obsah");
    const QString cil = m_dir->filePath(QStringLiteral("soubor/plan.kalimor"));
    novyStart();
    for (int page = 0; page < 3; ++page)
        klikni(m_okno->ui.NextButton);
    ulozPlan(cil);
    // A failed write is reported as an error, unlike a plan that cannot be opened, which gives a
    // message.
    QCOMPARE(m_reporter->errors.size(), 1);
    const QString prefix = QStringLiteral("Plán se nepodařilo uložit do souboru „%1“: ")
                               .arg(QDir::toNativeSeparators(cil));
    QVERIFY2(m_reporter->errors[0].startsWith(prefix), qPrintable(m_reporter->errors[0]));
    // Some reason has to follow the prefix. Its wording comes from the system and is not compared.
    QVERIFY(m_reporter->errors[0].size() > prefix.size() + 1);
    QCOMPARE(readFile(m_dir->filePath(QStringLiteral("soubor"))), QByteArray("obsah"));
}

// Qt's save file alone put an empty file in the old plan's place here and reported nothing.
void TestPlanFiles::fullDiskKeepsTheOldPlan()
{
    SmallDisk disk(m_dir->filePath(QStringLiteral("disk")), 64 * 1024);
    // Where such a disk cannot be mounted, the test is skipped, not failed.
    if (!disk.isMounted())
        QSKIP(SmallDisk::skipReason());
    const QString folder = disk.folder();
    const QString cil = folder + QStringLiteral("/plan.kalimor");
    const QByteArray stary = PlanFile::write(PlanFile::Plan());
    QVERIFY(writeFile(cil, stary));
    // The disk is filled only after the old plan is on it, so that plan fits and the new one does
    // not.
    QVERIFY(disk.fill());
    // Hidden files are listed too, so a temporary file left behind by the failed save would show.
    const QStringList pred = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    novyStart();
    vyplnVse();
    ulozPlan(cil);
    QCOMPARE(m_reporter->errors,
             QStringList{QStringLiteral("Plán se nepodařilo uložit do souboru „%1“: No space "
                                        "left on device.")
                             .arg(QDir::toNativeSeparators(cil))});
    QCOMPARE(readFile(cil), stary);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), pred);
}

// A FIFO would have the program wait for a writer before its window shows.
void TestPlanFiles::fifoIsRefusedAtOnce()
{
    const QString fifo =
        WaitingFile::make(m_dir->path(), QStringLiteral("roura"), QStringLiteral("kalimor"));
    QVERIFY(!fifo.isEmpty());
    novyStart();
    const QStringList pred = snimek(*m_okno);
    const QString zprava = QStringLiteral("Plán „%1“ nelze otevřít. Soubor nelze otevřít: není "
                                          "běžný soubor.")
                               .arg(QDir::toNativeSeparators(fifo));
    // Both ways of opening a plan are tried and have to refuse it with the same message. A program
    // that opened the FIFO would hang the test here.
    otevri(fifo);
    m_okno->OtevritPlanZPrikazoveRadky({fifo});
    QCOMPARE(m_reporter->messages, QStringList({zprava, zprava}));
    QCOMPARE(snimek(*m_okno), pred);
}

void TestPlanFiles::cancelledDialogsDoNothing()
{
    novyStart();
    const QStringList pred = snimek(*m_okno);
    const QStringList soubory = m_dir->entries();
    // An empty path is what a cancelled dialog returns.
    otevri(QString());
    QCOMPARE(snimek(*m_okno), pred);
    QCOMPARE(stav(*m_okno), QStringLiteral("page 0, back 0, next ") + DalsiText);
    for (int page = 0; page < 3; ++page)
        klikni(m_okno->ui.NextButton);
    ulozPlan(QString());
    // The directory listing is the same as before, so a cancelled save created nothing.
    QCOMPARE(m_dir->entries(), soubory);
    QCOMPARE(m_reporter->messages, QStringList());
    QCOMPARE(m_reporter->errors, QStringList());
}

// A dialog that moves the working directory does not move the catalogue away from the plan.
void TestPlanFiles::workingDirectoryIsKept()
{
    novyStart();
    vyplnVse();
    // A plain temporary directory, which does not become the working directory by itself; only the
    // dialog functions below move there.
    QTemporaryDir jinde;
    const QString soubor = jinde.filePath(QStringLiteral("plan.kalimor"));
    QString navrh;
    SouborPlanu::setSaveDialog([&](QWidget *, const QString &proposed) {
        // Noted before the directory is changed, so it shows what the program proposed from its
        // own working directory.
        navrh = proposed;
        QDir::setCurrent(jinde.path());
        return soubor;
    });
    klikni(m_okno->ui.UlozitPlanButton);
    // Both sides have to be in canonical form, because the temporary folder may be reached through
    // a symbolic link.
    QCOMPARE(QDir::currentPath(), QDir(m_dir->path()).canonicalPath());
    QCOMPARE(navrh, QDir(QDir::currentPath()).filePath(QStringLiteral("plan.kalimor")));
    const QStringList puvodni = snimek(*m_okno);

    novyStart();
    QString slozka;
    SouborPlanu::setOpenDialog([&](QWidget *, const QString &folder) {
        slozka = folder;
        QDir::setCurrent(jinde.path());
        return soubor;
    });
    klikni(m_okno->ui.OtevritPlanButton);
    QCOMPARE(slozka, QDir(m_dir->path()).canonicalPath());
    QCOMPARE(QDir::currentPath(), QDir(m_dir->path()).canonicalPath());
    // The drawings were looked up in the catalogue of the working directory.
    QCOMPARE(m_reporter->messages, QStringList());
    QCOMPARE(snimek(*m_okno), puvodni);
}

// Qt's own dialog, answered with full paths: it proposes plan.kalimor in the working
// directory, shows plan files, and adds the extension to a name typed without it.
void TestPlanFiles::defaultSaveDialog()
{
    novyStart();
    for (int page = 0; page < 3; ++page)
        klikni(m_okno->ui.NextButton);
    // The starting values here and below are the opposite of what is expected, so the checks
    // cannot pass if the dialog was never seen.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString suffix;
    QStringList proposed;
    QString folder;
    bool confirmsOverwrite = false;
    // Has to be set up before the click, which does not return while the dialog is open. Returning
    // false leaves a modal window that is not the file dialog alone.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        mode = dialog->acceptMode();
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        proposed = dialog->selectedFiles();
        folder = dialog->directory().absolutePath();
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // Typed without an extension; the file has to appear as utery.kalimor.
        typeFileName(dialog, m_dir->filePath(QStringLiteral("utery")));
        // accept() is protected in QFileDialog but public in QDialog, so it is called through the
        // base class and still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
        return true;
    });
    klikni(m_okno->ui.UlozitPlanButton);

    QCOMPARE(mode, QFileDialog::AcceptSave);
    QCOMPARE(filters, QStringList{QStringLiteral("Plány programu Kalimor (*.kalimor)")});
    QCOMPARE(suffix, QStringLiteral("kalimor"));
    QCOMPARE(proposed,
             QStringList{QDir(QDir::currentPath()).filePath(QStringLiteral("plan.kalimor"))});
    QCOMPARE(folder, QDir::currentPath());
    QVERIFY(confirmsOverwrite);
    QCOMPARE(m_reporter->errors, QStringList());
    const QByteArray saved = readFile(m_dir->filePath(QStringLiteral("utery.kalimor")));
    QVERIFY(PlanFile::read(saved).ok());
}

void TestPlanFiles::defaultSaveDialogAsksBeforeReplacing()
{
    const QString cil = m_dir->filePath(QStringLiteral("plan.kalimor"));
    // This text is no valid plan, so whether the file can be read as one tells below whether it
    // was replaced.
    m_dir->addFile(QStringLiteral("plan.kalimor"), "the plan saved before");
    novyStart();
    for (int page = 0; page < 3; ++page)
        klikni(m_okno->ui.NextButton);
    // Declining comes first: once the file has been replaced it is a valid plan, and a refusal
    // could no longer be told from a replacement.
    for (const bool replace : {false, true}) {
        bool asked = false;
        saveAsInTheNextDialog(cil, replace, asked);
        klikni(m_okno->ui.UlozitPlanButton);
        QVERIFY(asked);
        // Declined, the old text stays and does not read as a plan; confirmed, the new plan does.
        QCOMPARE(PlanFile::read(readFile(cil)).ok(), replace);
    }
    QCOMPARE(m_reporter->errors, QStringList());
}

void TestPlanFiles::defaultOpenDialog()
{
    novyStart();
    vyplnVse();
    ulozPlan(m_dir->filePath(QStringLiteral("plan.kalimor")));
    const QStringList puvodni = snimek(*m_okno);

    novyStart();
    // Starts as a mode other than the expected one, so the check below needs the dialog to have
    // been seen.
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QStringList filters;
    QString folder;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        fileMode = dialog->fileMode();
        filters = dialog->nameFilters();
        folder = dialog->directory().absolutePath();
        typeFileName(dialog, m_dir->filePath(QStringLiteral("plan.kalimor")));
        static_cast<QDialog *>(dialog)->accept();
        return true;
    });
    klikni(m_okno->ui.OtevritPlanButton);
    QCOMPARE(fileMode, QFileDialog::ExistingFile);
    // The filter for plan files comes first, and the second lets a plan under any other name be
    // chosen.
    QCOMPARE(filters, (QStringList{QStringLiteral("Plány programu Kalimor (*.kalimor)"),
                                   QStringLiteral("Všechny soubory (*)")}));
    QCOMPARE(folder, QDir::currentPath());
    QCOMPARE(snimek(*m_okno), puvodni);
}

// Provides main() with a QApplication, which the windows need. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestPlanFiles)
#include "tst_planfiles.moc"
