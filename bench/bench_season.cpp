// SPDX-License-Identifier: GPL-3.0-or-later
// The season of 500 plan files, in monthly sub-folders, each unit with four drills kept whole in
// it as the wizard saves them.
//
// - The plan-file reader alone, one file after another (the baseline): each file loaded through
//   the platform's bounded reader and parsed, the paths known beforehand.
// - The season's reading on the calling thread: the folder listed, every file read, its date and
//   file time taken (goal: at most 1.5 times the baseline).
// - The season window filled: made, shown, its folder read on its thread, the table sorted, the
//   totals and the chart made, until the last file is in (goal: at most 1.5 times the baseline).
// - What a coach gets: the window filled once in a fresh process, against the reader alone once
//   in another.
//
//   bench_season [benchmark options]       the timings, then the ratios and the first runs
//   bench_season --first window|reader <folder>
//                                          (run by the above) one run in a fresh process;
//                                          prints its milliseconds

#include "RatioSummary.h"

#include "plan/PlanFile.h"
#include "plan/RadkyPlanu.h"
#include "season/SeasonReader.h"
#include "season/SeasonWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int SeasonSize = 500;

const QStringList Topics = {QStringLiteral("útok"),    QStringLiteral("obrana"),
                            QStringLiteral("situace"), QStringLiteral("technika"),
                            QStringLiteral("střelba"), QStringLiteral("brankáři")};

// A unit as coaches write them: four drills with a few lines each, comments, a date.
PlanFile::Plan unit(int i)
{
    PlanFile::Plan plan;
    plan.length = 90 + (i % 3) * 15;
    plan.team = i % 4 ? QStringLiteral("Dorost A") : QStringLiteral("Žáci B");
    plan.period = i % 5 ? QStringLiteral("hlavní") : QStringLiteral("přípravné");
    plan.number = QString::number(i + 1);
    plan.date = QDate(2024, 8, 1)
                    .addDays(i)
                    .toString(i % 7 ? QStringLiteral("d. M. yyyy") : QStringLiteral("yyyy-MM-dd"));
    plan.topics = {i % 2 == 0, i % 3 == 0, false, true, i % 5 == 0, false};
    for (int s = 0; s < PlanFile::SectionCount; ++s) {
        PlanFile::Section &section = plan.sections[s];
        if (!RadkyPlanu[s].hra)
            section.minutes = 10;
        if (!RadkyPlanu[s].maNakres()) {
            section.comment = QStringLiteral("Poznámka k části, aby měla nějaký text.");
            continue;
        }
        section.chosen = true;
        section.name = QStringLiteral("Cvičení %1").arg((i * 7 + s) % 37);
        section.description = {QStringLiteral("Hráči ve dvojicích přihrávají v pohybu."),
                               QStringLiteral("Po deseti přihrávkách střela na branku."),
                               QStringLiteral("Střídání po minutě.")};
        section.drawing = QStringLiteral("cviceni-%1.jpg").arg((i * 7 + s) % 37);
        // The drill whole, as a plan file keeps it: a shipped drawing is some 16 KB.
        section.drill = {QStringLiteral("cviceni-%1").arg((i * 7 + s) % 37),
                         QByteArray(16 * 1024, char('a' + s)), QByteArray(400, 't'),
                         QByteArray(2 * 1024, 'd')};
    }
    return plan;
}

struct Season {
    QTemporaryDir dir;
    QStringList paths;

    Season()
    {
        for (int i = 0; i < SeasonSize; ++i) {
            const QString folder = dir.filePath(QStringLiteral("mesic-%1").arg(i / 45));
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/jednotka-%1.kalimor").arg(i);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(PlanFile::write(unit(i)));
            paths.append(path);
        }
    }
};

std::unique_ptr<Season> g_season;

// The baseline: what reading the files costs with the plan-file reader and nothing else.
int readOneByOne(const QStringList &paths)
{
    int plans = 0;
    for (const QString &path : paths) {
        const Result<QByteArray> bytes = PlanFile::load(path);
        plans += bytes.ok() && PlanFile::read(bytes.value()).ok();
    }
    return plans;
}

// The shown window reads the folder, until its last file is in.
int readInWindow(SeasonWindow &window, const QString &folder)
{
    QEventLoop loop;
    QObject::connect(&window, &SeasonWindow::readingFinished, &loop, &QEventLoop::quit);
    window.setFolder(folder);
    loop.exec();
    return window.model().rowCount();
}

// The window made and shown, until its last file is read.
int fillWindow(const QString &folder)
{
    SeasonWindow window(Topics, noDrillInfo);
    window.show();
    return readInWindow(window, folder);
}

void BM_ReaderAlone(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readOneByOne(g_season->paths));
    state.SetItemsProcessed(state.iterations() * SeasonSize);
}

void BM_SeasonReadFolder(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SeasonReader::readFolder(g_season->dir.path()).size());
    state.SetItemsProcessed(state.iterations() * SeasonSize);
}

void BM_SeasonReaderThread(benchmark::State &state)
{
    SeasonReader reader;
    qsizetype units = 0;
    QObject::connect(&reader, &SeasonReader::unitsRead,
                     [&](const SeasonUnits &read) { units += read.size(); });
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&reader, &SeasonReader::finished, &loop, &QEventLoop::quit);
        units = 0;
        reader.start(g_season->dir.path());
        loop.exec();
        if (units != SeasonSize)
            state.SkipWithError("not every unit was read");
    }
    state.SetItemsProcessed(state.iterations() * SeasonSize);
}

void BM_SeasonWindow(benchmark::State &state)
{
    SeasonWindow window(Topics, noDrillInfo);
    window.show();
    for (auto _ : state) {
        if (readInWindow(window, g_season->dir.path()) != SeasonSize)
            state.SkipWithError("not every unit was shown");
    }
    state.SetItemsProcessed(state.iterations() * SeasonSize);
}

void BM_SeasonWindowMadeAndFilled(benchmark::State &state)
{
    for (auto _ : state) {
        if (fillWindow(g_season->dir.path()) != SeasonSize)
            state.SkipWithError("not every unit was shown");
    }
    state.SetItemsProcessed(state.iterations() * SeasonSize);
}

int firstRun(const std::string &what, const QString &folder)
{
    // The reader alone is given the paths, as in the timings.
    QStringList paths;
    for (const QFileInfo &file : SeasonReader::planFiles(folder))
        paths.append(file.filePath());
    QElapsedTimer timer;
    timer.start();
    if (what == "window")
        fillWindow(folder);
    else
        readOneByOne(paths);
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e6);
    return 0;
}

double firstRunInChild(const char *program, const char *what)
{
    QProcess child;
    child.start(QString::fromLocal8Bit(program),
                {QStringLiteral("--first"), QString::fromLatin1(what), g_season->dir.path()});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

void printSummary(const RatioSummary &summary, const char *program)
{
    const double baseline = summary.realTime("BM_ReaderAlone");
    std::printf("\n%-36s %10s\n", "ratio to the reader alone", "value");
    std::printf("%-36s %10.2f   goal <= 1.5\n", "season read, same thread",
                summary.realTime("BM_SeasonReadFolder") / baseline);
    std::printf("%-36s %10.2f\n", "season read on its thread",
                summary.realTime("BM_SeasonReaderThread") / baseline);
    std::printf("%-36s %10.2f   goal <= 1.5\n", "season read in the shown window",
                summary.realTime("BM_SeasonWindow") / baseline);
    std::printf("%-36s %10.2f\n", "season window made and filled",
                summary.realTime("BM_SeasonWindowMadeAndFilled") / baseline);
    const double window = firstRunInChild(program, "window");
    const double reader = firstRunInChild(program, "reader");
    std::printf("\n%-36s %10s\n", "first run in a fresh process", "ms");
    std::printf("%-36s %10.1f\n", "season window filled", window);
    std::printf("%-36s %10.1f\n", "reader alone", reader);
    std::printf("%-36s %10.2f\n", "ratio", window / reader);
}

} // namespace

BENCHMARK(BM_ReaderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeasonReadFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeasonReaderThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeasonWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeasonWindowMadeAndFilled)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--first")
        return firstRun(argv[2], QString::fromLocal8Bit(argv[3]));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_season = std::make_unique<Season>();
    RatioSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    printSummary(summary, argv[0]);
    g_season.reset();
    benchmark::Shutdown();
    return 0;
}
