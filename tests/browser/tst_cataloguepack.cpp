// SPDX-License-Identifier: GPL-3.0-or-later
// The drills the browser shows, exported as one pack that another catalogue takes in whole.
#include "CatalogueFixture.h"

#include "browser/CatalogueBrowser.h"
#include "browser/CataloguePack.h"
#include "drill/DrillBundle.h"
#include "drill/DrillImport.h"
#include "platform/Files.h"
#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Finds the button by its full label, with the mnemonic's & and the single ellipsis character. A
// changed label gives null, which the test checks before clicking.
QPushButton *exportButton(CatalogueBrowser &browser)
{
    for (QAbstractButton *button : browser.ui.buttons->buttons()) {
        if (button->text() == QStringLiteral("&Exportovat zobrazená…"))
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

} // namespace

// One test runs the whole journey: filter, export through the button, read the pack back, and add
// its drills to an empty catalogue.
class TestCataloguePack : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void shownDrillsTravelAsOnePack_data();
    void shownDrillsTravelAsOnePack();
};

void TestCataloguePack::cleanup()
{
    // The chooser outlives the test that set it and refers to that test's local folder, so it is
    // dropped here, where it is reached even after a failed check.
    CataloguePack::setPathChooser({});
    QVERIFY(noWindowLeaked());
}

void TestCataloguePack::shownDrillsTravelAsOnePack_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("leftOut");
    // The topic -1 lets all five through, but bez-textu has no text and can't be packed: four
    // names and one left out.
    QTest::newRow("every drill") << -1 << QStringList{"jen-text", "obrana", "prihravky", "strelba"}
                                 << 1;
    QTest::newRow("defence") << int(Topic::Defence) << QStringList{"jen-text", "obrana"} << 0;
}

void TestCataloguePack::shownDrillsTravelAsOnePack()
{
    QFETCH(int, topic);
    QFETCH(QStringList, names);
    QFETCH(int, leftOut);
    QTemporaryDir mail;
    const QString file = mail.filePath(QStringLiteral("klub.kalimor-cviceni"));
    QList<BundledDrill> sent;
    {
        // The sender's catalogue lives in this block only, so it is gone before the receiving one
        // is made.
        CatalogueFixture dir;
        ReporterRecorder reporter;
        CatalogueBrowser browser(&CatalogueFixture::sorted);
        QVERIFY(activateWindow(browser));
        browser.ui.topic->setCurrentIndex(browser.ui.topic->findData(topic));
        // Answers with "klub" alone, while the test reads klub.kalimor-cviceni: the export has to
        // add the ending.
        CataloguePack::setPathChooser(
            [&](QWidget *, const QString &) { return mail.filePath(QStringLiteral("klub")); });
        QPushButton *button = exportButton(browser);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(reporter.errors, QStringList());
        QCOMPARE(reporter.messages.size(), 1);
        // One message tells the result, with the number of drills saved: for defence it contains
        // "se uložilo cvičení: 2."
        QVERIFY2(reporter.messages.first().contains(
                     QStringLiteral("se uložilo cvičení: %1.").arg(names.size())),
                 qPrintable(reporter.messages.first()));
        // The message names the drawing left out, and must not do so when there was none.
        QCOMPARE(reporter.messages.first().contains(QStringLiteral("bez-textu.jpg: ")),
                 leftOut > 0);

        const Result<QList<BundledDrill>> pack = DrillBundle::read(Files::readAll(file));
        QVERIFY2(pack.ok(), qPrintable(pack.problem()));
        for (const BundledDrill &drill : pack.value()) {
            // Each packed drill must equal the one read straight from its drawing, by a path
            // relative to the working directory, so this is done while the sender's catalogue
            // exists.
            const Result<BundledDrill> own =
                DrillImport::fromDrawing(QStringLiteral("cviceni/") + drill.name + ".jpg");
            QVERIFY(own.ok());
            QVERIFY(own.value() == drill);
            sent.append(drill);
        }
    }
    QStringList sentNames;
    for (const BundledDrill &drill : sent)
        sentNames.append(drill.name);
    // Compares the order too, which has to be that of the grid.
    QCOMPARE(sentNames, names);

    // A club member's catalogue takes the whole pack.
    WorkDir other;
    // The "." is the new, empty catalogue. Nothing there can clash, so each drill keeps its name.
    for (const BundledDrill &drill : sent) {
        const Result<QString> added = DrillImport::add(QStringLiteral("."), drill);
        QVERIFY2(added.ok(), qPrintable(added.problem()));
        QCOMPARE(added.value(), drill.name);
    }
    // One drawing per drill, with nothing extra left in the folder.
    QCOMPARE(other.entries(QStringLiteral("cviceni")).size(), names.size());
}

QTEST_MAIN(TestCataloguePack)
#include "tst_cataloguepack.moc"
