// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/PlanFile.h"

#include "plan/RadkyPlanu.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>
#include <limits>

namespace PlanFile {

// Every section index below goes into RadkyPlanu for the row's title and kind, so the two counts
// must agree; a row added on one side alone stops the build here.
static_assert(SectionCount == RadkyPlanu.size());

namespace {

// The file's keys.
const QString KeyFormat = QStringLiteral("format");
const QString KeyVersion = QStringLiteral("verze");
const QString KeyLength = QStringLiteral("delka");
const QString KeyHeader = QStringLiteral("hlavicka");
const QString KeyTeam = QStringLiteral("druzstvo");
const QString KeyPeriod = QStringLiteral("obdobi");
const QString KeyNumber = QStringLiteral("cislo");
const QString KeyDate = QStringLiteral("datum");
const QString KeyTopics = QStringLiteral("zamereni");
const QString KeySections = QStringLiteral("casti");
const QString KeyTitle = QStringLiteral("cast");
const QString KeyMinutes = QStringLiteral("minuty");
const QString KeyComment = QStringLiteral("komentar");
const QString KeyChosen = QStringLiteral("vybrano");
const QString KeyName = QStringLiteral("nazev");
const QString KeyDescription = QStringLiteral("popis");
const QString KeyDrawing = QStringLiteral("nakres");
const QString KeyWidth = QStringLiteral("sirkaObrazku");
// May be absent on reading, which leaves the section's drill without a name.
const QString KeyDrill = QStringLiteral("cviceni");

// The first fault found; read() turns it into its error.
struct Fault {
    // The whole Czech sentence as the user gets it. The helpers that throw a Fault may run only
    // inside the try block of read(), which is what catches it.
    QString text;
};

// Where a value sits in the file, as the messages name it: „delka“, „hlavicka.datum“, or
// „minuty“ části „Cvičení 1:“.
QString place(const QString &key)
{
    return QStringLiteral("„%1“").arg(key);
}

// For the header's team this gives „hlavicka.druzstvo“.
QString place(const QString &parent, const QString &key)
{
    return place(parent + QLatin1Char('.') + key);
}

// The section must be a valid index of RadkyPlanu. Both texts go into one arg() call, so a percent
// sign in either is not taken for a placeholder.
QString place(int section, const QString &key)
{
    return QStringLiteral("„%1“ části „%2“").arg(key, RadkyPlanu[section].nazev.toString());
}

// A text that the windows hold in one line and the file holds in UTF-8: without line ends or
// other control characters, as a drill's texts, or halves of surrogate pairs. A tab is the one
// control character a box takes from the clipboard, and plans have kept it.
QString textProblem(const QString &text, const QString &where, qsizetype length)
{
    // The length comes apart from the text because descriptionProblem() measures many lines
    // together and has no single text to pass.
    if (length > MaxTextLength)
        return QStringLiteral("Text položky %1 je příliš dlouhý (%2 znaků, nejvýše %3).")
            .arg(where)
            .arg(length)
            .arg(MaxTextLength);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond U+FFFF takes two units, for example D83D DE00 for U+1F600. Only a
        // high half directly followed by a low half counts as a pair.
        const bool pairStart =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pairStart) {
            // Steps over the low half; otherwise the next round would meet it alone and refuse a
            // valid character.
            ++i;
            continue;
        }
        // A surrogate that gets here is unpaired, and UTF-8 has no form for it, so it would not
        // come back equal from the file. The code is shown with at least four digits: a bell
        // character is U+0007.
        if ((c.category() == QChar::Other_Control && c != u'\t') || c.isSurrogate())
            return QStringLiteral("Text položky %1 obsahuje nepovolený znak U+%2.")
                .arg(where, QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
    // An empty result means no problem; the other checks here keep to this, and their callers test
    // isEmpty().
    return QString();
}

QString textProblem(const QString &text, const QString &where)
{
    return textProblem(text, where, text.size());
}

// Shared by descriptionProblem(), which has the lines at hand, and sectionOf(), which refuses a
// list before copying it.
QString tooManyLines(qsizetype count, const QString &where)
{
    return QStringLiteral("Popis v položce %1 má příliš mnoho řádků (%2, nejvýše %3).")
        .arg(where)
        .arg(count)
        .arg(MaxDescriptionLines);
}

QString descriptionProblem(const QStringList &lines, const QString &where)
{
    if (lines.size() > MaxDescriptionLines)
        return tooManyLines(lines.size(), where);
    // The description is one text of several lines, measured with its line ends.
    qsizetype length = 0;
    // Each line counts one more for its end: "ab" and "c" make 3 + 2 = 5. Empty lines therefore
    // count too.
    for (const QString &line : lines)
        length += line.size() + 1;
    // The text is left empty because the length alone already makes textProblem() refuse.
    if (length > MaxTextLength)
        return textProblem(QString(), where, length);
    for (const QString &line : lines) {
        // The total has passed, so no single line can be too long and this looks for forbidden
        // characters only. A line end inside an element is one of them, which keeps each element a
        // single paragraph.
        const QString problem = textProblem(line, where);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// A file name in the catalogue folder, never a path that leads out of it.
QString drawingProblem(const QString &name, const QString &where)
{
    const QString problem = textProblem(name, where);
    if (!problem.isEmpty())
        return problem;
    // Counted in QString's 16-bit units, not in UTF-8 bytes.
    if (name.size() > MaxDrawingName)
        return QStringLiteral("Název souboru v položce %1 je příliš dlouhý (%2 znaků, nejvýše %3).")
            .arg(where)
            .arg(name.size())
            .arg(MaxDrawingName);
    // Both separators are refused on every system, so a plan carried between Windows and Linux is
    // judged alike. Only the form of the name is tested, not whether such a file exists.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') ||
        name.contains(u'\\'))
        return QStringLiteral("Položka %1 není název souboru v katalogu nákresů.").arg(where);
    return QString();
}

QString notNegative(int value, const QString &where)
{
    if (value >= 0)
        return QString();
    return QStringLiteral("Položka %1 nesmí být záporná (%2).").arg(where).arg(value);
}

// Checks just the values that sectionJson() would write for this kind of section; the others never
// reach the file and cannot spoil it.
QString sectionProblem(const Section &section, int index)
{
    const TRadekPlanu &row = RadkyPlanu[index];
    // The game's minutes are neither written nor read, so a negative value there is no fault.
    if (!row.hra) {
        const QString problem = notNegative(section.minutes, place(index, KeyMinutes));
        if (!problem.isEmpty())
            return problem;
    }
    if (!row.maNakres())
        return textProblem(section.comment, place(index, KeyComment));
    // An unchosen section is written without its name, description, drawing and drill, so whatever
    // they hold is ignored.
    if (!section.chosen)
        return QString();
    QString problem = textProblem(section.name, place(index, KeyName));
    if (problem.isEmpty())
        problem = descriptionProblem(section.description, place(index, KeyDescription));
    if (problem.isEmpty())
        problem = drawingProblem(section.drawing, place(index, KeyDrawing));
    // A drill without a name stands for none.
    if (problem.isEmpty() && !section.drill.name.isEmpty())
        problem = DrillBundle::checkName(section.drill.name);
    return problem;
}

// The JSON side of reading: each value of the type the plan needs, or a fault naming it.
QJsonValue member(const QJsonObject &object, const QString &key, const QString &where)
{
    // A missing key gives Undefined, which differs from a JSON null: null passes here and is
    // refused by the type test that follows.
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        throw Fault{QStringLiteral("V souboru chybí položka %1.").arg(where)};
    return value;
}

QJsonObject objectOf(const QJsonValue &value, const QString &where)
{
    // Without this test toObject() would make an empty object of any other type, and the message
    // would blame a missing member instead.
    if (!value.isObject())
        throw Fault{QStringLiteral("Položka %1 má být objekt.").arg(where)};
    return value.toObject();
}

QJsonArray arrayOf(const QJsonValue &value, const QString &where)
{
    if (!value.isArray())
        throw Fault{QStringLiteral("Položka %1 má být seznam.").arg(where)};
    return value.toArray();
}

// JSON numbers are doubles: a whole one in the range of the program's integers is taken.
int integerOf(const QJsonValue &value, const QString &where)
{
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number ||
        number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw Fault{QStringLiteral("Položka %1 má být celé číslo nejvýše %2.")
                        .arg(where)
                        .arg(std::numeric_limits<int>::max())};
    return int(number);
}

QString stringOf(const QJsonValue &value, const QString &where)
{
    if (!value.isString())
        throw Fault{QStringLiteral("Položka %1 má být text.").arg(where)};
    return value.toString();
}

bool boolOf(const QJsonValue &value, const QString &where)
{
    // Strict: 0, 1 and "true" are refused, not converted.
    if (!value.isBool())
        throw Fault{QStringLiteral("Položka %1 má být true nebo false.").arg(where)};
    return value.toBool();
}

int integerAt(const QJsonObject &object, const QString &key, const QString &where)
{
    return integerOf(member(object, key, where), where);
}

QString stringAt(const QJsonObject &object, const QString &key, const QString &where)
{
    return stringOf(member(object, key, where), where);
}

// Must run before planOf(), so that a foreign JSON file or a newer plan is told as such and not as
// a plan with a missing item.
void checkFormat(const QJsonObject &file)
{
    // A file without the key gives Undefined, which equals no text, so it is refused here as well.
    if (file.value(KeyFormat) != FormatName)
        throw Fault{QStringLiteral("Soubor není plán programu Kalimor (nemá označení formátu "
                                   "„%1“).")
                        .arg(FormatName)};
    const int version = integerAt(file, KeyVersion, place(KeyVersion));
    // With Version at 2, files of versions 1 and 2 go on, 3 is refused here and 0 below. Nothing
    // later asks for the version: the optional drill key covers the difference.
    if (version > Version)
        throw Fault{QStringLiteral("Plán je uložen novější verzí programu Kalimor (formát verze "
                                   "%1); tato verze otevře jen plány formátu verze %2.")
                        .arg(version)
                        .arg(Version)};
    if (version < 1)
        throw Fault{QStringLiteral("Neznámá verze formátu plánu (%1).").arg(version)};
}

std::array<bool, TopicCount> topicsOf(const QJsonValue &value)
{
    std::array<bool, TopicCount> topics{};
    for (const QJsonValue topic : arrayOf(value, place(KeyTopics))) {
        const int number = integerOf(topic, place(KeyTopics));
        // Guards the index below.
        if (number < 1 || number > TopicCount)
            throw Fault{QStringLiteral("Téma %1 v položce %2 neexistuje; témata jsou 1 až %3.")
                            .arg(number)
                            .arg(place(KeyTopics))
                            .arg(TopicCount)};
        // The file counts topics from 1, the array from 0: [1, 3] sets elements 0 and 2. A
        // repeated number sets the same flag again, and the order does not matter.
        topics[number - 1] = true;
    }
    return topics;
}

// Branches by the row's kind just as sectionJson() and sectionProblem() do. The three must change
// together, or a plan that passes check() would not read back equal.
Section sectionOf(const QJsonValue &value, int index)
{
    // The message counts from zero, as in „casti[0]“.
    const QJsonObject object =
        objectOf(value, QStringLiteral("„%1[%2]“").arg(KeySections).arg(index));
    const TRadekPlanu &row = RadkyPlanu[index];
    Section section;
    if (!row.hra)
        section.minutes = integerAt(object, KeyMinutes, place(index, KeyMinutes));
    if (!row.maNakres()) {
        section.comment = stringAt(object, KeyComment, place(index, KeyComment));
        return section;
    }
    section.chosen =
        boolOf(member(object, KeyChosen, place(index, KeyChosen)), place(index, KeyChosen));
    // The remaining fields keep their defaults, and any such keys in the file are ignored.
    if (!section.chosen)
        return section;
    section.name = stringAt(object, KeyName, place(index, KeyName));
    const QString where = place(index, KeyDescription);
    const QJsonArray lines = arrayOf(member(object, KeyDescription, where), where);
    // Counted before the lines are taken, so that a huge list is refused unread.
    if (lines.size() > MaxDescriptionLines)
        throw Fault{tooManyLines(lines.size(), where)};
    for (const QJsonValue line : lines)
        section.description.append(stringOf(line, where));
    section.drawing = stringAt(object, KeyDrawing, place(index, KeyDrawing));
    // A key present with null counts as contained and is refused by objectOf().
    if (object.contains(KeyDrill)) {
        const QString where = place(index, KeyDrill);
        Result<BundledDrill> drill =
            DrillBundle::fromJson(objectOf(object[KeyDrill], where),
                                  QStringLiteral("části „%1“").arg(RadkyPlanu[index].nazev));
        // The drill reader reports through Result; throwing its problem on gives read() one way
        // out for every fault.
        if (!drill.ok())
            throw Fault{drill.problem()};
        section.drill = std::move(drill).value();
    }
    return section;
}

// Settles presence, types and counts only; limits on length, width and texts are left to check().
// The order of reading decides which of several faults is reported.
Plan planOf(const QJsonObject &file)
{
    Plan plan;
    plan.length = integerAt(file, KeyLength, place(KeyLength));
    const QJsonObject header =
        objectOf(member(file, KeyHeader, place(KeyHeader)), place(KeyHeader));
    plan.team = stringAt(header, KeyTeam, place(KeyHeader, KeyTeam));
    plan.period = stringAt(header, KeyPeriod, place(KeyHeader, KeyPeriod));
    plan.number = stringAt(header, KeyNumber, place(KeyHeader, KeyNumber));
    plan.date = stringAt(header, KeyDate, place(KeyHeader, KeyDate));
    plan.topics = topicsOf(member(file, KeyTopics, place(KeyTopics)));

    const QJsonArray sections =
        arrayOf(member(file, KeySections, place(KeySections)), place(KeySections));
    // Must come before the loop, which takes a section by position and the row's kind by the same
    // index.
    if (sections.size() != SectionCount)
        throw Fault{QStringLiteral("Plán má mít %1 částí, v položce %2 jich je %3.")
                        .arg(SectionCount)
                        .arg(place(KeySections))
                        .arg(sections.size())};
    for (int i = 0; i < SectionCount; ++i)
        plan.sections[i] = sectionOf(sections[i], i);

    plan.pictureWidth = integerAt(file, KeyWidth, place(KeyWidth));
    return plan;
}

// The counterpart of sectionOf(), which requires each key written here except the title and the
// drill.
QJsonObject sectionJson(const Section &section, int index)
{
    const TRadekPlanu &row = RadkyPlanu[index];
    // The title only helps a reader of the file: the sections are known by their order.
    QJsonObject object{{KeyTitle, row.nazev.toString()}};
    if (!row.hra)
        object.insert(KeyMinutes, section.minutes);
    if (!row.maNakres()) {
        object.insert(KeyComment, section.comment);
        return object;
    }
    object.insert(KeyChosen, section.chosen);
    if (section.chosen) {
        object.insert(KeyName, section.name);
        object.insert(KeyDescription, QJsonArray::fromStringList(section.description));
        object.insert(KeyDrawing, section.drawing);
        if (!section.drill.name.isEmpty())
            object.insert(KeyDrill, DrillBundle::toJson(section.drill));
    }
    return object;
}

} // namespace

QString tooLarge()
{
    return QStringLiteral("Soubor je příliš velký: plán má nejvýše %1 bajtů.").arg(MaxFileSize);
}

Result<Plan> read(const QByteArray &bytes)
{
    // Refused before parsing, so that the size of the parsed document stays bounded too.
    if (bytes.size() > MaxFileSize)
        return Result<Plan>::refused(tooLarge());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The parser's offset starts at zero, so a fault at offset 0 is told as the 1st byte.
    if (parseError.error != QJsonParseError::NoError)
        return Result<Plan>::refused(
            QStringLiteral("Soubor je poškozený: není to platný zápis JSON (%1 na %2. bajtu).")
                .arg(parseError.errorString())
                .arg(parseError.offset + 1));
    try {
        // A list at the top level is valid JSON too, so a successful parse does not yet mean an
        // object.
        if (!document.isObject())
            throw Fault{QStringLiteral("Soubor není plán programu Kalimor.")};
        const QJsonObject file = document.object();
        checkFormat(file);
        Plan plan = planOf(file);
        // The same check a plan must pass before it is written, so reading and saving accept the
        // same values.
        const QString problem = check(plan);
        if (!problem.isEmpty())
            return Result<Plan>::refused(problem);
        return plan;
    } catch (const Fault &fault) {
        return Result<Plan>::refused(fault.text);
    }
}

// Returns the first problem only, in the order length, picture width, header texts, sections.
// Topics need no check, as any set of flags is valid.
QString check(const Plan &plan)
{
    if (plan.length <= 0)
        return QStringLiteral("Délka tréninkové jednotky (položka %1) musí být větší než 0.")
            .arg(place(KeyLength));
    QString problem = notNegative(plan.pictureWidth, place(KeyWidth));
    // The pairs hold references, so the texts are not copied.
    const std::pair<const QString &, const QString &> texts[] = {{plan.team, KeyTeam},
                                                                 {plan.period, KeyPeriod},
                                                                 {plan.number, KeyNumber},
                                                                 {plan.date, KeyDate}};
    for (const auto &[text, key] : texts) {
        if (problem.isEmpty())
            problem = textProblem(text, place(KeyHeader, key));
    }
    for (int i = 0; i < SectionCount && problem.isEmpty(); ++i)
        problem = sectionProblem(plan.sections[i], i);
    return problem;
}

QByteArray write(const Plan &plan)
{
    QJsonArray topics;
    for (int i = 0; i < TopicCount; ++i) {
        // The inverse of topicsOf(): flags 0 and 2 are written as [1, 3].
        if (plan.topics[i])
            topics.append(i + 1);
    }
    QJsonArray sections;
    // All sections are written, even those left empty, because planOf() insists on the full count.
    for (int i = 0; i < SectionCount; ++i)
        sections.append(sectionJson(plan.sections[i], i));

    // QJsonObject sorts its keys, so the order here is not the order in the file.
    const QJsonObject file{
        {KeyFormat, FormatName},
        {KeyVersion, Version},
        {KeyLength, plan.length},
        {KeyHeader, QJsonObject{{KeyTeam, plan.team},
                                {KeyPeriod, plan.period},
                                {KeyNumber, plan.number},
                                {KeyDate, plan.date}}},
        {KeyTopics, topics},
        {KeySections, sections},
        {KeyWidth, plan.pictureWidth},
    };
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

// Gives only the raw bytes; parsing and checking them is left to read().
Result<QByteArray> load(const QString &path)
{
    try {
        return Files::readAll(path, MaxFileSize);
    } catch (const EFileReadError &error) {
        // Too large a file is told as the plan's reader tells it.
        if (error.reason() == Files::TooLarge)
            return Result<QByteArray>::refused(tooLarge());
        // Other reasons are set into the sentence as the platform words them. Only EFileReadError
        // is turned into a refusal; other exceptions pass to the caller.
        return Result<QByteArray>::refused(
            QStringLiteral("Soubor nelze otevřít: %1.").arg(error.reason()));
    }
}

} // namespace PlanFile
