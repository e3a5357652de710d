// SPDX-License-Identifier: GPL-3.0-or-later
// The plan's save against what it cannot avoid: the JPEG codec alone on the same pixels, paying
// the same QSaveFile commit (fsync and rename) that the save pays; and, for comparison, cjpeg
// with the same settings (when installed) and Qt's QImage::save at quality 90. All four run on
// the same page in every iteration, so their ratios hold however this machine's speed drifts.
// Widths: the default 800, A4 at 300 and 600 dots per inch, and the widest the format allows.
//
//   bench_save [benchmark options]   the timings, then the ratios, the first save in a fresh
//                                    process and the peak memory of each way of saving
//   bench_save --first WIDTH         (run by the above) one save in a fresh process; prints
//                                    its time in milliseconds
//   bench_save --peak WAY WIDTH      (run by the above) one save (WAY: save, encode, qimage) in
//                                    a fresh process; prints the growth of the peak resident
//                                    size in bytes over the process ready to save

#include "RatioSummary.h"
#include "catalogue/CviceniSNakresem.h"
#include "catalogue/DrawingCache.h"
#include "plan/Trenink.h"
#include "sheet/Cviceni.h"

#include "platform/Application.h"
#include "platform/BandedJpeg.h"
#include "platform/Jpeg.h"
#include "platform/RecordedPage.h"
#include "platform/Rounding.h"
#include "wizard/Vystup.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const int Widths[] = {800, 2480, 4960, 46322};

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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

    // The page as the save draws it, whole, for the codecs to encode on their own. It is put
    // together from the save's bands, which are the page drawn at once (tests/plan), so that
    // even the widest page needs no more memory than its bitmap.
    QImage page(int width) const
    {
        const QSize size(width, int(pictureHeight(width)));
        TRecordedPage recorded(size);
        plan.Vykresli(recorded, size.width(), size.height());
        QImage image(size, QImage::Format_RGB32);
        const int rows = BandedJpeg::bandRows(width);
        QImage band(width, rows, QImage::Format_RGB32);
        for (int top = 0; top < size.height(); top += rows) {
            recorded.drawBand(band, top);
            const int count = qMin(rows, size.height() - top);
            std::memcpy(image.scanLine(top), band.constBits(), size_t(band.bytesPerLine()) * count);
        }
        return image;
    }

    // The codec alone, committed as the save commits.
    void encode(const QImage &image) const
    {
        QSaveFile file(target());
        file.open(QIODevice::WriteOnly);
        Jpeg::write(image, file);
        file.commit();
    }

    void qtSave(const QImage &image) const
    {
        QSaveFile file(target());
        file.open(QIODevice::WriteOnly);
        image.save(&file, "JPG", 90);
        file.commit();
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
        painter.setPen(QPen(colour, 1));
        for (int x = 5; x < 240; x += 7)
            painter.drawLine(x, 0, x, 449);
        painter.end();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(Jpeg::encode(image));
    }

    QTemporaryDir m_dir;
};

std::unique_ptr<Fixture> g_fixture;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// cjpeg with the save's settings, the page's pixels given as a PPM through a pipe (so that the
// widest page needs no file of its size); its peak resident size in bytes, or -1 when cjpeg
// is not installed or failed.
struct CjpegRun {
    double ms = -1;
    qint64 peak = -1;
};

CjpegRun runCjpeg(const QImage &image, const QString &output)
{
    static const QString program = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    if (program.isEmpty())
        return {};
    const std::string path = program.toStdString();
    const std::string out = output.toStdString();
    const char *argv[] = {path.c_str(), "-quality",    "90",       "-baseline", "-dct", "float",
                          "-sample",    "2x2,1x1,1x1", "-outfile", out.c_str(), nullptr};
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    const auto start = Clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, path.c_str(), &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[0]);
    if (spawned != 0) {
        close(pipeFds[1]);
        return {};
    }
    const QByteArray header =
        QStringLiteral("P6\n%1 %2\n255\n").arg(image.width()).arg(image.height()).toLatin1();
    bool ok = write(pipeFds[1], header.constData(), size_t(header.size())) == header.size();
    std::vector<uchar> row(size_t(image.width()) * 3);
    for (int y = 0; ok && y < image.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[3 * size_t(x)] = uchar(qRed(from[x]));
            row[3 * size_t(x) + 1] = uchar(qGreen(from[x]));
            row[3 * size_t(x) + 2] = uchar(qBlue(from[x]));
        }
        for (size_t done = 0; ok && done < row.size();) {
            const ssize_t now = write(pipeFds[1], row.data() + done, row.size() - done);
            ok = now > 0;
            done += size_t(qMax<ssize_t>(now, 0));
        }
    }
    close(pipeFds[1]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {msSince(start), qint64(usage.ru_maxrss) * 1024};
}

// Each way of saving commits its file with an fsync, which on a journalling file system also
// writes out whatever else is waiting to be written: the file the way before it wrote without
// one (cjpeg's, QImage::save's). Everything written so far goes to the disk first, untimed, so
// that each way pays for its own file alone.
void settle()
{
    ::sync();
}

// The middle of the values (the mean of the two middle ones for an even count).
double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median of a way's time over the codec's in the same iteration: a commit that happens to
// wait long for the disk, or a neighbour's burst of work, skews one iteration, not the figure.
double medianRatio(const std::vector<double> &way, const std::vector<double> &encode)
{
    if (way.size() != encode.size() || std::find(way.begin(), way.end(), -1.0) != way.end())
        return -1;
    std::vector<double> ratios;
    for (size_t i = 0; i < way.size(); ++i)
        ratios.push_back(way[i] / encode[i]);
    return median(ratios);
}

// The four ways of saving the same page, one after the other in every iteration.
void BM_Save(benchmark::State &state)
{
    const int width = int(state.range(0));
    const QImage image = g_fixture->page(width);
    const QString cjpegOutput = g_fixture->target() + QStringLiteral(".cjpeg.jpg");
    std::vector<double> save, encode, qt, cjpeg;
    qint64 cjpegPeak = -1;
    for (auto _ : state) {
        settle();
        auto start = Clock::now();
        g_fixture->save(width);
        save.push_back(msSince(start));
        settle();
        start = Clock::now();
        g_fixture->encode(image);
        encode.push_back(msSince(start));
        settle();
        start = Clock::now();
        g_fixture->qtSave(image);
        qt.push_back(msSince(start));
        const CjpegRun run = runCjpeg(image, cjpegOutput);
        cjpeg.push_back(run.ms);
        cjpegPeak = qMax(cjpegPeak, run.peak);
    }
    state.counters["save_ms"] = median(save);
    state.counters["encode_ms"] = median(encode);
    state.counters["qimage_ms"] = median(qt);
    state.counters["cjpeg_ms"] =
        std::find(cjpeg.begin(), cjpeg.end(), -1.0) != cjpeg.end() ? -1 : median(cjpeg);
    state.counters["save_ratio"] = medianRatio(save, encode);
    state.counters["qimage_ratio"] = medianRatio(qt, encode);
    state.counters["cjpeg_ratio"] = medianRatio(cjpeg, encode);
    state.counters["cjpeg_peak"] = double(cjpegPeak);
    // The save must write what the codec writes of the page drawn whole. Compared by a
    // checksum-free second look: the saved file against the codec's own file of the page.
    g_fixture->save(width);
    const QByteArray saved = readAll(g_fixture->target());
    g_fixture->encode(image);
    state.counters["same_bytes"] = saved == readAll(g_fixture->target()) ? 1 : 0;
}

void registerBenchmarks()
{
    auto *bench = benchmark::RegisterBenchmark("BM_Save", BM_Save);
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int width : {800, 2480})
        bench->Arg(width);
    bench->MinTime(2);
    // Half a second for each iteration: enough of them for a steady median.
    benchmark::RegisterBenchmark("BM_Save", BM_Save)
        ->Arg(4960)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(15);
    // A page of 3 gigapixels: a few seconds for each way of saving it.
    benchmark::RegisterBenchmark("BM_Save", BM_Save)
        ->Arg(46322)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

// One save in this fresh process, nothing decoded, measured or drawn before.
int measureFirst(int width)
{
    Fixture fixture;
    const auto start = Clock::now();
    fixture.save(width);
    std::printf("%.3f\n", msSince(start));
    return 0;
}

// One save in this fresh process: how far it raises the peak resident size above the size of
// the process ready to save (fonts, codec and drawings loaded by a small save first; for the
// codecs alone, the page drawn too).
int measurePeak(const std::string &way, int width)
{
    Fixture fixture;
    fixture.save(100);
    QImage image;
    if (way != "save")
        image = fixture.page(width);
    const qint64 idle = statusBytes("VmRSS");
    if (way == "save")
        fixture.save(width);
    else if (way == "encode")
        fixture.encode(image);
    else
        fixture.qtSave(image);
    const qint64 peak = statusBytes("VmHWM");
    if (idle < 0 || peak < 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(peak - idle));
    return 0;
}

double childFigure(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

double peakMB(const QString &way, int width)
{
    const double bytes = childFigure({QStringLiteral("--peak"), way, QString::number(width)});
    return bytes < 0 ? -1 : bytes / 1048576.0;
}

void printSummary(const RatioSummary &summary)
{
    std::printf(
        "\nMedian times in ms; ratios against the codec alone with the same commit (encode):\n"
        "the median of the ratios within each iteration.\n");
    std::printf("%-6s %9s %9s %9s %9s %7s %7s %7s %9s %7s %5s\n", "width", "save", "encode",
                "qimage", "cjpeg", "save/", "qimage/", "cjpeg/", "1st save", "1st/", "same");
    for (int width : Widths) {
        const std::string arg = std::to_string(width);
        const benchmark::UserCounters *c = summary.counters("BM_Save/" + arg + "/");
        if (!c)
            continue;
        const double save = c->at("save_ms"), encode = c->at("encode_ms");
        const double qt = c->at("qimage_ms"), cjpeg = c->at("cjpeg_ms");
        const double first = childFigure({QStringLiteral("--first"), QString::number(width)});
        const double same = c->count("same_bytes") ? double(c->at("same_bytes")) : -1;
        std::printf("%-6d %9.1f %9.1f %9.1f %9.1f %7.3f %7.3f %7.3f %9.1f %7.3f %5s\n", width, save,
                    encode, qt, cjpeg, double(c->at("save_ratio")), double(c->at("qimage_ratio")),
                    double(c->at("cjpeg_ratio")), first, first / encode,
                    same < 0 ? "?" : (same > 0 ? "yes" : "NO"));
    }
    std::printf("\nPeak resident growth in MB over the process ready to save (codecs: with the "
                "page's bitmap already drawn; cjpeg: its whole peak).\n");
    std::printf("%-6s %10s %10s %10s %10s %10s\n", "width", "bitmap", "save", "encode", "qimage",
                "cjpeg");
    for (int width : Widths) {
        const benchmark::UserCounters *c =
            summary.counters("BM_Save/" + std::to_string(width) + "/");
        if (!c)
            continue;
        const double bitmap = double(width) * double(pictureHeight(width)) * 4 / 1048576.0;
        const double cjpeg = c->at("cjpeg_peak");
        std::printf("%-6d %10.1f %10.1f %10.1f %10.1f %10.1f\n", width, bitmap,
                    peakMB(QStringLiteral("save"), width), peakMB(QStringLiteral("encode"), width),
                    peakMB(QStringLiteral("qimage"), width), cjpeg < 0 ? -1.0 : cjpeg / 1048576.0);
    }
    std::printf("goals: save/encode <= 1.5 at 800, <= 1.05 at 4960 and 46322; save peak <= 32 MB "
                "at 46322\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);

    if (argc == 3 && std::string(argv[1]) == "--first")
        return measureFirst(std::stoi(argv[2]));
    if (argc == 4 && std::string(argv[1]) == "--peak")
        return measurePeak(argv[2], std::stoi(argv[3]));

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
