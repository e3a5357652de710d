// SPDX-License-Identifier: GPL-3.0-or-later
// The menu entry and the plan files' type: what a desktop needs to open plans in Kalimor.
#include "support/NoLeakedWindows.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString SourceDir = QStringLiteral(KALIMOR_SOURCE_DIR);
const QString DesktopFile = SourceDir + QStringLiteral("/data/kalimor.desktop");
const QString MimeFile = SourceDir + QStringLiteral("/data/kalimor-mime.xml");
const QString PlanType = QStringLiteral("application/x-kalimor-plan");

// The value of a key of the desktop entry's main group.
QString entry(const QString &key, const QString &path = DesktopFile)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file.readAll())).captured(1);
}

} // namespace

class TestDesktopEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void desktopFileIsValid();
    void entryOpensPlanFiles();
    void planFilesHaveTheirType();
    void entriesNameTheirWindows_data();
    void entriesNameTheirWindows();

private:
    QTemporaryDir m_dataDir;
};

// The shared MIME database of this test is the package alone, installed as the data rules do.
void TestDesktopEntry::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    QVERIFY(QDir(m_dataDir.path()).mkpath(QStringLiteral("mime/packages")));
    QVERIFY(QFile::copy(MimeFile, m_dataDir.filePath(QStringLiteral("mime/packages/kalimor.xml"))));
    qputenv("XDG_DATA_HOME", m_dataDir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_DIRS", m_dataDir.path().toUtf8());
}

void TestDesktopEntry::desktopFileIsValid()
{
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
    QProcess process;
    process.start(validator, {DesktopFile});
    QVERIFY(process.waitForFinished());
    const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             output.constData());
    // Hints are no faults, but nothing else is said of a good file.
    QVERIFY2(output.isEmpty(), output.constData());
}

void TestDesktopEntry::entryOpensPlanFiles()
{
    QCOMPARE(entry(QStringLiteral("Exec")), QStringLiteral("kalimor %f"));
    QCOMPARE(entry(QStringLiteral("TryExec")), QStringLiteral("kalimor"));
    QCOMPARE(entry(QStringLiteral("MimeType")), PlanType + u';');
}

void TestDesktopEntry::planFilesHaveTheirType()
{
    const QMimeDatabase database;
    const QMimeType type =
        database.mimeTypeForFile(QStringLiteral("tyden 12.kalimor"), QMimeDatabase::MatchExtension);
    QCOMPARE(type.name(), PlanType);
    QCOMPARE(type.globPatterns(), QStringList{QStringLiteral("*.kalimor")});
    QCOMPARE(type.suffixes(), QStringList{QStringLiteral("kalimor")});
    QVERIFY(type.parentMimeTypes().contains(QStringLiteral("application/json")));
    QVERIFY(!type.comment().isEmpty());
}

void TestDesktopEntry::entriesNameTheirWindows_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("wizard") << DesktopFile;
    QTest::newRow("editor") << SourceDir + QStringLiteral("/data/kalimor-editor.desktop");
}

// On X11 a window's class instance is its program's file name: the dock ties the window to the
// entry that starts that program.
void TestDesktopEntry::entriesNameTheirWindows()
{
    QFETCH(QString, path);
    QVERIFY(!entry(QStringLiteral("TryExec"), path).isEmpty());
    QCOMPARE(entry(QStringLiteral("StartupWMClass"), path), entry(QStringLiteral("TryExec"), path));
}

QTEST_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
