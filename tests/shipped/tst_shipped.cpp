// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"
#include "platform/Icons.h"
#include "platform/Jpeg.h"
#include "platform/TextFile.h"
#include "platform/Windows1250.h"

#include "support/JpegMarkers.h"
#include "support/NoLeakedWindows.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString SourceDir = QStringLiteral(KALIMOR_SOURCE_DIR);
const QString Kreslic = QStringLiteral(KALIMOR_KRESLIC);

QString source(const QString &relative)
{
    return SourceDir + u'/' + relative;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList filesIn(const QString &folder, const QString &pattern)
{
    return QDir(source(folder)).entryList({pattern}, QDir::Files, QDir::Name);
}

// Every file under a folder, as paths relative to it.
QStringList tree(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// What is wrong with a file that the program reads as Windows-1250 text with CR LF line ends,
// or an empty string.
QString textProblem(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("empty");
    if (bytes.contains('\0'))
        return QStringLiteral("a NUL byte, which ends the text early");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool lf = bytes[i] == '\n';
        const bool cr = bytes[i] == '\r';
        if ((lf && (i == 0 || bytes[i - 1] != '\r')) ||
            (cr && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            return QStringLiteral("a line end that is not CR LF at byte %1").arg(i);
    }
    if (!bytes.endsWith("\r\n"))
        return QStringLiteral("no CR LF after the last line");
    const QString text = Windows1250::decode(bytes);
    for (const QChar c : text) {
        // The code page passes the five bytes that the code page leaves undefined through as C1
        // controls; they and other control characters have no place in these texts.
        if (c.category() == QChar::Other_Control && c != u'\r' && c != u'\n')
            return QStringLiteral("the control character U+%1")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    // The program reads a file that is valid UTF-8 as UTF-8; a Windows-1250 text must not
    // look like one, or its letters would change.
    if (TextFile::decode(bytes) != text)
        return QStringLiteral("the program would read it as something else than Windows-1250");
    return {};
}

} // namespace

class TestShipped : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void drawing_data();
    void drawing();
    void textFile_data();
    void textFile();
    void everyDrawingHasItsText();
    void everyTopicAndLevelHasTwoDrills();
    void listFile_data();
    void listFile();
    void introPicture();
    void icon_data();
    void icon();
    void generatorRepeatsTheShippedFiles();
};

void TestShipped::drawing_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = filesIn(QStringLiteral("data/cviceni"), QStringLiteral("*"));
    QVERIFY(names.contains(QStringLiteral("empty.jpg")));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestShipped::drawing()
{
    QFETCH(QString, name);
    QVERIFY2(name.endsWith(QStringLiteral(".jpg")), "only drawings belong in cviceni/");
    QCOMPARE(name, name.toLower());
    QImage picture;
    try {
        picture = Jpeg::readFile(source(QStringLiteral("data/cviceni/") + name));
    } catch (const EPlatformError &error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(picture.size(), QSize(240, 450));
}

void TestShipped::textFile_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = filesIn(QStringLiteral("data/text"), QStringLiteral("*"));
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestShipped::textFile()
{
    QFETCH(QString, name);
    const QString path = source(QStringLiteral("data/text/") + name);
    const QByteArray bytes = contents(path);
    QVERIFY2(textProblem(bytes).isEmpty(), qPrintable(textProblem(bytes)));
    const QStringList lines = TextFile::readLines(path);
    QVERIFY(lines.size() >= 2);
    QVERIFY(!lines.first().trimmed().isEmpty());
    for (const QString &paragraph : lines)
        QVERIFY2(!paragraph.trimmed().isEmpty(), "an empty paragraph");
}

void TestShipped::everyDrawingHasItsText()
{
    QStringList drawings;
    for (const QString &name : filesIn(QStringLiteral("data/cviceni"), QStringLiteral("*.jpg"))) {
        if (name != u"empty.jpg")
            drawings.append(QFileInfo(name).completeBaseName());
    }
    QStringList texts;
    for (const QString &name : filesIn(QStringLiteral("data/text"), QStringLiteral("*.txt")))
        texts.append(QFileInfo(name).completeBaseName());
    QVERIFY(drawings.size() >= 36);
    // A text without its drawing is never shown, so both ways round.
    QCOMPARE(texts, drawings);
}

// The catalogue offers a coach a choice in each of the six topics at each of the three
// difficulties; the second line of a text names both.
void TestShipped::everyTopicAndLevelHasTwoDrills()
{
    QMap<QString, QStringList> drillsOf;
    for (const QString &name : filesIn(QStringLiteral("data/text"), QStringLiteral("*.txt"))) {
        const QStringList lines = TextFile::readLines(source(QStringLiteral("data/text/") + name));
        QVERIFY2(lines.size() >= 2, qPrintable(name));
        drillsOf[lines[1]].append(name);
    }
    QCOMPARE(drillsOf.size(), 6 * 3);
    for (auto it = drillsOf.cbegin(); it != drillsOf.cend(); ++it) {
        QVERIFY2(it.key().startsWith(u"Zaměření: "), qPrintable(it.value().join(u' ')));
        QVERIFY2(it.value().size() >= 2, qPrintable(it.key()));
    }
}

void TestShipped::listFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("squads") << QStringLiteral("druzstva.txt");
    QTest::newRow("periods") << QStringLiteral("obdobi.txt");
}

void TestShipped::listFile()
{
    QFETCH(QString, name);
    const QString path = source(QStringLiteral("data/") + name);
    const QByteArray bytes = contents(path);
    QVERIFY2(textProblem(bytes).isEmpty(), qPrintable(textProblem(bytes)));
    const QStringList entries = TextFile::readLines(path);
    QVERIFY(entries.size() >= 3);
    for (const QString &entry : entries) {
        QVERIFY2(!entry.trimmed().isEmpty(), "an empty entry");
        QCOMPARE(entry, entry.trimmed());
    }
}

void TestShipped::introPicture()
{
    const QString path = source(QStringLiteral("resources/uvod.jpg"));
    QCOMPARE(Jpeg::readFile(path).size(), QSize(285, 345));
    const JpegMarkers::Walk walk = JpegMarkers::walk(contents(path));
    QVERIFY2(walk.ok(), qPrintable(walk.problem));
    const QList<quint8> markers = JpegMarkers::markers(walk);
    // One baseline scan, which the window's first paint decodes fastest.
    QVERIFY(markers.contains(quint8(JpegMarkers::SOF0)));
    QCOMPARE(markers.count(quint8(JpegMarkers::SOS)), 1);
}

void TestShipped::icon_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    for (const QString &program : {QStringLiteral("kalimor"), QStringLiteral("kalimor-editor")}) {
        for (const int size : IconSizes)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(program).arg(size)))
                << iconFileName(size, program) << size;
    }
}

void TestShipped::icon()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    const QImage image(source(QStringLiteral("resources/") + name));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
}

// The shipped files are the tool's output, byte for byte, and the tool makes the same bytes
// each time, so whoever changes a drill and runs it changes nothing else.
void TestShipped::generatorRepeatsTheShippedFiles()
{
    QTemporaryDir first;
    QTemporaryDir second;
    for (const QTemporaryDir *dir : {&first, &second}) {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::ForwardedChannels);
        tool.start(Kreslic, {SourceDir, dir->path()});
        QVERIFY(tool.waitForFinished(300000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);
    }

    const QStringList made = tree(first.path());
    QCOMPARE(tree(second.path()), made);
    QVERIFY(made.contains(QStringLiteral("data/cviceni/empty.jpg")));
    QVERIFY(made.contains(QStringLiteral("resources/uvod.jpg")));
    for (const QString &file : made) {
        const QByteArray bytes = contents(first.filePath(file));
        QVERIFY2(bytes == contents(second.filePath(file)),
                 qPrintable(file + " differs between runs"));
        QVERIFY2(bytes == contents(source(file)),
                 qPrintable(file + " differs from the shipped one"));
    }

    // Nothing shipped in the catalogue that the tool no longer makes.
    for (const QString &folder : {QStringLiteral("data/cviceni"), QStringLiteral("data/text")}) {
        QStringList shipped = tree(source(folder));
        for (QString &file : shipped)
            file.prepend(folder + u'/');
        QStringList generated;
        for (const QString &file : made) {
            if (file.startsWith(folder + u'/'))
                generated.append(file);
        }
        QCOMPARE(shipped, generated);
    }
}

QTEST_MAIN(TestShipped)
#include "tst_shipped.moc"
