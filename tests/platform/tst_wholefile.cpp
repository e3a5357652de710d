// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WholeFile.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "support/SmallDisk.h"
#include "support/SymbolicLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Checks that writing a file replaces it whole or leaves the old one as it was. Most tests put
// these contents in place through Files::writeFile, write again, and then look at both the target
// and the list of files beside it, so a forgotten temporary file shows up as well. The full disk
// is a small mounted one that the test fills itself. WholeFile is also driven directly, to fill
// the disk between a write and the commit or to leave the commit out.
const QByteArray OldContents = "the old file, kept byte for byte\n";

// A file that cannot be opened gives "(none)", which differs from an empty file, so a target that
// vanished is not mistaken for one that was emptied.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Hidden and system files are included so that a leftover temporary file with a leading dot is
// seen. Folders are not listed. Sorting by name lets the result be compared with a fixed list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT

private slots:
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void replacesWholeAndKeepsPermissions();
    void followsALink();
    void folderCannotBeReplaced();
    void uncommittedFileLeavesNothing();
};

void TestWholeFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fillBeforeCommit");
    // Small files are the ones Qt's save file wrote only inside its commit.
    QTest::newRow("small file, no room at all") << 0 << 3000 << false;
    QTest::newRow("small file, half the room") << 4096 << 9000 << false;
    QTest::newRow("large file, no room at all") << 0 << 300 * 1024 << false;
    QTest::newRow("large file, half the room") << 100 * 1024 << 300 * 1024 << false;
    // The first write takes exactly 200 KiB while there is room; the ten bytes after it come when
    // the disk is already full.
    QTest::newRow("written, the disk full before the commit") << 0 << 200 * 1024 + 10 << true;
}

// Wherever the disk fills up, the old file stays as it was, the failure names the file and the
// system's reason, and no new file is left beside it.
void TestWholeFile::fullDiskKeepsTheOldFile()
{
    QFETCH(int, left);
    QFETCH(int, size);
    QFETCH(bool, fillBeforeCommit);
    QTemporaryDir work;
    // Declared after the temporary folder and so destroyed before it, which takes the disk down
    // while the folder that holds it still exists.
    SmallDisk disk(work.filePath(QStringLiteral("disk")), 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(SmallDisk::skipReason());
    const QString folder = disk.folder();
    const QString target = folder + QStringLiteral("/plan.kalimor");
    Files::writeFile(target, OldContents);
    // Filled only after the old file is written, since that one needs room as well.
    if (!fillBeforeCommit)
        QVERIFY(disk.fill(left));
    const QStringList before = entries(folder);
    const QByteArray bytes(size, 'x');

    try {
        WholeFile file(target);
        // The result matters only in the row that fills the disk later: there this write must
        // succeed, or the row would not test a failure that comes after it. In the other rows the
        // disk may run out here already.
        const bool taken = file.write(bytes.constData(), size - 10) == size - 10;
        if (fillBeforeCommit) {
            QVERIFY(taken);
            QVERIFY(disk.fill(0));
        }
        // The result is not looked at, because the full disk may show here or in the commit;
        // either way the exception below is what counts.
        file.write(bytes.constData(), 10);
        file.commit();
        QFAIL("the file was taken on a full disk");
    } catch (const EFileWriteError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot write \"%1\". No space left on device")
                                      .arg(QDir::toNativeSeparators(target)));
        QCOMPARE(error.path(), QDir::toNativeSeparators(target));
        QCOMPARE(error.reason(), QStringLiteral("No space left on device"));
    }
    QCOMPARE(readFile(target), OldContents);
    QStringList after = before;
    // In this row the filler was made after the first listing, so the expected files are spelled
    // out, in name order.
    if (fillBeforeCommit)
        after = QStringList{QStringLiteral("plan.kalimor"), SmallDisk::Filler};
    QCOMPARE(entries(folder), after);
}

void TestWholeFile::replacesWholeAndKeepsPermissions()
{
#ifdef Q_OS_WIN
    // Windows has no group and others to give rights to: what its files keep is their
    // attributes, such as hidden.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("soubor"));
    // Kept in a variable because the pointers from c_str are used in two calls further down.
    const std::wstring name = QDir::toNativeSeparators(target).toStdWString();
    Files::writeFile(target, OldContents);
    QVERIFY(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_HIDDEN));
    Files::writeFile(target, "new");
    QCOMPARE(readFile(target), QByteArray("new"));
    QVERIFY(GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("soubor")});
#else
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("soubor"));
    Files::writeFile(target, OldContents);
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    Files::writeFile(target, "new");
    QCOMPARE(readFile(target), QByteArray("new"));
    // Qt reports the rights of the current user beside those of the owner. The test owns the file,
    // so the two User flags are expected although they were not set above.
    QCOMPARE(QFile::permissions(target), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("soubor")});
#endif
}

// A link stays a link; what it points to is replaced.
void TestWholeFile::followsALink()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("skutecny"));
    const QString link = dir.filePath(QStringLiteral("odkaz"));
    Files::writeFile(real, OldContents);
#ifdef Q_OS_WIN
    if (!SymbolicLink::canMake())
        QSKIP(SymbolicLink::skipReason());
#endif
    QVERIFY(SymbolicLink::make(real, link));
    Files::writeFile(link, "new");
    // Had the link itself been replaced, it would now be a plain file and the real one would still
    // hold the old contents.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(real), QByteArray("new"));
}

void TestWholeFile::folderCannotBeReplaced()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("slozka"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY_THROWS_EXCEPTION(EFileWriteError, Files::writeFile(folder, "new"));
    QVERIFY(QFileInfo(folder).isDir());
    // The listing leaves out folders, so an empty list means that no temporary file stayed beside
    // the folder.
    QCOMPARE(entries(dir.path()), QStringList());
}

void TestWholeFile::uncommittedFileLeavesNothing()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("soubor"));
    Files::writeFile(target, OldContents);
    {
        WholeFile file(target);
        file.write(QByteArray(200 * 1024, 'x'));
    }
    QCOMPARE(readFile(target), OldContents);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("soubor")});
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
