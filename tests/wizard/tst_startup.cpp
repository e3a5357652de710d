// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: the main window with its intro page first, then, once it is painted, what
// it does not need for its first picture: the other pages and the plan, the icon, the picker with
// the catalogue, the plan named on the command line.
#include "wizard/StartUp.h"

#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"
#include "support/WorkDir.h"

#include <QApplication>
#include <QTest>

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void thePickerFollowsTheWindow();
    void thePlanOnTheCommandLineIsOpenedOnceThePickerIsThere();
};

void TestStartUp::thePickerFollowsTheWindow()
{
    WorkDir dir;
    dir.addDrawing(QStringLiteral("empty.jpg"), Qt::white);
    dir.addDrawing(QStringLiteral("b.jpg"), Qt::red);
    dir.addDrawing(QStringLiteral("a.jpg"), Qt::blue);
    ReporterRecorder recorder;
    {
        TStartUp startUp(CommandLine::Options{});
        QVERIFY(startUp.window().isVisible());
        // The pages after the intro page, and the plan, follow the window's first paint.
        QCOMPARE(startUp.window().ui.PageControl1->count(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(&startUp.window()));
        QTRY_VERIFY(Form2);
        QCOMPARE(startUp.window().ui.PageControl1->count(), 4);
        QVERIFY(Plan);
        QCOMPARE(Form2->parentWidget(), &startUp.window());
        QVERIFY(!Form2->isVisible());
        QCOMPARE(SeznamVzoru, QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                                           QStringLiteral("empty.jpg")}));
        // The icon follows the first paint too, every size of it, and the window shows it.
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(startUp.window().windowIcon().availableSizes().size(),
                 QApplication::windowIcon().availableSizes().size());
    }
    QCOMPARE(Form2, nullptr);
    QCOMPARE(recorder.errors, QStringList());
}

void TestStartUp::thePlanOnTheCommandLineIsOpenedOnceThePickerIsThere()
{
    WorkDir dir;
    dir.addDrawing(QStringLiteral("empty.jpg"), Qt::white);
    ReporterRecorder recorder;
    CommandLine::Options options;
    options.files = {dir.filePath(QStringLiteral("chybi.kalimor"))};
    TStartUp startUp(options);
    QVERIFY(recorder.messages.isEmpty());
    QTRY_COMPARE(recorder.messages.size(), 1);
    QVERIFY(Form2);
    QVERIFY(recorder.messages[0].startsWith(QStringLiteral("Plán „")));
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
