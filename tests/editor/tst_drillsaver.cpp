// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillSaver.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "support/SmallDisk.h"

#include "SaveSteps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A save that fails at one step, as a disk that fails just then.
class FailingSaver : public DrillSaver {
public:
    FailingSaver(const QString &folder, int failing)
        : DrillSaver(folder)
        , m_failing(failing)
    {
    }

protected:
    void reached(FileChange::Step step, int file) const override
    {
        if (ordinal(step, file) == m_failing)
            throw EFileWriteError(QStringLiteral("Cannot write"), QStringLiteral("moje"),
                                  QStringLiteral("Input/output error"));
    }

private:
    int m_failing;
};

Drill drill(const QString &name)
{
    Drill drill = Drill::blank();
    drill.fileName = QStringLiteral("moje");
    drill.text = {name, QStringLiteral("Odstavec.")};
    return drill;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

QList<QByteArray> drillFiles(const QString &folder)
{
    QList<QByteArray> bytes;
    for (const QString &file : DrillSaver::files(QStringLiteral("moje")))
        bytes.append(contents(QDir(folder).filePath(file)));
    return bytes;
}

// Every entry of the catalogue's folders and of the folder itself, hidden ones too.
QStringList entries(const QString &folder)
{
    QStringList all;
    for (const QString &sub : {QStringLiteral("."), QStringLiteral("cviceni"),
                               QStringLiteral("text"), QStringLiteral("kresby")}) {
        for (const QString &entry :
             QDir(QDir(folder).filePath(sub))
                 .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            all.append(sub + QLatin1Char('/') + entry);
    }
    return all;
}

QStringList targets(bool present)
{
    if (!present)
        return {};
    return {QStringLiteral("cviceni/moje.jpg"), QStringLiteral("text/moje.txt"),
            QStringLiteral("kresby/moje.drill")};
}

// Runs the real save in a child process that stops at the step; true when it stopped there.
bool saveStoppedAt(const QString &folder, int step, const QString &how)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(DRILL_SAVE_CHILD),
                {folder, QString::number(step),
                 how == u"kill" ? QStringLiteral("hold") : QStringLiteral("exit")});
    if (!child.waitForStarted())
        return false;
    if (how == u"kill") {
        while (!child.canReadLine() && child.waitForReadyRead(30000)) {
        }
        // The child's standard output is in text mode: its line ends in \r\n on Windows.
        if (child.readLine().trimmed() != "held")
            return false;
        // SIGKILL on Linux, TerminateProcess on Windows: either stops the child where it is,
        // with no handler, destructor or buffered write of its own run.
        child.kill();
    }
    return child.waitForFinished(30000) &&
           (how == u"kill" ? child.exitStatus() == QProcess::CrashExit : child.exitCode() == 3);
}

} // namespace

class TestDrillSaver : public QObject {
    Q_OBJECT

private slots:
    void stoppedAtEveryStep_data();
    void stoppedAtEveryStep();
    void fullDisk_data();
    void fullDisk();
    void startingEditorCompletesTheChange();
    void damagedRecordIsReported();
};

void TestDrillSaver::stoppedAtEveryStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("existed");
    QTest::addColumn<QString>("how");
    for (const char *how : {"failure", "exit", "kill"}) {
        for (int step = 0; step < StepCount; ++step) {
            QTest::addRow("%s at step %d, replacing", how, step) << step << true << how;
            QTest::addRow("%s at step %d, new", how, step) << step << false << how;
        }
    }
}

// Wherever the save stops, the next start sees the old drill or the new one, all three files
// alike, and nothing else.
void TestDrillSaver::stoppedAtEveryStep()
{
    QFETCH(int, step);
    QFETCH(bool, existed);
    QFETCH(QString, how);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (existed)
        QVERIFY(DrillSaver(folder.path()).save(drill(QStringLiteral("První"))).ok());
    const QList<QByteArray> before = drillFiles(folder.path());

    if (how == u"failure") {
        const Result<> saved =
            FailingSaver(folder.path(), step).save(drill(QStringLiteral("Druhé")));
        QVERIFY(!saved.ok());
        QVERIFY2(saved.problem().contains(QStringLiteral("Input/output error")),
                 qPrintable(saved.problem()));
    } else {
        QVERIFY(saveStoppedAt(folder.path(), step, how));
    }
    QVERIFY(FileChange::completeInterrupted(folder.path()).ok());

    QCOMPARE(entries(folder.path()), targets(existed || step >= DecidedStep));
    if (step < DecidedStep) {
        QCOMPARE(drillFiles(folder.path()), before);
    } else {
        QTemporaryDir whole;
        QVERIFY(DrillSaver(whole.path()).save(drill(QStringLiteral("Druhé"))).ok());
        QCOMPARE(drillFiles(folder.path()), drillFiles(whole.path()));
    }
}

void TestDrillSaver::fullDisk_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<int>("left");
    for (const int left : {0, 4096, 12 * 1024, 20 * 1024}) {
        QTest::addRow("new drill, %d bytes free", left) << false << left;
        QTest::addRow("replacing, %d bytes free", left) << true << left;
    }
}

// A save that does not fit says so and changes nothing: no empty text or description beside a
// whole drawing, no file left over.
void TestDrillSaver::fullDisk()
{
    QFETCH(bool, existed);
    QFETCH(int, left);
    QTemporaryDir work;
    SmallDisk disk(work.filePath(QStringLiteral("disk")), 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(SmallDisk::skipReason());
    const QString folder = disk.folder();
    if (existed)
        QVERIFY(DrillSaver(folder).save(drill(QStringLiteral("První"))).ok());
    for (const QString &sub :
         {QStringLiteral("cviceni"), QStringLiteral("text"), QStringLiteral("kresby")})
        QVERIFY(QDir(folder).mkpath(sub));
    const QList<QByteArray> before = drillFiles(folder);
    QVERIFY(disk.fill(left));
    const QStringList entriesBefore = entries(folder);

    const Result<> saved = DrillSaver(folder).save(drill(QStringLiteral("Druhé")));
    QVERIFY(!saved.ok());
    QVERIFY2(saved.problem().startsWith(
                 QStringLiteral("Cvičení se nepodařilo uložit, v katalogu se nic nezměnilo.")),
             qPrintable(saved.problem()));
    QVERIFY2(saved.problem().contains(QStringLiteral("No space left on device")),
             qPrintable(saved.problem()));
    QCOMPARE(entries(folder), entriesBefore);
    QCOMPARE(drillFiles(folder), before);
}

// The editor that starts next completes a change that a kill cut short after it was decided,
// before it reads anything.
void TestDrillSaver::startingEditorCompletesTheChange()
{
    QTemporaryDir folder;
    QVERIFY(DrillSaver(folder.path()).save(drill(QStringLiteral("První"))).ok());
    QVERIFY(saveStoppedAt(folder.path(), DecidedStep + 1, QStringLiteral("kill")));
    QVERIFY(QFile::exists(folder.filePath(FileChange::Record)));

    QProcess editor;
    editor.setWorkingDirectory(folder.path());
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.start(QStringLiteral(KALIMOR_EDITOR),
                 {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    QVERIFY(editor.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (QFile::exists(folder.filePath(FileChange::Record)) && waited.elapsed() < 30000)
        QTest::qWait(20);
    editor.kill();
    editor.waitForFinished();

    QCOMPARE(entries(folder.path()), targets(true));
    QTemporaryDir whole;
    QVERIFY(DrillSaver(whole.path()).save(drill(QStringLiteral("Druhé"))).ok());
    QCOMPARE(drillFiles(folder.path()), drillFiles(whole.path()));
}

// A record that is no record of a change is left alone and reported, never followed.
void TestDrillSaver::damagedRecordIsReported()
{
    QTemporaryDir folder;
    const QString record = folder.filePath(FileChange::Record);
    Files::writeFile(record, "kalimor-zmena 1\nrozhodnuto\n../mimo\n");
    const Result<> completed = FileChange::completeInterrupted(folder.path());
    QVERIFY(!completed.ok());
    QVERIFY2(completed.problem().contains(QStringLiteral("záznam je poškozený")),
             qPrintable(completed.problem()));
    QVERIFY(QFile::exists(record));
}

QTEST_MAIN(TestDrillSaver)
#include "tst_drillsaver.moc"
