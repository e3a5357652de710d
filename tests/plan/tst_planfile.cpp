// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/PlanFile.h"

#include "plan/RadkyPlanu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

namespace {

// A plan with a value in every field, of every kind of section: texts with diacritics, a tab,
// quotes and backslashes, characters outside the BMP, an empty and a blank description line.
PlanFile::Plan fullPlan()
{
    // The tests below count on these places: 2 and 3 are chosen exercise slots, 4 is left
    // unchosen, 6 is the game, and 0, 7 and 8 are rows with a comment. Moving a value here means
    // changing them too.
    PlanFile::Plan plan;
    plan.length = 95;
    plan.team = QStringLiteral("Mladší žáci \"B\"");
    plan.period = QStringLiteral("podzim\t2024 \\ 🏑");
    plan.number = QStringLiteral("12");
    plan.date = QStringLiteral("v sobotu 3.2.");
    // Flags counted from 0, while the file lists topics from 1: these three are 2, 5 and 6 there.
    plan.topics = {false, true, false, false, true, true};
    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        PlanFile::Section &section = plan.sections[i];
        // A section gets only what the file stores for its kind. Minutes set for the game would be
        // lost on writing, and the plan read back would not equal this one.
        if (!RadkyPlanu[i].hra)
            section.minutes = 5 + i;
        if (!RadkyPlanu[i].maNakres())
            section.comment = QStringLiteral("Komentář %1: ěščřžýáíé").arg(i);
    }
    plan.sections[2].chosen = true;
    plan.sections[2].name = QStringLiteral("Útok 2 na 1");
    // The empty and the blank line must come back as lines of their own, neither dropped nor
    // trimmed.
    plan.sections[2].description = {QStringLiteral("První řádek."), QString(), QStringLiteral("  "),
                                    QStringLiteral("Poslední.")};
    plan.sections[2].drawing = QStringLiteral("utok-2na1.jpg");
    // The reader checks the drill's form only; its drawing is decoded where it is used.
    plan.sections[2].drill = {QStringLiteral("utok-2na1"), QByteArray("\xff\xd8\0jpeg", 7),
                              QByteArray("Útok 2 na 1\r\n"), QByteArray("tema: utok\n")};
    plan.sections[3].chosen = true; // a confirmed empty name, no description
    plan.sections[3].drawing = QStringLiteral("Střelba Z první.JPG");
    // The greatest whole number the reader takes, so the round trip covers the upper limit as
    // well.
    plan.sections[5].minutes = 2147483647;
    // Zero is the least width allowed; a negative one is refused.
    plan.pictureWidth = 0;
    return plan;
}

// Parsed by Qt and not by PlanFile::read(), so that tests can look at the keys themselves and
// build files the reader would refuse.
QJsonObject fileOf(const PlanFile::Plan &plan)
{
    return QJsonDocument::fromJson(PlanFile::write(plan)).object();
}

// The result is well-formed JSON whatever was changed in the object. Rows that need broken syntax
// edit the bytes instead.
QByteArray bytesOf(const QJsonObject &file)
{
    return QJsonDocument(file).toJson();
}

// The written file of fullPlan() with one change.
QByteArray changed(const std::function<void(QJsonObject &)> &change)
{
    // Written anew on each call, so one test's change cannot reach another.
    QJsonObject file = fileOf(fullPlan());
    change(file);
    return bytesOf(file);
}

// The index counts from 0 in the list of sections. An undefined value takes the key out, which is
// how a missing item is tested.
QByteArray withSection(int index, const QString &key, const QJsonValue &value)
{
    return changed([&](QJsonObject &file) {
        QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
        QJsonObject section = sections[index].toObject();
        if (value.isUndefined())
            section.remove(key);
        else
            section.insert(key, value);
        // Qt's JSON values are copies: without putting the section back into the list, and the
        // list back into the file, the change would be lost.
        sections[index] = section;
        file.insert(QStringLiteral("casti"), sections);
    });
}

// For keys one level down, in the header; messages name them with a dot, as in „hlavicka.datum“.
QByteArray withHeader(const QString &key, const QJsonValue &value)
{
    return changed([&](QJsonObject &file) {
        QJsonObject header = file.value(QStringLiteral("hlavicka")).toObject();
        header.insert(key, value);
        file.insert(QStringLiteral("hlavicka"), header);
    });
}

// For keys at the top level of the file. As in withSection(), an undefined value removes the key.
QByteArray with(const QString &key, const QJsonValue &value)
{
    return changed([&](QJsonObject &file) {
        if (value.isUndefined())
            file.remove(key);
        else
            file.insert(key, value);
    });
}

} // namespace

// Has no fields: every test builds its own plan or bytes, so they depend on no order among
// themselves.
class TestPlanFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void startUpPlanRoundTrips();
    void fileIsNamedVersionedUtf8Json();
    void unknownKeysAreIgnored();
    void version1FilesOpenWithoutDrills();
    void refused_data();
    void refused();
    void refusedPlanGivesNoValues();
    void writerSideCheck_data();
    void writerSideCheck();
};

// The plan must pass check() first, since the writer is meant for plans that do. The problem is
// compared before the value so that a failure prints the reader's message.
void TestPlanFile::roundTrip()
{
    const PlanFile::Plan plan = fullPlan();
    QCOMPARE(PlanFile::check(plan), QString());
    const Result<PlanFile::Plan> result = PlanFile::read(PlanFile::write(plan));
    QCOMPARE(result.problem(), QString());
    QVERIFY(result.value() == plan);
}

// A plan nobody has filled in must be readable too, with its slots unchosen and its texts empty.
void TestPlanFile::startUpPlanRoundTrips()
{
    const PlanFile::Plan plan;
    const Result<PlanFile::Plan> result = PlanFile::read(PlanFile::write(plan));
    QCOMPARE(result.problem(), QString());
    QVERIFY(result.value() == plan);
    // The comparison above would hold for whatever number a new plan starts with; this line fixes
    // it as empty.
    QCOMPARE(result.value().number, QString());
}

// Looks at the bytes and keys, which a round trip cannot check: a key renamed in both the writer
// and the reader would still come back right, yet files already saved would no longer open.
void TestPlanFile::fileIsNamedVersionedUtf8Json()
{
    const QByteArray bytes = PlanFile::write(fullPlan());
    QVERIFY(bytes.contains("\"format\": \"kalimor-plan\""));
    QVERIFY(bytes.contains("\"verze\": 2"));
    // UTF-8 as it stands, not escaped.
    QVERIFY(bytes.contains(QStringLiteral("Mladší žáci").toUtf8()));
    const QJsonObject file = fileOf(fullPlan());
    QCOMPARE(file.value(QStringLiteral("zamereni")).toArray(), (QJsonArray{2, 5, 6}));
    const QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
    QCOMPARE(sections.size(), 9);
    // Each section carries the title of its row, in the order of RadkyPlanu.
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(sections[i].toObject().value(QStringLiteral("cast")).toString(),
                 RadkyPlanu[i].nazev.toString());
    }
    // The game's minutes are what the others leave, so the file has none for it.
    QVERIFY(!sections[6].toObject().contains(QStringLiteral("minuty")));
    // A slot without an exercise holds only its minutes.
    QCOMPARE(
        sections[4].toObject().keys(),
        (QStringList{QStringLiteral("cast"), QStringLiteral("minuty"), QStringLiteral("vybrano")}));
}

// Comparing with the unchanged fullPlan() shows that neither the extra key at the top nor the name
// in the unchosen slot 4 reached the plan.
void TestPlanFile::unknownKeysAreIgnored()
{
    const Result<PlanFile::Plan> result = PlanFile::read(changed([](QJsonObject &file) {
        file.insert(QStringLiteral("poznamka"), QStringLiteral("z jiného programu"));
        // What an unchosen slot would not hold is not taken either.
        QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
        QJsonObject slot = sections[4].toObject();
        slot.insert(QStringLiteral("nazev"), QStringLiteral("nic"));
        sections[4] = slot;
        file.insert(QStringLiteral("casti"), sections);
    }));
    QCOMPARE(result.problem(), QString());
    QVERIFY(result.value() == fullPlan());
}

// Builds an older file from a current one: version 1, and no drill in slot 2, the slot fullPlan()
// gives one.
void TestPlanFile::version1FilesOpenWithoutDrills()
{
    QByteArray file = changed([](QJsonObject &file) {
        file.insert(QStringLiteral("verze"), 1);
        QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
        QJsonObject section = sections[2].toObject();
        section.remove(QStringLiteral("cviceni"));
        sections[2] = section;
        file.insert(QStringLiteral("casti"), sections);
    });
    const Result<PlanFile::Plan> result = PlanFile::read(file);
    QCOMPARE(result.problem(), QString());
    PlanFile::Plan expected = fullPlan();
    // The drill alone may be missing; the slot's name, description and drawing name must still be
    // read.
    expected.sections[2].drill = {};
    QVERIFY(result.value() == expected);
}

// Each row is a file and the message it must be refused with. An empty message means the file must
// be accepted, and one ending in "(" is compared only as a beginning.
void TestPlanFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    const QString noWhole = QStringLiteral("Položka %1 má být celé číslo nejvýše 2147483647.");
    QByteArray cut = PlanFile::write(fullPlan());
    // Takes at least the closing brace away, so the JSON never ends.
    cut.chop(20);
    // Where the parser stops and what it calls the fault are Qt's.
    const QString damaged = QStringLiteral("Soubor je poškozený: není to platný zápis JSON (");
    QTest::newRow("empty") << QByteArray() << damaged;
    QTest::newRow("cut short") << cut << damaged;
    // The byte FF occurs nowhere in UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("{\"format\": \"kalimor-plan\xff\"}") << damaged;
    // Puts a brace after the key, where a colon must follow. The quotes in the pattern keep it
    // from matching "casti".
    QTest::newRow("a stray byte") << PlanFile::write(fullPlan()).replace("\"cast\"", "\"cast\"}")
                                  << damaged;
    // Valid JSON, but a list at the top has no format key to look for, hence the shorter message.
    QTest::newRow("a JSON array") << QByteArray("[1, 2]")
                                  << QStringLiteral("Soubor není plán programu Kalimor.");
    QTest::newRow("another format")
        << with(QStringLiteral("format"), QStringLiteral("jiny"))
        << QStringLiteral("Soubor není plán programu Kalimor (nemá označení formátu "
                          "„kalimor-plan“).");
    // One above the version written now. It gets a message of its own, so that the user learns the
    // program is too old and the file is not damaged.
    QTest::newRow("newer version")
        << with(QStringLiteral("verze"), 3)
        << QStringLiteral("Plán je uložen novější verzí programu Kalimor (formát verze 3); tato "
                          "verze otevře jen plány formátu verze 2.");
    // Versions 1 and 2 are known; 0 is neither known nor newer.
    QTest::newRow("version 0") << with(QStringLiteral("verze"), 0)
                               << QStringLiteral("Neznámá verze formátu plánu (0).");
    // Text is not converted, even when it holds digits.
    QTest::newRow("version as text")
        << with(QStringLiteral("verze"), QStringLiteral("1")) << noWhole.arg("„verze“");
    QTest::newRow("length as text")
        << with(QStringLiteral("delka"), QStringLiteral("90")) << noWhole.arg("„delka“");
    // A fraction and a number above 2147483647 get the same message as a value of the wrong type;
    // neither is rounded or cut to fit.
    QTest::newRow("length 1.5") << with(QStringLiteral("delka"), 1.5) << noWhole.arg("„delka“");
    QTest::newRow("length 3e9") << with(QStringLiteral("delka"), 3e9) << noWhole.arg("„delka“");
    // Zero is a whole number but no length for a training unit, unlike the picture width, where it
    // is allowed.
    QTest::newRow("length 0")
        << with(QStringLiteral("delka"), 0)
        << QStringLiteral("Délka tréninkové jednotky (položka „delka“) musí být větší než 0.");
    QTest::newRow("no length") << with(QStringLiteral("delka"), QJsonValue::Undefined)
                               << QStringLiteral("V souboru chybí položka „delka“.");
    QTest::newRow("header as a list") << with(QStringLiteral("hlavicka"), QJsonArray())
                                      << QStringLiteral("Položka „hlavicka“ má být objekt.");
    QTest::newRow("date as a number") << withHeader(QStringLiteral("datum"), 3)
                                      << QStringLiteral("Položka „hlavicka.datum“ má být text.");
    QTest::newRow("topics as text") << with(QStringLiteral("zamereni"), QStringLiteral("obrana"))
                                    << QStringLiteral("Položka „zamereni“ má být seznam.");
    // The list holds a good topic first, so the check must go on past it.
    QTest::newRow("topic 7") << with(QStringLiteral("zamereni"), QJsonArray{1, 7})
                             << QStringLiteral(
                                    "Téma 7 v položce „zamereni“ neexistuje; témata jsou 1 až 6.");
    QTest::newRow("eight sections") << changed([](QJsonObject &file) {
        QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
        sections.removeLast();
        file.insert(QStringLiteral("casti"), sections);
    }) << QStringLiteral("Plán má mít 9 částí, v položce „casti“ jich je 8.");
    // Here the message names the section by its place, counted from 0; the rows about items inside
    // a section name it by its title.
    QTest::newRow("section as text") << changed([](QJsonObject &file) {
        QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
        sections[1] = QStringLiteral("rozchytání");
        file.insert(QStringLiteral("casti"), sections);
    }) << QStringLiteral("Položka „casti[1]“ má být objekt.");
    QTest::newRow("minutes as text")
        << withSection(0, QStringLiteral("minuty"), QStringLiteral("10"))
        << noWhole.arg(QStringLiteral("„minuty“ části „Rozběhání a protažení:“"));
    QTest::newRow("negative minutes")
        << withSection(7, QStringLiteral("minuty"), -5)
        << QStringLiteral("Položka „minuty“ části „Trénink fyzické kondice:“ nesmí být záporná "
                          "(-5).");
    // Slot 4 is unchosen, but its minutes are stored and therefore checked.
    QTest::newRow("negative minutes of a drawn slot")
        << withSection(4, QStringLiteral("minuty"), -1)
        << QStringLiteral("Položka „minuty“ části „Cvičení 3:“ nesmí být záporná (-1).");
    QTest::newRow("negative width")
        << with(QStringLiteral("sirkaObrazku"), -800)
        << QStringLiteral("Položka „sirkaObrazku“ nesmí být záporná (-800).");
    QTest::newRow("no comment") << withSection(6, QStringLiteral("komentar"), QJsonValue::Undefined)
                                << QStringLiteral(
                                       "V souboru chybí položka „komentar“ části „Hra:“.");
    QTest::newRow("chosen as text")
        << withSection(2, QStringLiteral("vybrano"), QStringLiteral("ano"))
        << QStringLiteral("Položka „vybrano“ části „Cvičení 1:“ má být true nebo false.");
    QTest::newRow("description as text")
        << withSection(2, QStringLiteral("popis"), QStringLiteral("jeden řádek"))
        << QStringLiteral("Položka „popis“ části „Cvičení 1:“ má být seznam.");
    QTest::newRow("description line as a number")
        << withSection(2, QStringLiteral("popis"), QJsonArray{QStringLiteral("a"), 2})
        << QStringLiteral("Položka „popis“ části „Cvičení 1:“ má být text.");

    // %1 takes the item's name and %2 the length found, in that order of the arg() calls.
    const QString tooLong =
        QStringLiteral("Text položky %1 je příliš dlouhý (%2 znaků, nejvýše 65536).");
    QTest::newRow("1 MB name")
        << withSection(3, QStringLiteral("nazev"), QString(1024 * 1024, u'x'))
        << tooLong.arg(QStringLiteral("„nazev“ části „Cvičení 2:“")).arg(1024 * 1024);
    // Exactly the limit, so it must be accepted; the next row is one character more and must not
    // be.
    QTest::newRow("longest name") << withSection(3, QStringLiteral("nazev"), QString(65536, u'x'))
                                  << QString();
    QTest::newRow("name one too long")
        << withSection(3, QStringLiteral("nazev"), QString(65537, u'x'))
        << tooLong.arg(QStringLiteral("„nazev“ části „Cvičení 2:“")).arg(65537);
    QTest::newRow("long team") << withHeader(QStringLiteral("druzstvo"), QString(70000, u'y'))
                               << tooLong.arg(QStringLiteral("„hlavicka.druzstvo“")).arg(70000);
    // Each line alone is within the limit, but the description is measured as one text: 80002, two
    // more than its letters.
    QTest::newRow("long description")
        << withSection(2, QStringLiteral("popis"),
                       QJsonArray{QString(40000, u'a'), QString(40000, u'b')})
        << tooLong.arg(QStringLiteral("„popis“ části „Cvičení 1:“")).arg(80002);
    QJsonArray manyLines;
    // Empty lines keep the text far below 65536 characters, so only the number of lines can be the
    // reason for refusal.
    for (int i = 0; i < 1001; ++i)
        manyLines.append(QString());
    QTest::newRow("1001 description lines")
        << withSection(2, QStringLiteral("popis"), manyLines)
        << QStringLiteral("Popis v položce „popis“ části „Cvičení 1:“ má příliš mnoho řádků "
                          "(1001, nejvýše 1000).");
    // A comment is a single line, so a line end is refused in it. Not every control character is:
    // the period in fullPlan() has a tab and passes.
    QTest::newRow("line end in a comment")
        << withSection(0, QStringLiteral("komentar"), QStringLiteral("a\nb"))
        << QStringLiteral("Text položky „komentar“ části „Rozběhání a protažení:“ obsahuje "
                          "nepovolený znak U+000A.");
    QTest::newRow("NUL in the date")
        << withHeader(QStringLiteral("datum"), QString(QChar(0)))
        << QStringLiteral("Text položky „hlavicka.datum“ obsahuje nepovolený znak U+0000.");
    // Half a pair has no UTF-8 form, so it is written as a JSON escape straight into the bytes.
    // The pattern must match the written date exactly: if the date in fullPlan() changes, nothing
    // is replaced and this row fails.
    QTest::newRow("half a surrogate pair")
        << QByteArray(PlanFile::write(fullPlan()))
               .replace("\"datum\": \"v sobotu 3.2.\"", "\"datum\": \"\\ud800\"")
        << QStringLiteral("Text položky „hlavicka.datum“ obsahuje nepovolený znak U+D800.");
    const QString notAFile = QStringLiteral(
        "Položka „nakres“ části „Cvičení 1:“ není název souboru v katalogu nákresů.");
    QTest::newRow("drawing out of the catalogue")
        << withSection(2, QStringLiteral("nakres"), QStringLiteral("../tajne.jpg")) << notAFile;
    // A backslash is refused like a slash, so a plan is judged the same on every system.
    QTest::newRow("drawing in a folder")
        << withSection(2, QStringLiteral("nakres"), QStringLiteral("a\\b.jpg")) << notAFile;
    // Has no separator in it, so a check for slashes alone would let it through.
    QTest::newRow("drawing ..") << withSection(2, QStringLiteral("nakres"), QStringLiteral(".."))
                                << notAFile;
    // A chosen slot must name a drawing, though its own name may be empty, as in slot 3.
    QTest::newRow("no drawing") << withSection(2, QStringLiteral("nakres"), QString()) << notAFile;
    // File names have a lower limit than other texts, and a message of their own.
    QTest::newRow("drawing name of 256")
        << withSection(2, QStringLiteral("nakres"), QString(256, u'n'))
        << QStringLiteral("Název souboru v položce „nakres“ části „Cvičení 1:“ je příliš dlouhý "
                          "(256 znaků, nejvýše 255).");
    QTest::newRow("bell in a name")
        << withSection(2, QStringLiteral("nazev"), QStringLiteral("zvonek\a"))
        << QStringLiteral("Text položky „nazev“ části „Cvičení 1:“ obsahuje nepovolený znak "
                          "U+0007.");
    QTest::newRow("escape in the team")
        << withHeader(QStringLiteral("druzstvo"), QStringLiteral("\x1b[31m"))
        << QStringLiteral("Text položky „hlavicka.druzstvo“ obsahuje nepovolený znak U+001B.");

    // Changes one key of the drill in slot 2. The copies go back from the inside out: drill into
    // section, section into list, list into file.
    const auto withDrill = [](const QString &key, const QJsonValue &value) {
        return changed([&](QJsonObject &file) {
            QJsonArray sections = file.value(QStringLiteral("casti")).toArray();
            QJsonObject section = sections[2].toObject();
            QJsonObject drill = section.value(QStringLiteral("cviceni")).toObject();
            drill.insert(key, value);
            section.insert(QStringLiteral("cviceni"), drill);
            sections[2] = section;
            file.insert(QStringLiteral("casti"), sections);
        });
    };
    QTest::newRow("drill that is no object")
        << withSection(2, QStringLiteral("cviceni"), 1)
        << QStringLiteral("Položka „cviceni“ části „Cvičení 1:“ má být objekt.");
    // The dots pass as part of a name; the slash, U+002F, is what the message reports.
    QTest::newRow("drill named as a path")
        << withDrill(QStringLiteral("nazev"), QStringLiteral("../../etc/x"))
        << QStringLiteral("Název cvičení „../../etc/x“ obsahuje znak, který v názvu souboru být "
                          "nesmí (U+002F).");
    // The percent sign is not in the base64 alphabet.
    QTest::newRow("drill drawing not base64")
        << withDrill(QStringLiteral("nakres"), QStringLiteral("%%%"))
        << QStringLiteral("Položka „nakres“ části „Cvičení 1:“ není platný zápis base64.");
    // The limit is on the decoded bytes. Three more make one whole base64 group, so the encoded
    // text, about 1.4 million characters, is longer than any allowed drawing's. The limit of 65536
    // characters for texts is not applied to it.
    QTest::newRow("drill drawing too large")
        << withDrill(
               QStringLiteral("nakres"),
               QString::fromLatin1(QByteArray(DrillBundle::MaxDrawingSize + 3, 'x').toBase64()))
        << QStringLiteral("Položka „nakres“ části „Cvičení 1:“ je příliš velká (nejvýše 1048576 "
                          "bajtů).");

    QByteArray huge = PlanFile::write(fullPlan());
    // Spaces after the closing brace are valid JSON, so the size is the only thing wrong with this
    // file.
    huge.append(QByteArray(PlanFile::MaxFileSize, ' '));
    QTest::newRow("over 16 MB") << huge
                                << QStringLiteral(
                                       "Soubor je příliš velký: plán má nejvýše 16777216 bajtů.");
}

void TestPlanFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const Result<PlanFile::Plan> result = PlanFile::read(bytes);
    // A text ending in "(" is where the message's own part ends.
    if (error.endsWith(u'('))
        QVERIFY2(result.problem().startsWith(error) &&
                     result.problem().endsWith(QStringLiteral(". bajtu).")),
                 qPrintable(result.problem()));
    else
        QCOMPARE(result.problem(), error);
    // ok() must agree with the message: true in the rows with an empty error, false in the others.
    QCOMPARE(result.ok(), error.isEmpty());
}

// A fault late in the file leaves nothing of what came before it.
void TestPlanFile::refusedPlanGivesNoValues()
{
    // A width given as text, while the rest of the file is valid.
    const Result<PlanFile::Plan> result =
        PlanFile::read(with(QStringLiteral("sirkaObrazku"), QStringLiteral("800")));
    QVERIFY(!result.ok());
    QVERIFY(!result.problem().isEmpty());
}

// The number selects the change that writerSideCheck() makes to fullPlan(); the text is what
// check() must then say.
void TestPlanFile::writerSideCheck_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("error");
    QTest::newRow("fine") << 0 << QString();
    // Slot 5 is not chosen either, yet its minutes are written and so must be valid.
    QTest::newRow("negative minutes of a drawn slot")
        << 1 << QStringLiteral("Položka „minuty“ části „Cvičení 4:“ nesmí být záporná (-3).");
    QTest::newRow("long comment")
        << 2
        << QStringLiteral("Text položky „komentar“ části „Závěrečný výklus:“ je příliš dlouhý "
                          "(70000 znaků, nejvýše 65536).");
    // The game's minutes are not written to the file, so a negative value there does no harm.
    QTest::newRow("the game's minutes do not count") << 3 << QString();
    QTest::newRow("an unchosen slot's leftovers do not count") << 4 << QString();
}

// The writer is held to what the reader takes: a plan that fails is never written.
void TestPlanFile::writerSideCheck()
{
    QFETCH(int, field);
    QFETCH(QString, error);
    PlanFile::Plan plan = fullPlan();
    // Field 0 has no case and leaves the plan as it is. A new row needs a case here, or it would
    // test the unchanged plan.
    switch (field) {
    case 1:
        plan.sections[5].minutes = -3;
        break;
    case 2:
        plan.sections[8].comment = QString(70000, u'k');
        break;
    case 3:
        plan.sections[6].minutes = -40;
        break;
    case 4:
        plan.sections[4].chosen = false;
        // In a chosen slot this name would be refused. An unchosen slot holds no drawing in the
        // file, so it must not stop the plan from being saved.
        plan.sections[4].drawing = QStringLiteral("../x");
        break;
    }
    // An empty text means the plan may be written. The messages are worded as the reader's are, so
    // both sides give the user the same reason.
    QCOMPARE(PlanFile::check(plan), error);
}

QTEST_MAIN(TestPlanFile)
#include "tst_planfile.moc"
