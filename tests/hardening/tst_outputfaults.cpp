// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and printing when something outside the program fails: the blank drawing is gone,
// the target cannot be created, or the disk fills up while the file is written. The user is
// told, and nothing half-made is left: an existing file keeps its old contents, and no partial
// file or print appears.
//
// The tests may run as root, whom file permissions do not stop, so targets are made unwritable
// by other means: a folder where the file should be, a regular file where a folder should be,
// /proc, a file size limit, and (where mounting is allowed) small or read-only file systems.

#include "HardeningSupport.h"

#include "plan/Trenink.h"
#include "platform/Jpeg.h"
#include "sheet/Cviceni.h"
#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/OutputTestBase.h"
#include "support/SmallDisk.h"
#include "wizard/GUI.h"
#include "wizard/Vystup.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

const QByteArray OldContents = "the plan saved before";

// The drawing every empty section shows: noise, which no compression makes small, so that the
// saved plan and the printed PDF are always far larger than the limits below.
QByteArray blankDrawing()
{
    QImage image(240, 450, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, 0xff000000u | (state >> 8));
        }
    }
    return Jpeg::encode(image);
}

#ifdef Q_OS_UNIX
// While it lives, no file of the process may grow beyond the limit: a write past it fails as a
// write to a full disk does (with EFBIG rather than ENOSPC).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Going past the limit also raises SIGXFSZ, which would end the process.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

#else
// Windows has no file size limit for a process: isActive() says so, and the tests that need it
// skip, naming the reason.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64) {}
    bool isActive() const { return false; }
};

#endif

} // namespace

class TestOutputFaults : public QObject, protected OutputTestBase {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void blankDrawingMissing_data();
    void blankDrawingMissing();
    void targetCannotBeCreated_data();
    void targetCannotBeCreated();
    void targetOnAReadOnlyFileSystem();
    void diskFullWhileWriting_data();
    void diskFullWhileWriting();
    void diskFullWhilePrintingToAFile_data();
    void diskFullWhilePrintingToAFile();

private:
    void openFinishPage();
    void save();
    void checkSaveFailed(const QString &messageStart);
};

void TestOutputFaults::init()
{
    setUpOutput();
    QVERIFY(m_work->isValid());
    QVERIFY(writeFile(QStringLiteral("cviceni/empty.jpg"), blankDrawing()));
}

void TestOutputFaults::cleanup()
{
    QVERIFY(tearDownOutput());
}

// The main window on its finish page, with a plan whose drawn slots are all empty: each draws
// the blank drawing.
void TestOutputFaults::openFinishPage()
{
    OutputTestBase::openFinishPage([] { Plan->FRozbehani->NastavMinuty(15); });
}

void TestOutputFaults::save()
{
    QTest::mouseClick(m_form->ui.SaveButton, Qt::LeftButton);
}

// One error box, whose message begins as given.
void TestOutputFaults::checkSaveFailed(const QString &messageStart)
{
    QCOMPARE(m_reporter->errors.size(), 1);
    QVERIFY2(m_reporter->errors[0].startsWith(messageStart), qPrintable(m_reporter->errors[0]));
    QCOMPARE(m_reporter->messages, QStringList());
}

void TestOutputFaults::blankDrawingMissing_data()
{
    QTest::addColumn<bool>("printing");
    QTest::newRow("save") << false;
    QTest::newRow("print") << true;
}

void TestOutputFaults::blankDrawingMissing()
{
    QFETCH(bool, printing);
    QVERIFY(writeFile(m_target, OldContents));
    openFinishPage();
    QVERIFY(QFile::remove(QStringLiteral("cviceni/empty.jpg")));
    const QStringList before = m_work->entries();

    if (printing)
        printTo(m_work->filePath(QStringLiteral("plan.pdf")));
    else
        save();
    checkSaveFailed(QStringLiteral("Cannot open file \"cviceni/empty.jpg\". "));
    QCOMPARE(m_work->entries(), before);
    QCOMPARE(readFile(m_target), OldContents);
}

void TestOutputFaults::targetCannotBeCreated_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("stoppedByPermissions");
    QTest::newRow("a folder of that name") << QStringLiteral("slozka") << false;
    QTest::newRow("in a folder that is a file") << QStringLiteral("soubor/trenink.jpg") << false;
#ifdef Q_OS_UNIX
    QTest::newRow("in /proc") << QStringLiteral("/proc/trenink.jpg") << false;
#endif
    QTest::newRow("in a folder without write access")
        << QStringLiteral("zamceno/trenink.jpg") << true;
}

void TestOutputFaults::targetCannotBeCreated()
{
    QFETCH(QString, target);
    QFETCH(bool, stoppedByPermissions);
    if (stoppedByPermissions && !permissionsStopThisProcess())
        QSKIP("file permissions do not stop this process");
    QVERIFY(QDir().mkdir(QStringLiteral("slozka")));
    QVERIFY(writeFile(QStringLiteral("soubor"), OldContents));
    QVERIFY(QDir().mkdir(QStringLiteral("zamceno")));
    QVERIFY(QFile::setPermissions(QStringLiteral("zamceno"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    m_target = QDir(m_work->path()).absoluteFilePath(target);
    openFinishPage();
    const QStringList before = m_work->entries();

    save();
    checkSaveFailed(
        QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(m_target)));
    QCOMPARE(m_work->entries(), before);
    QCOMPARE(m_work->entries(QStringLiteral("slozka")), QStringList());
    QCOMPARE(m_work->entries(QStringLiteral("zamceno")), QStringList());
    QCOMPARE(readFile(QStringLiteral("soubor")), OldContents);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/trenink.jpg")));
}

void TestOutputFaults::targetOnAReadOnlyFileSystem()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no read-only file system that a test could make: a drive is read-only "
          "only as it was mapped, and a folder's read-only attribute does not stop writes into it");
#endif
    SmallDisk disk(m_work->filePath(QStringLiteral("disk")), 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(SmallDisk::skipReason());
    const QString folder = disk.folder();
    m_target = folder + QStringLiteral("/trenink.jpg");
    QVERIFY(writeFile(m_target, OldContents));
    QVERIFY(disk.makeReadOnly());
    openFinishPage();

    save();
    checkSaveFailed(
        QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(m_target)));
    QCOMPARE(m_work->entries(folder), QStringList{QStringLiteral("trenink.jpg")});
    QCOMPARE(readFile(m_target), OldContents);
}

void TestOutputFaults::diskFullWhileWriting_data()
{
    QTest::addColumn<bool>("smallFileSystem");
    QTest::addColumn<int>("sizeLimit");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("reason");
    // A narrow page's file is small enough to wait in the file's buffer until it is flushed.
    QTest::newRow("file size limit") << false << 16384 << "800"
                                     << "File too large";
    QTest::newRow("file size limit, flushed at the end") << false << 1024 << "60"
                                                         << "File too large";
    QTest::newRow("full file system") << true << 0 << "800"
                                      << "No space left on device";
}

// The new file does not fit, but the old one is only replaced by a whole new one.
void TestOutputFaults::diskFullWhileWriting()
{
    QFETCH(bool, smallFileSystem);
    QFETCH(int, sizeLimit);
    QFETCH(QString, width);
    QFETCH(QString, reason);
    QString folder = m_work->filePath(QStringLiteral("disk"));
    std::optional<SmallDisk> disk;
    if (smallFileSystem) {
        disk.emplace(folder, 32 * 1024);
        if (!disk->isMounted())
            QSKIP(SmallDisk::skipReason());
        folder = disk->folder();
    } else {
        QVERIFY(QDir().mkdir(folder));
    }
    m_target = folder + QStringLiteral("/trenink.jpg");
    QVERIFY(writeFile(m_target, OldContents));
    openFinishPage();
    m_form->ui.SirkaObrazku->setText(width);

    {
        std::optional<FileSizeLimit> limit;
        if (sizeLimit > 0) {
#ifndef Q_OS_UNIX
            QSKIP("Windows has no file size limit for a process");
#endif
            limit.emplace(sizeLimit);
            QVERIFY(limit->isActive());
        }
        save();
    }
    checkSaveFailed(
        QStringLiteral("Cannot write \"%1\". %2").arg(QDir::toNativeSeparators(m_target), reason));
    QCOMPARE(m_work->entries(folder), QStringList{QStringLiteral("trenink.jpg")});
    QCOMPARE(readFile(m_target), OldContents);
}

void TestOutputFaults::diskFullWhilePrintingToAFile_data()
{
    QTest::addColumn<bool>("smallFileSystem");
    QTest::addColumn<QString>("reason");
    // The plan's PDF, with its fonts, takes some 30 KB.
    QTest::newRow("file size limit") << false << "File too large";
    QTest::newRow("full file system") << true << "No space left on device";
}

// Qt's PDF printer goes on past a failed write and ends "well": the PDF would be cut, the older
// one gone and the user told nothing.
void TestOutputFaults::diskFullWhilePrintingToAFile()
{
    QFETCH(bool, smallFileSystem);
    QFETCH(QString, reason);
    QString folder = m_work->filePath(QStringLiteral("disk"));
    std::optional<SmallDisk> disk;
    if (smallFileSystem) {
        disk.emplace(folder, 12 * 1024);
        if (!disk->isMounted())
            QSKIP(SmallDisk::skipReason());
        folder = disk->folder();
    } else {
        QVERIFY(QDir().mkdir(folder));
    }
    const QString pdf = folder + QStringLiteral("/plan.pdf");
    QVERIFY(writeFile(pdf, OldContents));
    openFinishPage();

    {
        std::optional<FileSizeLimit> limit;
        if (!smallFileSystem) {
#ifndef Q_OS_UNIX
            QSKIP("Windows has no file size limit for a process");
#endif
            limit.emplace(8192);
            QVERIFY(limit->isActive());
        }
        printTo(pdf);
    }
    checkSaveFailed(
        QStringLiteral("Cannot write \"%1\". %2").arg(QDir::toNativeSeparators(pdf), reason));
    QCOMPARE(m_work->entries(folder), QStringList{QStringLiteral("plan.pdf")});
    QCOMPARE(readFile(pdf), OldContents);

    // With room again, the same print replaces the older file with a whole one.
    if (smallFileSystem)
        return;
    m_reporter->errors.clear();
    printTo(pdf);
    QCOMPARE(m_reporter->errors, QStringList());
    const QByteArray whole = readFile(pdf);
    QVERIFY(whole.startsWith("%PDF"));
    QVERIFY(whole.trimmed().endsWith("%%EOF"));
    QCOMPARE(m_work->entries(folder), QStringList{QStringLiteral("plan.pdf")});
}

QTEST_MAIN(TestOutputFaults)
#include "tst_outputfaults.moc"
