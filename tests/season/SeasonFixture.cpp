// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeasonFixture.h"

#include "plan/RadkyPlanu.h"

#include "support/WorkDir.h"

#include <QFile>
#include <QFileInfo>

namespace SeasonFixture {

// Builds a small season of plan files whose totals can be worked out by hand. A plan is filled
// section by section, save turns it into a file and can set the file's time, and writeSeason does
// this for four units and adds two files that are no units. The drills are handed out in order to
// the sections that have a drawing, so their index runs apart from the section index. An empty
// drill still uses up its place, and its section stays unchosen. A chosen drill is named after its
// file, so utok.jpg gives utok.
PlanFile::Plan plan(const QString &team, const QString &period, const QString &number,
                    const QString &date, int length, std::array<int, 9> minutes,
                    std::array<QString, 4> drills)
{
    PlanFile::Plan plan;
    plan.team = team;
    plan.period = period;
    plan.number = number;
    plan.date = date;
    plan.length = length;
    int drill = 0;
    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        PlanFile::Section &section = plan.sections[i];
        if (!RadkyPlanu[i].hra)
            section.minutes = minutes[i];
        if (!RadkyPlanu[i].maNakres())
            continue;
        const QString drawing = drills[drill++];
        section.chosen = !drawing.isEmpty();
        if (section.chosen) {
            section.drawing = drawing;
            section.name = QFileInfo(drawing).completeBaseName();
            section.description = {QStringLiteral("Popis.")};
        }
    }
    return plan;
}

// The time is set last, because writing the contents would change it again. An invalid time, which
// is the default, leaves the time of writing.
bool save(const QString &path, const PlanFile::Plan &plan, const QDateTime &time)
{
    if (!writeFile(path, PlanFile::write(plan)))
        return false;
    if (!time.isValid())
        return true;
    QFile file(path);
    // Opened for reading and writing because write-only would empty the plan just written;
    // setFileTime needs an open file.
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}

DrillInfo catalogueInfo(const QString &drawing)
{
    if (drawing == u"utok.jpg")
        return {QStringLiteral("útok"), QStringLiteral("střední")};
    if (drawing == u"obrana.jpg")
        return {QStringLiteral("obrana"), QStringLiteral("lehká")};
    // Reached by strelba.jpg, which u1 uses, so the season has one chosen drill without a
    // classification.
    return noDrillInfo(drawing);
}

// Four units and what is no unit: a damaged plan file, a text file.
//   u1  A-dorost  přípravné  7  "4. 3. 2025"        90 min, game 20, drills útok, obrana, -,
//   střelba u2  A-dorost  hlavní     8  "2025-03-11"       120 min, game 30, drills útok u3  B-žáci
//   přípravné  3  "úterý 4. 3. 2025"  60 min, game 15, drills obrana, útok u4  A-dorost  přípravné
//   -  "po turnaji"       100 min, game 20, no drills; file of 6. 3. 2025
void writeSeason(const WorkDir &dir)
{
    const QString none;
    // The minutes add up to 70, which leaves 20 of the 90 for the game.
    SeasonFixture::save(dir.filePath(QStringLiteral("u1.kalimor")),
                        plan(QStringLiteral("A-dorost"), QStringLiteral("přípravné"),
                             QStringLiteral("7"), QStringLiteral("4. 3. 2025"), 90,
                             {10, 5, 10, 10, 10, 10, 0, 10, 5},
                             {QStringLiteral("utok.jpg"), QStringLiteral("obrana.jpg"), none,
                              QStringLiteral("strelba.jpg")}));
    // Lies in a subfolder, so it is found only by a search that goes below the top folder. Its
    // minutes make 90 of 120, leaving 30 for the game.
    SeasonFixture::save(dir.filePath(QStringLiteral("brezen/u2.kalimor")),
                        plan(QStringLiteral("A-dorost"), QStringLiteral("hlavní"),
                             QStringLiteral("8"), QStringLiteral("2025-03-11"), 120,
                             {15, 10, 20, 15, 0, 0, 0, 20, 10},
                             {QStringLiteral("utok.jpg"), none, none, none}));
    SeasonFixture::save(
        dir.filePath(QStringLiteral("u3.kalimor")),
        plan(QStringLiteral("B-žáci"), QStringLiteral("přípravné"), QStringLiteral("3"),
             QStringLiteral("úterý 4. 3. 2025"), 60, {10, 0, 15, 15, 0, 0, 0, 0, 5},
             {QStringLiteral("obrana.jpg"), QStringLiteral("utok.jpg"), none, none}));
    // The date text names no day, so the file's own time is set to give the unit one. Minutes of
    // 80 out of 100 leave 20 for the game.
    SeasonFixture::save(dir.filePath(QStringLiteral("u4.kalimor")),
                        plan(QStringLiteral("A-dorost"), QStringLiteral("přípravné"), none,
                             QStringLiteral("po turnaji"), 100, {10, 10, 10, 10, 10, 10, 0, 10, 10},
                             {none, none, none, none}),
                        QDateTime(QDate(2025, 3, 6), QTime(12, 0)));
    // The JSON object is never closed, so this file has the extension of a plan but cannot be
    // parsed as one.
    writeFile(dir.filePath(QStringLiteral("rozbity.kalimor")), "{\"format\": \"kalimor-plan\"");
    writeFile(dir.filePath(QStringLiteral("poznamky.txt")), "nic");
}

} // namespace SeasonFixture
