// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue browser and the picker over a catalogue of 10,000 drills against one of 36 (the
// shipped drills, copied under numbered names), in the same run:
// - the browser's first full view: the window made, shown and painted with the thumbnails it
//   shows, from the thumbnail cache (warm) and with an empty one (cold, as in a coach's first
//   run) (goal: 10,000 at most 1.5 x 36);
// - a keystroke of search over 10,000 drills: the grid filtered and painted again (goal: at most
//   30 ms);
// - a browse step of the picker, "Další  >>" (goal: 10,000 at most 1.2 x 36);
// - the memory the browser takes over the program at idle (the picker made, the catalogue
//   scanned), with every drill read and twenty screens of thumbnails shown (goal: 80 MB).
//
//   bench_catalogue [benchmark options]   the timings, then the figures against their goals

#include "RatioSummary.h"

#include "browser/CatalogueBrowser.h"
#include "catalogue/VzorGUI.h"
#include "platform/Application.h"
#include "platform/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

namespace {

const QString DataDir = QStringLiteral(KALIMOR_DATA_DIR);
const QSize WindowSize(900, 700);

void copyInto(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        qFatal("cannot copy %s", qPrintable(from));
}

// A working directory with count drills: the shipped drawings, texts and descriptions in turn,
// each under a numbered name.
class Catalogue {
public:
    explicit Catalogue(int count)
    {
        const QDir root(m_dir.path());
        for (const char *folder : {"cviceni", "text", "kresby"})
            root.mkpath(QLatin1String(folder));
        QStringList shipped = QDir(DataDir + QStringLiteral("/kresby"))
                                  .entryList({QStringLiteral("*.drill")}, QDir::Files);
        for (int i = 0; i < count; ++i) {
            const QString name = catalogueName(shipped[i % shipped.size()]);
            const QString numbered =
                QStringLiteral("%1-%2").arg(name).arg(i, 5, 10, QLatin1Char('0'));
            copyInto(DataDir + QStringLiteral("/cviceni/") + name + QStringLiteral(".jpg"),
                     root.filePath(QStringLiteral("cviceni/") + numbered + QStringLiteral(".jpg")));
            copyInto(DataDir + QStringLiteral("/text/") + name + QStringLiteral(".txt"),
                     root.filePath(QStringLiteral("text/") + numbered + QStringLiteral(".txt")));
            copyInto(
                DataDir + QStringLiteral("/kresby/") + name + QStringLiteral(".drill"),
                root.filePath(QStringLiteral("kresby/") + numbered + QStringLiteral(".drill")));
        }
        copyInto(DataDir + QStringLiteral("/cviceni/empty.jpg"),
                 root.filePath(QStringLiteral("cviceni/empty.jpg")));
    }

    void enter() const { QDir::setCurrent(m_dir.path()); }

private:
    QTemporaryDir m_dir;
};

Catalogue &catalogue(int count)
{
    static std::map<int, std::unique_ptr<Catalogue>> made;
    auto &one = made[count];
    if (!one)
        one = std::make_unique<Catalogue>(count);
    one->enter();
    return *one;
}

// The catalogue as the picker lists it.
QStringList scanned()
{
    TForm2 picker;
    return SeznamVzoru;
}

QString thumbnailFolder()
{
    return ThumbnailCache::sharedFolder();
}

void showAndPaint(CatalogueBrowser &browser)
{
    browser.resize(WindowSize);
    browser.show();
    const QImage painted = browser.grab().toImage();
    benchmark::DoNotOptimize(painted.constBits());
}

void firstView(benchmark::State &state, bool cold)
{
    catalogue(int(state.range(0)));
    const QStringList drawings = scanned();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            QDir(thumbnailFolder()).removeRecursively();
            state.ResumeTiming();
        }
        CatalogueBrowser browser([&drawings] { return drawings; });
        showAndPaint(browser);
    }
    state.counters["drills"] = double(drawings.size());
}

void BM_FirstViewWarm(benchmark::State &state)
{
    firstView(state, false);
}

void BM_FirstViewCold(benchmark::State &state)
{
    firstView(state, true);
}

void BM_SearchKeystroke(benchmark::State &state)
{
    catalogue(int(state.range(0)));
    const QStringList drawings = scanned();
    CatalogueBrowser browser([&drawings] { return drawings; });
    showAndPaint(browser);
    browser.model().waitUntilLoaded();
    // The coach types the last letter of a word and takes it back, in turn.
    const QString words[] = {QStringLiteral("prihravk"), QStringLiteral("prihravka")};
    int typed = 0;
    for (auto _ : state) {
        browser.ui.search->setText(words[typed++ % 2]);
        const QImage painted = browser.ui.drills->grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
    }
    state.counters["shown"] = double(browser.filter().rowCount());
}

void BM_BrowseStep(benchmark::State &state)
{
    catalogue(int(state.range(0)));
    TForm2 picker;
    for (auto _ : state)
        picker.VpredButtonClick();
    state.counters["drills"] = double(SeznamVzoru.size());
}

void BM_MemoryOverIdle(benchmark::State &state)
{
    catalogue(int(state.range(0)));
    TForm2 picker;
    double overIdle = 0;
    for (auto _ : state) {
        const qint64 idle = statusBytes("VmRSS");
        {
            CatalogueBrowser browser([] { return SeznamVzoru; });
            showAndPaint(browser);
            browser.model().waitUntilLoaded();
            QScrollBar *scroll = browser.ui.drills->verticalScrollBar();
            for (int screen = 0; screen < 20; ++screen) {
                scroll->setValue(scroll->value() + browser.ui.drills->viewport()->height());
                benchmark::DoNotOptimize(browser.ui.drills->grab().toImage().constBits());
            }
            overIdle = double(statusBytes("VmRSS") - idle) / (1024 * 1024);
        }
    }
    state.counters["MB_over_idle"] = overIdle;
}

BENCHMARK(BM_FirstViewWarm)->Arg(36)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstViewCold)->Arg(36)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowseStep)->Arg(36)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryOverIdle)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The thumbnails of the run go to a cache of its own, not the user's.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    std::printf("\n%-44s %10s\n", "figure", "value");
    std::printf("%-44s %10.2f   goal <= 1.5\n", "first view, warm: 10,000 / 36 drills",
                summary.ratio("BM_FirstViewWarm/10000", "BM_FirstViewWarm/36"));
    std::printf(
        "%-44s %10.2f\n", "first view, cold: 10,000 / 36 drills",
        summary.ratio("BM_FirstViewCold/10000/iterations:5", "BM_FirstViewCold/36/iterations:5"));
    std::printf("%-44s %10.2f   goal <= 30 ms\n", "search keystroke, 10,000 drills (ms)",
                summary.realTime("BM_SearchKeystroke/10000"));
    std::printf("%-44s %10.2f   goal <= 1.2\n", "browse step: 10,000 / 36 drills",
                summary.ratio("BM_BrowseStep/10000", "BM_BrowseStep/36"));
    if (const benchmark::UserCounters *memory = summary.counters("BM_MemoryOverIdle"))
        std::printf("%-44s %10.1f   goal <= 80 MB\n", "memory over idle, 10,000 drills (MB)",
                    double(memory->at("MB_over_idle")));
    benchmark::Shutdown();
    return 0;
}
