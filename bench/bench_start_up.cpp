// SPDX-License-Identifier: GPL-3.0-or-later
// Where the coach waits for the main window:
//
// - The start-up, from the moment the process is started until the main window is first
//   painted, against the smallest Qt Widgets program (bench_hello_world) started and painted
//   the same way, in the same iteration: with the shipped catalogue of 36 drills, and with
//   10,000 (goals: at most 1.2 and 1.3 times the hello-world).
// - The squad box's first dropdown, from the click until the list is painted, with a list file
//   of 16 MB against one of 10 lines, each in a main window of its own, shown and not yet
//   dropped down (goal: at most 3 times).
//
//   bench_start_up [benchmark options]   the timings, then the ratios
//
// The program is bench_start_up_child, the wizard's start-up linked as the wizard is.

#include "FirstPaint.h"
#include "RatioSummary.h"

#include "platform/Application.h"
#include "platform/Catalogue.h"
#include "platform/TextFile.h"
#include "wizard/GUI.h"

#include "support/WorkDir.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const int CatalogueSizes[] = {36, 10000};
const int ListSizes[] = {10, 0}; // 0: as many lines as 16 MB hold

double median(std::vector<double> values)
{
    if (values.empty() || std::find(values.begin(), values.end(), -1.0) != values.end())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianRatio(const std::vector<double> &way, const std::vector<double> &baseline)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < way.size() && i < baseline.size(); ++i)
        ratios.push_back(way[i] < 0 || baseline[i] <= 0 ? -1.0 : way[i] / baseline[i]);
    return median(ratios);
}

// The shipped data (its 36 drills, lists and drill descriptions), and for a bigger catalogue
// as many copies of one of its drills as make up the count.
class Drills : public WorkDir {
public:
    explicit Drills(int drills)
    {
        QDirIterator shipped(QStringLiteral(KALIMOR_DATA_DIR), QDir::Files,
                             QDirIterator::Subdirectories);
        const QDir from(QStringLiteral(KALIMOR_DATA_DIR));
        while (shipped.hasNext()) {
            const QString file = shipped.next();
            QFile in(file);
            if (in.open(QIODevice::ReadOnly))
                addFile(from.relativeFilePath(file), in.readAll());
        }
        const QByteArray drawing =
            readFile(QStringLiteral("cviceni/") + Copied + QStringLiteral(".jpg"));
        const QByteArray text = readFile(QStringLiteral("text/") + Copied + QStringLiteral(".txt"));
        const int present = int(QDir(Catalogue::DrawingsFolder).entryList(QDir::Files).size()) - 1;
        for (int i = present; i < drills; ++i) {
            const QString stem = QStringLiteral("kopie-%1").arg(i, 5, 10, QChar(u'0'));
            addFile(QStringLiteral("cviceni/") + stem + QStringLiteral(".jpg"), drawing);
            addFile(QStringLiteral("text/") + stem + QStringLiteral(".txt"), text);
        }
    }

private:
    static inline const QString Copied = QStringLiteral("utok-2na1");

    static QByteArray readFile(const QString &path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

// A folder with druzstva.txt of that many lines, or as many as fit into the largest list file
// read; nothing else.
class SquadList : public WorkDir {
public:
    explicit SquadList(int lines)
    {
        QByteArray bytes;
        for (int n = 1; lines == 0 || n <= lines; ++n) {
            const QByteArray line = "Dru\x9Estvo \xE8. " + QByteArray::number(n) + "\r\n";
            if (bytes.size() + line.size() > TextFile::MaxFileSize)
                break;
            bytes += line;
        }
        addFile(QStringLiteral("druzstva.txt"), bytes);
    }
};

std::map<int, std::unique_ptr<Drills>> g_catalogues;
std::map<int, std::unique_ptr<SquadList>> g_lists;

// A program started as a coach starts one: a fresh process, timed by itself from the moment
// it was started here until its first paint; -1 when it failed.
double firstPaint(const QString &program, const QString &folder)
{
    QProcess child;
    child.setWorkingDirectory(folder);
    child.start(program, {QString::number(FirstPaint::now())});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

// One of the programs built beside this one.
QString builtBeside(const QString &name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

// The hello-world and the program, one after the other in every iteration, taking turns at
// coming first: each follows the other as often.
void BM_StartUp(benchmark::State &state)
{
    const QString folder = g_catalogues.at(int(state.range(0)))->path();
    std::vector<double> hello, program;
    bool helloFirst = true;
    for (auto _ : state) {
        const auto startHello = [&] {
            hello.push_back(firstPaint(builtBeside(QStringLiteral("bench_hello_world")), folder));
        };
        const auto startProgram = [&] {
            program.push_back(
                firstPaint(builtBeside(QStringLiteral("bench_start_up_child")), folder));
        };
        if (helloFirst) {
            startHello();
            startProgram();
        } else {
            startProgram();
            startHello();
        }
        helloFirst = !helloFirst;
    }
    state.counters["hello_ms"] = median(hello);
    state.counters["program_ms"] = median(program);
    state.counters["ratio"] = medianRatio(program, hello);
}

// Counts the paint events of a widget.
class Paints : public QObject {
public:
    explicit Paints(QWidget *widget) { widget->installEventFilter(this); }
    int count() const { return m_count; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};

// The first dropdown of the squad box in a fresh main window: from the click on its arrow until
// the list has been painted, in ms.
double firstDropdown(int lines)
{
    g_lists.at(lines)->enter();
    TForm1 window;
    window.ui.NextButton->click(); // onto the page of the squad box
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return -1;
    QComboBox *box = window.ui.NazevDruzstva;
    const Paints paints(box->view()->viewport());
    QElapsedTimer timer;
    timer.start();
    box->showPopup();
    while (paints.count() == 0 && timer.elapsed() < 60000)
        QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    box->hidePopup();
    return paints.count() ? ms : -1;
}

void BM_FirstDropdown(benchmark::State &state)
{
    std::vector<double> small, big;
    for (auto _ : state) {
        small.push_back(firstDropdown(ListSizes[0]));
        big.push_back(firstDropdown(ListSizes[1]));
    }
    state.counters["lines10_ms"] = median(small);
    state.counters["lines16MB_ms"] = median(big);
    state.counters["ratio"] = medianRatio(big, small);
}

void registerBenchmarks()
{
    auto *startUp = benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp);
    for (int size : CatalogueSizes)
        startUp->Arg(size);
    // A start-up takes some 10 ms, and the machine's own spread from one to the next is as wide
    // as the difference measured: many pairs make the median steady.
    startUp->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(51);
    benchmark::RegisterBenchmark("BM_FirstDropdown", BM_FirstDropdown)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(7);
}

void printSummary(const RatioSummary &summary)
{
    std::printf("\nMedians in ms; ratios: the median of the ratios within each iteration.\n");
    std::printf("%-34s %10s %10s %8s\n", "", "program", "baseline", "ratio");
    for (int size : CatalogueSizes) {
        if (const auto *c = summary.counters("BM_StartUp/" + std::to_string(size) + "/")) {
            std::printf("%-34s %10.1f %10.1f %8.3f   goal <= %s\n",
                        ("start-up to first paint, " + std::to_string(size) + " drills").c_str(),
                        double(c->at("program_ms")), double(c->at("hello_ms")),
                        double(c->at("ratio")), size > 100 ? "1.3" : "1.2");
        }
    }
    if (const auto *c = summary.counters("BM_FirstDropdown")) {
        std::printf("%-34s %10.1f %10.1f %8.3f   goal <= 3\n", "squad box's first dropdown, 16 MB",
                    double(c->at("lines16MB_ms")), double(c->at("lines10_ms")),
                    double(c->at("ratio")));
    }
    std::printf("(baselines: a Qt hello-world started the same way; the dropdown of a 10-line "
                "list)\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QString workingDir = QDir::currentPath();
    for (int size : CatalogueSizes)
        g_catalogues[size] = std::make_unique<Drills>(size);
    for (int lines : ListSizes)
        g_lists[lines] = std::make_unique<SquadList>(lines);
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
