// SPDX-License-Identifier: GPL-3.0-or-later
// List files that are there but are no readable file: a folder of that name counts as no list
// file at all; one that cannot be read is reported while the main window is made, and start-up
// goes on with that list empty and the other list filled.

#include "HardeningSupport.h"

#include "plan/Trenink.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"
#include "support/SymbolicLink.h"
#include "wizard/GUI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString ListFile = QStringLiteral("druzstva.txt");

using Setup = std::function<bool()>;

bool linkTo(const QString &target)
{
    return SymbolicLink::make(target, ListFile);
}

#ifdef Q_OS_WIN
// The list file held open by another program that shares it with no one: Windows lets no one
// else open it, whatever its permissions.
HANDLE heldFile = INVALID_HANDLE_VALUE;

bool holdListFile()
{
    heldFile = CreateFileW(ListFile.toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                           nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return heldFile != INVALID_HANDLE_VALUE;
}

void releaseListFile()
{
    if (heldFile != INVALID_HANDLE_VALUE)
        CloseHandle(std::exchange(heldFile, INVALID_HANDLE_VALUE));
}
#endif

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestListFileFaults : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
#ifdef Q_OS_WIN
        releaseListFile();
#endif
        QVERIFY(noWindowLeaked());
    }

    void listFileThatIsNoFile_data();
    void listFileThatIsNoFile();
};

void TestListFileFaults::listFileThatIsNoFile_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("stoppedByPermissions");
    QTest::addColumn<bool>("throughALink");
    QTest::addColumn<QString>("error");

    QTest::newRow("a folder") << Setup([] { return QDir().mkdir(ListFile); }) << false << false
                              << QString();
    QTest::newRow("a link to a folder") << Setup([] {
        return QDir().mkdir(QStringLiteral("slozka")) && linkTo(QStringLiteral("slozka"));
    }) << false << true << QString();
    QTest::newRow("a link to nothing")
        << Setup([] { return linkTo(QStringLiteral("nikde.txt")); }) << false << true << QString();
#ifdef Q_OS_UNIX
    // Opening it works; every read fails.
    QTest::newRow("a file that cannot be read")
        << Setup([] { return linkTo(QStringLiteral("/proc/self/mem")); }) << false << true
        << QStringLiteral("Cannot open file \"druzstva.txt\". Input/output error.");
#endif
    QTest::newRow("a file without read permission") << Setup([] {
        return writeFile(ListFile, "A\r\nB\r\n") &&
               QFile::setPermissions(ListFile, QFileDevice::WriteOwner);
    }) << true << false << QStringLiteral("Cannot open file \"druzstva.txt\". Permission denied.");
#ifdef Q_OS_WIN
    // The message ends in one full stop, the system's reason's or its own.
    QString held = QStringLiteral("Cannot open file \"druzstva.txt\". ") +
                   qt_error_string(ERROR_SHARING_VIOLATION);
    if (!held.endsWith(u'.'))
        held += u'.';
    QTest::newRow("a file another program holds") << Setup(holdListFile) << false << false << held;
#endif
}

void TestListFileFaults::listFileThatIsNoFile()
{
    QFETCH(Setup, setup);
    QFETCH(bool, stoppedByPermissions);
    QFETCH(bool, throughALink);
    QFETCH(QString, error);
    if (stoppedByPermissions && !permissionsStopThisProcess())
        QSKIP("file permissions do not stop this process");
    if (throughALink && !SymbolicLink::canMake())
        QSKIP(SymbolicLink::skipReason());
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
#ifdef Q_OS_WIN
    releaseListFile();
#endif
}

QTEST_MAIN(TestListFileFaults)
#include "tst_listfilefaults.moc"
