// SPDX-License-Identifier: GPL-3.0-or-later
// List files that are there but are no readable file: a folder of that name counts as no list
// file at all; one that cannot be read is reported while the main window is made, and start-up
// goes on with that list empty and the other list filled.

#include "HardeningSupport.h"

#include "plan/Trenink.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"
#include "wizard/GUI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <functional>

namespace {

const QString ListFile = QStringLiteral("druzstva.txt");

using Setup = std::function<bool()>;

bool linkTo(const QString &target)
{
    return QFile::link(target, ListFile);
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestListFileFaults : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void listFileThatIsNoFile_data();
    void listFileThatIsNoFile();
};

void TestListFileFaults::listFileThatIsNoFile_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("stoppedByPermissions");
    QTest::addColumn<QString>("error");

    QTest::newRow("a folder") << Setup([] { return QDir().mkdir(ListFile); }) << false << QString();
    QTest::newRow("a link to a folder") << Setup([] {
        return QDir().mkdir(QStringLiteral("slozka")) && linkTo(QStringLiteral("slozka"));
    }) << false << QString();
    QTest::newRow("a link to nothing")
        << Setup([] { return linkTo(QStringLiteral("nikde.txt")); }) << false << QString();
#ifdef Q_OS_UNIX
    // Opening it works; every read fails.
    QTest::newRow("a file that cannot be read")
        << Setup([] { return linkTo(QStringLiteral("/proc/self/mem")); }) << false
        << QStringLiteral("Cannot open file \"druzstva.txt\". Input/output error.");
#endif
    QTest::newRow("a file without read permission") << Setup([] {
        return writeFile(ListFile, "A\r\nB\r\n") &&
               QFile::setPermissions(ListFile, QFileDevice::WriteOwner);
    }) << true << QStringLiteral("Cannot open file \"druzstva.txt\". Permission denied.");
}

void TestListFileFaults::listFileThatIsNoFile()
{
    QFETCH(Setup, setup);
    QFETCH(bool, stoppedByPermissions);
    QFETCH(QString, error);
    if (stoppedByPermissions && !permissionsStopThisProcess())
        QSKIP("file permissions do not stop this process");
    WorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(setup());
    QVERIFY(writeFile(QStringLiteral("obdobi.txt"), "Přípravné\r\nHlavní\r\n"));
    ReporterRecorder reporter;

    TForm1 window;
    QCOMPARE(reporter.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(window.ui.NazevDruzstva->count(), 0);

    // Start-up went on past the failed list: the other list, the plan and the wizard are there.
    QCOMPARE(window.ui.Obdobi->count(), 2);
    QCOMPARE(window.ui.Obdobi->itemText(0), QStringLiteral("Přípravné"));
    QVERIFY(Plan != nullptr);
    QCOMPARE(window.ui.SirkaObrazku->text(), QStringLiteral("800"));
    QTest::mouseClick(window.ui.NextButton, Qt::LeftButton);
    QCOMPARE(window.ui.PageControl1->currentIndex(), 1);
    QCOMPARE(reporter.errors.size(), error.isEmpty() ? 0 : 1);
}

QTEST_MAIN(TestListFileFaults)
#include "tst_listfilefaults.moc"
