// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing file as the catalogue holds it, read the two ways the program reads one: the picker
// shows it in its picture box, and the plan draws it into a slot's picture cell. Each reads the
// file from the disk and decodes its top-left 240 x 450 pixels; a file the decoder refuses, or
// one that cannot be opened, raises the platform's error. Run under -rss_limit_mb and
// -malloc_limit_mb, a picture whose decode takes memory far beyond what is shown is a finding.

#include "catalogue/CviceniSNakresem.h"
#include "catalogue/VzorGUI.h"
#include "page/PainterCanvas.h"
#include "platform/Errors.h"
#include "support/ReporterRecorder.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Program {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ReporterRecorder> reporter;
    std::unique_ptr<TForm2> picker;
    std::unique_ptr<TCviceniSNakresem> slot;
    QString drawing;
};

// Made once and never destroyed: libFuzzer ends the process with exit(), when Qt's own globals
// may be gone already, and a QApplication destroyed after them crashes.
Program &program()
{
    static Program *const instance = new Program;
    return *instance;
}

bool writeDrawing(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Program &p = program();
    p.app = std::make_unique<QApplication>(*argc, *argv);
    // The working directory stays as it is, as libFuzzer reads its folders relative to it.
    p.folder = std::make_unique<QTemporaryDir>();
    p.drawing = p.folder->filePath(QStringLiteral("a.jpg"));
    // Whatever the picker's start-up reports is kept from any box.
    p.reporter = std::make_unique<ReporterRecorder>();
    p.picker = std::make_unique<TForm2>();
    p.slot = std::make_unique<TCviceniSNakresem>();
    p.slot->FObrazek = p.drawing;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Program &p = program();
    if (!writeDrawing(p.drawing, data, size))
        __builtin_trap();
    try {
        p.picker->NactiObrazek(p.drawing);
    } catch (const EJpegError &) {
    }
    QImage page(60, 110, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    TPainterCanvas canvas(painter);
    try {
        p.slot->VykresliObrazek(canvas, 48, 90, 6, 10);
    } catch (const EJpegError &) {
    }
    return 0;
}
