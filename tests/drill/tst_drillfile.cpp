// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillFile.h"
#include "platform/TextFile.h"
#include "platform/Windows1250.h"

#include "support/WaitingFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the text format of drill descriptions: what DrillFile refuses and with which message and
// line, and that a written drill reads back as the same drill. Small builders make byte arrays
// with one changed line at a known position, and Drill values that hold many kinds of item.
// Parsing works on bytes in memory, while the tests of unusual files go through read() and a
// temporary folder. Further tests cover the spacing of queues, the version line and the choice of
// encoding in TextFile.
const QString SourceDir = QStringLiteral(KALIMOR_SOURCE_DIR);

// A valid description whose line 7 is replaced by the given one.
QByteArray withLine7(const QByteArray &line)
{
    // Six lines come first, the blank one included, and the last of them already belongs to the
    // drawing, so the given line is read as a drawing item. Adding or removing a line here shifts
    // the line numbers expected in the table of faults.
    return "tema: utok\n"
           "obtiznost: nizka\n"
           "hriste: cele\n"
           "\n"
           "nakres\n"
           "utocnik 5,18\n" +
           line +
           "\n"
           "\n"
           "text\n"
           "Name\n"
           "Paragraph\n";
}

// The same in a file of version 2.
QByteArray version2(const QByteArray &line)
{
    return "verze: 2\n" + withLine7(line);
}

// Everything the second version of the file added.
Drill everyLaterItem()
{
    // Used both for the round trip and for the test of the version line, which looks for some of
    // these items word for word in the written file.
    Drill drill = Drill::blank();
    drill.fileName = QStringLiteral("nove");
    // The small rink is narrower: x = 12 is already off it, as a row of the fault table shows.
    // Points added here must stay within it or the drill will not read back.
    drill.layout = RinkLayout::Small;
    Panel &panel = drill.panels.first();
    Marker passer = Marker::single(Shape::Attacker, QPointF(2, 15));
    passer.label = QStringLiteral("N");
    panel.markers.append(passer);
    Marker ten = Marker::single(Shape::Goalkeeper, QPointF(5, 2.5));
    // Two characters are the longest label the reader accepts.
    ten.label = QStringLiteral("10");
    panel.markers.append(ten);
    // Step numbers above 9 need version 2, and 20 is the highest allowed. The 0 of the turn below
    // is outside the range of 1 to 20 and means that the move has no number.
    panel.moves.append({MoveKind::BackwardRun, {QPointF(2, 15), QPointF(3, 18)}, 10});
    panel.moves.append({MoveKind::Screen, {QPointF(8, 12), QPointF(6, 9)}, 20});
    panel.moves.append({MoveKind::Turn, {QPointF(8, 12), QPointF(8, 6), QPointF(9, 5)}, 0});
    panel.moves.append({MoveKind::AirPass, {QPointF(2, 15), QPointF(8, 6)}, 2});
    panel.captions.append({QPointF(1.5, 1), TextSize::Small, QStringLiteral("A")});
    // The caption contains a space, so the reader has to take everything after the point as its
    // text and not just the next word.
    panel.captions.append({QPointF(5, 10), TextSize::Large, QStringLiteral("Stanoviště B")});
    panel.captions.append({QPointF(9, 19.5), TextSize::Medium, QStringLiteral("nahrávač")});
    drill.text = {QStringLiteral("Nové prvky")};
    return drill;
}

// Holds only what the first version of the format can express, because versionLineOnlyWhenNeeded()
// expects no version line for it. A label, a caption or a step above 9 would break that test.
Drill everyKindOfItem()
{
    Drill drill = Drill::blank();
    drill.fileName = QStringLiteral("vse");
    drill.topic = Topic::Goalkeeping;
    drill.level = Level::High;
    Panel &panel = drill.panels.first();
    panel.zones.append(QRectF(QPointF(0.5, 1.25), QPointF(20, 12.37)));
    panel.markers.append(Marker::single(Shape::Attacker, QPointF(5.37, 18.01)));
    // Markers may stand slightly outside the rink: -0.8 and 40.8 here and 20.8 for the coach must
    // all be accepted when read back.
    panel.markers.append(Marker::single(Shape::Defender, QPointF(-0.8, 40.8), true));
    panel.markers.append(Marker::single(Shape::Defender, QPointF(3, 4)));
    panel.markers.append(Marker::single(Shape::Coach, QPointF(20.8, 0)));
    Marker queue = Marker::single(Shape::Defender, QPointF(1, 30), true);
    // The longest queue the reader accepts, which allows 2 to 20 markers.
    queue.count = 20;
    queue.queueEnd = QPointF(1, 39);
    panel.markers.append(queue);
    // The steps cover the range of the first version: 9 is its highest number, and 0 in the next
    // move stands for none.
    panel.moves.append({MoveKind::Pass, {QPointF(5.37, 18.01), QPointF(15, 9.5)}, 3});
    // Neither 0.1 nor 0.3 has an exact binary form, so the written decimals must lead back to the
    // very same doubles.
    panel.moves.append({MoveKind::Dribble, {QPointF(1, 1), QPointF(2, 2), QPointF(0.1, 0.3)}, 0});
    panel.moves.append({MoveKind::Shot, {QPointF(15, 9.5), QPointF(10, 3.5)}, 9});
    panel.moves.append({MoveKind::Run, {QPointF(15, 9.5), QPointF(10, 3.5)}, 1});
    // In the text a # is an ordinary character, even at the start of a line, whereas elsewhere in
    // the file it begins a comment.
    drill.text = {QStringLiteral("Všechno # na hřišti"), QStringLiteral("# není komentář"),
                  QStringLiteral("text")};
    return drill;
}

// The result is taken without asking whether the encoding worked, so pass only text that the code
// page can hold.
QByteArray windows1250(const QString &text)
{
    return Windows1250::encode(text).value();
}

} // namespace

// Qt Test pairs each test with the slot of the same name ending in _data and runs it once for each
// row added there.
class TestDrillFile : public QObject {
    Q_OBJECT

private slots:
    void faultNamesTheLine_data();
    void faultNamesTheLine();
    void missingFileIsAFault();
    void hostileFileIsRefusedAtOnce_data();
    void hostileFileIsRefusedAtOnce();
    void writtenDrillReadsBack_data();
    void writtenDrillReadsBack();
    void queueSpreadsItsSymbols();
    void versionLineOnlyWhenNeeded();
    void textFileEncoding_data();
    void textFileEncoding();
};

void TestDrillFile::faultNamesTheLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("fault");

    QTest::newRow("unknown item") << withLine7("hrac 5,5") << 7 << "neznámý prvek „hrac“";
    QTest::newRow("not a point") << withLine7("kuzel 5;5") << 7 << "„5;5“ není bod x,y";
    QTest::newRow("off the rink") << withLine7("kuzel 25,5") << 7 << "bod 25,5 leží mimo hřiště";
    // nan and inf are taken as numbers and only then fail the range check, hence the message about
    // the rink. Comparisons with NaN are false, so the check must ask whether the point is inside,
    // not whether it is beyond an edge.
    QTest::newRow("not a number") << withLine7("kuzel nan,5") << 7 << "bod nan,5 leží mimo hřiště";
    QTest::newRow("infinite") << withLine7("kuzel 5,inf") << 7 << "bod 5,inf leží mimo hřiště";
    QTest::newRow("step number above 9 in a first version")
        << withLine7("beh 5,18 5,10 #12") << 7
        << "„#12“ patří k verzi 2 souboru: chybí řádek „verze: 2“";
    // With the version line the range grows to 20, so 21 is the first number refused.
    QTest::newRow("step number") << version2("beh 5,18 5,10 #21") << 8
                                 << "číslo kroku je od 1 do 20";
    QTest::newRow("air pass in a first version")
        << withLine7("lob 5,18 5,10") << 7
        << "„lob“ patří k verzi 2 souboru: chybí řádek „verze: 2“";
    QTest::newRow("text in a first version")
        << withLine7("popisek male 5,5 A") << 7
        << "„popisek“ patří k verzi 2 souboru: chybí řádek „verze: 2“";
    QTest::newRow("label in a first version")
        << withLine7("utocnik 5,5=A") << 7
        << "„5,5=A“ patří k verzi 2 souboru: chybí řádek „verze: 2“";
    QTest::newRow("label of three")
        << version2("utocnik 5,5=ABC") << 8
        << "označení hráče „ABC“ má být jedno či dvě písmena nebo číslice";
    // The label itself is valid; it is refused because a cone takes none, with the same message as
    // a label that is too long.
    QTest::newRow("label on a cone")
        << version2("kuzel 5,5=A") << 8
        << "označení hráče „A“ má být jedno či dvě písmena nebo číslice";
    QTest::newRow("text without its words")
        << version2("popisek velke 5,5") << 8 << "popisek se zapisuje „popisek VELIKOST X,Y TEXT“";
    QTest::newRow("text of an unknown size")
        << version2("popisek obri 5,5 A") << 8 << "neznámá hodnota „obri“";
    QTest::newRow("off the small rink")
        << QByteArray("verze: 2\ntema: utok\nobtiznost: nizka\nhriste: male\nnakres\nkuzel 12,5\n")
        << 6 << "bod 12,5 leží mimo hřiště";
    QTest::newRow("one point") << withLine7("beh 5,18") << 7 << "pohyb potřebuje aspoň dva body";
    // The count still fits a 32-bit int, so it is the range check that has to stop it before any
    // symbols are spread.
    QTest::newRow("huge queue") << withLine7("rada utocnik 1,1 2,2 2000000000") << 7
                                << "řada má 2 až 20 značek";
    QTest::newRow("queue of nothing")
        << withLine7("rada hrac 1,1 2,2 3") << 7 << "řada se zapisuje „rada ZNAČKA OD DO POČET“";
    QTest::newRow("zone") << withLine7("zona 1,1") << 7 << "zóna se zadává dvěma rohy";
    QTest::newRow("second drawing")
        << withLine7("nakres") << 7 << "příliš mnoho nákresů pro toto hřiště";
    // The bytes are Czech letters in Windows-1250. They stand in a comment, yet the line is
    // refused, so the encoding is checked before comments are dropped.
    QTest::newRow("not UTF-8") << withLine7("kuzel 5,5 # \xe8\xe1ra") << 7
                               << "řádek není text v kódování UTF-8";
    QTest::newRow("item first") << QByteArray("tema: utok\nkuzel 1,1\n") << 2
                                << "prvek nákresu před řádkem „nakres“";
    QTest::newRow("unknown setting")
        << QByteArray("barva: modra\n") << 1 << "neznámé nastavení „barva“";
    QTest::newRow("unknown topic") << QByteArray("tema: hokej\n") << 1 << "neznámá hodnota „hokej“";
    QTest::newRow("empty paragraph")
        << QByteArray("tema: utok\nobtiznost: nizka\nhriste: cele\nnakres\ntext\nA\n\nB\n") << 7
        << "prázdný řádek v textu";
    // The literal is split because a \x escape takes every hex digit that follows: without the gap
    // the C would become part of the character code.
    QTest::newRow("control character")
        << QByteArray("tema: utok\nobtiznost: nizka\nhriste: cele\nnakres\ntext\nA\nB\x01"
                      "C\n")
        << 7 << "řídicí znak v textu";
    QTest::newRow("no setting") << QByteArray("tema: utok\nhriste: cele\nnakres\ntext\nA\n") << 0
                                << "chybí řádek „obtiznost:“";
    QTest::newRow("half rinks, one drawing")
        << QByteArray("tema: utok\nobtiznost: nizka\nhriste: pul\nnakres\ntext\nA\n") << 0
        << "celé hřiště má jeden nákres, dvě poloviny hřiště dva";
    QTest::newRow("no text") << QByteArray("tema: utok\nobtiznost: nizka\nhriste: cele\nnakres\n")
                             << 0 << "chybí text s názvem cvičení";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << 1
                            << "řádek není text v kódování UTF-8";
    QTest::newRow("a later version")
        << QByteArray("verze: 3\n") << 1
        << "soubor je z novější verze Kalimoru (verze 3), tato čte verze do 2";
    QTest::newRow("small rink in a first version")
        << QByteArray("tema: utok\nobtiznost: nizka\nhriste: male\nnakres\n") << 4
        << "„male“ patří k verzi 2 souboru: chybí řádek „verze: 2“";
}

void TestDrillFile::faultNamesTheLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, fault);
    try {
        // The second argument only names the file in the error; no such file exists on disk.
        DrillFile::parse(bytes, QStringLiteral("a.drill"), QStringLiteral("a"));
        // QFAIL records the failure and returns, so a reader that throws nothing cannot pass
        // unnoticed.
        QFAIL("the reader took a damaged file");
    } catch (const DrillError &error) {
        QCOMPARE(error.fault(), fault);
        QCOMPARE(error.line(), line);
        QCOMPARE(error.path(), QStringLiteral("a.drill"));
    }
}

void TestDrillFile::missingFileIsAFault()
{
    QVERIFY_THROWS_EXCEPTION(DrillError, DrillFile::read(QStringLiteral("/nonexistent/a.drill")));
}

// The kind is a keyword that the test turns into a real file system entry, because rows are built
// before the temporary folder exists.
void TestDrillFile::hostileFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");
    QTest::newRow("FIFO") << "fifo"
                          << "není běžný soubor";
#ifdef Q_OS_UNIX
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "není běžný soubor";
#endif
    QTest::newRow("folder") << "folder"
                            << "není běžný soubor";
    QTest::newRow("300 MB") << "huge"
                            << "soubor je příliš velký";
}

// What the editor is asked to open is refused before it is read: a FIFO would wait for a writer
// for ever, /dev/zero or a huge file would fill the memory.
void TestDrillFile::hostileFileIsRefusedAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    // On Windows the waiting file is one under a device's name (con.drill).
    QString path = dir.filePath(QStringLiteral("a.drill"));
    if (kind == u"fifo") {
        // The helper chooses the path, since the name may have to differ by platform; an empty
        // path means that it could not make the file.
        path = WaitingFile::make(dir.path(), QStringLiteral("a"), QStringLiteral("drill"));
        QVERIFY(!path.isEmpty());
    } else if (kind == u"zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    // The block closes the file before the reader opens it. Resizing sets the length without
    // writing 300 MB of data, which most file systems store as a hole.
    if (kind == u"huge") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(300LL * 1024 * 1024));
    }
    try {
        DrillFile::read(path);
        QFAIL("the reader took a file it cannot read");
    } catch (const DrillError &error) {
        QCOMPARE(error.fault(), fault);
        QCOMPARE(error.line(), 0);
    }
}

void TestDrillFile::writtenDrillReadsBack_data()
{
    QTest::addColumn<Drill>("drill");
    QTest::newRow("every kind of item") << everyKindOfItem();
    // The drawing of a half is shorter, so the two markers that reach far down are removed: index
    // 1 at y = 40.8 and the last, the queue ending at y = 39. The layout demands two drawings,
    // hence the empty second panel.
    Drill halves = everyKindOfItem();
    halves.layout = RinkLayout::TwoHalves;
    halves.panels.first().markers.removeAt(1);
    halves.panels.first().markers.removeLast();
    halves.panels.append(Panel());
    QTest::newRow("two halves, the second empty") << halves;
    QTest::newRow("what the second version added") << everyLaterItem();
    Drill marks = Drill::blank();
    // A decoder may drop one byte-order mark at the start of what it is given. These stand at the
    // start of a line inside the file, where both belong to the text and must survive.
    marks.text = {QStringLiteral("Značky"), QStringLiteral("\uFEFF\uFEFFna začátku řádku")};
    QTest::newRow("byte-order marks in a line") << marks;
    // The shipped descriptions, which are written by hand.
    const QDir shipped(SourceDir + QStringLiteral("/data/kresby"));
    const QStringList names = shipped.entryList({QStringLiteral("*.drill")}, QDir::Files);
    // Guards against a wrong path or an empty folder, which would add no rows and let the test
    // pass without checking a shipped file.
    QVERIFY(names.size() >= 18);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << DrillFile::read(shipped.filePath(name));
}

void TestDrillFile::writtenDrillReadsBack()
{
    QFETCH(Drill, drill);
    const QByteArray bytes = DrillFile::write(drill);
    // The name of the drill is not stored in the file, so it is handed to the parser; otherwise
    // the final comparison would fail.
    const Drill read = DrillFile::parse(bytes, QStringLiteral("x.drill"), drill.fileName);
    // The parts are compared one by one ahead of the whole, so that a failure shows which of them
    // differs.
    QCOMPARE(read.topic, drill.topic);
    QCOMPARE(read.level, drill.level);
    QCOMPARE(read.layout, drill.layout);
    QCOMPARE(read.text, drill.text);
    // Must come before the loop, which indexes the panels of both drills with the same i.
    QCOMPARE(read.panels.size(), drill.panels.size());
    for (qsizetype i = 0; i < drill.panels.size(); ++i) {
        QCOMPARE(read.panels[i].zones, drill.panels[i].zones);
        QCOMPARE(read.panels[i].markers.size(), drill.panels[i].markers.size());
        QCOMPARE(read.panels[i].moves.size(), drill.panels[i].moves.size());
    }
    QVERIFY(read == drill);
    // Written again, it is the same file.
    QCOMPARE(DrillFile::write(read), bytes);
}

void TestDrillFile::queueSpreadsItsSymbols()
{
    const Drill drill =
        DrillFile::parse(withLine7("rada obrance-nahoru 2,10 2,16 4"), {}, QStringLiteral("a"));
    const QList<Marker> symbols = drill.panels.first().symbols();
    QCOMPARE(symbols.size(), 5);
    QCOMPARE(symbols[0].shape, Shape::Attacker);
    for (int i = 1; i < 5; ++i) {
        QCOMPARE(symbols[i].shape, Shape::Defender);
        QVERIFY(symbols[i].facingUp);
        // Both ends are included: from y = 10 to 16 with four symbols the step is 6 / 3 = 2, which
        // gives 10, 12, 14 and 16.
        QCOMPARE(symbols[i].at, QPointF(2, 10 + 2 * (i - 1)));
    }
}

// A drill that the first version can hold is written as the first version wrote it, so that the
// files of older programs stay the same; one that needs more says so.
void TestDrillFile::versionLineOnlyWhenNeeded()
{
    const QByteArray old = DrillFile::write(everyKindOfItem());
    // Looks through the whole file, so the text of the sample drill must not contain this word
    // either.
    QVERIFY(!old.contains("verze"));
    QVERIFY(old.startsWith("# Kalimor: nákres cvičení\ntema: brankari\n"));
    const QByteArray later = DrillFile::write(everyLaterItem());
    // The version line comes before the settings, directly after the opening comment.
    QVERIFY(later.startsWith("# Kalimor: nákres cvičení\nverze: 2\ntema: utok\n"));
    // The line breaks at both ends make this match a whole line, so it also proves that whole
    // coordinates are written without decimals.
    QVERIFY(later.contains("\nutocnik 2,15=N\n"));
    QVERIFY(later.contains("\npopisek velke 5,10 Stanoviště B\n"));
    QVERIFY(later.contains("\nclona 8,12 6,9 #20\n"));
}

void TestDrillFile::textFileEncoding_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    const QString czech = QStringLiteral("Přečíslení 2 na 1 – „běh“");
    // All characters fit Windows-1250, so the file stays in that code page, where 0xF9 is ů. Each
    // line ends in CR LF, the last one too.
    QTest::newRow("Czech") << QStringList{czech, QStringLiteral("Důraz.")}
                           << windows1250(czech) + "\r\nD\xf9raz.\r\n";
    const QString arrow = QStringLiteral("Hra 3 → 3");
    // One arrow is enough to switch the whole file to UTF-8 with a byte-order mark, including the
    // second line, which the code page could hold.
    QTest::newRow("a character the code page lacks")
        << QStringList{arrow, QStringLiteral("Žák")}
        << "\xef\xbb\xbf" + arrow.toUtf8() + "\r\n" + QStringLiteral("Žák").toUtf8() + "\r\n";
    // Ă© in the code page are the bytes of é in UTF-8, and the program would read them so.
    const QString lookalike = QStringLiteral("Ă©");
    // In the code page this would be C3 A9, the UTF-8 form of é, so encode() has to choose UTF-8
    // with the mark although each character fits.
    QTest::newRow("code page bytes that read as UTF-8")
        << QStringList{lookalike} << "\xef\xbb\xbf" + lookalike.toUtf8() + "\r\n";
}

void TestDrillFile::textFileEncoding()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TextFile::encode(lines), bytes);
    // The CR LF at the end of the file must not produce an extra empty line.
    QCOMPARE(TextFile::splitLines(TextFile::decode(bytes)), lines);
}

// Runs without a window system, as the tests need only files and text.
QTEST_GUILESS_MAIN(TestDrillFile)
#include "tst_drillfile.moc"
