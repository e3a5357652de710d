// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/Vystup.h"

#include "page/BandedJpeg.h"
#include "page/PainterCanvas.h"
#include "page/PdfPage.h"
#include "page/RecordedPage.h"
#include "plan/Trenink.h"
#include "platform/CoachFolder.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/Reporter.h"
#include "platform/Result.h"
#include "platform/Rounding.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <exception>
#include <optional>

namespace {

Vystup::SaveDialog g_saveDialog;
Vystup::PrintDialog g_printDialog;

const QString ProposedName = QStringLiteral("trenink.jpg");

QString askForFile(QWidget *parent, const QString &proposedName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("JPG files (*.jpg)"));
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.setDirectory(CoachFolder::saveFolder());
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool askForPrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString saveFileName(QWidget *parent)
{
    return g_saveDialog ? g_saveDialog(parent, ProposedName) : askForFile(parent, ProposedName);
}

bool choosePrinter(QWidget *parent, QPrinter &printer)
{
    return g_printDialog ? g_printDialog(parent, printer) : askForPrinter(parent, printer);
}

// The widest picture whose height, by the picture height rule, the JPEG format still holds.
int largestWidth()
{
    int width = Jpeg::MaxDimension;
    while (pictureHeight(width) > Jpeg::MaxDimension)
        --width;
    return width;
}

// The program's own check of the size: whether a picture of it can be made, or why not.
Result<> checkSize(qint64 width, qint64 height)
{
    if (width <= 0)
        return Result<>::refused(QStringLiteral("Šířka obrázku musí být větší než 0."));
    if (width > Jpeg::MaxDimension || height > Jpeg::MaxDimension)
        return Result<>::refused(
            QStringLiteral("Šířka obrázku může být nejvýše %1 pixelů.").arg(largestWidth()));
    return {};
}

// The file is written beside its final place and takes that place only once it is complete: an
// existing file is replaced by a whole new one or, when anything fails, left as it was. The page
// is laid out once and then drawn and encoded a band of rows at a time, so that a page of any
// width fits in memory.
// Refused when there is not memory enough for the page's bands; the file's own failures are
// thrown.
Result<> writeJpeg(const TRecordedPage &page, const QString &path)
{
    WholeFile file(path);
    if (!BandedJpeg::write(page, file))
        return Result<>::refused(QStringLiteral("Na obrázek této velikosti není dost paměti."));
    file.commit();
    return {};
}

// A device that takes every byte and keeps none.
class Discard : public QIODevice {
public:
    Discard() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override { return size; }
};

QString printTarget(const QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return QDir::toNativeSeparators(printer.outputFileName());
    return printer.printerName();
}

EInOutError printError(const QPrinter &printer)
{
    const QString target = printTarget(printer);
    if (target.isEmpty())
        return EInOutError(QStringLiteral("Cannot start printing"));
    return EInOutError(QStringLiteral("Cannot start printing to \"%1\"").arg(target));
}

// Drawing the plan fails only where a drawing cannot be read. A print job cannot be taken back
// once it has begun, so the page is first drawn onto a scratch surface, where such a failure
// costs nothing; everything but its one pixel is clipped away.
void tryDrawing(const TTrenink &plan, int width, int height)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    TPainterCanvas canvas(painter);
    plan.Vykresli(canvas, width, height);
}

// Should the drawing still fail on the printer, the page is not printed: the job is aborted. Qt's
// PDF engine, which also feeds CUPS printers, cannot abort: ending the painter still completes the
// job, which is why the page is tried on a scratch surface first.
class AbortJobOnFailure {
public:
    AbortJobOnFailure(QPrinter &printer, QPainter &painter)
        : m_printer(printer)
        , m_painter(painter)
    {
    }
    ~AbortJobOnFailure()
    {
        if (std::uncaught_exceptions() > m_exceptions) {
            m_printer.abort();
            m_painter.end();
        }
    }
    AbortJobOnFailure(const AbortJobOnFailure &) = delete;
    AbortJobOnFailure &operator=(const AbortJobOnFailure &) = delete;

private:
    QPrinter &m_printer;
    QPainter &m_painter;
    const int m_exceptions = std::uncaught_exceptions();
};

bool printsToFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

EInOutError writeError(const QString &target, const QString &reason)
{
    return EInOutError(QStringLiteral("Cannot write \"%1\". %2").arg(target, reason));
}

// Draws the plan on the painter's device, the printable area of its page.
void drawOnDevice(const TTrenink &plan, QPainter &painter)
{
    TPainterCanvas canvas(painter);
    plan.Vykresli(canvas, painter.device()->width(), painter.device()->height());
}

// A PDF file is written as a saved plan is: beside its place, taking that place only once it is
// complete, through the whole-or-nothing file, which keeps the first failure and refuses to
// commit after one; an older file stays. The page is the printer's page, written by the
// program's own PDF page.
void printToFile(const TTrenink &plan, const QPrinter &printer)
{
    const QString path = printer.outputFileName();
    std::optional<WholeFile> file;
    try {
        file.emplace(path);
    } catch (const EFCreateError &) {
        throw printError(printer);
    }
    PdfPage pdf(*file, printer.pageLayout(), printer.resolution());
    pdf.setCreator(printer.creator());
    pdf.setTitle(printer.docName());
    QPainter painter;
    if (!painter.begin(&pdf))
        throw printError(printer);
    drawOnDevice(plan, painter);
    const bool ended = painter.end();
    if (file->failed())
        throw writeError(QDir::toNativeSeparators(path), file->errorString());
    if (!ended)
        throw writeError(QDir::toNativeSeparators(path), QStringLiteral("tisk se nezdařil"));
    file->commit();
}

void printOnPrinter(const TTrenink &plan, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw printError(printer);
    {
        const AbortJobOnFailure abortOnFailure(printer, painter);
        drawOnDevice(plan, painter);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw writeError(printTarget(printer), QStringLiteral("tisk se nezdařil"));
}

} // namespace

namespace Vystup {

void setSaveDialog(SaveDialog dialog)
{
    g_saveDialog = std::move(dialog);
}

void setPrintDialog(PrintDialog dialog)
{
    g_printDialog = std::move(dialog);
}

void UlozitPlan(const TTrenink &plan, const QString &widthText, QWidget *parent)
{
    const QString workingDir = Files::currentDir();
    const QString path = saveFileName(parent);
    if (path.isEmpty())
        return;
    // The dialog may have moved the working directory, and every data path is relative to it.
    Files::setCurrentDir(workingDir);

    const int width = StrToInt(widthText);
    const qint64 height = pictureHeight(width);
    const Result<> size = checkSize(width, height);
    if (!size.ok()) {
        Reporter::showMessage(size.problem());
        return;
    }
    TRecordedPage page(QSize(width, int(height)));
    plan.Vykresli(page, width, int(height));
    const Result<> written = writeJpeg(page, path);
    if (!written.ok())
        Reporter::showMessage(written.problem());
}

void warmUpSave(const TTrenink &plan, int width)
{
    // The widths whose band bitmaps are kept from one save to the next.
    constexpr int WidestWarmedUp = 5000;
    if (width <= 0 || width > WidestWarmedUp)
        return;
    const int height = int(pictureHeight(width));
    try {
        TRecordedPage page(QSize(width, height));
        plan.Vykresli(page, width, height);
        BandedJpeg::warmUp(page);
        Discard nowhere;
        BandedJpeg::write(page, nowhere);
    } catch (const std::exception &) {
        // A drawing that cannot be read is told when the coach saves or prints.
    }
}

void VytisknoutPlan(const TTrenink &plan, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(parent, printer))
        return;
    printer.setDocName(QString());
    if (printsToFile(printer)) {
        // A failed drawing leaves the new file uncommitted: it is removed, an older one stays.
        printToFile(plan, printer);
        return;
    }
    tryDrawing(plan, printer.width(), printer.height());
    printOnPrinter(plan, printer);
}

} // namespace Vystup
