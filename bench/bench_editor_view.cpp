// SPDX-License-Identifier: GPL-3.0-or-later
// The drill editor's large view at its default zoom, a drill of 100 items (symbols, queues,
// zones and moves with step numbers) against the empty rink:
// - redrawn whole, as on exposing, scrolling, selecting, with the drill unchanged (goal: ratio
//   at most 3);
// - drawn after a change of the drill (or during a drag), which the view draws afresh; its
//   ratio is shown for comparison.
//
//   bench_editor_view [benchmark options]   the timings, then the ratio

#include "RatioSummary.h"

#include "editor/DrillCanvas.h"
#include "editor/DrillDocument.h"
#include "editor/ItemRef.h"
#include "platform/Application.h"

#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// 50 symbols, 5 queues, 5 zones and 40 moves spread over the rink.
Drill hundredItems()
{
    Drill drill = Drill::blank();
    Panel &panel = drill.panels.first();
    const Shape shapes[] = {Shape::Attacker, Shape::Defender, Shape::Goalkeeper, Shape::Coach,
                            Shape::Cone,     Shape::Ball,     Shape::Balls};
    for (int i = 0; i < 50; ++i)
        panel.markers.append(
            Marker::single(shapes[i % 7], QPointF(1 + (i % 10) * 2, 2 + (i / 10) * 8), i % 2));
    for (int i = 0; i < 5; ++i) {
        Marker queue = Marker::single(Shape::Attacker, QPointF(1 + i * 4, 37));
        queue.count = 3;
        queue.queueEnd = QPointF(2 + i * 4, 39.5);
        panel.markers.append(queue);
    }
    for (int i = 0; i < 5; ++i)
        panel.zones.append(QRectF(QPointF(i * 4, i * 8), QPointF(i * 4 + 3, i * 8 + 5)));
    const MoveKind kinds[] = {MoveKind::Pass, MoveKind::Run, MoveKind::Dribble, MoveKind::Shot};
    for (int i = 0; i < 40; ++i) {
        // From a symbol to the next one, through a point beside them.
        const Marker &from = panel.markers[i];
        const Marker &to = panel.markers[i + 1];
        const QPointF middle = (from.at + to.at) / 2 + QPointF(0, 1.5);
        panel.moves.append({kinds[i % 4], {from.at, middle, to.at}, i % 10});
    }
    return drill;
}

// Each iteration paints the view once; after a change, the document changes first (undo and
// redo of one step, which leaves the drill as it was).
void paint(benchmark::State &state, const Drill &drill, bool changed)
{
    DrillDocument document;
    document.reset(drill, QString());
    Drill other = drill;
    other.level = Level::High;
    document.change(QStringLiteral("change"), other);
    DrillCanvas canvas(document);
    // One item chosen, as when the coach works on it.
    canvas.select(ItemRef{ItemRef::Kind::Marker, 0, drill.panels[0].markers.isEmpty() ? -1 : 0});
    QImage view(canvas.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        if (changed) {
            document.undoStack().undo();
            document.undoStack().redo();
        }
        QPainter painter(&view);
        canvas.paintView(painter);
    }
    state.counters["pixels"] = double(view.width()) * view.height();
}

void BM_RedrawEmptyRink(benchmark::State &state)
{
    paint(state, Drill::blank(), false);
}

void BM_RedrawHundredItems(benchmark::State &state)
{
    paint(state, hundredItems(), false);
}

void BM_ChangedEmptyRink(benchmark::State &state)
{
    paint(state, Drill::blank(), true);
}

void BM_ChangedHundredItems(benchmark::State &state)
{
    paint(state, hundredItems(), true);
}

BENCHMARK(BM_RedrawEmptyRink)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawHundredItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangedEmptyRink)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangedHundredItems)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    std::printf("\n%-36s %10s\n", "ratio", "value");
    std::printf("%-36s %10.2f   goal <= 3\n", "redraw 100 items / empty rink",
                summary.ratio("BM_RedrawHundredItems", "BM_RedrawEmptyRink"));
    std::printf("%-36s %10.2f\n", "after a change 100 items / empty",
                summary.ratio("BM_ChangedHundredItems", "BM_ChangedEmptyRink"));
    benchmark::Shutdown();
    return 0;
}
