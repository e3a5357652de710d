// SPDX-License-Identifier: GPL-3.0-or-later
// Large data files: list files of 100,000 lines, a catalogue of 10,000 drawings, and a drawing
// of 10,000 x 10,000 pixels.
//
// - The picker's start-up with 10,000 drawings against 10 in the same run: it lists and sorts
//   them all but decodes only the one shown (goal: ratio at most 1.5). The scan and sort alone
//   are timed too, to tell which part grows.
// - Reading a list file of 100,000 lines against one of 1,000, per line; and the main window's
//   start-up with two such lists against none.
// - The peak memory of decoding the huge drawing's shown part, in a fresh process, against the
//   memory of the whole picture (goal: a small fraction of it).
// - The peak memory of reading a list file of the largest size taken (16 MB), and of the main
//   window's start-up with two of them, each in a fresh process, against the file's size (goal:
//   at most 10 times it). Entries of a real list's length, and one-letter entries, the worst
//   case, for comparison.
//
//   bench_large_files [benchmark options]   the timings, then the ratios and the peak memory
//   bench_large_files --peak limited|whole  (run by the above) one decode in a fresh process;
//                                           prints the growth of the peak resident size
//   bench_large_files --list-peak read|window <folder>
//                                           (run by the above) the folder's list read in a
//                                           fresh process; prints the growth of the peak

#include "RatioSummary.h"

#include "catalogue/VzorGUI.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/TextFile.h"
#include "wizard/GUI.h"

#include "support/BigDrawing.h"
#include "support/WorkDir.h"

#include <benchmark/benchmark.h>

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace {

const int CatalogueSizes[] = {10, 10000};
const int ListSizes[] = {1000, 100000};
constexpr int HugeSide = 10000;

// A catalogue of copies of one small drawing, a text file for every tenth, in mixed case.
// A working directory of its own for each fixture, made current while a benchmark uses it.
class Catalogue : public WorkDir {
public:
    explicit Catalogue(int count)
    {
        QImage image(240, 450, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QByteArray drawing = Jpeg::encode(image);
        QDir(path()).mkdir(QStringLiteral("cviceni"));
        QDir(path()).mkdir(QStringLiteral("text"));
        writeFile(path() + QStringLiteral("/cviceni/empty.jpg"), drawing);
        for (int i = 1; i < count; ++i) {
            const int n = (i * 7919) % count;
            const QString stem = QStringLiteral("%1 %2")
                                     .arg(n % 2 ? QStringLiteral("Útok") : QStringLiteral("obrana"))
                                     .arg(n, 5, 10, QChar(u'0'));
            writeFile(path() + QStringLiteral("/cviceni/") + stem + QStringLiteral(".JPG"),
                      drawing);
            if (n % 10 == 0)
                writeFile(path() + QStringLiteral("/text/") + stem + QStringLiteral(".txt"),
                          "Název\r\npopis\r\n");
        }
    }
};

// druzstva.txt and obdobi.txt of the given number of lines each.
class Lists : public WorkDir {
public:
    explicit Lists(int lines)
    {
        QByteArray bytes;
        for (int n = 1; n <= lines; ++n)
            bytes += "Dru\x9Estvo \xE8. " + QByteArray::number(n) + "\r\n";
        if (lines > 0) {
            writeFile(path() + QStringLiteral("/druzstva.txt"), bytes);
            writeFile(path() + QStringLiteral("/obdobi.txt"), bytes);
        }
    }
};

std::map<int, std::unique_ptr<Catalogue>> g_catalogues;
std::map<int, std::unique_ptr<Lists>> g_lists;

void BM_PickerStartUp(benchmark::State &state)
{
    g_catalogues.at(int(state.range(0)))->enter();
    for (auto _ : state) {
        TForm2 dialog;
        benchmark::DoNotOptimize(PosledniVzor);
    }
    state.counters["drawings"] = double(SeznamVzoru.size());
}

// The program's start-up as main() does it: the main window made and shown on the screen, then
// the picker made hidden, which scans the catalogue and shows its first entry.
void BM_ProgramStartUp(benchmark::State &state)
{
    g_catalogues.at(int(state.range(0)))->enter();
    for (auto _ : state) {
        TForm1 window;
        window.show();
        TForm2 picker(&window);
        Form2 = &picker;
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("the main window was not shown");
        Form2 = nullptr;
    }
}

// The whole start-up a coach waits for: a fresh process of this program's kind, from its start
// until the main window is on the screen with the picker made (startUpInChild below).
void BM_ProcessStartUp(benchmark::State &state)
{
    const QString folder = g_catalogues.at(int(state.range(0)))->path();
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--start-up"), folder});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            state.SkipWithError("the program did not start");
    }
}

// What the picker's start-up does with the folder, without the dialog and the one decode.
void BM_ScanAndSort(benchmark::State &state)
{
    g_catalogues.at(int(state.range(0)))->enter();
    for (auto _ : state) {
        QStringList names = Files::listMatching(QStringLiteral("cviceni"), QStringLiteral("*.JPG"));
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(names.begin(), names.end(), collator);
        benchmark::DoNotOptimize(names);
    }
}

void BM_ScanOnly(benchmark::State &state)
{
    g_catalogues.at(int(state.range(0)))->enter();
    for (auto _ : state) {
        QStringList names = Files::listMatching(QStringLiteral("cviceni"), QStringLiteral("*.JPG"));
        benchmark::DoNotOptimize(names);
    }
}

void BM_ReadLines(benchmark::State &state)
{
    g_lists.at(int(state.range(0)))->enter();
    for (auto _ : state) {
        const QStringList lines = TextFile::readLines(QStringLiteral("druzstva.txt"));
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MainWindowStartUp(benchmark::State &state)
{
    g_lists.at(int(state.range(0)))->enter();
    for (auto _ : state) {
        TForm1 window;
        benchmark::DoNotOptimize(window.ui.NazevDruzstva->count());
    }
}

void registerBenchmarks()
{
    for (auto *bench : {benchmark::RegisterBenchmark("BM_ProcessStartUp", BM_ProcessStartUp),
                        benchmark::RegisterBenchmark("BM_ProgramStartUp", BM_ProgramStartUp),
                        benchmark::RegisterBenchmark("BM_PickerStartUp", BM_PickerStartUp),
                        benchmark::RegisterBenchmark("BM_ScanAndSort", BM_ScanAndSort),
                        benchmark::RegisterBenchmark("BM_ScanOnly", BM_ScanOnly)}) {
        for (int size : CatalogueSizes)
            bench->Arg(size);
        bench->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_ReadLines", BM_ReadLines)
        ->Arg(ListSizes[0])
        ->Arg(ListSizes[1])
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_MainWindowStartUp", BM_MainWindowStartUp)
        ->Arg(0)
        ->Arg(ListSizes[1])
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void makeFixtures()
{
    for (int size : CatalogueSizes)
        g_catalogues[size] = std::make_unique<Catalogue>(size);
    for (int size : {0, ListSizes[0], ListSizes[1]})
        g_lists[size] = std::make_unique<Lists>(size);
}

// One decode of the huge drawing in this fresh process: how far it raises the peak resident
// size above that of the process ready to decode (the codec loaded by a small decode first).
int measurePeak(const std::string &kind)
{
    WorkDir folder;
    folder.enter();
    if (!BigDrawing::write(QStringLiteral("big.jpg"), HugeSide, HugeSide))
        return 1;
    Jpeg::readFile(QStringLiteral("big.jpg"), QSize(8, 8));
    const qint64 idle = statusBytes("VmHWM");
    const QSize limit = kind == "limited" ? QSize(240, 450) : QSize();
    const QImage image = Jpeg::readFile(QStringLiteral("big.jpg"), limit);
    const qint64 peak = statusBytes("VmHWM");
    if (idle < 0 || peak < 0 || image.isNull())
        return 1;
    std::printf("%lld\n", static_cast<long long>(peak - idle));
    return 0;
}

// A list file just below the largest size read: entries such as "Družstvo č. 123", or one
// letter each.
QByteArray largestList(const std::string &entries)
{
    QByteArray bytes;
    bytes.reserve(TextFile::MaxFileSize);
    for (int n = 1;; ++n) {
        const QByteArray line = entries == "letters"
                                    ? QByteArray("a\r\n")
                                    : "Dru\x9Estvo \xE8. " + QByteArray::number(n) + "\r\n";
        if (bytes.size() + line.size() > TextFile::MaxFileSize)
            return bytes;
        bytes += line;
    }
}

// Reads the list in the folder, or makes the main window with it as both lists, in this fresh
// process: how far that raises the peak resident size above that of the process ready to do it
// (the main window made once before, without lists).
int measureListPeak(const std::string &kind, const QString &listFolder)
{
    {
        WorkDir empty;
        empty.enter();
        TForm1 warmUp;
    }
    QDir::setCurrent(listFolder);
    const qint64 idle = statusBytes("VmHWM");
    qsizetype entriesRead = 0;
    if (kind == "window") {
        TForm1 window;
        entriesRead = window.ui.NazevDruzstva->count() + window.ui.Obdobi->count();
    } else {
        entriesRead = TextFile::readLines(QStringLiteral("druzstva.txt")).size();
    }
    const qint64 peak = statusBytes("VmHWM");
    if (idle < 0 || peak < 0 || entriesRead == 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(peak - idle));
    return 0;
}

// The child of BM_ProcessStartUp: the program's start-up in the given working directory.
int startUpInChild(const QString &folder)
{
    QDir::setCurrent(folder);
    TForm1 window;
    window.show();
    TForm2 picker(&window);
    Form2 = &picker;
    const bool shown = QTest::qWaitForWindowExposed(&window);
    Form2 = nullptr;
    return shown ? 0 : 1;
}

double peakGrowthInChild(const char *kind)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak"), QString::fromLatin1(kind)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

// The peak growth per byte of list file read, and the peak growth in MB.
std::pair<double, double> listPeakInChild(const char *kind, const char *entries)
{
    const WorkDir folder;
    const QByteArray bytes = largestList(entries);
    if (!writeFile(folder.path() + QStringLiteral("/druzstva.txt"), bytes) ||
        (std::string(kind) == "window" &&
         !writeFile(folder.path() + QStringLiteral("/obdobi.txt"), bytes)))
        return {-1, -1};
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--list-peak"), QString::fromLatin1(kind), folder.path()});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {-1, -1};
    const double growth = child.readAllStandardOutput().trimmed().toDouble();
    const double files = double(bytes.size()) * (std::string(kind) == "window" ? 2 : 1);
    return {growth / files, growth / 1048576.0};
}

double ratio(const RatioSummary &summary, const std::string &name, int big, int small)
{
    const double a = summary.realTime(name + "/" + std::to_string(big) + "/real_time");
    const double b = summary.realTime(name + "/" + std::to_string(small) + "/real_time");
    return a > 0 && b > 0 ? a / b : -1;
}

void printSummary(const RatioSummary &summary)
{
    std::printf("\n%-32s %10s\n", "ratio", "value");
    std::printf("%-32s %10.2f   goal <= 1.5\n", "start-up 10000 / 10",
                ratio(summary, "BM_ProcessStartUp", 10000, 10));
    std::printf("%-32s %10.2f\n", "windows alone 10000 / 10",
                ratio(summary, "BM_ProgramStartUp", 10000, 10));
    std::printf("%-32s %10.2f\n", "picker alone 10000 / 10",
                ratio(summary, "BM_PickerStartUp", 10000, 10));
    std::printf("%-32s %10.2f\n", "scan and sort 10000 / 10",
                ratio(summary, "BM_ScanAndSort", 10000, 10));
    std::printf("%-32s %10.2f\n", "scan alone 10000 / 10",
                ratio(summary, "BM_ScanOnly", 10000, 10));
    std::printf("%-32s %10.2f   goal near 1\n", "list per line 100000 / 1000",
                ratio(summary, "BM_ReadLines", ListSizes[1], ListSizes[0]) * ListSizes[0] /
                    ListSizes[1]);
    std::printf("%-32s %10.2f\n", "main window 2 x 100000 lines / 0",
                ratio(summary, "BM_MainWindowStartUp", ListSizes[1], 0));

    const double whole = double(HugeSide) * HugeSide * 3;
    const double limited = peakGrowthInChild("limited");
    const double full = peakGrowthInChild("whole");
    std::printf("\n%-32s %10s %10s\n", "peak memory of a decode", "MB", "/ picture");
    std::printf("%-32s %10.1f %10.4f   goal: a small fraction\n", "shown part (240 x 450)",
                limited / 1048576.0, limited / whole);
    std::printf("%-32s %10.1f %10.4f\n", "whole picture (10000 x 10000)", full / 1048576.0,
                full / whole);

    std::printf("\n%-32s %10s %10s\n", "peak memory of 16 MB lists", "MB", "/ file");
    for (const auto &[kind, entries, goal] :
         {std::tuple{"read", "names", "   goal <= 10"},
          std::tuple{"window", "names", "   goal <= 10"}, std::tuple{"read", "letters", ""},
          std::tuple{"window", "letters", ""}}) {
        const auto [perByte, megabytes] = listPeakInChild(kind, entries);
        std::printf("%-32s %10.1f %10.2f%s\n", (std::string(kind) + ", " + entries).c_str(),
                    megabytes, perByte, goal);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);

    if (argc == 3 && std::string(argv[1]) == "--peak")
        return measurePeak(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--list-peak")
        return measureListPeak(argv[2], QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && std::string(argv[1]) == "--start-up")
        return startUpInChild(QString::fromLocal8Bit(argv[2]));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QString workingDir = QDir::currentPath();
    makeFixtures();
    registerBenchmarks();
    RatioSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    QDir::setCurrent(workingDir);
    printSummary(summary);
    g_catalogues.clear();
    g_lists.clear();
    benchmark::Shutdown();
    return 0;
}
