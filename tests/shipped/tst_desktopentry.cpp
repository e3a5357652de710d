// SPDX-License-Identifier: GPL-3.0-or-later
// The menu entries and the files' types: what a desktop needs to open plans in Kalimor and
// drills in its editor.
#include "support/NoLeakedWindows.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The macro must expand to a string literal, as QStringLiteral takes nothing else. The paths below
// are built from this constant, so it has to stay above them: constants in one source file are
// initialised in order.
const QString SourceDir = QStringLiteral(KALIMOR_SOURCE_DIR);
const QString DesktopFile = SourceDir + QStringLiteral("/data/kalimor.desktop");
const QString MimeFile = SourceDir + QStringLiteral("/data/kalimor-mime.xml");
const QString EditorDesktopFile = SourceDir + QStringLiteral("/data/kalimor-editor.desktop");
// These names are written out again in the desktop entries and the MIME package. Renaming a type
// means changing all of them together.
const QString PlanType = QStringLiteral("application/x-kalimor-plan");
const QString DrillType = QStringLiteral("application/x-kalimor-drill");

// The value of a key of the desktop entry's main group.
QString entry(const QString &key, const QString &path = DesktopFile)
{
    QFile file(path);
    // An unreadable file and a missing key both give a null string, so a caller that compares two
    // keys must first check that one is not empty.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // MultilineOption lets ^ and $ match at every line. The anchor keeps "Exec" from matching
    // inside "TryExec", and the "=" right after the key passes over translated keys such as
    // "Name[cs]=". The first match in the file is used.
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file.readAll())).captured(1);
}

} // namespace

// Checks the shipped data files in the source tree, not installed copies. The desktop entries are
// read as text and run through the validator, while the MIME package is loaded by Qt from a
// temporary data directory. The tests of file types depend on initTestCase having prepared that
// directory.
class TestDesktopEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void desktopFileIsValid_data();
    void desktopFileIsValid();
    void entriesOpenTheirFiles_data();
    void entriesOpenTheirFiles();
    void filesHaveTheirTypes_data();
    void filesHaveTheirTypes();
    void entriesNameTheirWindows_data();
    void entriesNameTheirWindows();

private:
    // Has to be a member: the directory is deleted with this object, and Qt reads the package from
    // it long after initTestCase has returned.
    QTemporaryDir m_dataDir;
};

// The shared MIME database of this test is the package alone, installed as the data rules do.
void TestDesktopEntry::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    // QFile::copy creates no directories, so the path must exist before the package is copied.
    QVERIFY(QDir(m_dataDir.path()).mkpath(QStringLiteral("mime/packages")));
    QVERIFY(QFile::copy(MimeFile, m_dataDir.filePath(QStringLiteral("mime/packages/kalimor.xml"))));
    // Both variables must be set before the first QMimeDatabase query, as Qt finds its MIME
    // directories through them. "home" is not created here, so types installed for the current
    // user stay out of the result. Qt reads the XML in mime/packages itself when there is no
    // mime.cache, so update-mime-database need not run.
    qputenv("XDG_DATA_HOME", m_dataDir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_DIRS", m_dataDir.path().toUtf8());
}

void TestDesktopEntry::desktopFileIsValid_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("wizard") << DesktopFile;
    QTest::newRow("editor") << EditorDesktopFile;
}

void TestDesktopEntry::desktopFileIsValid()
{
    QFETCH(QString, path);
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Without the tool the row is skipped, not failed, so a run without it says nothing about the
    // entries.
    if (validator.isEmpty())
        QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
    QProcess process;
    process.start(validator, {path});
    // False if the program could not be started or did not end within the default 30 seconds.
    QVERIFY(process.waitForFinished());
    const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
    // The exit code means something only after a normal exit, so the status is tested first. The
    // tool's own output serves as the failure message.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             output.constData());
    // Hints are no faults, but nothing else is said of a good file.
    QVERIFY2(output.isEmpty(), output.constData());
}

void TestDesktopEntry::entriesOpenTheirFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("type");
    QTest::newRow("plans in the wizard") << DesktopFile << "kalimor" << PlanType;
    QTest::newRow("drills in the editor") << EditorDesktopFile << "kalimor-editor" << DrillType;
}

void TestDesktopEntry::entriesOpenTheirFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, program);
    QFETCH(QString, type);
    // %f stands for a single file, so the desktop starts the program once for each file opened.
    QCOMPARE(entry(QStringLiteral("Exec"), path), program + QStringLiteral(" %f"));
    // TryExec names the bare program, without arguments: a desktop uses it to find out whether the
    // program is installed.
    QCOMPARE(entry(QStringLiteral("TryExec"), path), program);
    // The key holds a list whose items end in a semicolon. Comparing the whole value also makes
    // sure that the entry claims no second type.
    QCOMPARE(entry(QStringLiteral("MimeType"), path), type + u';');
}

void TestDesktopEntry::filesHaveTheirTypes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("plan") << "tyden 12.kalimor" << PlanType << "kalimor";
    // This suffix begins with the other one, so the row also shows that "*.kalimor" does not take
    // drills for plans.
    QTest::newRow("drill") << "utok-2na1.kalimor-cviceni" << DrillType << "kalimor-cviceni";
}

void TestDesktopEntry::filesHaveTheirTypes()
{
    QFETCH(QString, file);
    QFETCH(QString, type);
    QFETCH(QString, suffix);
    const QMimeDatabase database;
    // MatchExtension goes by the name alone, so the files need not exist. An unknown name would
    // give the default application/octet-stream and fail the next check.
    const QMimeType found = database.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    QCOMPARE(found.name(), type);
    // Exactly one pattern is allowed, for example "*.kalimor" for a plan.
    QCOMPARE(found.globPatterns(), QStringList{QStringLiteral("*.") + suffix});
    QCOMPARE(found.suffixes(), QStringList{suffix});
    // As a kind of JSON, the files can still be opened by programs that know only the general
    // type.
    QVERIFY(found.parentMimeTypes().contains(QStringLiteral("application/json")));
    QVERIFY(!found.comment().isEmpty());
}

void TestDesktopEntry::entriesNameTheirWindows_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("wizard") << DesktopFile;
    QTest::newRow("editor") << EditorDesktopFile;
}

// On X11 a window's class instance is its program's file name: the dock ties the window to the
// entry that starts that program.
void TestDesktopEntry::entriesNameTheirWindows()
{
    QFETCH(QString, path);
    // Needed before the comparison: two missing keys would both read as empty and pass as equal.
    QVERIFY(!entry(QStringLiteral("TryExec"), path).isEmpty());
    QCOMPARE(entry(QStringLiteral("StartupWMClass"), path), entry(QStringLiteral("TryExec"), path));
}

QTEST_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
