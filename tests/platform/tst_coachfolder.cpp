// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CoachFolder.h"

#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Tree = QMap<QString, QByteArray>;

// Tries CoachFolder on real files: a small shipped tree is written, prepare or enter copies it to
// a target, and the target is read back as a map from relative path to contents and compared. init
// writes the shipped tree before each test, and cleanup empties the temporary folder and restores
// the working folder and HOME. The rule behind most tests is that a shipped file is added once and
// remembered in the AddedList file, so the coach's edits and deletions outlast later starts. A
// fixture that cannot be written or read ends the run through qFatal.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

// Overwrites the files named in tree and leaves the others under root alone, so a test can lay
// changes over an existing copy.
void writeTree(const QString &root, const Tree &tree)
{
    for (auto it = tree.begin(); it != tree.end(); ++it)
        writeFile(QDir(root).filePath(it.key()), it.value());
}

// Every file under root but the list of added files, with its contents.
Tree readTree(const QString &root)
{
    Tree tree;
    // Hidden files are listed too, so a stray dot file left behind by a copy would break the
    // comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to root, so trees read from the shipped folder and from a copy compare
        // directly with Shipped.
        const QString name = QDir(root).relativeFilePath(path);
        if (name == QLatin1String(CoachFolder::AddedList))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        tree.insert(name, file.readAll());
    }
    return tree;
}

// What an installed data folder holds, a folder of drawings in sub-folders included.
const Tree Shipped{
    {"cviceni/utok-2na1.jpg", "drawing 1"},   {"text/utok-2na1.txt", "Útok 2 na 1"},
    {"cviceni/obrana-2na2.jpg", "drawing 2"}, {"text/obrana-2na2.txt", "Obrana 2 na 2"},
    {"druzstva.txt", "Muži\nŽeny\n"},         {"obdobi.txt", "Přípravné\n"},
    {"kresby/zaklady/kruh.drill", "a drill"},
};

// Whether folder permissions fail to stop this process: as root, and on Windows, where a
// read-only folder still takes new files.
bool isRoot()
{
#ifdef Q_OS_UNIX
    // The effective user decides file access, so a run through sudo counts as root as well.
    return geteuid() == 0;
#else
    return true;
#endif
}

} // namespace

// The tests work below m_dir, where shipped() stands for the installed data and folder() for the
// coach's copy. Only shipped() exists when a test begins; folder() is left for the code under test
// or the test itself to make.
class TestCoachFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { QVERIFY(noWindowLeaked()); }

    void location_data();
    void location();
    void firstStartCopiesTheWholeShippedTree();
    void secondStartKeepsTheCoachsChanges_data();
    void secondStartKeepsTheCoachsChanges();
    void upgradeAddsOnlyFilesNeverAdded();
    void folderWithoutListKeepsEveryFileThere();
    void unusableFolder_data();
    void unusableFolder();
    void fullDiskAtFirstStartTellsAndWritesNoEmptyList();
    void fullDiskAtAnUpgradeKeepsTheList();
    void unreadableListIsRefusedAtOnce_data();
    void unreadableListIsRefusedAtOnce();
    void enterWorksInTheDocumentsFolder();
#ifdef Q_OS_UNIX
    // Windows has no folder that even the administrator cannot write to.
    void enterWithAReadOnlyHomeTellsAndStartsInShippedData();
#endif

private:
    QString shipped() const
    {
        return m_dir.filePath(QStringLiteral("share/kalimor"));
    }
    QString folder() const
    {
        return m_dir.filePath(QStringLiteral("home/Kalimor"));
    }
    void startAndCheck(const QString &folder);

    // One folder serves the whole class; cleanup empties it after each test, so nothing may be
    // expected to last from one test to the next.
    QTemporaryDir m_dir;
    // Taken by init and put back by cleanup, because enter changes the current folder and some
    // tests change HOME.
    QString m_workingDir;
    QByteArray m_home;
};

void TestCoachFolder::init()
{
    QVERIFY(m_dir.isValid());
    writeTree(shipped(), Shipped);
    m_workingDir = QDir::currentPath();
    m_home = qgetenv("HOME");
}

void TestCoachFolder::cleanup()
{
    QDir::setCurrent(m_workingDir);
    qputenv("HOME", m_home);
    qunsetenv("XDG_CONFIG_HOME");
    // Read-only folders of a test must not keep the temporary folder from going.
    QDirIterator it(m_dir.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // Deleting an entry takes write and search permission on the folder that holds it, so both are
    // given back before the removal.
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(m_dir.path()).removeRecursively();
    // removeRecursively deletes the folder itself too; it is made again because m_dir goes on
    // serving the next test.
    QDir().mkpath(m_dir.path());
}

// Stands for one successful start of the program. The problem is compared first, so that a failure
// prints its text. QCOMPARE returns only from the function it stands in: after a failure here the
// test is marked as failed, but the caller still runs on.
void TestCoachFolder::startAndCheck(const QString &target)
{
    const Result<QString> prepared = CoachFolder::prepare(shipped(), target);
    QCOMPARE(prepared.problem(), QString());
    QCOMPARE(prepared.value(), target);
}

void TestCoachFolder::location_data()
{
    // The paths are relative to a made-up home folder. An empty documents stands for a desktop
    // that names no folder, and "." for one that names the home folder itself.
    QTest::addColumn<QStringList>("homeFolders");
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("expected");

    QTest::newRow("documents of the desktop")
        << QStringList{"Dokumenty", "Documents"} << "Dokumenty"
        << "Dokumenty/Kalimor";
    QTest::newRow("documents of the desktop, not made yet") << QStringList() << "Dokumenty"
                                                            << "Dokumenty/Kalimor";
    QTest::newRow("no desktop entry, ~/Documents exists") << QStringList{"Documents"} << ""
                                                          << "Documents/Kalimor";
    QTest::newRow("desktop entry is the home folder, ~/Documents exists")
        << QStringList{"Documents"} << "."
        << "Documents/Kalimor";
    QTest::newRow("no documents folder at all") << QStringList() << ""
                                                << "Kalimor";
    // location() recognises this row by its tag and writes the file, so the name must be the same
    // in both places.
    QTest::newRow("a file named Documents") << QStringList() << ""
                                            << "Kalimor";
}

void TestCoachFolder::location()
{
    QFETCH(QStringList, homeFolders);
    QFETCH(QString, documents);
    QFETCH(QString, expected);

    const QDir home(m_dir.filePath(QStringLiteral("home")));
    QVERIFY(QDir().mkpath(home.path()));
    for (const QString &sub : homeFolders)
        QVERIFY(home.mkpath(sub));
    if (QByteArray(QTest::currentDataTag()) == "a file named Documents")
        writeFile(home.filePath(QStringLiteral("Documents")), "not a folder");
    // filePath of an empty name gives the home folder, which is the separate "." case, so a
    // missing entry is passed as an empty string instead.
    const QString documentsPath = documents.isEmpty() ? QString() : home.filePath(documents);

    QCOMPARE(QDir::cleanPath(CoachFolder::location(home.path(), documentsPath)),
             QDir::cleanPath(home.filePath(expected)));
}

void TestCoachFolder::firstStartCopiesTheWholeShippedTree()
{
    // QFile::copy carries permissions over to the new file, so a plain copy of this one would be
    // read-only for the coach.
    QVERIFY(QFile::setPermissions(QDir(shipped()).filePath("text/utok-2na1.txt"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    startAndCheck(folder());
    QCOMPARE(readTree(folder()), Shipped);
    // readTree leaves the list out, so its presence needs a check of its own.
    QVERIFY(QFileInfo(QDir(folder()).filePath(CoachFolder::AddedList)).isFile());
    // The copies are the coach's to change, even when the installed files are read-only.
    QVERIFY(QFileInfo(QDir(folder()).filePath("text/utok-2na1.txt")).permissions() &
            QFile::WriteOwner);
}

void TestCoachFolder::secondStartKeepsTheCoachsChanges_data()
{
    // A row is what the coach does between two starts: first files are removed, then files are
    // written, with paths relative to folder().
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<Tree>("written");

    QTest::newRow("changed drill text") << QStringList() << Tree{{"text/utok-2na1.txt", "Můj"}};
    QTest::newRow("deleted drill")
        << QStringList{"cviceni/obrana-2na2.jpg", "text/obrana-2na2.txt"} << Tree();
    QTest::newRow("deleted list file and deleted sub-folder")
        << QStringList{"druzstva.txt", "kresby/zaklady/kruh.drill"} << Tree();
    // The emptied obdobi.txt still exists, so a length of zero must not be taken for a missing
    // file.
    QTest::newRow("own drill and emptied list")
        << QStringList()
        << Tree{{"cviceni/moje.jpg", "mine"}, {"text/moje.txt", "Moje"}, {"obdobi.txt", ""}};
}

void TestCoachFolder::secondStartKeepsTheCoachsChanges()
{
    QFETCH(QStringList, removed);
    QFETCH(Tree, written);

    startAndCheck(folder());
    for (const QString &file : removed)
        QVERIFY(QFile::remove(QDir(folder()).filePath(file)));
    writeTree(folder(), written);
    // Taken after the coach's changes. A deleted file that came back would show as an extra key,
    // an overwritten one as different contents.
    const Tree asLeft = readTree(folder());

    startAndCheck(folder());
    QCOMPARE(readTree(folder()), asLeft);
}

// The first start fills the folder, the second meets a newer shipped tree, and the third shows
// that the second also recorded the shipped name it found already taken.
void TestCoachFolder::upgradeAddsOnlyFilesNeverAdded()
{
    startAndCheck(folder());
    QVERIFY(QFile::remove(QDir(folder()).filePath("cviceni/obrana-2na2.jpg")));
    writeFile(QDir(folder()).filePath("text/utok-2na1.txt"), "Můj text");
    writeFile(QDir(folder()).filePath("cviceni/novy.jpg"), "the coach's own novy");

    // The new version changes a drill, adds two and ships a file the coach already has.
    writeTree(shipped(), {{"text/utok-2na1.txt", "Útok 2 na 1, nově"},
                          {"cviceni/strelba.jpg", "drawing 3"},
                          {"text/strelba.txt", "Střelba"},
                          {"kresby/novy/ctverec.drill", "another drill"},
                          {"cviceni/novy.jpg", "shipped novy"}});
    startAndCheck(folder());

    // Starts from the old tree: the coach's text wins over both shipped versions, and
    // obrana-2na2.jpg stays away while its text file, never touched, remains.
    Tree expected = Shipped;
    expected.remove("cviceni/obrana-2na2.jpg");
    expected["text/utok-2na1.txt"] = "Můj text";
    expected["cviceni/novy.jpg"] = "the coach's own novy";
    expected["cviceni/strelba.jpg"] = "drawing 3";
    expected["text/strelba.txt"] = "Střelba";
    expected["kresby/novy/ctverec.drill"] = "another drill";
    QCOMPARE(readTree(folder()), expected);

    // The coach's own file of a shipped name counts as added: deleted, it stays deleted.
    QVERIFY(QFile::remove(QDir(folder()).filePath("cviceni/novy.jpg")));
    expected.remove("cviceni/novy.jpg");
    startAndCheck(folder());
    QCOMPARE(readTree(folder()), expected);
}

// Without a list, a file already there is kept as it is and the missing ones are copied: the
// coach's text stays and the other six shipped files arrive.
void TestCoachFolder::folderWithoutListKeepsEveryFileThere()
{
    // A folder the coach made before the program did.
    writeFile(QDir(folder()).filePath("text/utok-2na1.txt"), "Můj text");
    startAndCheck(folder());
    Tree expected = Shipped;
    expected["text/utok-2na1.txt"] = "Můj text";
    QCOMPARE(readTree(folder()), expected);
}

void TestCoachFolder::unusableFolder_data()
{
    QTest::addColumn<QString>("target");
    // True for the rows that rest on folder permissions, which do not stop root or a Windows
    // process.
    QTest::addColumn<bool>("forUsersOnly");

    QTest::newRow("home is read-only") << "readonly/Kalimor" << true;
    QTest::newRow("folder is read-only") << "readonly" << true;
    QTest::newRow("home is a file") << "file/Kalimor" << false;
    QTest::newRow("folder is a file") << "file" << false;
#ifdef Q_OS_UNIX
    // /proc takes no new folders even from root, so this row needs no skip.
    QTest::newRow("system folder") << "/proc/Kalimor" << false;
#else
    // Windows reserves con for the console in whichever folder it is looked up, so no ordinary
    // folder can be made under it.
    QTest::newRow("a device's name") << "con" << false;
#endif
}

void TestCoachFolder::unusableFolder()
{
    QFETCH(QString, target);
    QFETCH(bool, forUsersOnly);
    if (forUsersOnly && isRoot())
        QSKIP("the administrator writes into read-only folders");

    const QDir base(m_dir.filePath(QStringLiteral("home")));
    QVERIFY(base.mkpath(QStringLiteral("readonly")));
    // Read and search without write: the folder can be listed and entered, but nothing can be made
    // in it.
    QVERIFY(QFile::setPermissions(base.filePath("readonly"), QFile::ReadOwner | QFile::ExeOwner));
    writeFile(base.filePath("file"), "a file");
    const QString path = base.filePath(target);

    const Result<QString> prepared = CoachFolder::prepare(shipped(), path);
    QVERIFY(!prepared.ok());
    // The wording depends on the cause and the platform, so only its presence is checked.
    QVERIFY(!prepared.problem().isEmpty());
    // A failed start must leave the installed data as they were.
    QCOMPARE(readTree(shipped()), Shipped);
}

// The shipped files fit, the list of them does not: the start says so, and leaves no empty list
// that would let a deleted drill come back.
void TestCoachFolder::fullDiskAtFirstStartTellsAndWritesNoEmptyList()
{
    SmallDisk small(m_dir.filePath(QStringLiteral("disk")), 256 * 1024);
    if (!small.isMounted())
        QSKIP(SmallDisk::skipReason());
    const QString disk = small.folder();
    // Each shipped file takes a page of the small disk.
    QVERIFY(small.fill(qint64(Shipped.size()) * 4096));
    const QString target = disk + QStringLiteral("/Kalimor");

    // The room left is 7 x 4096 = 28672 bytes, one page for each shipped file and none for the
    // list, so the failure falls on the list.
    const Result<QString> prepared = CoachFolder::prepare(shipped(), target);
    QVERIFY(!prepared.ok());
    const QString list = QDir(target).filePath(QString::fromLatin1(CoachFolder::AddedList));
    QCOMPARE(prepared.problem(),
             QStringLiteral("Soubor „%1“ nelze uložit: No space left on device.")
                 .arg(QDir::toNativeSeparators(list)));
    QVERIFY(!QFileInfo::exists(list));
    // The files copied before the failure stay; they are not rolled back.
    QCOMPARE(readTree(target), Shipped);
}

// An upgrade that cannot copy a new file must leave the list byte for byte as it was. Were it
// lost, the folder would count as one without a list, and the next start would bring the deleted
// text back.
void TestCoachFolder::fullDiskAtAnUpgradeKeepsTheList()
{
    SmallDisk small(m_dir.filePath(QStringLiteral("disk")), 256 * 1024);
    if (!small.isMounted())
        QSKIP(SmallDisk::skipReason());
    const QString disk = small.folder();
    const QString target = disk + QStringLiteral("/Kalimor");
    startAndCheck(target);
    const QString list = QDir(target).filePath(QString::fromLatin1(CoachFolder::AddedList));
    QFile listFile(list);
    QVERIFY(listFile.open(QIODevice::ReadOnly));
    const QByteArray listBefore = listFile.readAll();
    // Closed so that the same QFile can be opened afresh after the failed start.
    listFile.close();
    // From here on only the list knows that this file was once added; the last check of the test
    // depends on it.
    QVERIFY(QFile::remove(QDir(target).filePath(QStringLiteral("text/utok-2na1.txt"))));
    writeFile(QDir(shipped()).filePath(QStringLiteral("cviceni/nove.jpg")), "a new drawing");
    // Called without an amount to spare, so not even the short new drawing fits.
    QVERIFY(small.fill());

    const Result<QString> prepared = CoachFolder::prepare(shipped(), target);
    QVERIFY(!prepared.ok());
    // Only the beginning is compared, because the reason after the colon comes from the system.
    QVERIFY2(prepared.problem().startsWith(
                 QStringLiteral("Soubor „%1“ nelze zkopírovat do „%2“: ")
                     .arg(QDir::toNativeSeparators(
                              QDir(shipped()).filePath(QStringLiteral("cviceni/nove.jpg"))),
                          QDir::toNativeSeparators(
                              QDir(target).filePath(QStringLiteral("cviceni/nove.jpg"))))),
             qPrintable(prepared.problem()));
    // Qt's own text for a failed copy speaks of a file "for output" and does not say why; the
    // coach must get the actual reason.
    QVERIFY(!prepared.problem().contains(QStringLiteral("for output")));
    QVERIFY(listFile.open(QIODevice::ReadOnly));
    QCOMPARE(listFile.readAll(), listBefore);
    listFile.close();

    // With room again, the new drawing comes and the deleted text stays deleted.
    small.empty();
    QVERIFY(CoachFolder::prepare(shipped(), target).ok());
    QVERIFY(QFileInfo::exists(QDir(target).filePath(QStringLiteral("cviceni/nove.jpg"))));
    QVERIFY(!QFileInfo::exists(QDir(target).filePath(QStringLiteral("text/utok-2na1.txt"))));
}

void TestCoachFolder::unreadableListIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO") << "fifo";
    // /dev/zero has no end, so reading it as a list would never finish and would take more and
    // more memory.
    QTest::newRow("link to /dev/zero") << "zero";
#endif
}

// A list that cannot be read is reported at once: a FIFO would hold the start for ever, and
// taking it for no list would bring back every shipped file the coach has deleted.
void TestCoachFolder::unreadableListIsRefusedAtOnce()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(folder()));
    const QString list = QDir(folder()).filePath(QString::fromLatin1(CoachFolder::AddedList));
    // The else branches are compiled only on Unix, where the other two rows exist; elsewhere this
    // if stands alone.
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(list));
#ifdef Q_OS_UNIX
    else if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), list));
#endif

    const Result<QString> prepared = CoachFolder::prepare(shipped(), folder());
    QCOMPARE(prepared.problem(), QStringLiteral("Soubor „%1“ nelze přečíst: není běžný soubor.")
                                     .arg(QDir::toNativeSeparators(list)));
    // An empty tree shows that the refusal came before any copying; readTree does not report the
    // list's own name, whatever stands there.
    QCOMPARE(readTree(folder()), Tree());
}

#ifdef Q_OS_WIN
// Windows names the user's Documents itself; the test runs in a Wine prefix of its own.
void TestCoachFolder::enterWorksInTheDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(!documents.isEmpty());
    const QString folder = QDir(documents).filePath(QStringLiteral("Kalimor"));
    // A folder left by an earlier run would hold a list and make this a second start, while the
    // test needs a first one.
    QDir(folder).removeRecursively();

    ReporterRecorder reporter;
    const QString working = CoachFolder::enter(shipped());
    QCOMPARE(reporter.messages, QStringList());
    QCOMPARE(working, folder);
    QCOMPARE(QDir::currentPath(), working);
    QCOMPARE(readTree(working), Shipped);
    // Windows does not delete the current folder of a running process, so the test steps out of it
    // first.
    QDir::setCurrent(m_dir.path());
    QVERIFY(QDir(folder).removeRecursively());
}
#else
void TestCoachFolder::enterWorksInTheDocumentsFolder()
{
    const QDir home(m_dir.filePath(QStringLiteral("home")));
    // On a Linux desktop QStandardPaths reads the documents folder from this file and puts the
    // home folder in place of $HOME. The result is home/Dokumenty, which does not exist yet and
    // has to be made on the way.
    writeFile(home.filePath(".config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    // Both variables must be set before enter, which would otherwise work in the real home folder
    // of whoever runs the test.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));

    ReporterRecorder reporter;
    const QString working = CoachFolder::enter(shipped());
    QCOMPARE(reporter.messages, QStringList());
    QCOMPARE(working, home.filePath("Dokumenty/Kalimor"));
    QCOMPARE(QDir::currentPath(), working);
    QCOMPARE(readTree(working), Shipped);
    // enter also settles what saveFolder returns: the coach's own folder, since it could be
    // prepared.
    QCOMPARE(CoachFolder::saveFolder(), working);
}

#endif

#ifdef Q_OS_UNIX
// When the coach's folder cannot be made, enter reports it once and works in the shipped data
// instead. Since /proc/self refuses new folders to root as well, the test needs no isRoot() skip.
void TestCoachFolder::enterWithAReadOnlyHomeTellsAndStartsInShippedData()
{
    // A home folder no one may write into, the administrator included.
    qputenv("HOME", "/proc/self");
    qputenv("XDG_CONFIG_HOME", "/proc/self");

    ReporterRecorder reporter;
    // Named as the starting script names it, relative to the folder of the commands.
    const QString viaBin = shipped() + QStringLiteral("/../") + QFileInfo(shipped()).fileName();
    const QString working = CoachFolder::enter(viaBin);
    // The path goes in as share/kalimor/../kalimor and must come out without the detour, in the
    // returned value as well as in the message.
    QCOMPARE(working, shipped());
    QCOMPARE(QDir::currentPath(), shipped());
    QCOMPARE(reporter.messages.size(), 1);
    QVERIFY2(reporter.messages[0].contains("/proc/self/Kalimor"), qPrintable(reporter.messages[0]));
    QVERIFY(reporter.messages[0].contains("nainstalovanými daty"));
    QVERIFY(!reporter.messages[0].contains(QStringLiteral("..")));
    // The installed data are not the coach's to change: saving proposes the home folder.
    QCOMPARE(CoachFolder::saveFolder(), QDir::homePath());
}
#endif

QTEST_MAIN(TestCoachFolder)
#include "tst_coachfolder.moc"
