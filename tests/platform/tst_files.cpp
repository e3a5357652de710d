#include "platform/Errors.h"
#include "platform/Files.h"

#include "support/NoLeakedWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { QVERIFY(noWindowLeaked()); }

    void fileExists_data();
    void fileExists();
    void listMatchingIgnoresCaseAndTakesEveryKindOfEntry();
    void listMatchingAMissingFolderIsEmpty();
    void findFile_data();
    void findFile();
    void readAllReadsEveryByte();
    void readAllOfAMissingFileNamesFileAndReason();
    void readAllOfAFolderFails();
    void currentDirCanBeSetAndRestored();
    void setCurrentDirToAMissingFolderFails();

private:
    void touch(const QString &name, const QByteArray &bytes = QByteArray());
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestFiles::touch(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(name));
}

void TestFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir root(m_dir.path());
    QVERIFY(root.mkpath(QStringLiteral("cviceni/folder.jpg")));
    for (const char *name : {"a.JPG", "b.jpg", "C.Jpg", ".hidden.jpg", "d.jpeg", "e.txt", "jpg",
                             "f.jpg.bak", "empty.jpg"})
        touch(QStringLiteral("cviceni/") + QLatin1String(name));
    QVERIFY(root.mkpath(QStringLiteral("text")));
    touch(QStringLiteral("text/Mixed.TXT"));
    touch(QStringLiteral("text/twin.txt"));
    touch(QStringLiteral("text/TWIN.TXT"));
    touch(QStringLiteral("plain.txt"), "x");
    touch(QStringLiteral(".hidden"), "x");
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
}

void TestFiles::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(Files::fileExists(path(name)), exists);
}

void TestFiles::listMatchingIgnoresCaseAndTakesEveryKindOfEntry()
{
    QStringList names =
        Files::listMatching(path(QStringLiteral("cviceni")), QStringLiteral("*.JPG"));
    names.sort();
    const QStringList expected{".hidden.jpg", "C.Jpg", "a.JPG", "b.jpg", "empty.jpg", "folder.jpg"};
    QCOMPARE(names, expected);
}

void TestFiles::listMatchingAMissingFolderIsEmpty()
{
    QCOMPARE(Files::listMatching(path(QStringLiteral("nowhere")), QStringLiteral("*.JPG")),
             QStringList());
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
    QTest::newRow("exact of two twins") << "TWIN.TXT"
                                        << "TWIN.TXT";
    QTest::newRow("the other twin") << "twin.txt"
                                    << "twin.txt";
    QTest::newRow("missing") << "none.TXT"
                             << "";
    QTest::newRow("empty name") << ""
                                << "";
}

void TestFiles::findFile()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    const QString folder = path(QStringLiteral("text"));
    QCOMPARE(Files::findFile(folder, name), found.isEmpty() ? QString() : folder + u'/' + found);
}

void TestFiles::readAllReadsEveryByte()
{
    QByteArray bytes;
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
        const QString start = QStringLiteral("Cannot open file \"%1\". ").arg(missing);
        QVERIFY2(e.message().startsWith(start), qPrintable(e.message()));
        QVERIFY2(e.message().size() > start.size(), "no reason given");
    }
}

void TestFiles::readAllOfAFolderFails()
{
    QVERIFY_THROWS_EXCEPTION(EFOpenError, Files::readAll(path(QStringLiteral("folder.txt"))));
}

void TestFiles::currentDirCanBeSetAndRestored()
{
    const QString before = Files::currentDir();
    QVERIFY(QFileInfo(before).isAbsolute());

    Files::setCurrentDir(path(QStringLiteral("text")));
    const QString inside = Files::currentDir();
    // Relative names now resolve in the folder that was entered.
    const bool found = Files::fileExists(QStringLiteral("Mixed.TXT"));
    Files::setCurrentDir(before);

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
    QCOMPARE(Files::currentDir(), before);
}

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
