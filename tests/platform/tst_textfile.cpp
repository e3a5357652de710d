// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include "support/NoLeakedWindows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks how a text file becomes a list of lines, from the bytes up. The tables take line
// splitting and decoding separately, then readLines does both on a real file that write puts in
// the shared temporary folder. The remaining tests cover what cannot be read: a folder, a missing
// file, a file without read permission and a code page Qt does not have. Those failures are
// expected as exceptions, not as empty lists.
class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { QVERIFY(noWindowLeaked()); }

    void splitLines_data();
    void splitLines();
    void decode_data();
    void decode();
    void readLines_data();
    void readLines();
    void readLinesOfAFolderFails();
    void codePageThatQtLacks();
    void readLinesOfAMissingFileFails();
    void readLinesOfAnUnreadableFileFails();

private:
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("list.txt"));

    // Shared by the tests of this class and removed with the object, so a file made by one test is
    // still there for the next. Tests that need a special file give it a name of its own.
    QTemporaryDir m_dir;
};

// Truncates, so that a row which reuses list.txt does not see the tail of a longer earlier one. A
// failed write aborts the whole run, because the comparisons after it would mean nothing. The file
// is closed when the function returns, which puts the bytes on disk before the caller reads the
// path.
QString TestTextFile::write(const QByteArray &bytes, const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

void TestTextFile::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // No text gives no lines, while a text holding just a line end gives one empty line, as a
    // later row shows.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one line") << "a" << QStringList{"a"};
    QTest::newRow("CR LF") << "a\r\nb\r\nc" << QStringList{"a", "b", "c"};
    QTest::newRow("lone LF") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("lone CR") << "a\rb" << QStringList{"a", "b"};
    // Only CR followed by LF counts as one line end. In the opposite order each ends a line, so an
    // empty line appears between a and b.
    QTest::newRow("LF CR is two line ends") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("CR LF LF") << "a\r\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("final CR LF adds nothing") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("final lone LF adds nothing") << "a\n" << QStringList{"a"};
    QTest::newRow("final lone CR adds nothing") << "a\r" << QStringList{"a"};
    // Just the last line end is dropped. The first one ends "a", the second ends an empty line,
    // and that empty line stays in the list.
    QTest::newRow("two final line ends") << "a\r\n\r\n" << QStringList{"a", ""};
    QTest::newRow("only a line end") << "\r\n" << QStringList{""};
    QTest::newRow("leading empty line") << "\nb" << QStringList{"", "b"};
    QTest::newRow("spaces and tabs kept") << "  a \t\r\n\tb  " << QStringList{"  a \t", "\tb  "};
    QTest::newRow("duplicates kept") << "x\nx\nx" << QStringList{"x", "x", "x"};
    // The literal is split because a hex escape takes as many hex digits as follow it, and the
    // letter b is one of them.
    QTest::newRow("other control characters kept") << "a\x0c"
                                                      "b\x1a"
                                                   << QStringList{"a\x0c"
                                                                  "b\x1a"};
}

void TestTextFile::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextFile::splitLines(text), lines);
}

void TestTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ASCII") << QByteArray("abc 123") << QStringLiteral("abc 123");
    QTest::newRow("Windows-1250") << QByteArray("\x9a\xe8\xf8") << QStringLiteral(u"ščř");
    QTest::newRow("Windows-1250 capitals")
        << QByteArray("\x8a\xc8\xd8\x8e\xdd") << QStringLiteral(u"ŠČŘŽÝ");
    QTest::newRow("Windows-1250 punctuation")
        << QByteArray("\x80\x84\x93\x96") << QStringLiteral(u"€„“–");
    // Two Windows-1250 letters whose bytes happen to look like one UTF-8 sequence but for
    // the lead byte's partner: 0xE1 0xE8 is "áč" and no valid UTF-8.
    QTest::newRow("Windows-1250 not valid UTF-8")
        << QByteArray("\xe1\xe8") << QStringLiteral(u"áč");
    QTest::newRow("UTF-8 without BOM")
        << QByteArray("\xc5\xa1\xc4\x8d\xc5\x99") << QStringLiteral(u"ščř");
    // The mark itself is not part of the text: three bytes of it, two for š and one for x give two
    // characters.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf\xc5\xa1x") << QStringLiteral(u"šx");
    QTest::newRow("BOM and ASCII") << QByteArray("\xef\xbb\xbf"
                                                 "abc")
                                   << QStringLiteral("abc");
    // Windows-1250 bytes that are valid UTF-8 for characters Windows-1250 lacks: C8 8E is "Ȏ".
    QTest::newRow("Windows-1250 that looks like UTF-8")
        << QByteArray("SK \xc8\x8e Praha") << QStringLiteral(u"SK ČŽ Praha");
    // C3 B1 is valid UTF-8 for ñ, but Windows-1250 has no ñ, so the line is read in the code page
    // instead: C3 is Ă and B1 is ±. Being valid UTF-8 is not enough; the characters must exist in
    // Windows-1250 too.
    QTest::newRow("UTF-8 outside Windows-1250") << QByteArray("Espa\xc3\xb1"
                                                              "a")
                                                << QStringLiteral(u"EspaĂ±a");
    // The encoding is chosen anew for each line: the first is Windows-1250, the second UTF-8, the
    // third Windows-1250 again because C8 8E would give a character the code page lacks, and the
    // last UTF-8. CR LF, a lone LF and a lone CR each separate such lines and come through
    // unchanged.
    QTest::newRow("each line by itself")
        << QByteArray("\x9e\xe1\x63i\r\nmlad\xc5\xa1\xc3\xad dorost\nSK \xc8\x8e\r\xc5\xbe")
        << QStringLiteral(u"žáci\r\nmladší dorost\nSK ČŽ\rž");
    // E8 at the end of the first line is no complete UTF-8 sequence, so that whole line falls back
    // to the code page and C5 A1 becomes two characters. The same two bytes on the next line still
    // give š.
    QTest::newRow("invalid UTF-8 spoils only its own line")
        << QByteArray("\xc5\xa1\xe8\n\xc5\xa1") << QStringLiteral(u"Ĺˇč\nš");
    QTest::newRow("line ends kept")
        << QByteArray("\xc5\xa1\n\r\x9a\r\n") << QStringLiteral(u"š\n\rš\r\n");
    // After a byte-order mark the whole file is UTF-8, line by line or not.
    QTest::newRow("BOM makes every line UTF-8")
        << QByteArray("\xef\xbb\xbfSK \xc8\x8e\r\n\xc5\xa1") << QStringLiteral(u"SK Ȏ\r\nš");
    // The length is passed explicitly, since a QByteArray made from a bare literal would stop at
    // the NUL and never carry the bytes after it.
    QTest::newRow("NUL ends the text") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
    QTest::newRow("NUL first") << QByteArray("\0ab", 3) << QString();
    // Past the NUL the bytes would be invalid UTF-8; before it, the text is UTF-8.
    QTest::newRow("NUL before bad UTF-8")
        << QByteArray("\xc5\xa1\0\xff", 4) << QStringLiteral(u"š");
}

void TestTextFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextFile::decode(bytes), text);
}

void TestTextFile::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("CR LF with final line end") << QByteArray("A\r\nB\r\n") << QStringList{"A", "B"};
    QTest::newRow("no final line end") << QByteArray("A\r\nB") << QStringList{"A", "B"};
    QTest::newRow("two line ends in a row")
        << QByteArray("A\r\n\r\nB\r\n") << QStringList{"A", "", "B"};
    // The ten bytes include the NUL and what follows it. The line end behind the NUL is cut off
    // too, so B counts as a last line without one.
    QTest::newRow("NUL ends the list")
        << QByteArray("A\r\nB\0\r\nC\r\n", 10) << QStringList{"A", "B"};
    QTest::newRow("Windows-1250 squads")
        << QByteArray("Mlad\xe1\x9a\x61\r\n\x8e\xe1\x63i")
        << QStringList{QStringLiteral(u"Mladáša"), QStringLiteral(u"Žáci")};
    QTest::newRow("UTF-8 squads") << QByteArray("Mlad\xc3\xa1\x63i\nmu\xc5\xbei")
                                  << QStringList{QStringLiteral(u"Mladáci"),
                                                 QStringLiteral(u"muži")};
    QTest::newRow("a UTF-8 line added to a Windows-1250 list")
        << QByteArray("Mlad\x9a\xed \x9e\xe1\x63i\r\nmlad\xc5\xa1\xc3\xad dorost\r\n")
        << QStringList{QStringLiteral(u"Mladší žáci"), QStringLiteral(u"mladší dorost")};
}

void TestTextFile::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    // Checked before write is called, because write would abort the run if the folder did not
    // exist.
    QVERIFY(m_dir.isValid());
    QCOMPARE(TextFile::readLines(write(bytes)), lines);
}

void TestTextFile::readLinesOfAFolderFails()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.txt")));
    const QString path = m_dir.filePath(QStringLiteral("folder.txt"));
    QVERIFY_THROWS_EXCEPTION(EFOpenError, TextFile::readLines(path));
}

// A Qt without the legacy code page still reads ASCII and UTF-8 text, and says clearly why it
// cannot read the rest instead of returning garbage.
void TestTextFile::codePageThatQtLacks()
{
    // A name Qt knows no decoder for, passed in place of the default page, so the test behaves the
    // same on a Qt that does have Windows-1250.
    const char *missing = "no-such-code-page";
    QCOMPARE(TextFile::decode("plain\r\n", missing), QStringLiteral("plain\r\n"));
    QCOMPARE(TextFile::decode("\xC5\xBEluva", missing), QStringLiteral("žluva"));
    try {
        // 9E cannot start a UTF-8 sequence, so this line needs the code page and the missing
        // decoder matters. The two texts above are valid UTF-8 and get by without it.
        TextFile::decode("\x9Eluva", missing);
        // Reached only if decode returned normally; without it a missing exception would let the
        // test pass.
        QFAIL("no error raised");
    } catch (const EInOutError &e) {
        QCOMPARE(e.message(), QStringLiteral("Cannot read text in the no-such-code-page code "
                                             "page: this build of Qt cannot decode it"));
    }
}

void TestTextFile::readLinesOfAMissingFileFails()
{
    const QString path = m_dir.filePath(QStringLiteral("missing.txt"));
    try {
        TextFile::readLines(path);
        QFAIL("no error raised");
    } catch (const EFOpenError &e) {
        // Only the beginning is compared, up to the path and its full stop, which leaves the
        // reason that follows free to differ between systems.
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
                 qPrintable(e.message()));
    }
}

void TestTextFile::readLinesOfAnUnreadableFileFails()
{
    const QString path = write("secret", QStringLiteral("unreadable.txt"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // Some users, such as root on Linux, can read a file whatever its permission bits say. Opening
    // it here finds that out, and the test is skipped because the failure it waits for cannot
    // occur.
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        QSKIP("permissions do not keep this user from reading the file");
    QVERIFY_THROWS_EXCEPTION(EFOpenError, TextFile::readLines(path));
}

QTEST_MAIN(TestTextFile)
#include "tst_textfile.moc"
