// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"
#include "platform/Files.h"

#include "support/NoLeakedWindows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <cstring>
#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Runs the Files functions against real files in one temporary folder and checks what they return
// and which errors they throw. initTestCase builds the folder tree once, and the tests share it
// through path() and touch(), so a file added to "cviceni" or "text" can change what other tests
// count or find there. Tests that need other contents make files or folders under names of their
// own and leave the shared ones in place. Functions ending in _data supply the rows that the
// function of the same name fetches, and Qt Test runs that function once per row.
class TestFiles : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test and cleanupTestCase once after the last;
    // neither runs between rows.
    void initTestCase();
    void cleanupTestCase() { QVERIFY(noWindowLeaked()); }

    void fileExists_data();
    void fileExists();
    void versionOf_data();
    void versionOf();
    void versionChangesWithTheWriteTimeAlone();
    void listMatchingIgnoresCaseAndTakesEveryKindOfEntry();
    void listMatchingAMissingFolderIsEmpty();
    void listMatchingOnThreadsThatEnd();
    void findFile_data();
    void findFile();
    void findFileFollowsTheFolder_data();
    void findFileFollowsTheFolder();
    void readAllReadsEveryByte();
    void readAllOfAMissingFileNamesFileAndReason();
    void readAllOfAFolderFails();
    void readAllTakesOnlyRegularFiles_data();
    void readAllTakesOnlyRegularFiles();
    void readAllKeepsToTheSizeLimit_data();
    void readAllKeepsToTheSizeLimit();
    void readAllStopsAGrowingFileAtTheLimit();
#ifdef Q_OS_UNIX
    // Windows names are UTF-16: every name it lists is a text.
    void listingLeavesOutNamesThatAreNoUtf8();
#endif
    void currentDirCanBeSetAndRestored();
    void setCurrentDirToAMissingFolderFails();

private:
    // The name is relative to the temporary folder, and its parent folder must already exist. An
    // existing file is emptied first, so calling this again replaces the contents.
    void touch(const QString &name, const QByteArray &bytes = QByteArray());
    QString path(const QString &name) const
    {
        return m_dir.filePath(name);
    }

    // Made with the test object and removed with all its contents when that object is destroyed,
    // so what one test leaves here is seen by those after it.
    QTemporaryDir m_dir;
};

void TestFiles::touch(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    // A short write counts as a failure too; with no bytes, 0 == 0 passes and leaves an empty
    // file. The run is aborted because a missing fixture would make later results meaningless.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(name));
}

void TestFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir root(m_dir.path());
    // A folder whose name matches *.jpg, so that a listing restricted to files would come out one
    // short. mkpath makes "cviceni" on the way, which the files below need.
    QVERIFY(root.mkpath(QStringLiteral("cviceni/folder.jpg")));
    // Five of these end in .jpg in some mix of case, which with folder.jpg makes the six matches
    // the listing tests expect. The others are near misses: another extension, no dot before
    // "jpg", and ".jpg" not at the end.
    for (const char *name : {"a.JPG", "b.jpg", "C.Jpg", ".hidden.jpg", "d.jpeg", "e.txt", "jpg",
                             "f.jpg.bak", "empty.jpg"})
        touch(QStringLiteral("cviceni/") + QLatin1String(name));
    QVERIFY(root.mkpath(QStringLiteral("text")));
    touch(QStringLiteral("text/Mixed.TXT"));
    touch(QStringLiteral("text/twin.txt"));
    // Where names are case-sensitive this is a second file beside twin.txt. On Windows it opens
    // the first one again, which keeps the name twin.txt; findFile_data has different rows for the
    // two cases.
    touch(QStringLiteral("text/TWIN.TXT"));
    // The single byte matters: versionOf expects size 1, and reading through link.txt expects
    // exactly "x".
    touch(QStringLiteral("plain.txt"), "x");
    touch(QStringLiteral(".hidden"), "x");
    // A folder with a file's extension, so that a check going by the name instead of the kind of
    // entry is caught.
    QVERIFY(root.mkpath(QStringLiteral("folder.txt")));
}

void TestFiles::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("file") << "plain.txt" << true;
    QTest::newRow("hidden file") << ".hidden" << true;
    QTest::newRow("empty file") << "cviceni/e.txt" << true;
    QTest::newRow("folder") << "folder.txt" << false;
    QTest::newRow("missing") << "missing.txt" << false;
    QTest::newRow("in a missing folder") << "nowhere/plain.txt" << false;
#ifdef Q_OS_WIN
    // It opens the console, which the reader refuses as no regular file.
    QTest::newRow("a device's name") << "cviceni/con.jpg" << true;
#endif
}

void TestFiles::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(Files::fileExists(path(name)), exists);
}

void TestFiles::versionOf_data()
{
    QTest::addColumn<QString>("name");
    // The values in the rows are wrapped in qint64() because the type streamed into a row must be
    // the column's own; a plain int would not match.
    QTest::addColumn<qint64>("size"); // -1: no version

    QTest::newRow("file") << "plain.txt" << qint64(1);
    // Size 0 is a real version and must stay distinct from having none.
    QTest::newRow("empty file") << "cviceni/e.txt" << qint64(0);
    QTest::newRow("folder") << "folder.txt" << qint64(-1);
    QTest::newRow("missing") << "missing.txt" << qint64(-1);
    QTest::newRow("in a missing folder") << "nowhere/plain.txt" << qint64(-1);
}

void TestFiles::versionOf()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    const std::optional<Files::Version> version = Files::versionOf(path(name));
    // The sign of the size carries the expectation: -1 demands an empty optional, 0 and 1 demand a
    // value. The size is compared only when there is a value to look into.
    QCOMPARE(version.has_value(), size >= 0);
    if (version)
        QCOMPARE(version->size, size);
}

// The same bytes written again a moment later are another version: a drawing redrawn and saved
// in the same second, to the same size, is read again.
void TestFiles::versionChangesWithTheWriteTimeAlone()
{
    const QString name = path(QStringLiteral("plain.txt"));
    const std::optional<Files::Version> before = Files::versionOf(name);
    QVERIFY(before);
    QFile file(name);
    // ReadWrite does not truncate, so the contents and the size stay as they were. The file has to
    // be open for its time to be set.
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    // One millisecond is the whole difference: a write at 12:00:00.250 becomes one at
    // 12:00:00.251. A version that kept whole seconds would compare equal here and fail the last
    // check.
    QVERIFY(file.setFileTime(written.addMSecs(1), QFileDevice::FileModificationTime));
    file.close();
    const std::optional<Files::Version> after = Files::versionOf(name);
    QVERIFY(after);
    QCOMPARE(after->size, before->size);
    QVERIFY(!(*after == *before));
}

void TestFiles::listMatchingIgnoresCaseAndTakesEveryKindOfEntry()
{
    QStringList names =
        Files::listMatching(path(QStringLiteral("cviceni")), QStringLiteral("*.JPG"));
    // The test does not depend on the order of the listing. Sorting goes by character code, so the
    // dot comes first, then capitals, then small letters: ".hidden.jpg", "C.Jpg", "a.JPG".
    names.sort();
    const QStringList expected{".hidden.jpg", "C.Jpg", "a.JPG", "b.jpg", "empty.jpg", "folder.jpg"};
    QCOMPARE(names, expected);
}

void TestFiles::listMatchingAMissingFolderIsEmpty()
{
    // A folder that is not there counts as one without matches; an exception would fail the test.
    QCOMPARE(Files::listMatching(path(QStringLiteral("nowhere")), QStringLiteral("*.JPG")),
             QStringList());
}

// The catalogue is listed on threads that end once they are done (a pool's after a while); the
// matching must leave nothing behind that ends them in a crash.
void TestFiles::listMatchingOnThreadsThatEnd()
{
    // Twenty rounds of four threads let 80 threads end after listing, each running whatever
    // clean-up the listing left to its thread.
    for (int round = 0; round < 20; ++round) {
        // Atomic because four threads add to it at once. They hold it by reference, which stays
        // valid because they are all joined before the round ends.
        std::atomic<qsizetype> found = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                found +=
                    Files::listMatching(path(QStringLiteral("cviceni")), QStringLiteral("*.JPG"))
                        .size();
            });
        for (std::thread &thread : threads)
            thread.join();
        // Each of the four threads must see all six matches in "cviceni", 24 together, so a
        // listing cut short by another thread shows as a smaller sum.
        QCOMPARE(found.load(), 4 * 6);
    }
}

void TestFiles::findFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");

    QTest::newRow("exact") << "Mixed.TXT"
                           << "Mixed.TXT";
    QTest::newRow("other case") << "mixed.txt"
                                << "Mixed.TXT";
    QTest::newRow("upper case") << "MIXED.TXT"
                                << "Mixed.TXT";
#ifdef Q_OS_WIN
    // Windows keeps one file for both spellings, under the name it was made with.
    QTest::newRow("one file for two spellings") << "TWIN.TXT"
                                                << "twin.txt";
#else
    // With both spellings present, the exact one must win over a match that only ignores case; the
    // next row asks for the other twin, so always taking the first match fails one of the two.
    QTest::newRow("exact of two twins") << "TWIN.TXT"
                                        << "TWIN.TXT";
#endif
    QTest::newRow("the other twin") << "twin.txt"
                                    << "twin.txt";
    QTest::newRow("missing") << "none.TXT"
                             << "";
    // An empty name must find nothing, not the folder itself.
    QTest::newRow("empty name") << ""
                                << "";
}

void TestFiles::findFile()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    const QString folder = path(QStringLiteral("text"));
    // The path found carries the spelling on disk, not the one asked for: "mixed.txt" gives the
    // folder plus "/Mixed.TXT". An empty expectation stands for no path; QString compares null and
    // empty as equal.
    QCOMPARE(Files::findFile(folder, name), found.isEmpty() ? QString() : folder + u'/' + found);
}

namespace {

// Renames the file, also to its own name in other letters.
bool renameFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    // Wine leaves a file as it is when only the case of its name changes; Windows renames it.
    // Through another name, the folder ends the same either way.
    const QString between = to + QStringLiteral(".renaming");
    // For DRILL.Txt the file passes through DRILL.Txt.renaming. The second step runs only if the
    // first succeeded, and either failure returns false.
    return QFile::rename(from, between) && QFile::rename(between, to);
#else
    return QFile::rename(from, to);
#endif
}

} // namespace

void TestFiles::findFileFollowsTheFolder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("found");
    QTest::newRow("added") << "add"
                           << "Drill.txt";
    QTest::newRow("removed") << "remove"
                             << "";
    QTest::newRow("renamed") << "rename"
                             << "DRILL.Txt";
}

// A folder that has been looked up in and stood still for a while is indexed; what changes in
// it afterwards is still found.
void TestFiles::findFileFollowsTheFolder()
{
    QFETCH(QString, change);
    QFETCH(QString, found);
    // Each row gets a folder of its own, so one change cannot affect the lookups of the next.
    const QString folder = path(QStringLiteral("follows-") + change);
    QVERIFY(QDir().mkpath(folder));
    if (change != u"add")
        touch(QStringLiteral("follows-%1/Drill.txt").arg(change));
#ifdef Q_OS_UNIX
    // The folder's times are moved a minute back so that it looks unchanged for a while without
    // the test waiting. This must follow the touch above, since adding a file sets the folder's
    // modification time to now.
    const timespec minuteAgo{::time(nullptr) - 60, 0};
    const timespec times[2] = {minuteAgo, minuteAgo};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
#else
    // A folder's times are set through a handle to it, which only backup semantics open.
    const HANDLE handle =
        CreateFileW(QDir::toNativeSeparators(folder).toStdWString().c_str(), FILE_WRITE_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    QVERIFY(handle != INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // FILETIME holds the time as two 32-bit halves. They are joined into one 64-bit number so that
    // the subtraction can borrow from the high half.
    ULARGE_INTEGER ticks{};
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    ticks.QuadPart -= 60ULL * 10000000; // in ticks of 100 ns
    const FILETIME minuteAgo{ticks.LowPart, ticks.HighPart};
    const bool set = SetFileTime(handle, nullptr, &minuteAgo, &minuteAgo);
    // Closed before the result is checked, because a failing QVERIFY returns from the function at
    // once and would leave the handle open.
    CloseHandle(handle);
    QVERIFY(set);
#endif
    // This first lookup is what can leave an index behind. The spelling matches neither Drill.txt
    // nor DRILL.Txt, so both lookups depend on ignoring case.
    const QString before = Files::findFile(folder, QStringLiteral("drill.TXT"));
    QCOMPARE(before.isEmpty(), change == u"add");

    if (change == u"add")
        touch(QStringLiteral("follows-add/Drill.txt"));
    else if (change == u"remove")
        QVERIFY(QFile::remove(folder + QStringLiteral("/Drill.txt")));
    else
        QVERIFY(renameFile(folder + QStringLiteral("/Drill.txt"),
                           folder + QStringLiteral("/DRILL.Txt")));
    // The same question must now get the new answer: a remembered "not found" is outdated in the
    // "add" row, a remembered path in the other two.
    QCOMPARE(Files::findFile(folder, QStringLiteral("drill.TXT")),
             found.isEmpty() ? QString() : folder + u'/' + found);
}

void TestFiles::readAllReadsEveryByte()
{
    QByteArray bytes;
    // All 256 byte values, among them zero, carriage return and line feed, which reading as text
    // could drop or convert.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    touch(QStringLiteral("bytes.bin"), bytes);
    QCOMPARE(Files::readAll(path(QStringLiteral("bytes.bin"))), bytes);
}

void TestFiles::readAllOfAMissingFileNamesFileAndReason()
{
    const QString missing = path(QStringLiteral("missing.txt"));
    try {
        Files::readAll(missing);
        QFAIL("no error raised");
    } catch (const EFOpenError &e) {
        // The beginning of the message is fixed, but the reason after it comes in the system's
        // words, so the test only asks that something follows.
        const QString start = QStringLiteral("Cannot open file \"%1\". ").arg(missing);
        QVERIFY2(e.message().startsWith(start), qPrintable(e.message()));
        QVERIFY2(e.message().size() > start.size(), "no reason given");
    }
}

void TestFiles::readAllOfAFolderFails()
{
    QVERIFY_THROWS_EXCEPTION(EFOpenError, Files::readAll(path(QStringLiteral("folder.txt"))));
}

void TestFiles::readAllTakesOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("name");
    // The reason expected at the end of the message, Czech for "is not a regular file"; an empty
    // one means the file must be read and yield "x".
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral("není běžný soubor");
    QTest::newRow("folder") << "folder.txt" << notRegular;
#ifdef Q_OS_WIN
    // Windows opens its devices under these names in any folder.
    QTest::newRow("console") << "con.jpg" << notRegular;
    QTest::newRow("console, capitals, no extension") << "CON" << notRegular;
    QTest::newRow("null device") << "nul.txt" << notRegular;
    QTest::newRow("serial port") << "com1.drill" << notRegular;
    QTest::newRow("printer, space before the dot") << "prn .txt" << notRegular;
    QTest::newRow("console's input") << "conin$" << notRegular;
    // Only the whole name before the dot makes a device: "console" begins with "con" but is an
    // ordinary file and must be read.
    QTest::newRow("a name that only begins like one") << "console.txt" << QString();
#else
    QTest::newRow("FIFO") << "fifo.txt" << notRegular;
    // The target of a link decides, not the link: this one leads to /dev/zero and is refused,
    // while link.txt leads to plain.txt and is read.
    QTest::newRow("link to a device") << "zero.txt" << notRegular;
    QTest::newRow("socket") << "socket.txt" << notRegular;
    QTest::newRow("link to a regular file") << "link.txt" << QString();
#endif
}

#ifdef Q_OS_UNIX
// A FIFO, a link to a device, a link to a regular file and a listening socket in the folder,
// for as long as it lives.
class SpecialFiles {
public:
    // Takes the path function as an argument because TestFiles::path is private. A failing QVERIFY
    // here only leaves the constructor; the test that made the object goes on.
    explicit SpecialFiles(const std::function<QString(const QString &)> &path)
        : m_socketName(QFile::encodeName(path(QStringLiteral("socket.txt"))))
    {
        const QString fifo = path(QStringLiteral("fifo.txt"));
        // One object is made for each row, and the destructor removes only the socket, so from the
        // second row on the FIFO and the links are already there and are kept.
        QVERIFY(QFile::exists(fifo) || mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString zero = path(QStringLiteral("zero.txt"));
        QVERIFY(QFile::exists(zero) || QFile::link(QStringLiteral("/dev/zero"), zero));
        const QString link = path(QStringLiteral("link.txt"));
        QVERIFY(QFile::exists(link) || QFile::link(path(QStringLiteral("plain.txt")), link));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, so that one zero byte of the cleared address remains after the name to
        // end it.
        QVERIFY(size_t(m_socketName.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, m_socketName.constData(), size_t(m_socketName.size()));
        ::unlink(m_socketName.constData());
        QVERIFY(::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0);
    }
    // Closing a bound socket leaves its file in the folder, so the file is removed separately.
    ~SpecialFiles()
    {
        ::close(m_listener);
        ::unlink(m_socketName.constData());
    }

private:
    QByteArray m_socketName;
    // Opened before the constructor's body runs, which binds it to the name.
    int m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
};
#endif

// Opening a FIFO would wait for a writer, reading a device would go on for ever, and a socket
// cannot be opened at all; on Windows a device's name opens the device: each is refused at
// once, naming the file.
void TestFiles::readAllTakesOnlyRegularFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
#ifdef Q_OS_UNIX
    // Must live until the read below is over, since its destructor takes the socket away.
    const SpecialFiles special([this](const QString &name) { return path(name); });
#else
    // Only the ordinary file is made: writing to a name such as con.jpg would open the device
    // instead of creating a file.
    if (reason.isEmpty())
        touch(name, "x");
#endif

    try {
        const QByteArray bytes = Files::readAll(path(name));
        QVERIFY2(reason.isEmpty(), "no error raised");
        QCOMPARE(bytes, QByteArray("x"));
    } catch (const EFOpenError &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Cannot open file \"%1\". %2").arg(path(name), reason));
    }
}

void TestFiles::readAllKeepsToTheSizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("below") << 99 << true;
    // The limit is inclusive: 100 bytes pass with a limit of 100, and 101 are refused.
    QTest::newRow("at the limit") << 100 << true;
    QTest::newRow("one byte more") << 101 << false;
    QTest::newRow("far more") << 1000000 << false;
}

void TestFiles::readAllKeepsToTheSizeLimit()
{
    QFETCH(int, size);
    QFETCH(bool, taken);
    const QByteArray bytes(size, 'a');
    touch(QStringLiteral("sized.txt"), bytes);
    const QString name = path(QStringLiteral("sized.txt"));
    if (taken) {
        QCOMPARE(Files::readAll(name, 100), bytes);
    } else {
        try {
            Files::readAll(name, 100);
            QFAIL("no error raised");
        } catch (const EFOpenError &e) {
            // The message ends in Czech for "the file is too large". It is compared whole, so a
            // change of wording in Files must be made here too.
            QCOMPARE(e.message(),
                     QStringLiteral("Cannot open file \"%1\". soubor je příliš velký").arg(name));
        }
    }
    // Without a limit every byte is read.
    QCOMPARE(Files::readAll(name), bytes);
}

// A file that another program keeps writing to is read no further than the limit: the reader
// ends, and its memory stays bounded.
void TestFiles::readAllStopsAGrowingFileAtTheLimit()
{
    const QString name = path(QStringLiteral("growing.txt"));
    // Starting at 1 KiB, the file is under the limit until the writer's sixteenth chunk: 16 × 64
    // KiB is the full 1 MiB, and the first 1 KiB takes it over.
    touch(QStringLiteral("growing.txt"), QByteArray(1024, 'a'));
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        QFile file(name);
        // Unbuffered, so that each chunk reaches the file at once and the reader can see it grow.
        if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray chunk(64 * 1024, 'b');
        // Far past the limit, unless the reader is done first.
        for (int i = 0; i < 1024 && !stop; ++i)
            file.write(chunk);
    });
    constexpr qint64 Limit = 1024 * 1024;
    bool refused = false;
    qint64 taken = 0;
    QElapsedTimer reading;
    reading.start();
    // The ten seconds bound the test: if no read is ever refused, the loop ends and the last check
    // fails instead of hanging.
    while (!refused && reading.elapsed() < 10000) {
        try {
            taken = qMax(taken, qint64(Files::readAll(name, Limit).size()));
        } catch (const EFileReadError &e) {
            // An error with another reason leaves this false, and the loop reads again.
            refused = e.reason() == Files::TooLarge;
        }
    }
    // The writer is stopped and joined before any check, because a failing QVERIFY returns and
    // destroying a thread that is still joinable terminates the program.
    stop = true;
    writer.join();
    // Holds the largest successful read of all rounds, so a single one past the limit is enough to
    // fail.
    QVERIFY(taken <= Limit);
    QVERIFY(refused);
}

#ifdef Q_OS_UNIX
// Qt reads such a name with replacement characters, and a path made from it names no file.
void TestFiles::listingLeavesOutNamesThatAreNoUtf8()
{
    const QByteArray folder = QFile::encodeName(path(QStringLiteral("raw")));
    QVERIFY(QDir().mkpath(path(QStringLiteral("raw"))));
    // The first and last names are not valid UTF-8; the second is, its two bytes making "á". The
    // files are made with the system's open because these names have to reach the disk byte for
    // byte.
    for (const QByteArray &name : {QByteArray("a0\xff\xfe\x81.jpg"), QByteArray("b\xc3\xa1.jpg"),
                                   QByteArray("c.jpg"), QByteArray("A0\xe9.TXT")}) {
        const QByteArray file = folder + '/' + name;
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    QStringList names = Files::listMatching(path(QStringLiteral("raw")), QStringLiteral("*.jpg"));
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("bá.jpg"), QStringLiteral("c.jpg")}));
    QCOMPARE(Files::findFile(path(QStringLiteral("raw")), QStringLiteral("a0\uFFFD.txt")),
             QString());
    // Removed by their raw bytes, since the decoded names by which the temporary folder is cleared
    // do not lead back to these files.
    for (const char *name : {"a0\xff\xfe\x81.jpg", "b\xc3\xa1.jpg", "c.jpg", "A0\xe9.TXT"})
        ::unlink((folder + '/' + name).constData());
}
#endif

void TestFiles::currentDirCanBeSetAndRestored()
{
    const QString before = Files::currentDir();
    QVERIFY(QFileInfo(before).isAbsolute());

    Files::setCurrentDir(path(QStringLiteral("text")));
    const QString inside = Files::currentDir();
    // Relative names now resolve in the folder that was entered.
    const bool found = Files::fileExists(QStringLiteral("Mixed.TXT"));
    // The current folder belongs to the whole process, so it is put back before the results are
    // checked; a failed check would otherwise return with the later tests still inside "text".
    Files::setCurrentDir(before);

    // Canonical paths are compared because the temporary folder may be reached through a link,
    // which the system resolves when it reports the current folder.
    QCOMPARE(QFileInfo(inside).canonicalFilePath(),
             QFileInfo(path(QStringLiteral("text"))).canonicalFilePath());
    QVERIFY(found);
    QCOMPARE(Files::currentDir(), before);
}

void TestFiles::setCurrentDirToAMissingFolderFails()
{
    const QString before = Files::currentDir();
    const QString missing = path(QStringLiteral("nowhere"));
    try {
        Files::setCurrentDir(missing);
        QFAIL("no error raised");
    } catch (const EInOutError &e) {
        QVERIFY2(e.message().contains(missing), qPrintable(e.message()));
    }
    // A failed change must leave the process in the folder it was in.
    QCOMPARE(Files::currentDir(), before);
}

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
