// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/GUI.h"

#include "catalogue/CviceniSNakresem.h"
#include "plan/RadkyPlanu.h"
#include "plan/Trenink.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/Reporter.h"
#include "sheet/Cviceni.h"
#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/PickerScope.h"
#include "support/ReporterRecorder.h"
#include "support/WorkDir.h"
#include "wizard/Vystup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Drives the wizard's main window as a user does, with clicks, typing, Tab and Alt accelerators,
// and checks what reached the global Plan, the widgets and the recorded messages. The typing
// helpers act on the widget that has the focus, so a test that types must first show and activate
// the window, then go to its page with naStranku(). A slot whose name ends in _data supplies the
// rows that the slot of the same name fetches. Working directory, recorder and windows are locals
// of a test, and cleanup() then checks that no window outlived them.
const QString DalsiText = QStringLiteral("&Další  >>");
const QString UkoncitText = QStringLiteral("&Ukončit");
const QString MinusText =
    QStringLiteral("Dostali jste se s časem do mínusu. Upravte časové rozvržení.");
// Like the message above, compared letter for letter with what the program reports, so it stays
// without diacritics here.
const QString DelkaText = QStringLiteral("Spatne zadana delka treninku...");

// A fresh working directory for one test, holding the given files.
class TSlozka : public WorkDir {
public:
    // The files are written in the body, after the base class has entered the new folder, because
    // addFile() resolves its path against the current directory.
    explicit TSlozka(const QList<std::pair<QString, QByteArray>> &soubory = {})
    {
        for (const auto &[jmeno, obsah] : soubory)
            addFile(jmeno, obsah);
    }
};

bool ukaz(TForm1 &okno)
{
    return activateWindow(okno);
}

void klikni(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Clicks into the box, replaces its text by typing, and stays in it.
void napis(QWidget *box, const QString &text)
{
    // The keys go to whatever has the focus after the click, as real typing would, and not to box
    // itself. The window must be active, or there is no such widget.
    klikni(box);
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    // Deleting is a step of its own so that an empty text leaves an empty box: keyClicks() would
    // send nothing and the old text would just stay selected.
    QTest::keyClick(focus, Qt::Key_Delete);
    QTest::keyClicks(focus, text);
}

// Presses the key with Alt where the focus is: a button's accelerator.
void stiskni(Qt::Key key)
{
    // The button's click need not be over when the key event returns, so callers wait for its
    // effect with QTRY_COMPARE.
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
}

// Tests use this to commit what they typed: the window takes a box's text when the box is left,
// not while it is typed.
void tab()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// The control that has the focus, by name; a row's boxes by their row's title.
QString kdoMaFokus()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("nobody");
    // When the focus is in the line edit inside a combo box, the combo box is what gets reported.
    if (auto *combo = qobject_cast<QComboBox *>(focus->parentWidget()))
        focus = combo;
    // Rows share object names such as FMinutEdit, so the title goes in front to tell them apart,
    // as in "Hra: FKomentar".
    if (auto *radek = qobject_cast<TCviceni *>(focus->parentWidget()))
        return radek->DejNazev() + u' ' + focus->objectName();
    return focus->objectName();
}

// Runs the application's message loop, does the step in it, and returns the loop's exit code:
// 0 when the step ended the program. A step that does not end it gives up after a while with 1.
int konciProgram(const std::function<void()> &krok)
{
    QTimer pojistka;
    pojistka.setSingleShot(true);
    QObject::connect(&pojistka, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // Ten seconds keep a step that fails to end the program from hanging the test. The timer is a
    // local, so once the loop has returned it cannot end the loop of a later test.
    pojistka.start(10000);
    // The zero delay makes the step run inside the loop: a quit requested before exec() would have
    // no loop to end.
    QTimer::singleShot(0, qApp, krok);
    return QApplication::exec();
}

void naStranku(TForm1 &okno, int stranka)
{
    // Goes forward by real clicks, so what Next does on leaving a page happens too. A window
    // already at that page or past it is left alone. The pages on the way must let Next through,
    // as the loop ends just when the page is reached.
    while (okno.ui.PageControl1->currentIndex() < stranka)
        klikni(okno.ui.NextButton);
}

// Calls act with the picker as soon as it is shown; a picker still open then is closed.
void veVyberu(std::function<void(TForm2 &)> act, int pokusu = 500)
{
    // Call this before the click that opens the picker: that click returns after the picker is
    // closed, so the work has to be waiting in the event loop. The callback is captured by value
    // because this function returns long before it runs.
    QTimer::singleShot(10, [act, pokusu] {
        if (Form2 && Form2->isVisible()) {
            act(*Form2);
            // An act that pressed OK has already hidden the dialog. Otherwise it is rejected here,
            // so that the click that opened it can return.
            if (Form2->isVisible())
                Form2->reject();
        } else if (pokusu > 0) {
            // Each retry is a new single shot with one try fewer: 500 tries at 10 ms give up after
            // about 5 seconds.
            veVyberu(act, pokusu - 1);
        }
    });
}

// How the main window stands once a modal window it opened is closed: as the platform leaves
// it, or made sure: the window system hands it the focus back, or leaves no window active (as
// an X server without a window manager does).
enum class PoZavreni { JakJeNecha, FokusVracen, ZadneOkno };

// Puts the window into the chosen state; JakJeNecha changes nothing. A QVERIFY that fails here
// marks the test as failed but returns from this helper alone, so the caller goes on.
void poZavreni(TForm1 &okno, PoZavreni jak)
{
    if (jak == PoZavreni::FokusVracen)
        QVERIFY(activateWindow(okno));
    else if (jak == PoZavreni::ZadneOkno)
        QApplication::setActiveWindow(nullptr);
}

// The program's messages shown in real boxes, each closed with a click on its OK button; their
// texts are kept.
class SkutecneZpravy {
public:
    // Unlike ReporterRecorder, this opens a box that really takes the activation from the main
    // window, which is what the tests of lost focus need.
    SkutecneZpravy()
    {
        Reporter::setMessageSink([this](const QString &text) {
            zpravy.append(text);
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kalimor"), text, QMessageBox::Ok,
                            QApplication::activeWindow());
            // Scheduled before exec(), which blocks until the box is closed. With the box as the
            // context object the click is dropped if the box is gone first.
            QTimer::singleShot(10, &box, [&box] { klikni(box.button(QMessageBox::Ok)); });
            box.exec();
        });
    }
    // The sink captures this, so it must not outlive the object.
    ~SkutecneZpravy() { Reporter::setMessageSink({}); }

    QStringList zpravy;
};

// The window's focus chain from the window round to it again, by name as kdoMaFokus gives them.
QStringList retezecFokusu(QWidget &okno)
{
    QStringList retezec;
    // Qt's focus chain is a ring that also holds widgets taking no focus, such as labels. The walk
    // ends when it comes back to the window, and equal lists mean the same named widgets in the
    // same order.
    for (QWidget *w = okno.nextInFocusChain(); w && w != &okno; w = w->nextInFocusChain()) {
        if (auto *radek = qobject_cast<TCviceni *>(w->parentWidget()))
            retezec << radek->DejNazev() + u' ' + w->objectName();
        else
            retezec << w->objectName();
    }
    return retezec;
}

// A catalogue to choose from, in a working directory of its own.
void pridejKatalog(WorkDir &slozka)
{
    // Call this before PickerScope is constructed, since the picker scans the catalogue at that
    // moment.
    slozka.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    slozka.addDrawing(QStringLiteral("empty.jpg"), Qt::white);
}

} // namespace

class TestGui : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, when their local windows are already destroyed, so a
    // window found here was left behind.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void startUp();
    void layout_data();
    void layout();
    void fonts();
    void rowsArePlaced();
    void tabOrder_data();
    void tabOrder();
    void introFirstLooksTheSame();
    void earlyNextBuildsThePages_data();
    void earlyNextBuildsThePages();

    void nextAndBack();
    void closingEndsOnAnyPage_data();
    void closingEndsOnAnyPage();

    void unitLength_data();
    void unitLength();
    void headerTexts();
    void trainingNumber_data();
    void trainingNumber();
    void trainingNumberNeverEntered();
    void pictureWidth_data();
    void pictureWidth();
    void focusText_data();
    void focusText();

    void headerNextGivesTheGameTheWholeLength();
    void budgetOnTheMainPart_data();
    void budgetOnTheMainPart();
    void leavingTheGameRowDoesNotRecompute();

    void minutesLeftForThePickerReachThePlan_data();
    void minutesLeftForThePickerReachThePlan();
    void aRowChangedAfterTheOverdrawMessageCounts_data();
    void aRowChangedAfterTheOverdrawMessageCounts();
    void minutesLeftForAnotherWindowReachThePlan();
    void lengthTypedBeforeAltDReachesTheGame();
    void dateTypedBeforeAltDReachesTheHeader();
    void overdrawTypedBeforeAltDIsRefused();
    void widthTypedBeforeAltZAndAltDKeepsItsHeight();
    void printingByAltVTakesNoTypedWidth();

    void listFiles_data();
    void listFiles();
    void aFolderIsNoListFile();
    void listEntriesArePicked();
};

// Pins the state of a window that nobody has touched: page, captions, default values, focus, size,
// pictures and empty lists.
void TestGui::startUp()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));

    // Constructing the window is expected to set the globals Form1 and Plan, through which the
    // other tests reach it.
    QCOMPARE(Form1, &okno);
    QVERIFY(Plan);
    QCOMPARE(okno.ui.PageControl1->currentWidget(), okno.ui.TabSheet1);
    QVERIFY(!okno.ui.BackButton->isEnabled());
    QCOMPARE(okno.ui.NextButton->text(), DalsiText);
    QCOMPARE(okno.ui.DelkaTreninku->text(), QStringLiteral("120"));
    QCOMPARE(okno.ui.SirkaObrazku->text(), QStringLiteral("800"));
    QCOMPARE(okno.ui.VyskaObrazku->text(), QStringLiteral("1131"));
    QVERIFY(!okno.ui.VyskaObrazku->isEnabled());
    QCOMPARE(Plan->FDelka, 120);
    // The game has no minutes yet although the length is 120: it receives them when Next leaves
    // the header page.
    QCOMPARE(Plan->FHra->FMinuty, 0);
    QCOMPARE(QApplication::focusWidget(), okno.ui.NextButton);
    QVERIFY(recorder.errors.isEmpty());
    QVERIFY(recorder.messages.isEmpty());

    QCOMPARE(okno.windowTitle(), QStringLiteral("Kalimor"));
    QCOMPARE(okno.size(), QSize(631, 442));
    // Equal minimum and maximum sizes mean that the window cannot be resized, which the fixed
    // coordinates in layout_data() rely on.
    QCOMPARE(okno.minimumSize(), okno.maximumSize());
    QCOMPARE(okno.pos(), QPoint(175, 129));

    // The intro picture, decoded by the program's codec, shown unscaled on both pages.
    const QImage uvod = Jpeg::decode(Files::readAll(QStringLiteral(":/uvod.jpg")));
    QCOMPARE(uvod.size(), QSize(285, 345));
    // Images of different pixel formats do not compare equal, and the pixmap may hold another
    // format than the decoded picture, so it is converted first.
    QCOMPARE(okno.ui.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB888), uvod);
    QCOMPARE(okno.ui.Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB888), uvod);
    QVERIFY(!okno.ui.Image1->hasScaledContents());
    QCOMPARE(okno.ui.Image1->alignment(), Qt::AlignLeft | Qt::AlignTop);

    for (QComboBox *seznam : {okno.ui.NazevDruzstva, okno.ui.Obdobi}) {
        QVERIFY(seznam->isEditable());
        // Text typed into the box must not become a new entry of the list.
        QCOMPARE(seznam->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(seznam->count(), 0);
        QCOMPARE(seznam->currentText(), QString());
    }
    for (QCheckBox *tema : okno.findChildren<QCheckBox *>())
        QVERIFY(!tema->isChecked());
}

void TestGui::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // The widget's object name serves twice, as the name of the data row and as the key by which
    // layout() finds the widget.
    auto row = [](const char *name, const char *parent, QRect geometry, const QString &text) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry
                            << text;
    };
    // The ampersand belongs to the expected text: it makes the letter after it the accelerator,
    // here Alt+D, which later tests press through stiskni().
    row("NextButton", "TForm1", {528, 411, 75, 25}, DalsiText);
    row("BackButton", "TForm1", {448, 411, 75, 25}, QStringLiteral("<<  &Zpět"));
    row("PageControl1", "TForm1", {5, 8, 621, 393}, {});

    row("Image1", "TabSheet1", {8, 8, 285, 345}, {});
    row("Nadpis1", "TabSheet1", {296, 8, 311, 64}, QStringLiteral("Kalimor 1.0"));
    row("AutorPanel", "TabSheet1", {384, 288, 209, 81}, {});
    row("LineLabel", "AutorPanel", {10, 2, 0, 13}, QString(61, u'-'));
    row("AutorLabel", "AutorPanel", {30, 20, 0, 13}, QStringLiteral("Autor:"));
    row("MyNameLabel", "AutorPanel", {101, 20, 0, 13}, QStringLiteral("Kalimor"));
    row("EmailLabel", "AutorPanel", {30, 36, 0, 13}, QStringLiteral("E-mail:"));
    row("WebLabel", "AutorPanel", {30, 52, 0, 13}, QStringLiteral("Web:"));

    row("Nadpis2", "TabSheet2", {16, 8, 0, 27}, QStringLiteral("Údaje o tréninkové jednotce"));
    row("ZamereniTreninku", "TabSheet2", {32, 232, 545, 129},
        QStringLiteral("  Zaměření trénikové jednotky na  "));
    row("VedlejsiUdaje", "TabSheet2", {32, 128, 545, 81}, QStringLiteral("  Vedlejší údaje  "));
    row("ZakladniUdaje", "TabSheet2", {32, 48, 545, 57}, QStringLiteral("  Základní údaje  "));
    // Positions count from the parent, not from the window: this label at (40, 28) in a box at
    // (32, 48) lies at (72, 76) on the page.
    row("Label1", "ZakladniUdaje", {40, 28, 0, 13}, QStringLiteral("Délka tréninkové jednotky:"));
    row("DelkaTreninku", "ZakladniUdaje", {176, 24, 33, 21}, QStringLiteral("120"));
    row("Label2", "ZakladniUdaje", {220, 28, 0, 13}, QStringLiteral("minut"));
    row("Label3", "VedlejsiUdaje", {40, 28, 0, 13}, QStringLiteral("Název družstva:"));
    row("NazevDruzstva", "VedlejsiUdaje", {136, 24, 137, 21}, {});
    row("Label5", "VedlejsiUdaje", {40, 52, 0, 13}, QStringLiteral("Období:"));
    row("Obdobi", "VedlejsiUdaje", {136, 48, 137, 21}, {});
    row("Label4", "VedlejsiUdaje", {304, 28, 0, 13}, QStringLiteral("Číslo tréninku:"));
    row("Mikrocyklus", "VedlejsiUdaje", {392, 24, 25, 21}, {});
    row("Label6", "VedlejsiUdaje", {304, 52, 0, 13}, QStringLiteral("Datum konání:"));
    row("Datum", "VedlejsiUdaje", {392, 48, 89, 21}, {});
    row("Tema1", "ZamereniTreninku", {40, 32, 201, 17},
        QStringLiteral("nácvik útoku a útočných kombinací"));
    row("Tema2", "ZamereniTreninku", {40, 64, 201, 17}, QStringLiteral("nácvik obrany"));
    row("Tema3", "ZamereniTreninku", {40, 96, 201, 17},
        QStringLiteral("nácvik standartních situací"));
    row("Tema4", "ZamereniTreninku", {304, 32, 201, 17},
        QStringLiteral("cvičení individuální techniky"));
    row("Tema5", "ZamereniTreninku", {304, 64, 201, 17}, QStringLiteral("trénink střelby"));
    row("Tema6", "ZamereniTreninku", {304, 96, 201, 17}, QStringLiteral("trénink brankářů"));

    row("Nadpis3", "TabSheet3", {16, 8, 0, 27}, QStringLiteral("Stavba tréninkové jednotky"));
    row("Priprava", "TabSheet3", {32, 42, 545, 75}, QStringLiteral("  Přípravná fáze  "));
    row("Zaver", "TabSheet3", {32, 296, 545, 75}, QStringLiteral("  Závěrečná fáze  "));
    row("HlavniCast", "TabSheet3", {32, 128, 545, 153}, QStringLiteral("  Hlavní část  "));

    row("Nadpis4", "TabSheet4", {16, 8, 0, 27}, QStringLiteral("Plán byl vygenerován!!!"));
    row("Image2", "TabSheet4", {304, 16, 285, 345}, {});
    row("Ulozit", "TabSheet4", {24, 56, 257, 137}, QStringLiteral("  Uložit na disk (JPG)  "));
    row("Vytisknout", "TabSheet4", {24, 216, 257, 137},
        QStringLiteral("  Vytisknout na tiskárně  "));
    row("Label8", "Ulozit", {64, 32, 0, 13}, QStringLiteral("Šířka v pixelech:"));
    row("SirkaObrazku", "Ulozit", {160, 29, 33, 21}, QStringLiteral("800"));
    row("Label9", "Ulozit", {64, 57, 0, 13}, QStringLiteral("Výška v pixelech:"));
    row("VyskaObrazku", "Ulozit", {160, 53, 33, 21}, QStringLiteral("1131"));
    row("SaveButton", "Ulozit", {80, 90, 97, 25}, QStringLiteral("&Uložit"));
    row("TiskButton", "Vytisknout", {80, 58, 97, 25}, QStringLiteral("&Vytisknout"));
}

// A width of 0 in the table marks a label that sizes itself to its text.
void TestGui::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    TSlozka slozka;
    // The window is not shown: the geometry must already be right once it is constructed.
    TForm1 okno;
    const QWidget *widget = okno.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // The width of such a label depends on the font in use, so just its position and height are
    // exact. The width must at least hold the text, or it would be cut off.
    if (geometry.width() == 0) {
        QCOMPARE(widget->pos(), geometry.topLeft());
        QCOMPARE(widget->height(), geometry.height());
        QVERIFY(widget->width() >= widget->sizeHint().width());
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }

    // Text is compared for these four kinds of widget. For the others, such as the page control or
    // a combo box, the text column is not read. Check boxes count as buttons here.
    if (auto *label = qobject_cast<const QLabel *>(widget))
        QCOMPARE(label->text(), text);
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        QCOMPARE(button->text(), text);
    else if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        QCOMPARE(edit->text(), text);
    else if (auto *box = qobject_cast<const QGroupBox *>(widget))
        QCOMPARE(box->title(), text);
}

void TestGui::fonts()
{
    TSlozka slozka;
    TForm1 okno;
    const TForm1Ui &ui = okno.ui;

    // The face a family is shown in here: its own, or where it is missing, its stand-in's.
    auto faceOf = [](const QString &family) { return QFontInfo(QFont(family)).family(); };
    const QString dialogFace = faceOf(QStringLiteral("MS Sans Serif"));
    const QString headingFace = faceOf(QStringLiteral("Arial"));
    auto face = [](const QWidget *w) { return QFontInfo(w->font()).family(); };
    auto isForm = [&](const QWidget *w) {
        return face(w) == dialogFace && w->font().pixelSize() == 11 && !w->font().bold();
    };
    auto isBox = [&](const QWidget *w) {
        return face(w) == dialogFace && w->font().pixelSize() == 11 && w->font().bold();
    };
    auto isHeading = [&](const QWidget *w, int pixelSize) {
        return face(w) == headingFace && w->font().pixelSize() == pixelSize && w->font().bold();
    };

    QVERIFY(isForm(&okno));
    QVERIFY(isForm(ui.NextButton));
    QVERIFY(isForm(ui.LineLabel));
    QVERIFY(isForm(ui.MyNameLabel));
    for (const QWidget *w : {ui.AutorLabel, ui.EmailLabel, ui.WebLabel})
        QVERIFY(isBox(w));
    QVERIFY(isHeading(ui.Nadpis1, 27));
    QCOMPARE(ui.Nadpis1->alignment(), Qt::AlignCenter);
    QVERIFY(ui.Nadpis1->wordWrap());
    for (const QWidget *w : {ui.Nadpis2, ui.Nadpis3, ui.Nadpis4})
        QVERIFY(isHeading(w, 23));

    for (const QGroupBox *box : okno.findChildren<QGroupBox *>()) {
        QVERIFY2(isBox(box), qPrintable(box->objectName()));
        for (const QWidget *child : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Plan rows set their own fonts, which rowsArePlaced() checks.
            if (qobject_cast<const TCviceni *>(child))
                continue;
            // Within a box the edits, combo boxes and push buttons share its bold font, while
            // labels and check boxes have the form's regular one.
            const bool textInBoxFont = qobject_cast<const QLineEdit *>(child) ||
                                       qobject_cast<const QComboBox *>(child) ||
                                       qobject_cast<const QPushButton *>(child);
            QVERIFY2(textInBoxFont ? isBox(child) : isForm(child), qPrintable(child->objectName()));
        }
    }
}

void TestGui::rowsArePlaced()
{
    TSlozka slozka;
    TForm1 okno;
    const TForm1Ui &ui = okno.ui;
    // Maps the section named in a row's description to the box that must hold it. A section
    // missing here would give a null pointer and fail the comparison of parents.
    const QHash<TRadekPlanu::Skupina, QGroupBox *> skupiny = {
        {TRadekPlanu::Skupina::Priprava, ui.Priprava},
        {TRadekPlanu::Skupina::HlavniCast, ui.HlavniCast},
        {TRadekPlanu::Skupina::Zaver, ui.Zaver}};
    // RadkyPlanu describes the rows, and popis.radek(*Plan) turns a description into the row of
    // the current plan.
    for (const TRadekPlanu &popis : RadkyPlanu) {
        TCviceni *radek = popis.radek(*Plan);
        QCOMPARE(radek->parentWidget(), skupiny.value(popis.skupina));
        QCOMPARE(radek->pos(), QPoint(2, popis.top));
        // The window is never shown here, so isVisible() would be false for each row; isHidden()
        // tells whether the row itself was hidden.
        QVERIFY(!radek->isHidden());
        // Regular again with the box's face and size, but the minutes stay bold.
        QVERIFY(!radek->font().bold());
        QCOMPARE(radek->font().pixelSize(), 11);
        QVERIFY(!radek->FNazev->font().bold());
        QVERIFY(!radek->FKomentar->font().bold());
        QVERIFY(radek->FMinutEdit->font().bold());
    }
    QCOMPARE(Plan->FHra->FMinutEdit->geometry(), QRect(163, 1, 30, 21));
}

void TestGui::tabOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("order");

    // The leading space joins the name to the row's title just as kdoMaFokus() does.
    const QString min = QStringLiteral(" FMinutEdit");
    const QString kom = QStringLiteral(" FKomentar");
    // Each list begins with Next, which is expected to have the focus when its page appears.
    QTest::newRow("intro") << 0 << QStringList{"NextButton", "OtevritPlanButton", "SezonaButton"};
    QTest::newRow("header") << 1
                            << QStringList{"NextButton",   "BackButton", "Tema1",  "Tema2",
                                           "Tema3",        "Tema4",      "Tema5",  "Tema6",
                                           "Mikrocyklus",  "Datum",      "Obdobi", "NazevDruzstva",
                                           "DelkaTreninku"};
    // The rows with a fixed name stop at minutes and comment, the drill rows at their minutes, and
    // the game at its comment alone, since its minutes are computed.
    QTest::newRow("main part") << 2
                               << QStringList{"NextButton",
                                              "BackButton",
                                              "Rozběhání a protažení:" + min,
                                              "Rozběhání a protažení:" + kom,
                                              "Základní rozchytání brankářů:" + min,
                                              "Základní rozchytání brankářů:" + kom,
                                              "Trénink fyzické kondice:" + min,
                                              "Trénink fyzické kondice:" + kom,
                                              "Závěrečný výklus:" + min,
                                              "Závěrečný výklus:" + kom,
                                              "Cvičení 1:" + min,
                                              "Cvičení 2:" + min,
                                              "Cvičení 3:" + min,
                                              "Cvičení 4:" + min,
                                              "Hra:" + kom};
    QTest::newRow("finish") << 3 << QStringList{"NextButton",   "BackButton", "SaveButton",
                                                "SirkaObrazku", "TiskButton", "UlozitPlanButton"};
}

void TestGui::tabOrder()
{
    QFETCH(int, page);
    QFETCH(QStringList, order);

    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, page);
    QCOMPARE(okno.ui.PageControl1->currentIndex(), page);

    QStringList visited;
    // Takes one stop more than the list has, to see the ring close: three names on the intro page
    // give four visits, the last of them NextButton again.
    for (qsizetype i = 0; i <= order.size(); ++i) {
        visited << kdoMaFokus();
        tab();
    }
    // Round the page and back to where it started.
    QCOMPARE(visited, order + QStringList{order.first()});
}

// Built with its intro page alone, the window looks as the whole one does, and once it has its
// other pages it is the whole one: the same picture, the same focus chain.
void TestGui::introFirstLooksTheSame()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    QImage cele;
    QStringList celyRetezec;
    {
        // The block destroys this window before the second one is built. The check below that Plan
        // is null depends on it.
        TForm1 okno;
        QVERIFY(ukaz(okno));
        cele = okno.grab().toImage();
        celyRetezec = retezecFokusu(okno);
    }
    TForm1 okno(nullptr, TForm1::Pages::IntroFirst);
    QVERIFY(ukaz(okno));
    // At this point just the intro page exists and no plan does, yet the picture must already
    // match the whole window.
    QCOMPARE(okno.ui.PageControl1->count(), 1);
    QVERIFY(!Plan);
    QCOMPARE(okno.grab().toImage(), cele);

    okno.completePages();
    QCOMPARE(okno.ui.PageControl1->count(), 4);
    QVERIFY(Plan);
    QCOMPARE(okno.grab().toImage(), cele);
    // Pages added later must join the focus chain at the same places, or Tab would take another
    // way through the window.
    QCOMPARE(retezecFokusu(okno), celyRetezec);
    QCOMPARE(recorder.errors, QStringList());
}

void TestGui::earlyNextBuildsThePages_data()
{
    QTest::addColumn<bool>("key");
    QTest::newRow("click") << false;
    QTest::newRow("Alt+D") << true;
}

// Next pressed before the pages after the intro page are built builds them and goes on, and the
// rest of the way is as in a window built whole.
void TestGui::earlyNextBuildsThePages()
{
    QFETCH(bool, key);
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno(nullptr, TForm1::Pages::IntroFirst);
    QVERIFY(ukaz(okno));
    // The two ways of pressing Next are tested apart because a click and an accelerator reach the
    // button differently.
    if (key)
        stiskni(Qt::Key_D);
    else
        klikni(okno.ui.NextButton);

    // The page is found by name on each try, because it may not exist until Next has built it.
    QTRY_COMPARE(okno.ui.PageControl1->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
    QVERIFY(okno.ui.BackButton->isEnabled());
    QCOMPARE(okno.ui.DelkaTreninku->text(), QStringLiteral("120"));
    napis(okno.ui.DelkaTreninku, QStringLiteral("90"));
    stiskni(Qt::Key_D);
    QTRY_COMPARE(okno.ui.PageControl1->currentIndex(), 2);
    // No row has minutes yet, so the game gets the whole 90.
    QCOMPARE(Plan->FHra->FMinuty, 90);
    stiskni(Qt::Key_D);
    QTRY_COMPARE(okno.ui.PageControl1->currentIndex(), 3);
    QCOMPARE(recorder.messages, QStringList());
}

void TestGui::nextAndBack()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    const TForm1Ui &ui = okno.ui;
    // Checks page, Back and caption together: Back is off on page 0 alone, and Next reads Ukončit
    // on page 3 alone.
    auto stav = [&](int page, bool back, const QString &next) {
        return ui.PageControl1->currentIndex() == page && ui.BackButton->isEnabled() == back &&
               ui.NextButton->text() == next;
    };

    klikni(ui.NextButton);
    QVERIFY(stav(1, true, DalsiText));
    klikni(ui.NextButton);
    QVERIFY(stav(2, true, DalsiText));
    klikni(ui.NextButton);
    QVERIFY(stav(3, true, UkoncitText));
    klikni(ui.BackButton);
    QVERIFY(stav(2, true, DalsiText));
    klikni(ui.BackButton);
    QVERIFY(stav(1, true, DalsiText));
    klikni(ui.BackButton);
    QVERIFY(stav(0, false, DalsiText));

    naStranku(okno, 3);
    QVERIFY(stav(3, true, UkoncitText));
    // On the last page the same button ends the program, so the click needs a running loop. The
    // exit code 0 tells this end from the 1 of the fallback timer.
    QCOMPARE(konciProgram([&] { klikni(ui.NextButton); }), 0);
    QVERIFY(!okno.isVisible());
    QVERIFY(recorder.messages.isEmpty());
    QVERIFY(recorder.errors.isEmpty());
}

void TestGui::closingEndsOnAnyPage_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < 4; ++page)
        QTest::addRow("page %d", page) << page;
}

void TestGui::closingEndsOnAnyPage()
{
    QFETCH(int, page);
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, page);

    // Closing happens inside the loop, so that the end of the program shows as exit code 0 on each
    // page, and no message may come up on the way.
    QCOMPARE(konciProgram([&] { okno.close(); }), 0);
    QVERIFY(!okno.isVisible());
    QVERIFY(recorder.messages.isEmpty());
}

void TestGui::unitLength_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("errors");

    // 45 was accepted before each case, so a restored box shows 45.
    const QStringList bad{DelkaText};
    // An empty box, letters and a zero length are refused alike, with the message, and the last
    // good length comes back.
    QTest::newRow("empty") << ""
                           << "45" << 45 << bad << QStringList();
    QTest::newRow("abc") << "abc"
                         << "45" << 45 << bad << QStringList();
    QTest::newRow("000") << "000"
                         << "45" << 45 << bad << QStringList();
    QTest::newRow("0090") << "0090"
                          << "90" << 90 << QStringList() << QStringList();
    // The minus does not count, so this is a length of 30 and not an error.
    QTest::newRow("-30") << "-30"
                         << "30" << 30 << QStringList() << QStringList();
    // The largest value of a 32-bit int is still accepted. The next row is beyond the range and
    // goes to the error box, not to the message box, though 45 comes back there too.
    QTest::newRow("largest") << "2147483647"
                             << "2147483647" << 2147483647 << QStringList() << QStringList();
    QTest::newRow("too large") << "99999999999"
                               << "45" << 45 << QStringList()
                               << QStringList{"'99999999999' is not a valid integer value."};
}

void TestGui::unitLength()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, length);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, errors);

    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 1);
    napis(okno.ui.DelkaTreninku, QStringLiteral("45"));
    tab();
    QCOMPARE(Plan->FDelka, 45);

    napis(okno.ui.DelkaTreninku, typed);
    QCOMPARE(Plan->FDelka, 45); // nothing is taken while typing
    // A click into another box leaves this one, which is when the length is checked.
    klikni(okno.ui.Datum);
    // Even after a refusal the focus must stay where the user clicked and not jump back.
    QCOMPARE(QApplication::focusWidget(), okno.ui.Datum);

    QCOMPARE(okno.ui.DelkaTreninku->text(), shown);
    QCOMPARE(Plan->FDelka, length);
    QCOMPARE(recorder.messages, messages);
    QCOMPARE(recorder.errors, errors);
    // A new length reaches the game only when the header page is left.
    QCOMPARE(Plan->FHra->FMinuty, 0);
}

void TestGui::headerTexts()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 1);
    // A reference into the plan, so the checks below see each change without fetching it again.
    const THlavicka &hlavicka = Plan->FHlavicka;

    // The spaces around the name are typed on purpose: the plan must keep them as they are.
    napis(okno.ui.NazevDruzstva, QStringLiteral("  Dorost B "));
    QVERIFY(hlavicka.FDruzstvo.isEmpty());
    tab();
    QCOMPARE(hlavicka.FDruzstvo, QStringLiteral("  Dorost B "));

    napis(okno.ui.Obdobi, QStringLiteral("podzim 2024"));
    klikni(okno.ui.Datum);
    QCOMPARE(hlavicka.FObdobi, QStringLiteral("podzim 2024"));

    // The box is empty and has had the focus since the click above, so plain typing is enough.
    QTest::keyClicks(okno.ui.Datum, QStringLiteral("v sobotu 3.2."));
    // Here Next is what leaves the box: the date must be taken although no Tab came first.
    klikni(okno.ui.NextButton);
    QCOMPARE(hlavicka.FDatum, QStringLiteral("v sobotu 3.2."));
    QVERIFY(recorder.errors.isEmpty());
}

void TestGui::trainingNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // What is stored keeps the digits alone, so 12a gives 12. A box left empty gives 0, and
    // leading zeros go.
    QTest::newRow("12a") << "12a"
                         << "12";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("leading zeros") << "007"
                                   << "7";
    // The number is text in the header, so it is not bound to the integer range.
    QTest::newRow("long") << "123456789012"
                          << "123456789012";
}

void TestGui::trainingNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 1);

    napis(okno.ui.Mikrocyklus, typed);
    tab();
    // Datum follows Mikrocyklus in the tab order, so a corrected number must not hold the focus
    // back.
    QCOMPARE(QApplication::focusWidget(), okno.ui.Datum);
    QCOMPARE(okno.ui.Mikrocyklus->text(), stored);
    QCOMPARE(Plan->FHlavicka.FCislo, stored);
    QVERIFY(recorder.errors.isEmpty());
}

void TestGui::trainingNumberNeverEntered()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 1);
    // Typing into another box shows that the page was used, while the number's box was never
    // entered.
    napis(okno.ui.Datum, QStringLiteral("1.1."));
    naStranku(okno, 3);
    QCOMPARE(okno.ui.PageControl1->currentIndex(), 3);
    // Stays empty, unlike the 0 that trainingNumber() expects once the empty box has been entered
    // and left.
    QCOMPARE(Plan->FHlavicka.FCislo, QString());
}

void TestGui::pictureWidth_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QStringList>("errors");

    // 750 (height 1060) was accepted before each case.
    QTest::newRow("1000") << "1000"
                          << "1000"
                          << "1414" << QStringList();
    // The heights pin the rounding too: 250 gives 354, but 750 gives 1060 and not three times 354,
    // which is 1062.
    QTest::newRow("0250") << "0250"
                          << "250"
                          << "354" << QStringList();
    QTest::newRow("2750") << "2750"
                          << "2750"
                          << "3889" << QStringList();
    // Unlike the length of the unit, a width without digits is taken as 0, with no report.
    QTest::newRow("abc") << "abc"
                         << "0"
                         << "0" << QStringList();
    // Beyond the integer range the error is reported, and width and height both return to the last
    // good pair.
    QTest::newRow("too large") << "99999999999"
                               << "750"
                               << "1060"
                               << QStringList{"'99999999999' is not a valid integer value."};
}

void TestGui::pictureWidth()
{
    QFETCH(QString, typed);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QStringList, errors);

    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 3);
    napis(okno.ui.SirkaObrazku, QStringLiteral("750"));
    // Leaving the box computes the height, which gives the cases a known pair to fall back to.
    tab();
    QCOMPARE(okno.ui.VyskaObrazku->text(), QStringLiteral("1060"));

    napis(okno.ui.SirkaObrazku, typed);
    klikni(okno.ui.SaveButton->parentWidget()); // a box takes no focus: nothing happens
    QCOMPARE(QApplication::focusWidget(), okno.ui.SirkaObrazku);
    tab();
    // The height box is disabled, so Tab goes on to the print button, even after an error.
    QCOMPARE(QApplication::focusWidget(), okno.ui.TiskButton);

    QCOMPARE(okno.ui.SirkaObrazku->text(), width);
    QCOMPARE(okno.ui.VyskaObrazku->text(), height);
    QCOMPARE(recorder.errors, errors);
    QVERIFY(recorder.messages.isEmpty());
}

void TestGui::focusText_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("focus");

    QTest::newRow("none") << QList<int>() << QString();
    // Each topic is followed by a semicolon and a space, the last one too.
    QTest::newRow("Tema2 and Tema5")
        << QList<int>{2, 5} << QStringLiteral("nácvik obrany; trénink střelby; ");
    // The numbers are ticked out of order, but the text must come in the order Tema1 to Tema6.
    QTest::newRow("all six") << QList<int>{6, 1, 5, 2, 4, 3}
                             << QStringLiteral("nácvik útoku a útočných kombinací; nácvik obrany; "
                                               "nácvik standartních situací; cvičení individuální "
                                               "techniky; trénink střelby; trénink brankářů; ");
}

void TestGui::focusText()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QString, focus);

    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 1);
    // Ticked and unticked again: only the state at Next counts.
    QTest::mouseClick(okno.ui.Tema3, Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(okno.ui.Tema3, Qt::LeftButton, {}, QPoint(6, 8));
    for (int i : ticked) {
        auto *tema = okno.findChild<QCheckBox *>(QStringLiteral("Tema%1").arg(i));
        // The click goes near the left edge, onto the check mark. The middle of this 201 pixel
        // wide control may lie beyond its text, where a click does not tick it.
        QTest::mouseClick(tema, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(tema->isChecked());
    }
    // SestavZamereni() reads the check boxes as they stand, while the plan still has no focus
    // text: it gets one when Next is clicked.
    QCOMPARE(SestavZamereni(), focus);
    QVERIFY(Plan->FHlavicka.FZamereni.isEmpty());

    klikni(okno.ui.NextButton);
    QCOMPARE(Plan->FHlavicka.FZamereni, focus);
}

void TestGui::headerNextGivesTheGameTheWholeLength()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 1);
    napis(okno.ui.DelkaTreninku, QStringLiteral("100"));
    klikni(okno.ui.NextButton);
    QCOMPARE(Plan->FHra->FMinutEdit->text(), QStringLiteral("100"));

    napis(Plan->FRozbehani->FMinutEdit, QStringLiteral("30"));
    // The first Tab goes from the minutes to the comment of the same row, so the row is not left
    // yet and the game keeps 100.
    tab();
    QCOMPARE(Plan->FHra->FMinutEdit->text(), QStringLiteral("100"));
    tab(); // leaves the row
    // Now the row is left, and the game gets what remains: 100 - 30 = 70.
    QCOMPARE(Plan->FHra->FMinutEdit->text(), QStringLiteral("70"));

    klikni(okno.ui.BackButton);
    klikni(okno.ui.NextButton);
    // Next on the header page hands the game the whole length again, though the 30 minutes of the
    // warm-up row are kept. The rest is worked out again when a row is left.
    QCOMPARE(Plan->FHra->FMinuty, 100);
    QCOMPARE(Plan->FRozbehani->FMinuty, 30);
    QVERIFY(recorder.messages.isEmpty());
}

void TestGui::budgetOnTheMainPart_data()
{
    QTest::addColumn<int>("cooldown");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QStringList>("messages");
    // With the 15, 40 and 45 typed in the test, 20 makes exactly 120: the game gets 0 and the page
    // turns. The next row is one minute over, so the game shows -1 and the page stays.
    QTest::newRow("summing to 120") << 20 << 3 << "0" << QStringList();
    QTest::newRow("summing to 121") << 21 << 2 << "-1" << QStringList{MinusText};
}

void TestGui::budgetOnTheMainPart()
{
    QFETCH(int, cooldown);
    QFETCH(int, page);
    QFETCH(QString, game);
    QFETCH(QStringList, messages);

    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 2);
    napis(Plan->FRozbehani->FMinutEdit, QStringLiteral("15"));
    napis(Plan->FCviceni2->FMinutEdit, QStringLiteral("40"));
    napis(Plan->FKondice->FMinutEdit, QStringLiteral("45"));
    // Next is clicked straight from the box: its exits run before the click's work.
    napis(Plan->FVyklus->FMinutEdit, QString::number(cooldown));
    klikni(okno.ui.NextButton);

    QCOMPARE(okno.ui.PageControl1->currentIndex(), page);
    QCOMPARE(Plan->FHra->FMinutEdit->text(), game);
    QCOMPARE(recorder.messages, messages);
    // The caption must agree with the page: Ukončit after the page has turned, Další when it was
    // refused.
    QCOMPARE(okno.ui.NextButton->text(), page == 3 ? UkoncitText : DalsiText);
}

void TestGui::leavingTheGameRowDoesNotRecompute()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 2);
    napis(Plan->FRozbehani->FMinutEdit, QStringLiteral("30"));
    // Clicking into the game's row leaves the warm-up row, so the game is computed: 120 - 30 = 90.
    klikni(Plan->FHra->FKomentar);
    QCOMPARE(Plan->FHra->FMinutEdit->text(), QStringLiteral("90"));
    klikni(okno.ui.BackButton);
    klikni(okno.ui.NextButton);
    // Turning the page back and forth has reset the game to the whole length, while the 30 minutes
    // are still in their row.
    QCOMPARE(Plan->FHra->FMinutEdit->text(), QStringLiteral("120"));

    napis(Plan->FHra->FKomentar, QStringLiteral("turnaj"));
    tab();
    // The game's comment is the last stop on the page, so Tab goes round to Next.
    QCOMPARE(QApplication::focusWidget(), okno.ui.NextButton);
    // A computation on leaving this row would give 90 here, so the 120 proves that none ran.
    QCOMPARE(Plan->FHra->FMinutEdit->text(), QStringLiteral("120"));
}

void TestGui::minutesLeftForThePickerReachThePlan_data()
{
    // The same column serves the overdraw test below, which reuses these rows.
    QTest::addColumn<PoZavreni>("jak");
    QTest::newRow("as the platform leaves it") << PoZavreni::JakJeNecha;
    QTest::newRow("focus given back") << PoZavreni::FokusVracen;
    QTest::newRow("no window active") << PoZavreni::ZadneOkno;
}

// Typed into one row, then a drawing chosen for another row: the typed minutes are left when
// Next is clicked, however the focus came back from the picker.
void TestGui::minutesLeftForThePickerReachThePlan()
{
    QFETCH(PoZavreni, jak);
    WorkDir slozka;
    pridejKatalog(slozka);
    ReporterRecorder recorder;
    TForm1 okno;
    // Made after the catalogue is written, because the picker scans it when constructed. It also
    // sets Form2, which veVyberu() watches.
    PickerScope vyber;
    QVERIFY(ukaz(okno));
    naStranku(okno, 2);

    napis(Plan->FCviceni4->FMinutEdit, QStringLiteral("150"));
    // Set up before the click on the next line, which does not return until the picker is closed.
    veVyberu([](TForm2 &dialog) { klikni(dialog.ui.OKButton); });
    klikni(Plan->FCviceni1->FVybrat);
    // The caption shows that the choice was accepted and a drawing is now in the row.
    QCOMPARE(Plan->FCviceni1->FVybrat->text(), QStringLiteral("Editovat"));
    // Opening the picker has not taken the typed minutes yet, so the click on Next below has to do
    // it.
    QCOMPARE(Plan->FCviceni4->FMinuty, 0);
    // By now the picker is closed. This brings the main window into the state under test before
    // Next is clicked.
    poZavreni(okno, jak);

    klikni(okno.ui.NextButton);
    QCOMPARE(Plan->FCviceni4->FMinuty, 150);
    QCOMPARE(recorder.messages, QStringList{MinusText});
    QCOMPARE(okno.ui.PageControl1->currentIndex(), 2);
    // 120 - 150 = -30: the typed minutes were counted before the page was checked, which is why it
    // did not turn.
    QCOMPARE(Plan->FHra->FMinutEdit->text(), QStringLiteral("-30"));
    QVERIFY(recorder.errors.isEmpty());
}

void TestGui::aRowChangedAfterTheOverdrawMessageCounts_data()
{
    minutesLeftForThePickerReachThePlan_data();
}

// The overdraw message is shown in a real box and closed; the row is set right and Next
// clicked at once.
void TestGui::aRowChangedAfterTheOverdrawMessageCounts()
{
    QFETCH(PoZavreni, jak);
    TSlozka slozka;
    // A real box is needed here, since its opening and closing is what disturbs the focus of the
    // main window.
    SkutecneZpravy zpravy;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 2);

    napis(Plan->FCviceni4->FMinutEdit, QStringLiteral("150"));
    klikni(okno.ui.NextButton);
    QCOMPARE(zpravy.zpravy, QStringList{MinusText});
    QCOMPARE(okno.ui.PageControl1->currentIndex(), 2);
    poZavreni(okno, jak);

    klikni(Plan->FCviceni4->FMinutEdit);
    // Asks the window and not the application: in the case with no active window the application
    // has no focus widget, while the window still remembers its own.
    QWidget *box = okno.focusWidget();
    QCOMPARE(box, Plan->FCviceni4->FMinutEdit);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Typed over the selected 150, so it replaces it.
    QTest::keyClicks(box, QStringLiteral("100"));
    klikni(okno.ui.NextButton);
    QCOMPARE(Plan->FCviceni4->FMinuty, 100);
    QCOMPARE(okno.ui.PageControl1->currentIndex(), 3);
    // 120 - 100 = 20, so the corrected minutes were counted and not the 150 from before the
    // message.
    QCOMPARE(Plan->FHra->FMinutEdit->text(), QStringLiteral("20"));
    // Still the one message from the first click: the second must not complain again.
    QCOMPARE(zpravy.zpravy, QStringList{MinusText});
}

// The coach types minutes, works in another window, and comes back with a click on Next.
void TestGui::minutesLeftForAnotherWindowReachThePlan()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 2);
    napis(Plan->FCviceni4->FMinutEdit, QStringLiteral("150"));

    // A second top-level window, made active below, takes the activation away from the wizard. It
    // is a local, so cleanup() does not find it, and it owns the line edit.
    QWidget jine;
    auto *pole = new QLineEdit(&jine);
    QVERIFY(activateWindow(jine));
    pole->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(pole, QStringLiteral("jinde"));
    QVERIFY(!okno.isActiveWindow());
    // Losing the activation alone does not store the minutes; the click on Next below must.
    QCOMPARE(Plan->FCviceni4->FMinuty, 0);

    // The click is sent straight to the button, while the wizard is not the active window.
    klikni(okno.ui.NextButton);
    QCOMPARE(Plan->FCviceni4->FMinuty, 150);
    QCOMPARE(recorder.messages, QStringList{MinusText});
    QCOMPARE(okno.ui.PageControl1->currentIndex(), 2);
}

// Next and Back pressed by their accelerators take what was typed first, as a click does.
void TestGui::lengthTypedBeforeAltDReachesTheGame()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 1);
    napis(okno.ui.DelkaTreninku, QStringLiteral("60"));

    stiskni(Qt::Key_D);
    QTRY_COMPARE(okno.ui.PageControl1->currentIndex(), 2);
    QCOMPARE(Plan->FDelka, 60);
    // Both steps must have run in order: the length is taken from the box first, then Next gives
    // the game those 60 minutes.
    QCOMPARE(Plan->FHra->FMinuty, 60);
    napis(Plan->FRozbehani->FMinutEdit, QStringLiteral("10"));
    tab();
    tab();
    // The first Tab reached the comment and the second left the row, so the game gets 60 - 10 =
    // 50.
    QCOMPARE(Plan->FHra->FMinuty, 50);
    // The focus must be on the next row: pressing the accelerator must not have upset the tab
    // order on the new page.
    QCOMPARE(QApplication::focusWidget(), Plan->FRozchytani->FMinutEdit);
    QVERIFY(recorder.messages.isEmpty());
}

void TestGui::dateTypedBeforeAltDReachesTheHeader()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 1);
    napis(okno.ui.Datum, QStringLiteral("24. 12."));

    stiskni(Qt::Key_D);
    QTRY_COMPARE(okno.ui.PageControl1->currentIndex(), 2);
    QCOMPARE(Plan->FHlavicka.FDatum, QStringLiteral("24. 12."));
    // The accelerator moves the focus to Next itself, which is what makes the date box give up its
    // text.
    QCOMPARE(QApplication::focusWidget(), okno.ui.NextButton);
}

// The typed minutes arrive before the time check, which refuses the page.
void TestGui::overdrawTypedBeforeAltDIsRefused()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 2);
    napis(Plan->FCviceni4->FMinutEdit, QStringLiteral("150"));

    stiskni(Qt::Key_D);
    QTRY_COMPARE(recorder.messages, QStringList{MinusText});
    QCOMPARE(Plan->FCviceni4->FMinuty, 150);
    // 120 - 150 = -30. If the check came before the typed minutes it would see no overdraw and
    // turn the page.
    QCOMPARE(Plan->FHra->FMinuty, -30);
    QCOMPARE(okno.ui.PageControl1->currentIndex(), 2);
}

void TestGui::widthTypedBeforeAltZAndAltDKeepsItsHeight()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 3);
    napis(okno.ui.SirkaObrazku, QStringLiteral("1000"));

    stiskni(Qt::Key_Z);
    QTRY_COMPARE(okno.ui.PageControl1->currentIndex(), 2);
    // Back took the typed width before turning the page, so the height was computed even though it
    // is no longer in view.
    QCOMPARE(okno.ui.VyskaObrazku->text(), QStringLiteral("1414"));
    stiskni(Qt::Key_D);
    QTRY_COMPARE(okno.ui.PageControl1->currentIndex(), 3);
    // Coming back to the finish page must not reset either value to the defaults of 800 and 1131.
    QCOMPARE(okno.ui.SirkaObrazku->text(), QStringLiteral("1000"));
    QCOMPARE(okno.ui.VyskaObrazku->text(), QStringLiteral("1414"));
    QVERIFY(recorder.errors.isEmpty());
}

// An accelerator that turns no page clicks where the focus is: the width box is not left.
void TestGui::printingByAltVTakesNoTypedWidth()
{
    TSlozka slozka;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 3);
    napis(okno.ui.SirkaObrazku, QStringLiteral("1000"));
    int tisku = 0;
    Vystup::setPrintDialog([&](QWidget *, QPrinter &) {
        ++tisku;
        // Answering false means that the dialog was cancelled, so the test counts the request and
        // nothing is printed.
        return false;
    });

    stiskni(Qt::Key_V);
    QTRY_COMPARE(tisku, 1);
    // The callback refers to the local counter, so it is taken out before the test ends.
    Vystup::setPrintDialog({});
    QCOMPARE(QApplication::focusWidget(), okno.ui.SirkaObrazku);
    // The height still belongs to the default width of 800, which shows that the typed 1000 was
    // not taken.
    QCOMPARE(okno.ui.VyskaObrazku->text(), QStringLiteral("1131"));
    QVERIFY(recorder.errors.isEmpty());
}

void TestGui::listFiles_data()
{
    QTest::addColumn<QByteArray>("druzstva");
    QTest::addColumn<QByteArray>("obdobi");
    QTest::addColumn<QStringList>("teams");
    QTest::addColumn<QStringList>("periods");

    // A null array: no such file.
    QTest::newRow("none") << QByteArray() << QByteArray() << QStringList() << QStringList();
    // Both kinds of line end are used in these tables. A final one ends the last entry and does
    // not add an empty one.
    QTest::newRow("CR LF with a final line end")
        << QByteArray("A-tym\r\nDorost\r\n") << QByteArray("jaro\r\npodzim\r\n")
        << QStringList{"A-tym", "Dorost"} << QStringList{"jaro", "podzim"};
    QTest::newRow("two line ends give an empty entry")
        << QByteArray("A\r\n\r\nB") << QByteArray("x\n\ny\n") << QStringList{"A", "", "B"}
        << QStringList{"x", "", "y"};
    // Spaces and tabs belong to the entry and are not trimmed.
    QTest::newRow("no final line end") << QByteArray(" A  \tB ") << QByteArray("leto\nzima")
                                       << QStringList{" A  \tB "} << QStringList{"leto", "zima"};
    // The literals are split after some escapes because a hexadecimal escape takes in each hex
    // digit that follows: the c in "ci" and the first e in "eny" would otherwise become part of
    // the number.
    QTest::newRow("Windows-1250") << QByteArray("Mlad\x9a\xed \x9e\xe1"
                                                "ci\r\n\x8e"
                                                "eny")
                                  << QByteArray("p\xf8\xedprava")
                                  << QStringList{QStringLiteral("Mladší žáci"),
                                                 QStringLiteral("Ženy")}
                                  << QStringList{QStringLiteral("příprava")};
    // An empty array is not a null one, so this file exists with no content. Its partner shows
    // that repeated entries are both kept.
    QTest::newRow("empty file") << QByteArray("") << QByteArray("a\na\n") << QStringList()
                                << QStringList{"a", "a"};
}

void TestGui::listFiles()
{
    QFETCH(QByteArray, druzstva);
    QFETCH(QByteArray, obdobi);
    QFETCH(QStringList, teams);
    QFETCH(QStringList, periods);

    QList<std::pair<QString, QByteArray>> soubory;
    // Tests for null and not for empty, to keep a missing file apart from an empty one.
    if (!druzstva.isNull())
        soubory.append({QStringLiteral("druzstva.txt"), druzstva});
    if (!obdobi.isNull())
        soubory.append({QStringLiteral("obdobi.txt"), obdobi});
    // The files must be there before the window is made, because their entries are expected in the
    // lists from the start.
    TSlozka slozka(soubory);
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));

    auto polozky = [](const QComboBox *seznam) {
        QStringList result;
        for (int i = 0; i < seznam->count(); ++i)
            result << seznam->itemText(i);
        return result;
    };
    QCOMPARE(polozky(okno.ui.NazevDruzstva), teams);
    QCOMPARE(polozky(okno.ui.Obdobi), periods);
    // Filling a list must not choose its first entry: the box stays empty until the user picks or
    // types something.
    QCOMPARE(okno.ui.NazevDruzstva->currentText(), QString());
    QCOMPARE(okno.ui.Obdobi->currentText(), QString());
    QVERIFY(recorder.errors.isEmpty());
}

void TestGui::aFolderIsNoListFile()
{
    TSlozka slozka({{QStringLiteral("obdobi.txt"), QByteArray("jaro\n")}});
    // A folder takes the name of the list file, so the name exists but cannot be read as a file.
    QVERIFY(QDir(slozka.path()).mkdir(QStringLiteral("druzstva.txt")));
    ReporterRecorder recorder;
    TForm1 okno;

    QCOMPARE(okno.ui.NazevDruzstva->count(), 0);
    // The other list is still loaded, and the folder must not bring up an error.
    QCOMPARE(okno.ui.Obdobi->count(), 1);
    QVERIFY(recorder.errors.isEmpty());
}

// The lists' entries are picked as the coach picks them: the arrow keys step through them, and
// typing the start of one completes it; leaving the box stores the entry in the plan.
void TestGui::listEntriesArePicked()
{
    TSlozka slozka({{QStringLiteral("druzstva.txt"), QByteArray("Junio\xF8i\r\nDorost\r\n")},
                    {QStringLiteral("obdobi.txt"), QByteArray("jaro\r\npodzim\r\n")}});
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(ukaz(okno));
    naStranku(okno, 1);
    const THlavicka &hlavicka = Plan->FHlavicka;

    klikni(okno.ui.NazevDruzstva);
    // Nothing is chosen at first, so the first press takes entry 0 and the second entry 1, which
    // is Dorost.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    tab();
    QCOMPARE(hlavicka.FDruzstvo, QStringLiteral("Dorost"));

    napis(okno.ui.Obdobi, QStringLiteral("po"));
    // The two typed letters are completed in place to the entry that starts with them; the plan
    // gets the completed text when the box is left.
    QCOMPARE(okno.ui.Obdobi->currentText(), QStringLiteral("podzim"));
    klikni(okno.ui.Datum);
    QCOMPARE(hlavicka.FObdobi, QStringLiteral("podzim"));
    // The lists stay as the files gave them.
    QCOMPARE(okno.ui.NazevDruzstva->count(), 2);
    QCOMPARE(okno.ui.NazevDruzstva->itemText(0), QStringLiteral("Junioři"));
    QCOMPARE(okno.ui.Obdobi->count(), 2);
    QVERIFY(recorder.errors.isEmpty());
}

// Makes the application object and runs the slots. The moc file is included below because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestGui)
#include "tst_gui.moc"
