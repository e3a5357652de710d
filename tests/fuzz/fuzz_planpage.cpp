// SPDX-License-Identifier: GPL-3.0-or-later
// The whole plan page, drawn with the real fonts onto a small bitmap as the save draws it, from
// fuzzed header values, row minutes, comments, exercise names and descriptions. The input is
// the page width, the unit length and the nine rows' minutes, then the texts separated by NUL
// bytes: the five header values, the nine comments, the four exercises' names and their
// descriptions (one line per LF).

#include "catalogue/CviceniSNakresem.h"
#include "page/PainterCanvas.h"
#include "plan/Trenink.h"
#include "platform/Jpeg.h"
#include "platform/Rounding.h"
#include "sheet/Cviceni.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

struct Program {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<TTrenink> plan;
};

// Made once and never destroyed: libFuzzer ends the process with exit(), when Qt's own globals
// may be gone already, and a QApplication destroyed after them crashes.
Program &program()
{
    static Program *const instance = new Program;
    return *instance;
}

// Takes the fuzzer's bytes in order; what is missing reads as zeros and empty texts.
class Input {
public:
    Input(const uint8_t *data, size_t size)
        : m_data(reinterpret_cast<const char *>(data))
        , m_size(size)
    {
    }

    template <typename T> T number()
    {
        T value{};
        const size_t count = std::min(sizeof(T), m_size - m_at);
        std::memcpy(&value, m_data + m_at, count);
        m_at += count;
        return value;
    }

    QString text()
    {
        const char *start = m_data + m_at;
        const void *nul = std::memchr(start, 0, m_size - m_at);
        const size_t length = nul ? size_t(static_cast<const char *>(nul) - start) : m_size - m_at;
        m_at += nul ? length + 1 : length;
        return QString::fromUtf8(start, qsizetype(length));
    }

private:
    const char *m_data;
    size_t m_size;
    size_t m_at = 0;
};

QList<TCviceni *> rows(const TTrenink &plan)
{
    return {plan.FRozbehani, plan.FRozchytani, plan.FCviceni1, plan.FCviceni2, plan.FCviceni3,
            plan.FCviceni4,  plan.FHra,        plan.FKondice,  plan.FVyklus};
}

QList<TCviceniSNakresem *> drawnRows(const TTrenink &plan)
{
    return {plan.FCviceni1, plan.FCviceni2, plan.FCviceni3, plan.FCviceni4};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Program &p = program();
    p.app = std::make_unique<QApplication>(*argc, *argv);
    // Every drawn slot draws a blank drawing, as it does until an exercise is chosen; it is
    // named by its full path, as libFuzzer reads its folders relative to the working directory.
    p.folder = std::make_unique<QTemporaryDir>();
    const QString blankPath = p.folder->filePath(QStringLiteral("empty.jpg"));
    QImage blank(240, 450, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QFile drawing(blankPath);
    if (!drawing.open(QIODevice::WriteOnly) || drawing.write(Jpeg::encode(blank)) <= 0)
        __builtin_trap();
    p.plan = std::make_unique<TTrenink>();
    for (TCviceniSNakresem *row : drawnRows(*p.plan))
        row->FObrazek = blankPath;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TTrenink &plan = *program().plan;
    Input input(data, size);
    // A small page, as a narrow saved plan is: 20 to 275 pixels wide.
    const int width = 20 + input.number<uint8_t>();
    plan.FDelka = input.number<int32_t>();
    for (TCviceni *row : rows(plan))
        row->NastavMinuty(input.number<int32_t>());
    THlavicka &header = plan.FHlavicka;
    for (QString *value :
         {&header.FDruzstvo, &header.FObdobi, &header.FDatum, &header.FCislo, &header.FZamereni})
        *value = input.text();
    for (TCviceni *row : rows(plan))
        row->FKomentar->setText(input.text());
    for (TCviceniSNakresem *row : drawnRows(plan))
        row->NastavNazev(input.text());
    for (TCviceniSNakresem *row : drawnRows(plan)) {
        const QString description = input.text();
        row->FPopis = description.isEmpty() ? QStringList() : description.split(QLatin1Char('\n'));
    }

    QImage page(width, int(pictureHeight(width)), QImage::Format_RGB32);
    QPainter painter(&page);
    TPainterCanvas canvas(painter);
    plan.Vykresli(canvas, page.width(), page.height());
    return 0;
}
