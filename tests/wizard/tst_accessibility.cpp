// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the wizard and the picker: every box, check box, button and
// picture has a name, read through Qt's accessibility interfaces of the real windows.
#include "wizard/GUI.h"

#include "catalogue/CviceniSNakresem.h"
#include "plan/RadkyPlanu.h"
#include "plan/Trenink.h"
#include "sheet/Cviceni.h"
#include "support/AccessibleNames.h"
#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/PickerScope.h"
#include "support/ReporterRecorder.h"
#include "support/WorkDir.h"

#include <QAccessible>
#include <QTest>

// Builds the real windows over a temporary working directory, makes them active and compares the
// names that accessibleName() and unnamedControls() report. The tests declare the WorkDir before
// the windows, so that the windows are destroyed while the folder still exists. Rows of the main
// window are reached through the global Plan, and the picker through PickerScope.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, when the test's local windows
    // are already destroyed.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void everyControlOfBothWindowsHasAName();
    void headerBoxesTakeTheirLabels_data();
    void headerBoxesTakeTheirLabels();
    void rowBoxesAreNamedAfterTheirRow();
    void theDrawingIsNamedAfterItsDrill();
};

void TestAccessibility::everyControlOfBothWindowsHasAName()
{
    WorkDir work;
    // The drawing has to be on disk before PickerScope is constructed, because the picker scans
    // the catalogue as it is made.
    work.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    ReporterRecorder recorder;
    TForm1 okno;
    PickerScope picker;
    QVERIFY(activateWindow(okno));

    QCOMPARE(unnamedControls(okno), QStringList());
    QCOMPARE(unnamedControls(picker.dialog), QStringList());
}

void TestAccessibility::headerBoxesTakeTheirLabels_data()
{
    // The first column holds the object name with which the test finds the box, the second the
    // label's text, its colon included.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    QTest::newRow("length") << "DelkaTreninku" << QStringLiteral("Délka tréninkové jednotky:");
    QTest::newRow("squad") << "NazevDruzstva" << QStringLiteral("Název družstva:");
    QTest::newRow("period") << "Obdobi" << QStringLiteral("Období:");
    QTest::newRow("number") << "Mikrocyklus" << QStringLiteral("Číslo tréninku:");
    QTest::newRow("date") << "Datum" << QStringLiteral("Datum konání:");
    QTest::newRow("width") << "SirkaObrazku" << QStringLiteral("Šířka v pixelech:");
    QTest::newRow("height") << "VyskaObrazku" << QStringLiteral("Výška v pixelech:");
}

void TestAccessibility::headerBoxesTakeTheirLabels()
{
    QFETCH(QString, box);
    QFETCH(QString, name);
    WorkDir work;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(activateWindow(okno));
    QWidget *widget = okno.findChild<QWidget *>(box);
    QVERIFY(widget);
    QCOMPARE(accessibleName(widget), name);
    // The label is the box's: a screen reader reads them together.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    const auto labels = face->relations(QAccessible::Label);
    // Checked first because first() below needs a list that is not empty.
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.first().first->text(QAccessible::Name), name);
}

void TestAccessibility::rowBoxesAreNamedAfterTheirRow()
{
    WorkDir work;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(activateWindow(okno));
    QCOMPARE(accessibleName(Plan->FRozbehani->FMinutEdit),
             QStringLiteral("Rozběhání a protažení: minuty"));
    QCOMPARE(accessibleName(Plan->FRozbehani->FKomentar),
             QStringLiteral("Rozběhání a protažení: komentář"));
    QCOMPARE(accessibleName(Plan->FRozbehani), QStringLiteral("Rozběhání a protažení"));
    for (const TRadekPlanu &popis : RadkyPlanu) {
        const TCviceni *radek = popis.radek(*Plan);
        QString nazev = popis.nazev.toString();
        // The title ends in a colon, and the suffix brings its own. Without the chop the expected
        // name would have two.
        nazev.chop(1);
        QCOMPARE(accessibleName(radek->FMinutEdit), nazev + QStringLiteral(": minuty"));
    }
    // A drawn row keeps its section's name while a drill's is shown.
    Plan->FCviceni1->NastavCviceni(QStringLiteral("Přečíslení 2 na 1"), {},
                                   QStringLiteral("cviceni/empty.jpg"));
    // DejNazev() now gives the drill, while the accessible name of the minutes below still says
    // Cvičení 1.
    QCOMPARE(Plan->FCviceni1->DejNazev(), QStringLiteral("Přečíslení 2 na 1"));
    QCOMPARE(accessibleName(Plan->FCviceni1->FMinutEdit), QStringLiteral("Cvičení 1: minuty"));
    // The button goes by its caption, which is Editovat once the row has a drill.
    QCOMPARE(accessibleName(Plan->FCviceni1->FVybrat), QStringLiteral("Editovat"));
}

void TestAccessibility::theDrawingIsNamedAfterItsDrill()
{
    WorkDir work;
    work.addDrawing(QStringLiteral("a.jpg"), Qt::red);
    // Just a.jpg gets a text. It is named Alfa after it, while b.jpg has none and goes by its file
    // name.
    work.addFile(QStringLiteral("text/a.txt"), "Alfa\r\n");
    work.addDrawing(QStringLiteral("b.jpg"), Qt::green);
    ReporterRecorder recorder;
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QVERIFY(activateWindow(dialog));
    QCOMPARE(accessibleName(dialog.ui.Image1), QStringLiteral("Nákres cvičení Alfa"));
    // One step forward goes from a.jpg to b.jpg, and the name of the picture has to follow.
    QTest::mouseClick(dialog.ui.VpredButton, Qt::LeftButton);
    QCOMPARE(accessibleName(dialog.ui.Image1), QStringLiteral("Nákres cvičení b.jpg"));
    QCOMPARE(accessibleName(dialog.ui.Minut), QStringLiteral("Minut:"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
