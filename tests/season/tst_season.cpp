// SPDX-License-Identifier: GPL-3.0-or-later
// The season's reading, dates, totals and exports, on plan files counted by hand.
#include "season/SeasonExport.h"
#include "season/SeasonModel.h"
#include "season/SeasonReader.h"
#include "season/SeasonTotals.h"
#include "season/SeasonUnit.h"
#include "season/UnitDate.h"

#include "SeasonFixture.h"
#include "support/WorkDir.h"

#include "support/WaitingFile.h"

#include <QTest>
#ifdef KALIMOR_HAVE_LIBCSV
#include <csv.h>
#endif

using SeasonFixture::catalogueInfo;
using SeasonFixture::plan;
using SeasonFixture::writeSeason;

namespace {

// A plan's topic ticks are matched to these names by position, so the order counts: ticks 0, 2 and
// 4 come out as útok, situace and střelba in the CSV test below.
const QStringList TopicNames = {QStringLiteral("útok"),    QStringLiteral("obrana"),
                                QStringLiteral("situace"), QStringLiteral("technika"),
                                QStringLiteral("střelba"), QStringLiteral("brankáři")};

QStringList shownPaths(const SeasonModel &model)
{
    QStringList paths;
    for (const SeasonUnit &unit : model.shown())
        paths.append(unit.shownPath);
    return paths;
}

// Gives a braced list the type that QCOMPARE needs on both sides. The call's parentheses also keep
// the list's commas from being taken as separators of the macro's arguments.
MinutesByName minutes(std::initializer_list<std::pair<QString, qint64>> list)
{
    return MinutesByName(list);
}

#ifdef KALIMOR_HAVE_LIBCSV
// The records of a CSV file as a CSV reader gives them.
struct CsvRecords {
    QList<QStringList> records;
    QStringList current;
};

// Runs libcsv over the whole buffer with two callbacks, one for a field and one for the end of a
// record. Strict mode makes a stray quote an error, and CSV_STRICT_FINI does the same for a quoted
// field still open at the end, so badly escaped output can't pass as odd but readable rows.
QList<QStringList> readCsv(const QByteArray &bytes, char separator)
{
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0)
        return {};
    csv_set_delim(&parser, separator);
    CsvRecords read;
    const auto field = [](void *data, size_t size, void *records) {
        static_cast<CsvRecords *>(records)->current.append(
            QString::fromUtf8(static_cast<const char *>(data), qsizetype(size)));
    };
    const auto record = [](int, void *records) {
        auto *csv = static_cast<CsvRecords *>(records);
        // Moves the row out and leaves current empty in one step; otherwise the next row would
        // begin with this row's fields.
        csv->records.append(std::exchange(csv->current, {}));
    };
    // csv_parse returns the number of bytes it took, and fewer than given means it stopped at an
    // error. csv_fini then closes a last record that has no line end; it runs only after a full
    // parse.
    const bool parsed = csv_parse(&parser, bytes.constData(), size_t(bytes.size()), field, record,
                                  &read) == size_t(bytes.size()) &&
                        csv_fini(&parser, field, record, &read) == 0;
    csv_free(&parser);
    return parsed ? read.records : QList<QStringList>{{QStringLiteral("unparsable")}};
}

#endif

// Counts page objects by searching the raw bytes for their type entry. The page tree's node begins
// with the same letters, as /Type /Pages, so a match followed by s is skipped: one tree node and
// one page give 1. This needs the page objects uncompressed and written with that single space.
int pdfPageCount(const QByteArray &pdf)
{
    int pages = 0;
    const QByteArray key = "/Type /Page";
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        if (pdf.mid(at + key.size(), 1) != "s")
            ++pages;
    }
    return pages;
}

} // namespace

// Qt Test runs the private slots in turn and feeds a test from the slot of the same name ending in
// _data. Tests that touch files have a WorkDir of their own and so don't depend on each other. The
// shared season from writeSeason has four readable plans, u1 with 90 minutes, u3 with 60, u4 with
// 100 and u2 with 120, and one damaged file. The expected numbers follow from these, so changing
// the fixture means recounting them.
class TestSeason : public QObject {
    Q_OBJECT

private slots:
    void datesInCzechForms_data();
    void datesInCzechForms();
    void nextUnitHasTheNumberAfterAndNoDate_data();
    void nextUnitHasTheNumberAfterAndNoDate();
    void readsSubfoldersAndListsDamagedFiles();
    void unreadableFilesAreDamagedWithoutWaiting();
    void sortsByDateAndUndatedByFileTime();
    void filtersBySquadAndPeriod();
    void totalsOfAllUnits();
    void totalsOfFilteredUnits();
    void weeksOfTheChart();
    void csvReadsBackWithACsvReader();
    void pdfIsOnePageForALongSeason();
    void unitsKeepOnlyTheirDrillsNames();
    void readerDeliversEveryUnitInBatches();
    void readerRestartedGivesEachFileOnce();
};

void TestSeason::datesInCzechForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    const QDate march4(2025, 3, 4);
    QTest::newRow("spaced") << "4. 3. 2025" << march4;
    QTest::newRow("tight") << "4.3.2025" << march4;
    QTest::newRow("weekday") << "úterý 4. 3. 2025" << march4;
    QTest::newRow("weekday capital") << "Úterý 4. 3. 2025" << march4;
    QTest::newRow("weekday short, comma") << "út, 4.3.2025" << march4;
    QTest::newRow("weekday without diacritics") << "utery 4. 3. 2025" << march4;
    QTest::newRow("iso") << "2025-03-04" << march4;
    QTest::newRow("leading zeros, spaces around") << "  04. 03. 2025 " << march4;
    // The weekday isn't checked against the calendar: 4 March 2025 is a Tuesday, yet Monday in
    // front of it is accepted.
    QTest::newRow("weekday other than the date's") << "pondělí 4. 3. 2025" << march4;
    QTest::newRow("leap day") << "29. 2. 2024" << QDate(2024, 2, 29);
    QTest::newRow("no such day") << "31. 2. 2025" << QDate();
    QTest::newRow("not a leap year") << "29. 2. 2025" << QDate();
    QTest::newRow("iso no such month") << "2025-13-01" << QDate();
    QTest::newRow("no year") << "4. 3." << QDate();
    QTest::newRow("two-digit year") << "4. 3. 25" << QDate();
    QTest::newRow("slashes") << "4/3/2025" << QDate();
    QTest::newRow("words") << "po turnaji" << QDate();
    QTest::newRow("date inside text") << "turnaj 4. 3. 2025" << QDate();
    QTest::newRow("weekday run into the date") << "út4. 3. 2025" << QDate();
    // Dropping every diacritic would turn this into streda and accept it, as utery is accepted
    // above, so a plain comparison of stripped names isn't enough.
    QTest::newRow("weekday with a diacritic out of place") << "strěda 4. 3. 2025" << QDate();
    // A search for a date anywhere in the text would find 04. 3. 2025 here; the whole text has to
    // match.
    QTest::newRow("three-digit day") << "104. 3. 2025" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestSeason::datesInCzechForms()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<QDate> parsed = UnitDate::parse(text);
    QCOMPARE(parsed.value_or(QDate()), date);
}

void TestSeason::nextUnitHasTheNumberAfterAndNoDate_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("next");
    QTest::newRow("one digit") << "7"
                               << "8";
    QTest::newRow("carry") << "19"
                           << "20";
    QTest::newRow("all nines") << "999"
                               << "1000";
    QTest::newRow("box never left") << ""
                                    << "1";
    // Twenty nines exceed a 64-bit integer, so the number can't go through a built-in integer
    // type. The carry has to add a new first digit, as it does for 999.
    QTest::newRow("beyond any integer") << "99999999999999999999"
                                        << "100000000000000000000";
}

void TestSeason::nextUnitHasTheNumberAfterAndNoDate()
{
    QFETCH(QString, number);
    QFETCH(QString, next);
    const PlanFile::Plan unit =
        plan(QStringLiteral("A"), QStringLiteral("hlavní"), number, QStringLiteral("4. 3. 2025"),
             90, {10, 5, 10, 10, 10, 10, 0, 10, 5}, {QStringLiteral("utok.jpg"), {}, {}, {}});
    const PlanFile::Plan following = nextUnit(unit);
    QCOMPARE(following.number, next);
    QVERIFY(following.date.isEmpty());
    // With number and date put back, the next unit must equal the first one whole. This covers
    // squad, minutes, drawings and the rest without naming them.
    PlanFile::Plan rest = following;
    rest.number = unit.number;
    rest.date = unit.date;
    QCOMPARE(rest, unit);
}

// readFolder returns readable and damaged files in one list, told apart by damaged(), with paths
// relative to the folder given. The reader's order here is by path.
void TestSeason::readsSubfoldersAndListsDamagedFiles()
{
    WorkDir dir;
    writeSeason(dir);
    const SeasonUnits units = SeasonReader::readFolder(dir.path());
    QStringList read;
    QStringList damaged;
    for (const SeasonUnit &unit : units)
        (unit.damaged() ? damaged : read).append(unit.shownPath);
    QCOMPARE(read, QStringList({"brezen/u2.kalimor", "u1.kalimor", "u3.kalimor", "u4.kalimor"}));
    QCOMPARE(damaged, QStringList{"rozbity.kalimor"});
    const SeasonUnit &bad = *std::find_if(units.begin(), units.end(),
                                          [](const SeasonUnit &unit) { return unit.damaged(); });
    QVERIFY2(bad.damage.contains(u"poškozený"), qPrintable(bad.damage));
}

void TestSeason::unreadableFilesAreDamagedWithoutWaiting()
{
    WorkDir dir;
    // A FIFO would have a plain open wait for a writer for ever; a huge file would fill memory.
    const QString fifo =
        WaitingFile::make(dir.path(), QStringLiteral("roura"), QStringLiteral("kalimor"));
    QVERIFY(!fifo.isEmpty());
    QFile huge(dir.filePath(QStringLiteral("velky.kalimor")));
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(PlanFile::MaxFileSize + 1));
    huge.close();
    const SeasonUnits units = SeasonReader::readFolder(dir.path());
    // Neither file is left out: each comes back as a unit with its reason in damage. The FIFO is
    // first because its name sorts before velky.
    QCOMPARE(units.size(), 2);
    QCOMPARE(units[0].shownPath, QFileInfo(fifo).fileName());
    QVERIFY2(units[0].damage.startsWith(u"Soubor nelze otevřít: "), qPrintable(units[0].damage));
    QCOMPARE(units[1].shownPath, QString("velky.kalimor"));
    QCOMPARE(units[1].damage, PlanFile::tooLarge());
}

void TestSeason::sortsByDateAndUndatedByFileTime()
{
    WorkDir dir;
    writeSeason(dir);
    SeasonModel model(TopicNames);
    model.add(SeasonReader::readFolder(dir.path()));
    // The reader gave brezen/u2 first, by path; the model reorders by date. u1 and u3 are both of
    // 4 March, u2 is of 11 March, and u4, whose date is the text po turnaji, takes its place
    // between them from its file's time.
    QCOMPARE(shownPaths(model),
             QStringList({"u1.kalimor", "u3.kalimor", "u4.kalimor", "brezen/u2.kalimor"}));
    QCOMPARE(model.rowCount(), 4);
    // A date shows in one form; other text as typed.
    QCOMPARE(model.index(1, SeasonModel::DateColumn).data().toString(), QString("4. 3. 2025"));
    QCOMPARE(model.index(2, SeasonModel::DateColumn).data().toString(), QString("po turnaji"));
    QCOMPARE(model.index(3, SeasonModel::DateColumn).data().toString(), QString("11. 3. 2025"));
    QCOMPARE(model.index(0, SeasonModel::FirstDrillColumn + 1).data().toString(),
             QString("obrana"));
    // An unused drill slot keeps its column and shows empty text, so the fourth drill doesn't move
    // up into the third column.
    QCOMPARE(model.index(0, SeasonModel::FirstDrillColumn + 2).data().toString(), QString());
    QCOMPARE(model.damaged().size(), 1);
}

void TestSeason::filtersBySquadAndPeriod()
{
    WorkDir dir;
    writeSeason(dir);
    SeasonModel model(TopicNames);
    model.add(SeasonReader::readFolder(dir.path()));
    QCOMPARE(model.squads(), QStringList({"A-dorost", "B-žáci"}));
    QCOMPARE(model.periods(), QStringList({"hlavní", "přípravné"}));
    // setFilter replaces both conditions at once, and an empty string means no condition on that
    // field.
    model.setFilter(QStringLiteral("A-dorost"), QString());
    QCOMPARE(shownPaths(model), QStringList({"u1.kalimor", "u4.kalimor", "brezen/u2.kalimor"}));
    model.setFilter(QString(), QStringLiteral("přípravné"));
    QCOMPARE(shownPaths(model), QStringList({"u1.kalimor", "u3.kalimor", "u4.kalimor"}));
    model.setFilter(QStringLiteral("B-žáci"), QStringLiteral("hlavní"));
    QCOMPARE(model.rowCount(), 0);
}

void TestSeason::totalsOfAllUnits()
{
    WorkDir dir;
    writeSeason(dir);
    const SeasonTotals totals =
        SeasonTotals::of(SeasonReader::readFolder(dir.path()), catalogueInfo);
    // The list has five entries, but the damaged one adds neither a unit nor minutes: 90 + 60 +
    // 100 + 120 = 370.
    QCOMPARE(totals.units, 4);
    QCOMPARE(totals.minutes, 370);
    const std::array<qint64, 9> sections{45, 25, 55, 50, 20, 20, 85, 40, 30};
    QCOMPARE(totals.sectionMinutes, sections);
    // Topics come to 80 of the 370 minutes, since minutes count here only where a drawing is used.
    // Útok is 10 from u1, 15 from u3 and 20 from u2. The group nezařazeno is for a drawing without
    // a topic, here strelba, and not for sections without a drawing.
    QCOMPARE(totals.topicMinutes, minutes({{"nezařazeno", 10}, {"obrana", 25}, {"útok", 45}}));
    QCOMPARE(totals.difficultyMinutes,
             minutes({{"lehká", 25}, {"nezařazeno", 10}, {"střední", 45}}));
    QCOMPARE(totals.drills.size(), 3);
    const QDate march4(2025, 3, 4);
    // The drills are ordered by drawing name and not by use, as the counts 2, 1 and 3 show. The
    // last date is the latest among the units using the drawing.
    QCOMPARE(totals.drills[0].drawing, QString("obrana.jpg"));
    QCOMPARE(totals.drills[0].count, 2);
    QCOMPARE(totals.drills[0].last, march4);
    QCOMPARE(totals.drills[1].drawing, QString("strelba.jpg"));
    QCOMPARE(totals.drills[1].count, 1);
    QCOMPARE(totals.drills[2].drawing, QString("utok.jpg"));
    QCOMPARE(totals.drills[2].count, 3);
    QCOMPARE(totals.drills[2].last, QDate(2025, 3, 11));
}

void TestSeason::totalsOfFilteredUnits()
{
    WorkDir dir;
    writeSeason(dir);
    SeasonModel model(TopicNames);
    model.add(SeasonReader::readFolder(dir.path()));
    model.setFilter(QStringLiteral("A-dorost"), QStringLiteral("přípravné"));
    const SeasonTotals totals = SeasonTotals::of(model.shown(), catalogueInfo);
    QCOMPARE(totals.units, 2);
    QCOMPARE(totals.minutes, 190);
    const std::array<qint64, 9> sections{20, 15, 20, 20, 20, 20, 40, 20, 15};
    QCOMPARE(totals.sectionMinutes, sections);
    QCOMPARE(totals.topicMinutes, minutes({{"nezařazeno", 10}, {"obrana", 10}, {"útok", 10}}));
}

void TestSeason::weeksOfTheChart()
{
    WorkDir dir;
    writeSeason(dir);
    // An undated unit has no week, however far off its file's time is.
    SeasonFixture::save(dir.filePath(QStringLiteral("bez-data.kalimor")),
                        plan(QStringLiteral("A-dorost"), QStringLiteral("hlavní"),
                             QStringLiteral("9"), QStringLiteral("příště"), 60,
                             {10, 0, 10, 10, 0, 0, 0, 0, 5},
                             {QStringLiteral("utok.jpg"), {}, {}, {}}),
                        QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    const QList<WeekMinutes> weeks =
        weeklyTopicMinutes(SeasonReader::readFolder(dir.path()), catalogueInfo);
    // Weeks are made from dated units only. The file time that sorts an undated unit in the table
    // isn't used here, or December 2026 would add a third week.
    QCOMPARE(weeks.size(), 2);
    QCOMPARE(weeks[0].monday, QDate(2025, 3, 3));
    // u1 gives 10 minutes to each of the three groups and u3 gives 15 each to útok and obrana,
    // hence 10, 25 and 25.
    QCOMPARE(weeks[0].topicMinutes, minutes({{"nezařazeno", 10}, {"obrana", 25}, {"útok", 25}}));
    QCOMPARE(weeks[1].monday, QDate(2025, 3, 10));
    QCOMPARE(weeks[1].topicMinutes, minutes({{"útok", 20}}));
}

void TestSeason::csvReadsBackWithACsvReader()
{
#ifndef KALIMOR_HAVE_LIBCSV
    QSKIP("This build has no CSV reader (libcsv).");
#else
    WorkDir dir;
    writeSeason(dir);
    // Three topics ticked: the cell holds the separator and must come back whole.
    PlanFile::Plan ticked =
        plan(QStringLiteral("C \"junioři\""), QStringLiteral("hlavní"), QStringLiteral("1"),
             QStringLiteral("12. 3. 2025"), 60, {10, 0, 10, 10, 0, 0, 0, 0, 5}, {});
    ticked.topics = {true, false, true, false, true, false};
    SeasonFixture::save(dir.filePath(QStringLiteral("u5.kalimor")), ticked);
    SeasonModel model(TopicNames);
    model.add(SeasonReader::readFolder(dir.path()));
    SeasonReport report{
        QStringLiteral("Sezóna"), &model, SeasonTotals::of(model.shown(), catalogueInfo), {}};
    const QString path = dir.filePath(QStringLiteral("sezona.csv"));
    SeasonExport::writeCsv(path, report);
    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));

    // The reader would take the three bytes of the byte-order mark as part of the first heading,
    // and Datum wouldn't match.
    const QList<QStringList> records = readCsv(bytes.mid(3), SeasonExport::Separator);
    QVERIFY(records.size() > 6);
    QCOMPARE(records[0], QStringList({"Datum", "Družstvo", "Období", "Číslo", "Délka", "Zaměření",
                                      "Cvičení 1", "Cvičení 2", "Cvičení 3", "Cvičení 4"}));
    QCOMPARE(records[1], QStringList({"4. 3. 2025", "A-dorost", "přípravné", "7", "90", "", "utok",
                                      "obrana", "", "strelba"}));
    QCOMPARE(records[3][0], QString("po turnaji"));
    QCOMPARE(records[5], QStringList({"12. 3. 2025", "C \"junioři\"", "hlavní", "1", "60",
                                      "útok; situace; střelba", "", "", "", ""}));
    // The totals follow the table.
    QCOMPARE(records[6], QStringList({"Souhrn", "Položka", "Hodnota", "Naposledy"}));
    QVERIFY(records.contains(QStringList({"Celkem", "Jednotek", "5", ""})));
    QVERIFY(records.contains(QStringList({"Celkem", "Minut", "430", ""})));
    // Hra gets the minutes the other sections leave. The added unit names 10 + 10 + 10 + 5 = 35 of
    // its 60 minutes, so 25 go to Hra, and the season's 85 become 110.
    QVERIFY(records.contains(QStringList({"Minuty podle částí", "Hra", "110", ""})));
    QVERIFY(records.contains(QStringList({"Minuty podle témat cvičení", "útok", "45", ""})));
    QVERIFY(
        records.contains(QStringList({"Cvičení: použito, naposledy", "utok", "3", "11. 3. 2025"})));
#endif
}

void TestSeason::pdfIsOnePageForALongSeason()
{
    WorkDir dir;
    SeasonUnits units;
    // One unit a day for 400 days, from 1 September 2024 to 5 October 2025, gives the chart 58
    // weeks, which must still fit on one page. The units skip the reader, so path and date are
    // filled in here.
    for (int i = 0; i < 400; ++i) {
        SeasonUnit unit;
        unit.shownPath = QStringLiteral("u%1.kalimor").arg(i);
        unit.plan = plan(QStringLiteral("A"), QStringLiteral("hlavní"), QString::number(i + 1),
                         QDate(2024, 9, 1).addDays(i).toString(QStringLiteral("d. M. yyyy")), 90,
                         {10, 5, 10, 10, 10, 10, 0, 10, 5},
                         {QStringLiteral("utok.jpg"), QStringLiteral("obrana.jpg"), {}, {}});
        unit.date = UnitDate::parse(unit.plan.date);
        units.append(unit);
    }
    SeasonModel model(TopicNames);
    model.add(units);
    const SeasonReport report{QStringLiteral("Sezóna"), &model,
                              SeasonTotals::of(model.shown(), catalogueInfo),
                              weeklyTopicMinutes(model.shown(), catalogueInfo)};
    const QString path = dir.filePath(QStringLiteral("sezona.pdf"));
    SeasonExport::writePdf(path, report);
    const QByteArray pdf = readFile(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(pdfPageCount(pdf), 1);
}

void TestSeason::unitsKeepOnlyTheirDrillsNames()
{
    WorkDir dir;
    PlanFile::Plan withDrill =
        plan(QStringLiteral("A"), QStringLiteral("hlavní"), QStringLiteral("1"), QString(), 90,
             {10, 5, 10, 10, 10, 10, 0, 10, 5}, {QStringLiteral("utok.jpg"), {}, {}, {}});
    withDrill.sections[2].drill = {QStringLiteral("utok"), QByteArray(200 * 1024, 'j'), "Útok\n",
                                   QByteArray()};
    const QString path = dir.filePath(QStringLiteral("u.kalimor"));
    QVERIFY(SeasonFixture::save(path, withDrill));
    const SeasonUnits units = SeasonReader::readFolder(dir.path());
    QCOMPARE(units.size(), 1);
    // An empty drawing must come from leaving the content out and not from a failed read, so
    // damage is ruled out first.
    QVERIFY2(!units[0].damaged(), qPrintable(units[0].damage));
    const BundledDrill &kept = units[0].plan.sections[2].drill;
    QCOMPARE(kept.name, QString("utok"));
    QVERIFY(kept.drawing.isEmpty() && kept.text.isEmpty());
    // The whole plan is read again when asked for.
    const Result<PlanFile::Plan> whole = readPlan(path);
    QVERIFY(whole.ok());
    QCOMPARE(whole.value(), withDrill);
}

void TestSeason::readerDeliversEveryUnitInBatches()
{
    WorkDir dir;
    writeSeason(dir);
    SeasonReader reader;
    int found = -1;
    SeasonUnits delivered;
    bool finished = false;
    connect(&reader, &SeasonReader::found, this, [&](int count) { found = count; });
    connect(&reader, &SeasonReader::unitsRead, this,
            [&](const SeasonUnits &units) { delivered += units; });
    connect(&reader, &SeasonReader::finished, this, [&] { finished = true; });
    reader.start(dir.path());
    QTRY_VERIFY(finished);
    // The count announced covers the damaged file as well.
    QCOMPARE(found, 5);
    QCOMPARE(delivered.size(), 5);
    // A reading stopped delivers nothing more.
    reader.start(dir.path());
    reader.stop();
    // Cleared after stop(), then the event loop runs for a while: a batch already queued by the
    // stopped reading would show up here.
    delivered.clear();
    QTest::qWait(50);
    QVERIFY(delivered.isEmpty());
}

void TestSeason::readerRestartedGivesEachFileOnce()
{
    WorkDir dir;
    constexpr int Count = 300;
    for (int i = 0; i < Count; ++i)
        QVERIFY(SeasonFixture::save(
            dir.filePath(QStringLiteral("tyden-%1/u%2.kalimor").arg(i / 7).arg(i)),
            plan(QStringLiteral("A"), QStringLiteral("hlavní"), QString::number(i), QString(), 90,
                 {10, 5, 10, 10, 10, 10, 0, 10, 5}, {QStringLiteral("utok.jpg"), {}, {}, {}})));
    SeasonReader reader;
    QStringList delivered;
    int progress = 0;
    bool finished = false;
    connect(&reader, &SeasonReader::unitsRead, this, [&](const SeasonUnits &units) {
        for (const SeasonUnit &unit : units)
            delivered.append(unit.shownPath);
    });
    connect(&reader, &SeasonReader::progressed, this, [&](int read) { progress = read; });
    connect(&reader, &SeasonReader::finished, this, [&] { finished = true; });
    // A reading stopped half-way by a new one: only the new one's units arrive.
    reader.start(dir.path());
    QTest::qWait(1);
    reader.start(dir.path());
    QTRY_VERIFY(finished);
    // The size alone would miss a file given twice while another was lost. 300 entries that are
    // still 300 without duplicates mean each file came exactly once.
    QCOMPARE(delivered.size(), Count);
    delivered.removeDuplicates();
    QCOMPARE(delivered.size(), Count);
    // Progress counts the current reading, so it can't pass 300 even though two were started.
    QVERIFY(progress > 0 && progress <= Count);
}

QTEST_MAIN(TestSeason)
#include "tst_season.moc"
