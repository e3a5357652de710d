// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillFile.h"
#include "drill/DrillMetadata.h"
#include "platform/TextFile.h"
#include "support/WorkDir.h"

#include <QTest>

// Checks how a drill's topic, level and rink layout are read from its text lines and from the
// files beside a catalogue drawing, and how they are worded for display. The larger tests come in
// pairs: a function ending in _data fills the rows, and its namesake fetches one row at a time and
// compares the whole DrillMetadata. The declaration here lets that type be a column of a row, so
// it has to stand at global scope, ahead of the first addColumn that uses it. The drawing tests
// build a small catalogue in a working directory of their own for each row.
Q_DECLARE_METATYPE(DrillMetadata)

namespace {

// The rink is given once as a half, and two drawing sections follow. The row that uses this
// description expects RinkLayout::TwoHalves.
const QByteArray GoalkeepingDrill = "tema: brankari\n"
                                    "obtiznost: vysoka\n"
                                    "hriste: pul\n"
                                    "nakres\n"
                                    "brankar 10,4\n"
                                    "nakres\n"
                                    "brankar 10,4\n"
                                    "text\n"
                                    "Zákrok\n";

// An empty optional stands for a value that was not stated. The layout defaults to empty because
// the rows read from text expect none.
DrillMetadata metadata(std::optional<Topic> topic, std::optional<Level> level,
                       std::optional<RinkLayout> layout = std::nullopt)
{
    return {topic, level, layout};
}

} // namespace

class TestDrillMetadata : public QObject {
    Q_OBJECT

private slots:
    void fromText_data()
    {
        // The values of each row below are streamed in the order of these columns, and QFETCH
        // finds them by the same names.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<DrillMetadata>("expected");
        const QString name = QStringLiteral("Název");
        QTest::newRow("house style")
            << QStringList{name, QStringLiteral("Zaměření: trénink brankářů, obtížnost vysoká."),
                           QStringLiteral("Organizace: ...")}
            << metadata(Topic::Goalkeeping, Level::High);
        // The focus line is third here, with another line between it and the name, so a reader
        // that looked at the second line alone would fail.
        QTest::newRow("any line after the name")
            << QStringList{name, QStringLiteral("Organizace"),
                           QStringLiteral("Zaměření: nácvik obrany, obtížnost nízká.")}
            << metadata(Topic::Defence, Level::Low);
        // Leading spaces, two spaces after the colon, capitals and a space before the comma must
        // still give Shooting and Medium. Case has to be ignored for accented letters too, as in
        // STŘELBY.
        QTest::newRow("typed by hand: case, spaces, no full stop")
            << QStringList{name, QStringLiteral("  zaměření:  TRÉNINK STŘELBY , obtížnost střední")}
            << metadata(Topic::Shooting, Level::Medium);
        // A missing level leaves just the level empty; the topic is still read.
        QTest::newRow("no difficulty")
            << QStringList{name, QStringLiteral("Zaměření: cvičení individuální techniky.")}
            << metadata(Topic::Technique, std::nullopt);
        // The opposite case: "kondice" matches no known topic, yet the level after it still
        // counts.
        QTest::newRow("a topic of its own")
            << QStringList{name, QStringLiteral("Zaměření: kondice, obtížnost vysoká.")}
            << metadata(std::nullopt, Level::High);
        // The same sentence gives Defence and Low in the second row. As the first line it is the
        // drill's name and gives nothing.
        QTest::newRow("the name is no focus line")
            << QStringList{QStringLiteral("Zaměření: nácvik obrany, obtížnost nízká.")}
            << DrillMetadata();
        QTest::newRow("without diacritics is not the house style")
            << QStringList{name, QStringLiteral("Zamereni: nácvik obrany, obtížnost nízká.")}
            << DrillMetadata();
        // The first line is skipped as the name, so a list without even that line must be handled
        // too.
        QTest::newRow("empty") << QStringList() << DrillMetadata();
    }

    void fromText()
    {
        QFETCH(QStringList, lines);
        QFETCH(DrillMetadata, expected);
        // The whole value is compared, so a layout that appeared from nowhere would fail as well.
        QCOMPARE(DrillMetadata::fromText(lines), expected);
    }

    // The editor's own text says what its description says, through both ways.
    void editorTextReadsBack()
    {
        // catalogueText writes the focus line and fromText reads it, so a change of wording on one
        // side alone fails here. The layout is expected empty.
        Drill drill = Drill::blank();
        drill.topic = Topic::SetPieces;
        drill.level = Level::Medium;
        drill.text = {QStringLiteral("Rohy"), QStringLiteral("Průběh")};
        const DrillMetadata fromText = DrillMetadata::fromText(catalogueText(drill));
        QCOMPARE(fromText, metadata(Topic::SetPieces, Level::Medium));
    }

    void ofCatalogueDrawing_data()
    {
        // An empty description or text name means that the file is not made at all, rather than
        // made empty.
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("textName");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<DrillMetadata>("expected");
        // The text is stored in Windows-1250, which has every letter used here, so the encoder's
        // result is dereferenced without a check.
        const QByteArray defence = *TextFile::encodeWindows1250(
            {QStringLiteral("Obrana"),
             QStringLiteral("Zaměření: nácvik obrany, obtížnost nízká.")});
        // The two sources disagree on purpose: the description says Goalkeeping and High, the text
        // says Defence and Low.
        QTest::newRow("the description wins over the text")
            << GoalkeepingDrill << "drill.txt" << defence
            << metadata(Topic::Goalkeeping, Level::High, RinkLayout::TwoHalves);
        // "nic" is no known topic, so the description gives nothing and the text decides. The
        // layout then stays empty.
        QTest::newRow("a broken description leaves it to the text")
            << QByteArray("tema: nic\n") << "drill.txt" << defence
            << metadata(Topic::Defence, Level::Low);
        // Where the file system tells case apart, DRILL.TXT is found only by a search that ignores
        // case.
        QTest::newRow("text named in another case")
            << QByteArray() << "DRILL.TXT" << defence << metadata(Topic::Defence, Level::Low);
        QTest::newRow("a text of other words")
            << QByteArray() << "drill.txt" << QByteArray("Name\r\nJust a text\r\n")
            << DrillMetadata();
        QTest::newRow("nothing at all")
            << QByteArray() << QString() << QByteArray() << DrillMetadata();
    }

    void ofCatalogueDrawing()
    {
        QFETCH(QByteArray, description);
        QFETCH(QString, textName);
        QFETCH(QByteArray, text);
        QFETCH(DrillMetadata, expected);
        // ofCatalogueDrawing gets a bare file name, so the catalogue it looks in is the working
        // directory that WorkDir sets.
        WorkDir dir;
        QVERIFY(dir.isValid());
        // The capital extension checks that the companion files are found by the base name
        // "drill".
        dir.addDrawing(QStringLiteral("drill.JPG"), Qt::white);
        if (!description.isEmpty())
            dir.addFile(QStringLiteral("kresby/drill.drill"), description);
        if (!textName.isEmpty())
            dir.addFile(QStringLiteral("text/") + textName, text);
        QCOMPARE(DrillMetadata::ofCatalogueDrawing(QStringLiteral("drill.JPG")), expected);
    }

    void shownTexts()
    {
        const DrillMetadata known = metadata(Topic::Attack, Level::Low, RinkLayout::Full);
        QCOMPARE(shownTopic(known), QStringLiteral("nácvik útoku a útočných kombinací"));
        QCOMPARE(shownLevel(known), QStringLiteral("nízká"));
        QCOMPARE(shownLayout(known), QStringLiteral("celé hřiště"));
        // Empty metadata has no topic, level or layout, and each of them is shown by the same
        // word.
        QCOMPARE(shownTopic({}), QStringLiteral("nezařazeno"));
        QCOMPARE(shownLevel({}), QStringLiteral("nezařazeno"));
        QCOMPARE(shownLayout({}), QStringLiteral("nezařazeno"));
    }

    void catalogueNames_data()
    {
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "obrana-2na2.jpg"
                               << "obrana-2na2";
        // Only the last extension goes: a.b.JPG becomes a.b, not a.
        QTest::newRow("two dots") << "a.b.JPG"
                                  << "a.b";
        QTest::newRow("in a folder") << "cviceni/x.jpg"
                                     << "x";
        QTest::newRow("no dot") << "x"
                                << "x";
    }

    void catalogueNames()
    {
        QFETCH(QString, drawing);
        QFETCH(QString, name);
        QCOMPARE(catalogueName(drawing), name);
    }
};

QTEST_GUILESS_MAIN(TestDrillMetadata)
#include "tst_drillmetadata.moc"
