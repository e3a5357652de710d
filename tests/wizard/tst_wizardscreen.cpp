// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's place on the screen: ctest runs this on screens of several sizes and scales
// (tests/wizard/CMakeLists.txt).
#include "wizard/GUI.h"

#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"
#include "support/WorkDir.h"

#include <QScreen>

class TestWizardScreen : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void windowKeepsItsPlaceOrIsMovedOntoTheScreen();
};

// Where the window lies wholly on the screen at its own place, it stays there; else it is moved
// onto the screen.
void TestWizardScreen::windowKeepsItsPlaceOrIsMovedOntoTheScreen()
{
    WorkDir work;
    ReporterRecorder recorder;
    TForm1 okno;
    QVERIFY(activateWindow(okno));
    const QRect volno = okno.screen()->availableGeometry();
    const QRect naMiste(QPoint(175, 129), okno.frameGeometry().size());
    qInfo("screen %dx%d at scale %g, window %dx%d", volno.width(), volno.height(),
          okno.devicePixelRatioF(), naMiste.width(), naMiste.height());

    if (volno.contains(naMiste))
        QCOMPARE(okno.pos(), QPoint(175, 129));
    else
        QVERIFY(okno.pos() != QPoint(175, 129));
    QTRY_VERIFY2(volno.contains(okno.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(okno.pos().x()).arg(okno.pos().y())));
    QCOMPARE(okno.size(), QSize(631, 442));
}

QTEST_MAIN(TestWizardScreen)
#include "tst_wizardscreen.moc"
