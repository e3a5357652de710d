// SPDX-License-Identifier: GPL-3.0-or-later
// Files that a coach's folder can really hold where a drawing, a text or a list should be: a
// drawing whose header declares a picture of gigabytes, a FIFO or a device, a list far too
// large, a name that is no UTF-8. Each is refused at once, with the error shown for a damaged
// drawing or for a file that cannot be opened, and the program runs on.

#include "HardeningSupport.h"
#include "support/JpegBombs.h"
#include "support/PickerScope.h"

#include "catalogue/CviceniSNakresem.h"
#include "catalogue/VzorGUI.h"
#include "platform/Errors.h"
#include "platform/Handler.h"
#include "platform/Jpeg.h"
#include "platform/TextFile.h"
#include "support/NoLeakedWindows.h"
#include "support/RecordingCanvas.h"
#include "support/ReporterRecorder.h"
#include "wizard/GUI.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString Drawing = QStringLiteral("cviceni/a0.jpg");
const QString Text = QStringLiteral("text/a0.txt");
const QString List = QStringLiteral("druzstva.txt");

const QString NotARegularFile = QStringLiteral("není běžný soubor");
const QString TooLarge = QStringLiteral("soubor je příliš velký");

// The bombs' drawing as the picker and the plan decode it, with the memory this takes.
const char ChildArgument[] = "--decode-in-child";

// The whole resident peak that the decoding process may reach, Qt and the windows included.
constexpr qint64 PeakLimit = 200LL * 1024 * 1024;

const QStringList Catalogue = {QStringLiteral("a0.jpg"), QStringLiteral("b1.jpg"),
                               QStringLiteral("empty.jpg")};

// Two sound drawings with their texts, the blank one and both list files.
void addCatalogue(WorkDir &work)
{
    work.addDrawing(QStringLiteral("a0.jpg"), Qt::red);
    work.addDrawing(QStringLiteral("b1.jpg"), Qt::blue);
    work.addDrawing(QStringLiteral("empty.jpg"), Qt::white);
    work.addFile(Text, "Alfa\r\npopis\r\n");
    work.addFile(QStringLiteral("text/b1.txt"), "Beta\r\n");
    work.addFile(List, "Junioři\r\nDorost\r\n");
    work.addFile(QStringLiteral("obdobi.txt"), "Přípravné\r\nHlavní\r\n");
}

// The resident peak of this process so far.
qint64 residentPeak()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.PeakWorkingSetSize);
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

using Setup = std::function<bool(const QString &path)>;

#ifdef Q_OS_UNIX
bool makeFifo(const QString &path)
{
    return QFile::remove(path) && mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool linkToDevZero(const QString &path)
{
    return QFile::remove(path) && QFile::link(QStringLiteral("/dev/zero"), path);
}

#endif

// A file of sound lines, 17 MB long.
bool makeTooLarge(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block = QByteArray("Dru\x9Estvo\r\n").repeated(1024 * 1024 / 10 + 1);
    for (int megabyte = 0; megabyte < 17; ++megabyte) {
        if (file.write(block) != block.size())
            return false;
    }
    return file.size() > TextFile::MaxFileSize;
}

#ifdef Q_OS_UNIX
// Writes a file under a name given as the file system's own bytes.
bool writeRawName(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// While it lives, a test that waits after all (in an open() that blocks) ends with SIGALRM
// instead of hanging.
class Deadline {
public:
    Deadline() { alarm(60); }
    ~Deadline() { alarm(0); }
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;
};

// Removes files named by raw bytes when it goes: Qt, which cannot name them, leaves them behind.
class RawNames {
public:
    explicit RawNames(QList<QByteArray> paths)
        : m_paths(std::move(paths))
    {
    }
    ~RawNames()
    {
        for (const QByteArray &path : std::as_const(m_paths))
            ::unlink(path.constData());
    }
    RawNames(const RawNames &) = delete;
    RawNames &operator=(const RawNames &) = delete;

    const QList<QByteArray> &paths() const { return m_paths; }

private:
    QList<QByteArray> m_paths;
};

#else
// Windows has no signal to end a test that waits; ctest's timeout ends it.
struct Deadline {};

// Makes a regular file under a name that Windows takes for a device (cviceni\con.jpg), as an
// archive unpacked by another system can: only a path that Windows does not parse reaches it.
bool writeDeviceNamedFile(const QString &path, const QByteArray &bytes)
{
    const std::wstring name =
        L"\\\\?\\" + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
                       written == DWORD(bytes.size());
    return CloseHandle(file) && whole;
}
#endif

QString drawOnTheSlot(const QString &drawing)
{
    TCviceniSNakresem slot;
    slot.FObrazek = drawing;
    TRecordingCanvas canvas;
    try {
        slot.VykresliObrazek(canvas, 198, 371, 4, 30);
    } catch (const EPlatformError &e) {
        return e.message();
    }
    return QString();
}

// Start-up with cviceni/a0.jpg in the working directory as the program makes it, the plan's
// drawing of a slot with it, and browsing on to the next drawing. Prints each error, the name
// shown last and the resident peak.
int decodeInChild()
{
    ReporterRecorder reporter;
    QString name;
    {
        TForm1 window;
        PickerScope picker;
        if (const QString error = drawOnTheSlot(Drawing); !error.isEmpty())
            reporter.errors.append(error);
        QTest::mouseClick(picker.dialog.ui.VpredButton, Qt::LeftButton);
        name = picker.dialog.ui.Name->text();
    }
    for (const QString &error : reporter.errors)
        std::printf("error %s\n", qPrintable(error));
    std::printf("name %s\npeak %lld\n", qPrintable(name), residentPeak());
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void drawingDeclaringAHugePicture_data();
    void drawingDeclaringAHugePicture();
    void fileThatIsNoFitFile_data();
    void fileThatIsNoFitFile();
    void drawingThatIsNoRegularFileInThePlan_data();
    void drawingThatIsNoRegularFileInThePlan();
#ifdef Q_OS_UNIX
    // Windows names are UTF-16: every name it lists is a text.
    void nameThatIsNoUtf8();
#else
    void drawingWithADeviceName();
#endif
};

void TestHostileFiles::drawingDeclaringAHugePicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("65491 x 63703, four components, several scans") << JpegBombs::multiScan();
    QTest::newRow("progressive, declared 65500 x 65500") << JpegBombs::progressiveDeclaredHuge();
}

// libjpeg keeps such a picture's whole image of coefficients, gigabytes of it, before the first
// row; the crop to 240 x 450 comes too late to bound it. The decoder's limit refuses it as soon
// as the header is known.
void TestHostileFiles::drawingDeclaringAHugePicture()
{
    QFETCH(QByteArray, bytes);
    WorkDir work;
    QVERIFY(work.isValid());
    addCatalogue(work);
    QVERIFY(writeFile(Drawing, bytes));

    // A fresh process, as the resident peak is the process's own high-water mark.
    QProcess child;
    child.setWorkingDirectory(work.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // As text, whose lines end in CR LF on Windows.
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildArgument)},
                QIODevice::ReadWrite | QIODevice::Text);
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');

    // At start-up, as the picker shows it, refused by the limit; then as the plan draws it, which
    // decodes to the end and may find the damage of such a file before the limit does.
    const QStringList errors = lines.filter(QStringLiteral("error "));
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors[0], QStringLiteral("error JPEG error #49."));
    QVERIFY2(
        QRegularExpression(QStringLiteral("^error JPEG error #\\d+$")).match(errors[1]).hasMatch(),
        qPrintable(errors[1]));
    QVERIFY(lines.contains(QStringLiteral("name Beta")));
    const QStringList peak = lines.filter(QStringLiteral("peak "));
    QCOMPARE(peak.size(), 1);
    const qint64 bytesAtPeak = peak[0].mid(5).toLongLong();
    QVERIFY2(bytesAtPeak > 0 && bytesAtPeak < PeakLimit,
             qPrintable(QStringLiteral("resident peak %1 MB").arg(bytesAtPeak / 1048576)));
}

void TestHostileFiles::fileThatIsNoFitFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("reason");
#ifdef Q_OS_UNIX
    // Windows has neither; drawingWithADeviceName tries its devices instead.
    for (const QString &path : {Drawing, Text, List}) {
        QTest::addRow("%s: a FIFO", qPrintable(path)) << path << Setup(makeFifo) << NotARegularFile;
        QTest::addRow("%s: a link to /dev/zero", qPrintable(path))
            << path << Setup(linkToDevZero) << NotARegularFile;
    }
#endif
    QTest::addRow("%s: 17 MB", qPrintable(Text)) << Text << Setup(makeTooLarge) << TooLarge;
    QTest::addRow("%s: 17 MB", qPrintable(List)) << List << Setup(makeTooLarge) << TooLarge;
}

// Opening a FIFO waits for a writer for ever, and /dev/zero reads without end: both are refused
// before anything is read. Start-up reports the file once and goes on.
void TestHostileFiles::fileThatIsNoFitFile()
{
    QFETCH(QString, path);
    QFETCH(Setup, setup);
    QFETCH(QString, reason);
    WorkDir work;
    QVERIFY(work.isValid());
    addCatalogue(work);
    QVERIFY(setup(path));
    ReporterRecorder reporter;
    const Deadline deadline;

    TForm1 window;
    PickerScope picker;
    const QString error = QStringLiteral("Cannot open file \"%1\". %2.").arg(path, reason);
    QCOMPARE(reporter.errors, QStringList{error});

    // The program runs on: both lists but a refused one, and the whole catalogue.
    QCOMPARE(window.ui.NazevDruzstva->count(), path == List ? 0 : 2);
    QCOMPARE(window.ui.Obdobi->count(), 2);
    QCOMPARE(SeznamVzoru, Catalogue);
    QTest::mouseClick(picker.dialog.ui.VpredButton, Qt::LeftButton);
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Beta"));
    QCOMPARE(reporter.errors.size(), 1);
    // Coming back to the refused drawing or text refuses it again, at once.
    QTest::mouseClick(picker.dialog.ui.ZpetButton, Qt::LeftButton);
    QCOMPARE(reporter.errors.size(), path == List ? 1 : 2);
    QCOMPARE(reporter.errors.constLast(), error);
}

void TestHostileFiles::drawingThatIsNoRegularFileInThePlan_data()
{
    QTest::addColumn<Setup>("setup");
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO") << Setup(makeFifo);
    QTest::newRow("a link to /dev/zero") << Setup(linkToDevZero);
#else
    QTest::newRow("a folder") << Setup(
        [](const QString &path) { return QFile::remove(path) && QDir().mkdir(path); });
#endif
}

void TestHostileFiles::drawingThatIsNoRegularFileInThePlan()
{
    QFETCH(Setup, setup);
    WorkDir work;
    QVERIFY(work.isValid());
    addCatalogue(work);
    QVERIFY(setup(Drawing));
    const Deadline deadline;
    QCOMPARE(drawOnTheSlot(Drawing),
             QStringLiteral("Cannot open file \"%1\". %2").arg(Drawing, NotARegularFile));
}

#ifdef Q_OS_UNIX
// A name from an old archive, in no UTF-8: Qt reads it with replacement characters, and a path
// made from that names no file. Such a drawing and such a text are left out; every drawing
// listed opens, and its text is found.
void TestHostileFiles::nameThatIsNoUtf8()
{
    WorkDir work;
    QVERIFY(work.isValid());
    addCatalogue(work);
    const RawNames raw(
        {"cviceni/a0\xff\xfe\x81.jpg", "text/a0\xff\xfe\x81.txt", "text/b1\xff.txt"});
    QVERIFY(writeRawName(raw.paths()[0], Jpeg::encode(WorkDir::solid(Qt::green))));
    QVERIFY(writeRawName(raw.paths()[1], "Gama\r\n"));
    QVERIFY(writeRawName(raw.paths()[2], "Delta\r\n"));
    ReporterRecorder reporter;

    PickerScope picker;
    QCOMPARE(reporter.errors, QStringList());
    QCOMPARE(SeznamVzoru, Catalogue);
    for (const QString &entry : std::as_const(SeznamVzoru)) {
        const QString path = QStringLiteral("cviceni/") + entry;
        QVERIFY2(!Jpeg::readFile(path).isNull(), qPrintable(path));
    }
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Alfa"));
    QTest::mouseClick(picker.dialog.ui.VpredButton, Qt::LeftButton);
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Beta"));
    QCOMPARE(reporter.errors, QStringList());
}
#endif

#ifdef Q_OS_WIN
// Windows opens a device for cviceni\con.jpg and text\con.txt, whatever the folder holds: the
// console, where reading would wait for the keyboard. The drawing and its text are refused at
// once, as no regular file, and the program runs on.
void TestHostileFiles::drawingWithADeviceName()
{
    WorkDir work;
    QVERIFY(work.isValid());
    addCatalogue(work);
    for (const QString &entry : Catalogue)
        QVERIFY(QFile::remove(QStringLiteral("cviceni/") + entry));
    QVERIFY(writeDeviceNamedFile(QStringLiteral("cviceni/con.jpg"),
                                 Jpeg::encode(WorkDir::solid(Qt::green))));
    QVERIFY(writeDeviceNamedFile(QStringLiteral("text/con.txt"), "Konzole\r\n"));
    ReporterRecorder reporter;
    const Deadline deadline;

    TForm1 window;
    PickerScope picker;
    QCOMPARE(SeznamVzoru, QStringList{QStringLiteral("con.jpg")});
    const QString error =
        QStringLiteral("Cannot open file \"cviceni/con.jpg\". %1.").arg(NotARegularFile);
    QVERIFY2(reporter.errors.contains(error), qPrintable(reporter.errors.join(u'|')));
    QCOMPARE(drawOnTheSlot(QStringLiteral("cviceni/con.jpg")),
             QStringLiteral("Cannot open file \"cviceni/con.jpg\". %1").arg(NotARegularFile));
    QCOMPARE(window.ui.NazevDruzstva->count(), 2);
}
#endif

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], ChildArgument) == 0)
        return decodeInChild();
    TestHostileFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostilefiles.moc"
