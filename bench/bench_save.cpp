// The plan's save against the JPEG codec alone, at the default width and at A4 at 300 and 600
// dots per inch. The save should cost little more than the encoding it cannot avoid, and
// should need little more memory than its one bitmap.
//
//   bench_save [benchmark options]   the timings, then the ratios and the peak memory
//   bench_save --peak WIDTH          (run by the above) one save in a fresh process; prints
//                                    the growth of the peak resident size in bytes

#include "RatioSummary.h"
#include "catalogue/CviceniSNakresem.h"
#include "plan/Trenink.h"
#include "sheet/Cviceni.h"

#include "platform/Application.h"
#include "platform/Jpeg.h"
#include "platform/PainterCanvas.h"
#include "platform/Rounding.h"
#include "wizard/Vystup.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

const int Widths[] = {800, 2480, 4960};

// A catalogue of four drawings in a folder of its own, made the working directory, and a plan
// with something in every row: as much as a real plan draws.
class Fixture {
public:
    Fixture()
    {
        QDir::setCurrent(m_dir.path());
        QDir().mkdir(QStringLiteral("cviceni"));
        const QColor colours[] = {Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow};
        const QList<TCviceniSNakresem *> drawn = {plan.FCviceni1, plan.FCviceni2, plan.FCviceni3,
                                                  plan.FCviceni4};
        for (int i = 0; i < 4; ++i) {
            const QString path = QStringLiteral("cviceni/nakres%1.jpg").arg(i + 1);
            writeDrawing(path, colours[i]);
            drawn[i]->FObrazek = path;
            drawn[i]->FPopis = {QStringLiteral("Hráči ve dvojicích, přihrávky z první do pohybu, "
                                               "střelba z úhlu po obhození brankáře."),
                                QStringLiteral("Střídání po minutě, obránce jen pasivně.")};
        }
        const QList<TCviceni *> rows = {plan.FRozbehani, plan.FRozchytani, plan.FCviceni1,
                                        plan.FCviceni2,  plan.FCviceni3,   plan.FCviceni4,
                                        plan.FKondice,   plan.FVyklus};
        for (TCviceni *row : rows)
            row->NastavMinuty(10);
        const QList<TCviceni *> commented = {plan.FRozbehani, plan.FRozchytani, plan.FHra,
                                             plan.FKondice, plan.FVyklus};
        for (TCviceni *row : commented)
            row->FKomentar->setText(QStringLiteral("Rozcvičení s míčky v kruhu, protažení "
                                                   "dolních končetin, dynamický strečink."));
        plan.FHlavicka.FDruzstvo = QStringLiteral("Junioři A");
        plan.FHlavicka.FObdobi = QStringLiteral("Přípravné období");
        plan.FHlavicka.FDatum = QStringLiteral("12. 9. 2024");
        plan.FHlavicka.FCislo = QStringLiteral("14");
        plan.FHlavicka.FZamereni = QStringLiteral("nácvik útoku a útočných kombinací; "
                                                  "trénink střelby; trénink brankářů; ");
        plan.PrepocitejHru();
        Vystup::setSaveDialog([this](QWidget *, const QString &) { return target(); });
    }
    ~Fixture() { Vystup::setSaveDialog({}); }

    QString target() const { return m_dir.filePath(QStringLiteral("trenink.jpg")); }

    void save(int width) { Vystup::UlozitPlan(plan, QString::number(width), nullptr); }

    // The page as the save draws it, for the codec to encode on its own.
    QImage page(int width) const
    {
        QImage image(width, int(pictureHeight(width)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TPainterCanvas canvas(painter);
        plan.Vykresli(canvas, image.width(), image.height());
        return image;
    }

    TTrenink plan;

private:
    static void writeDrawing(const QString &path, const QColor &colour)
    {
        QImage image(240, 450, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(colour, 6));
        for (int y = 20; y < 450; y += 40)
            painter.drawLine(10, y, 230, 450 - y);
        painter.end();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(Jpeg::encode(image));
    }

    QTemporaryDir m_dir;
};

std::unique_ptr<Fixture> g_fixture;

void setBitmapCounters(benchmark::State &state, int width)
{
    const double pixels = double(width) * double(pictureHeight(width));
    state.counters["bitmap_MB"] = pixels * 4 / (1024.0 * 1024.0);
    state.counters["Mpixel/s"] =
        benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Save(benchmark::State &state)
{
    const int width = int(state.range(0));
    for (auto _ : state)
        g_fixture->save(width);
    setBitmapCounters(state, width);
}

void BM_EncodeOnly(benchmark::State &state)
{
    const int width = int(state.range(0));
    const QImage image = g_fixture->page(width);
    for (auto _ : state) {
        QFile file(g_fixture->target());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        Jpeg::write(image, file);
    }
    setBitmapCounters(state, width);
}

// A save and an encode of the same page, one after the other in every iteration: the ratio of
// their times then holds however this machine's speed drifts during the run.
void BM_SaveAgainstEncode(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const int width = int(state.range(0));
    const QImage image = g_fixture->page(width);
    Clock::duration save{}, encode{};
    for (auto _ : state) {
        const auto start = Clock::now();
        g_fixture->save(width);
        const auto saved = Clock::now();
        QFile file(g_fixture->target());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        Jpeg::write(image, file);
        file.close();
        save += saved - start;
        encode += Clock::now() - saved;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["save_ms"] = ms(save);
    state.counters["encode_ms"] = ms(encode);
    state.counters["ratio"] = ms(save) / ms(encode);
}

void registerBenchmarks()
{
    auto *paired = benchmark::RegisterBenchmark("BM_SaveAgainstEncode", BM_SaveAgainstEncode);
    for (int width : Widths)
        paired->Arg(width);
    paired->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
    for (auto *bench : {benchmark::RegisterBenchmark("BM_Save", BM_Save),
                        benchmark::RegisterBenchmark("BM_EncodeOnly", BM_EncodeOnly)}) {
        for (int width : Widths)
            bench->Arg(width);
        bench->Unit(benchmark::kMillisecond)->UseRealTime();
    }
}

// One save in this fresh process: how far it raises the peak resident size above the size
// of the process ready to save (fonts, codec and drawings loaded by a small save first).
int measurePeak(int width)
{
    Fixture fixture;
    fixture.save(100);
    const qint64 idle = statusBytes("VmRSS");
    fixture.save(width);
    const qint64 peak = statusBytes("VmHWM");
    if (idle < 0 || peak < 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(peak - idle));
    return 0;
}

qint64 peakGrowthInChild(int width)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak"), QString::number(width)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLongLong();
}

void printSummary(const RatioSummary &summary)
{
    std::printf("\n%-7s %10s %10s %8s %10s %10s %10s %10s\n", "width", "save ms", "encode ms",
                "ratio", "(apart)", "bitmap MB", "peak+ MB", "peak/bmp");
    for (int width : Widths) {
        const std::string arg = std::to_string(width);
        const benchmark::UserCounters *paired =
            summary.counters("BM_SaveAgainstEncode/" + arg + "/");
        if (!paired)
            continue;
        // The same ratio from the two runs apart, for comparison; negative where they did not run.
        const double save = summary.realTime("BM_Save/" + arg + "/real_time");
        const double encode = summary.realTime("BM_EncodeOnly/" + arg + "/real_time");
        const double apart = save > 0 && encode > 0 ? save / encode : -1.0;
        const double bitmap = double(width) * double(pictureHeight(width)) * 4;
        const double peak = double(peakGrowthInChild(width));
        std::printf("%-7d %10.1f %10.1f %8.3f %10.3f %10.1f %10.1f %10.3f\n", width,
                    double(paired->at("save_ms")), double(paired->at("encode_ms")),
                    double(paired->at("ratio")), apart, bitmap / 1048576.0, peak / 1048576.0,
                    peak / bitmap);
    }
    std::printf("goals at 4960: ratio <= 1.3, peak/bmp <= 1.15\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);

    if (argc == 3 && std::string(argv[1]) == "--peak")
        return measurePeak(std::stoi(argv[2]));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_fixture = std::make_unique<Fixture>();
    registerBenchmarks();
    RatioSummary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    g_fixture.reset();
    benchmark::Shutdown();
    return 0;
}
