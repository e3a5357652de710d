// SPDX-License-Identifier: GPL-3.0-or-later
// The plan's save against the codec floor: the same JPEG encoder, with the same settings
// (floating-point DCT), fed the same bands of the same page already drawn in memory, writing the
// same kind of file (the program's one writer), only the encoder's own calls timed. The writer's
// own work (making the new file; its flush, fsync and rename) is no part of either side: it is
// timed on its own line, the commit. For comparison, cjpeg with the same settings reading the
// page from a file, and Qt's QImage::save at quality 90, which uses the integer DCT and a JFIF
// header of its own. All run on the same page in every iteration, and every ratio is the median
// of the ratios within each iteration, so they hold however this machine's speed drifts. In
// every iteration the other ways come first, then the floor, the save and the coach's save, which
// take turns at coming first. Widths: the default 800, A4 at 300 and 600 dots per inch, and the
// widest the format allows. At 800 printing to a PDF file is set against the whole save, each
// with its commit.
//
//   bench_save [benchmark options]   the timings, then the ratios, the first save in fresh
//                                    processes and the peak memory of each way of saving
//   bench_save --first WIDTH         (run by the above) the first save in this fresh process,
//                                    the program started first as main() starts it, then warm
//                                    saves; prints: first save, first commit, warm save (ms)
//   bench_save --bare-first WIDTH    the same with nothing shown or drawn before the save
//   bench_save --first-print         (run by the above) the first print to a PDF file in this
//                                    fresh process, started as the coach's first save is, then
//                                    warm prints; prints: first print, warm print (ms)
//   bench_save --peak WAY WIDTH      (run by the above) one save (WAY: first, save, floor,
//                                    qimage) in a fresh process; prints the growth of the peak
//                                    resident size in bytes during it

#include "RatioSummary.h"
#include "catalogue/CviceniSNakresem.h"
#include "plan/Trenink.h"
#include "sheet/Cviceni.h"

#include "page/BandedJpeg.h"
#include "page/RecordedPage.h"
#include "platform/Application.h"
#include "platform/Catalogue.h"
#include "platform/Jpeg.h"
#include "platform/Rounding.h"
#include "platform/WholeFile.h"
#include "wizard/StartUp.h"
#include "wizard/Vystup.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const int Widths[] = {800, 2480, 4960, 46322};
// QImage::save needs the whole page as one bitmap, cjpeg the whole page as a file: 12 GB and
// 9 GB at the widest, left out there.
constexpr int WidestWholeBitmap = 4960;
constexpr int PrintWidth = 800;
// The least time from the window on the screen to the save button, three pages on, in ms.
constexpr int MomentBeforeSaving = 300;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The middle of the values (the mean of the two middle ones for an even count); -1 for none.
double median(std::vector<double> values)
{
    if (values.empty() || std::find(values.begin(), values.end(), -1.0) != values.end())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median of a way's time over the baseline's in the same iteration: a commit that happens
// to wait long for the disk, or a neighbour's burst of work, skews one iteration, not the figure.
double medianRatio(const std::vector<double> &way, const std::vector<double> &baseline)
{
    if (way.empty() || way.size() != baseline.size())
        return -1;
    std::vector<double> ratios;
    for (size_t i = 0; i < way.size(); ++i)
        ratios.push_back(way[i] < 0 || baseline[i] <= 0 ? -1.0 : way[i] / baseline[i]);
    return median(ratios);
}

// The save split where the commit begins.
struct SaveTimes {
    double save = 0;   // laid out, drawn and encoded into its file
    double commit = 0; // the new file made, and once written synced and put in place
};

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
        writeDrawing(Catalogue::EmptyDrawing, Qt::white);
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
        Vystup::setPrintDialog([this](QWidget *, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file(QStringLiteral("trenink.pdf")));
            return true;
        });
    }
    ~Fixture()
    {
        Vystup::setSaveDialog({});
        Vystup::setPrintDialog({});
    }

    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString target() const { return file(QStringLiteral("trenink.jpg")); }

    static QSize pageSize(int width) { return QSize(width, int(pictureHeight(width))); }

    // The whole save as the save button does it, the commit included.
    void coachSave(int width) { Vystup::UlozitPlan(plan, QString::number(width), nullptr); }

    // The print button's work, printing to a PDF file: its time in ms.
    double timedPrint() const
    {
        const auto start = Clock::now();
        Vystup::VytisknoutPlan(plan, nullptr);
        return msSince(start);
    }

    // The save's steps as the save button takes them, timed apart from the writer's own work:
    // making the new file and committing it.
    SaveTimes timedSave(int width) const
    {
        const QSize size = pageSize(width);
        auto start = Clock::now();
        WholeFile out(target());
        SaveTimes times;
        times.commit = msSince(start);
        start = Clock::now();
        TRecordedPage page(size);
        plan.Vykresli(page, size.width(), size.height());
        BandedJpeg::write(page, out);
        times.save = msSince(start);
        start = Clock::now();
        out.commit();
        times.commit += msSince(start);
        return times;
    }

    // The codec floor: the page recorded and each band drawn untimed, then the encoder timed
    // on it while its pixels are fresh in the caches.
    double floorSave(int width, const QString &path)
    {
        const QSize size = pageSize(width);
        TRecordedPage page(size);
        plan.Vykresli(page, size.width(), size.height());
        const int rows = qMin(BandedJpeg::bandRows(width), size.height());
        if (m_band.size() != QSize(width, rows))
            m_band = QImage(width, rows, QImage::Format_RGB32);
        WholeFile out(path);
        double ms = 0;
        auto start = Clock::now();
        Jpeg::Encoder encoder(out, size, QImage::Format_RGB32);
        ms += msSince(start);
        for (int top = 0; top < size.height(); top += rows) {
            page.drawBand(m_band, top);
            start = Clock::now();
            encoder.write(m_band, size.height() - top);
            ms += msSince(start);
        }
        start = Clock::now();
        encoder.finish();
        ms += msSince(start);
        out.commit();
        return ms;
    }

    // The page as the save draws it, whole, put together from the save's bands.
    QImage page(int width) const
    {
        const QSize size = pageSize(width);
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

    // The page as a binary PPM file for cjpeg, written a band at a time.
    bool writePpm(int width, const QString &path) const
    {
        const QSize size = pageSize(width);
        TRecordedPage recorded(size);
        plan.Vykresli(recorded, size.width(), size.height());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write(QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(size.height()).toLatin1());
        const int rows = BandedJpeg::bandRows(width);
        QImage band(width, rows, QImage::Format_RGB32);
        QByteArray line(qsizetype(width) * 3, 0);
        for (int top = 0; top < size.height(); top += rows) {
            recorded.drawBand(band, top);
            for (int y = 0; y < qMin(rows, size.height() - top); ++y) {
                const auto *from = reinterpret_cast<const QRgb *>(band.constScanLine(y));
                for (int x = 0; x < width; ++x) {
                    line[3 * x] = char(qRed(from[x]));
                    line[3 * x + 1] = char(qGreen(from[x]));
                    line[3 * x + 2] = char(qBlue(from[x]));
                }
                if (out.write(line) != line.size())
                    return false;
            }
        }
        return out.flush();
    }

    // QImage::save into the same kind of file, the commit untimed.
    double qtSave(const QImage &image) const
    {
        WholeFile out(file(QStringLiteral("qimage.jpg")));
        const auto start = Clock::now();
        image.save(&out, "JPG", 90);
        const double ms = msSince(start);
        out.commit();
        return ms;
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
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(Jpeg::encode(image));
    }

    QTemporaryDir m_dir;
    QImage m_band;
};

std::unique_ptr<Fixture> g_fixture;

QByteArray readAll(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString cjpegProgram()
{
    static const QString program = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    return program;
}

// cjpeg with the save's settings on the page's PPM file: its time in ms from its start to its
// end, or -1 when it is not installed or failed.
double runCjpeg(const QString &ppm, const QString &output)
{
    if (cjpegProgram().isEmpty())
        return -1;
    const std::string path = cjpegProgram().toStdString();
    const std::string in = ppm.toStdString(), out = output.toStdString();
    const char *argv[] = {path.c_str(), "-quality",  "90",       "-baseline",
                          "-dct",       "float",     "-sample",  "2x2,1x1,1x1",
                          "-outfile",   out.c_str(), in.c_str(), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, const_cast<char **>(argv), environ) !=
        0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const double ms = msSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// cjpeg's own peak resident size in MB. A child started from this big process counts this
// process's memory as its own (the peak survives exec), so cjpeg is started by GNU time, a
// small process of its own, whose fork gives cjpeg a fresh count.
double cjpegPeakMB(const QString &ppm, const QString &output)
{
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"));
    if (cjpegProgram().isEmpty() || time.isEmpty())
        return -1;
    QProcess child;
    child.start(time,
                {QStringLiteral("-f"), QStringLiteral("%M"), cjpegProgram(),
                 QStringLiteral("-quality"), QStringLiteral("90"), QStringLiteral("-baseline"),
                 QStringLiteral("-dct"), QStringLiteral("float"), QStringLiteral("-sample"),
                 QStringLiteral("2x2,1x1,1x1"), QStringLiteral("-outfile"), output, ppm});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    const QList<QByteArray> lines = child.readAllStandardError().trimmed().split('\n');
    return lines.last().trimmed().toDouble() / 1024.0;
}

// Each way of saving commits its file with an fsync, which on a journalling file system also
// writes out whatever else is waiting to be written. Everything written so far goes to the disk
// first, untimed, so that each way pays for its own file alone.
void settle()
{
    ::sync();
}

struct Figures {
    std::vector<double> save, commit, floor, coach, qt, cjpeg, print;
};

void recordCounters(benchmark::State &state, const Figures &f)
{
    state.counters["save_ms"] = median(f.save);
    state.counters["commit_ms"] = median(f.commit);
    state.counters["floor_ms"] = median(f.floor);
    state.counters["coach_ms"] = median(f.coach);
    state.counters["qimage_ms"] = median(f.qt);
    state.counters["cjpeg_ms"] = median(f.cjpeg);
    state.counters["print_ms"] = median(f.print);
    state.counters["save_ratio"] = medianRatio(f.save, f.floor);
    state.counters["qimage_ratio"] = medianRatio(f.qt, f.floor);
    state.counters["cjpeg_ratio"] = medianRatio(f.cjpeg, f.floor);
    state.counters["print_ratio"] = medianRatio(f.print, f.coach);
}

// Every way of saving the same page, one after the other in every iteration.
void BM_Save(benchmark::State &state)
{
    const int width = int(state.range(0));
    Fixture &fixture = *g_fixture;
    const QImage image = width <= WidestWholeBitmap ? fixture.page(width) : QImage();
    const QString ppm = fixture.file(QStringLiteral("page.ppm"));
    const bool haveCjpeg =
        width <= WidestWholeBitmap && !cjpegProgram().isEmpty() && fixture.writePpm(width, ppm);
    const QString cjpegOutput = fixture.file(QStringLiteral("cjpeg.jpg"));
    const QString floorOutput = fixture.file(QStringLiteral("floor.jpg"));
    Figures f;
    size_t first = 0;
    for (auto _ : state) {
        // The other ways first. After cjpeg's process, the system was seen (perf's record of
        // the switches between threads) to wake the save's drawing thread on the encoder's
        // processor, where the two took turns while the other processor idled; and whatever
        // came next was slower, the floor too.
        if (!image.isNull()) {
            settle();
            f.qt.push_back(fixture.qtSave(image));
        }
        if (haveCjpeg) {
            settle();
            f.cjpeg.push_back(runCjpeg(ppm, cjpegOutput));
        }
        if (width == PrintWidth) {
            settle();
            f.print.push_back(fixture.timedPrint());
        }
        // The floor, the save and the coach's save take turns at coming first, so that each
        // follows the same work as often as the others.
        const std::function<void()> ways[] = {
            [&] { f.floor.push_back(fixture.floorSave(width, floorOutput)); },
            [&] {
                const SaveTimes times = fixture.timedSave(width);
                f.save.push_back(times.save);
                f.commit.push_back(times.commit);
            },
            [&] {
                const auto start = Clock::now();
                fixture.coachSave(width);
                f.coach.push_back(msSince(start));
            }};
        const size_t count = std::size(ways);
        for (size_t k = 0; k < count; ++k) {
            settle();
            ways[(first + k) % count]();
        }
        first = (first + 1) % count;
    }
    recordCounters(state, f);
    state.counters["cjpeg_peak_mb"] = haveCjpeg ? cjpegPeakMB(ppm, cjpegOutput) : -1;
    // The save must write what the codec writes of the page drawn whole.
    state.counters["same_bytes"] = readAll(fixture.target()) == readAll(floorOutput) ? 1 : 0;
    QFile::remove(ppm);
}

void registerBenchmarks()
{
    // At least five iterations everywhere; more where one takes little time.
    const std::pair<int, int> runs[] = {{800, 41}, {2480, 21}, {4960, 11}, {46322, 5}};
    for (const auto &[width, iterations] : runs) {
        benchmark::RegisterBenchmark("BM_Save", BM_Save)
            ->Arg(width)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations);
    }
}

// The program started as main() starts it, the coach taking a moment with its window, the four
// drawings decoded as picking them decodes them and the page prepared as the finish page prepares
// it for a save of that width; none when the window is not shown.
std::unique_ptr<TStartUp> startAsACoach(Fixture &fixture, int width)
{
    auto startUp = std::make_unique<TStartUp>(CommandLine::Options{});
    if (!QTest::qWaitForWindowExposed(&startUp->window()))
        return nullptr;
    QTest::qWait(MomentBeforeSaving);
    TCviceniSNakresem::PripravObrazky({fixture.plan.FCviceni1, fixture.plan.FCviceni2,
                                       fixture.plan.FCviceni3, fixture.plan.FCviceni4});
    Vystup::warmUpSave(fixture.plan, width);
    return startUp;
}

// The first save in this fresh process, then warm ones: their times in ms. With the window
// first, the program is started as a coach's is; else nothing is shown, decoded or drawn before
// the save.
int measureFirst(int width, bool windowFirst)
{
    Fixture fixture;
    std::unique_ptr<TStartUp> startUp;
    if (windowFirst && !(startUp = startAsACoach(fixture, width)))
        return 1;
    const SaveTimes first = fixture.timedSave(width);
    std::vector<double> warm;
    for (int i = 0; i < (width > WidestWholeBitmap ? 1 : 5); ++i)
        warm.push_back(fixture.timedSave(width).save);
    std::printf("%.3f %.3f %.3f\n", first.save, first.commit, median(warm));
    return 0;
}

// The first print to a PDF file in this fresh process, started as a coach's is, then warm
// prints: their times in ms.
int measureFirstPrint()
{
    Fixture fixture;
    const std::unique_ptr<TStartUp> startUp = startAsACoach(fixture, PrintWidth);
    if (!startUp)
        return 1;
    const double first = fixture.timedPrint();
    std::vector<double> warm;
    for (int i = 0; i < 5; ++i)
        warm.push_back(fixture.timedPrint());
    std::printf("%.3f %.3f\n", first, median(warm));
    return 0;
}

// Resets the peak resident size to the present one (Linux 4.0 and later).
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// How far one save raises the peak resident size over the size before it, in this fresh
// process. WAY first: the process's first save; save: a save after one of the same width.
int measurePeak(const std::string &way, int width)
{
    Fixture fixture;
    QImage image;
    if (way == "save")
        fixture.timedSave(width);
    else if (way == "floor")
        fixture.floorSave(width, fixture.file(QStringLiteral("floor.jpg")));
    else if (way == "qimage")
        image = fixture.page(width);
    if (!resetPeak())
        return 1;
    const qint64 before = statusBytes("VmRSS");
    if (way == "save" || way == "first")
        fixture.timedSave(width);
    else if (way == "floor")
        fixture.floorSave(width, fixture.file(QStringLiteral("floor.jpg")));
    else
        fixture.qtSave(image);
    const qint64 peak = statusBytes("VmHWM");
    if (before < 0 || peak < 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(peak - before));
    return 0;
}

QList<double> childFigures(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QList<double> figures;
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return figures;
    for (const QByteArray &word : child.readAllStandardOutput().simplified().split(' '))
        figures.push_back(word.toDouble());
    return figures;
}

double peakMB(const QString &way, int width)
{
    const QList<double> bytes =
        childFigures({QStringLiteral("--peak"), way, QString::number(width)});
    return bytes.isEmpty() ? -1 : bytes.front() / 1048576.0;
}

// First saves, each in a fresh process: medians of the first save, its commit, and of its
// ratio to the warm saves of the same process.
struct FirstSaves {
    double save = -1, commit = -1, ratio = -1;
};

FirstSaves firstSaves(int width, const QString &mode, int processes)
{
    std::vector<double> save, commit, ratio;
    for (int i = 0; i < processes; ++i) {
        const QList<double> f = childFigures({mode, QString::number(width)});
        if (f.size() != 3)
            return {};
        save.push_back(f[0]);
        commit.push_back(f[1]);
        ratio.push_back(f[0] / f[2]);
    }
    return {median(save), median(commit), median(ratio)};
}

void printTimes(const RatioSummary &summary)
{
    std::printf(
        "\nMedian times in ms. save: the save without the writer's own work; floor: the same "
        "encoder on the same bands\nin memory (float DCT), the encoder alone timed; commit: the "
        "writer's new file, flush, fsync and rename;\ncoach: the whole save, commit included; "
        "qimage: "
        "QImage::save (integer DCT, its own JFIF header); cjpeg: from a PPM file, float "
        "DCT.\nRatios: the median of the ratios within each iteration, against the floor.\n");
    std::printf("%-6s %9s %9s %8s %9s %9s %9s %7s %7s %7s %5s\n", "width", "save", "floor",
                "commit", "coach", "qimage", "cjpeg", "save/", "qimage/", "cjpeg/", "same");
    for (int width : Widths) {
        const benchmark::UserCounters *c =
            summary.counters("BM_Save/" + std::to_string(width) + "/");
        if (!c)
            continue;
        const auto at = [c](const char *name) { return double(c->at(name)); };
        std::printf("%-6d %9.1f %9.1f %8.2f %9.1f %9.1f %9.1f %7.3f %7.3f %7.3f %5s\n", width,
                    at("save_ms"), at("floor_ms"), at("commit_ms"), at("coach_ms"), at("qimage_ms"),
                    at("cjpeg_ms"), at("save_ratio"), at("qimage_ratio"), at("cjpeg_ratio"),
                    at("same_bytes") > 0 ? "yes" : "NO");
    }
    if (const benchmark::UserCounters *c =
            summary.counters("BM_Save/" + std::to_string(PrintWidth) + "/")) {
        std::printf("\nprint to a PDF file at %d: %.1f ms, the whole save %.1f ms, print/save "
                    "%.3f (goal <= 1.5)\n",
                    PrintWidth, double(c->at("print_ms")), double(c->at("coach_ms")),
                    double(c->at("print_ratio")));
    }
}

void printFirstSaves(const RatioSummary &summary)
{
    std::printf("\nThe first save in a fresh process (medians over processes): with the main "
                "window shown first,\nas a coach's is; and in a bare process, nothing drawn "
                "before. first/warm: against the warm saves of the same process.\n");
    std::printf("%-6s %9s %8s %10s %11s %10s\n", "width", "1st save", "commit", "1st/warm",
                "bare 1st", "bare/warm");
    for (int width : Widths) {
        if (!summary.counters("BM_Save/" + std::to_string(width) + "/"))
            continue;
        const int processes = width > WidestWholeBitmap ? 5 : 11;
        const FirstSaves shown = firstSaves(width, QStringLiteral("--first"), processes);
        const FirstSaves bare = width > WidestWholeBitmap
                                    ? FirstSaves{}
                                    : firstSaves(width, QStringLiteral("--bare-first"), processes);
        std::printf("%-6d %9.1f %8.2f %10.3f %11.1f %10.3f\n", width, shown.save, shown.commit,
                    shown.ratio, bare.save, bare.ratio);
    }
    std::printf("goal: first/warm <= 1.5 at 800\n");

    if (!summary.counters("BM_Save/" + std::to_string(PrintWidth) + "/"))
        return;
    std::vector<double> first, warm, ratio;
    for (int i = 0; i < 11; ++i) {
        const QList<double> f = childFigures({QStringLiteral("--first-print")});
        if (f.size() != 2)
            return;
        first.push_back(f[0]);
        warm.push_back(f[1]);
        ratio.push_back(f[0] / f[1]);
    }
    std::printf("first print to a PDF file in a fresh process, started as above: %.1f ms, warm "
                "%.1f ms, first/warm %.3f\n",
                median(first), median(warm), median(ratio));
}

void printPeaks(const RatioSummary &summary)
{
    std::printf("\nPeak resident growth in MB during one save, each in a fresh process: the "
                "process's first save, a save after one\nof the same width, the floor after "
                "one, QImage::save with the page's bitmap already drawn; cjpeg: its whole peak,\n"
                "measured in a process tree of its own.\n");
    std::printf("%-6s %10s %10s %10s %10s %10s %10s\n", "width", "bitmap", "1st save", "save",
                "floor", "qimage", "cjpeg");
    for (int width : Widths) {
        const benchmark::UserCounters *c =
            summary.counters("BM_Save/" + std::to_string(width) + "/");
        if (!c)
            continue;
        const double bitmap = double(width) * double(pictureHeight(width)) * 4 / 1048576.0;
        const double qt = width <= WidestWholeBitmap ? peakMB(QStringLiteral("qimage"), width) : -1;
        std::printf("%-6d %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f\n", width, bitmap,
                    peakMB(QStringLiteral("first"), width), peakMB(QStringLiteral("save"), width),
                    peakMB(QStringLiteral("floor"), width), qt, double(c->at("cjpeg_peak_mb")));
    }
    std::printf("goals: save/floor <= 1.15 at 800 and 2480, <= 1.05 at 4960, <= 1.03 at 46322; "
                "growth <= 24 MB at 46322\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);

    if (argc == 3 && std::string(argv[1]) == "--first")
        return measureFirst(std::stoi(argv[2]), true);
    if (argc == 3 && std::string(argv[1]) == "--bare-first")
        return measureFirst(std::stoi(argv[2]), false);
    if (argc == 2 && std::string(argv[1]) == "--first-print")
        return measureFirstPrint();
    if (argc == 4 && std::string(argv[1]) == "--peak")
        return measurePeak(argv[2], std::stoi(argv[3]));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_fixture = std::make_unique<Fixture>();
    registerBenchmarks();
    RatioSummary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTimes(reporter);
    printFirstSaves(reporter);
    printPeaks(reporter);
    g_fixture.reset();
    benchmark::Shutdown();
    return 0;
}
