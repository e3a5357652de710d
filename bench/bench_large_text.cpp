// SPDX-License-Identifier: GPL-3.0-or-later
// Word-wrapping of very long texts: a comment or a focus text of 10 KB, 100 KB and 1 MB. The
// time per character should not grow with the length of the text, so the summary gives, for
// each way of drawing, the time per character at 100 KB and at 1 MB divided by that at 10 KB.
//
//   bench_large_text [benchmark options]

#include "RatioSummary.h"

#include "page/PainterCanvas.h"
#include "sheet/Cviceni.h"
#include "sheet/Hlavicka.h"
#include "sheet/MyUtils.h"

#include "support/LargeText.h"
#include "support/RecordingCanvas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

const int Sizes[] = {10000, 100000, 1000000};

// The default saved page: the column of the header's focus text on it.
constexpr int PageWidth = 800;
constexpr int PageHeight = 1131;
constexpr int ColumnLeft = 320;
constexpr int ColumnRight = 780;

// A small bitmap under a painter surface: the text runs far below it and is cut off there, as
// a long text is on a real page.
class PainterPage {
public:
    PainterPage()
        : m_image(PageWidth / 4, PageHeight / 4, QImage::Format_RGB32)
    {
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        m_canvas = std::make_unique<TPainterCanvas>(m_painter);
        m_canvas->SetFontName(QStringLiteral("Arial"));
        m_canvas->SetFontHeight(-16);
    }

    TCanvas &canvas() { return *m_canvas; }

private:
    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<TPainterCanvas> m_canvas;
};

void setCharacterCounters(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WrapOnPainter(benchmark::State &state)
{
    const QString text = LargeText::prose(int(state.range(0)));
    PainterPage page;
    for (auto _ : state) {
        int y = 0;
        VypisZalomene(page.canvas(), ColumnLeft, ColumnRight, y, text);
        benchmark::DoNotOptimize(y);
    }
    setCharacterCounters(state);
}

void BM_WrapOnRecording(benchmark::State &state)
{
    const QString text = LargeText::prose(int(state.range(0)));
    for (auto _ : state) {
        TRecordingCanvas canvas;
        canvas.SetFontHeight(-16);
        int y = 0;
        VypisZalomene(canvas, ColumnLeft, ColumnRight, y, text);
        benchmark::DoNotOptimize(y);
    }
    setCharacterCounters(state);
}

// One word without a space: it does not fit and runs past the right edge on a line of its own.
void BM_OneWordOnPainter(benchmark::State &state)
{
    const QString text(int(state.range(0)), u'x');
    PainterPage page;
    for (auto _ : state) {
        int y = 0;
        VypisZalomene(page.canvas(), ColumnLeft, ColumnRight, y, text);
        benchmark::DoNotOptimize(y);
    }
    setCharacterCounters(state);
}

void BM_SlotOnPainter(benchmark::State &state)
{
    TCviceni slot;
    slot.NastavNazev(QStringLiteral("Rozběhání a protažení:"));
    slot.NastavMinuty(15);
    slot.FKomentar->setText(LargeText::prose(int(state.range(0))));
    PainterPage page;
    for (auto _ : state) {
        int y = 0;
        slot.Vykresli(page.canvas(), PageWidth, PageHeight, y);
        benchmark::DoNotOptimize(y);
    }
    setCharacterCounters(state);
}

void BM_HeaderOnPainter(benchmark::State &state)
{
    THlavicka header;
    header.FDruzstvo = QStringLiteral("Junioři A");
    header.FZamereni = LargeText::prose(int(state.range(0)));
    PainterPage page;
    for (auto _ : state) {
        int y = 0;
        header.Vykresli(page.canvas(), PageWidth, PageHeight, y);
        benchmark::DoNotOptimize(y);
    }
    setCharacterCounters(state);
}

const char *const Names[] = {"BM_WrapOnPainter", "BM_WrapOnRecording", "BM_OneWordOnPainter",
                             "BM_SlotOnPainter", "BM_HeaderOnPainter"};

void registerBenchmarks()
{
    void (*const functions[])(benchmark::State &) = {BM_WrapOnPainter, BM_WrapOnRecording,
                                                     BM_OneWordOnPainter, BM_SlotOnPainter,
                                                     BM_HeaderOnPainter};
    for (int i = 0; i < int(std::size(Names)); ++i) {
        auto *bench = benchmark::RegisterBenchmark(Names[i], functions[i]);
        for (int size : Sizes)
            bench->Arg(size);
        bench->Unit(benchmark::kMillisecond)->UseRealTime();
    }
}

void printSummary(const RatioSummary &summary)
{
    std::printf("\n%-22s %14s %14s %14s %10s %10s\n", "time per character", "10 KB ns", "100 KB ns",
                "1 MB ns", "100K/10K", "1M/10K");
    for (const char *name : Names) {
        double perCharacter[std::size(Sizes)];
        bool complete = true;
        for (int i = 0; i < int(std::size(Sizes)); ++i) {
            const std::string run =
                std::string(name) + "/" + std::to_string(Sizes[i]) + "/real_time";
            const double ms = summary.realTime(run);
            complete = complete && ms > 0;
            perCharacter[i] = ms * 1e6 / Sizes[i];
        }
        if (!complete)
            continue;
        std::printf("%-22s %14.1f %14.1f %14.1f %10.2f %10.2f\n", name + 3, perCharacter[0],
                    perCharacter[1], perCharacter[2], perCharacter[1] / perCharacter[0],
                    perCharacter[2] / perCharacter[0]);
    }
    std::printf("goal: 1M/10K near 1 (a quadratic cost gives about 100)\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerBenchmarks();
    RatioSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    printSummary(summary);
    benchmark::Shutdown();
    return 0;
}
