// SPDX-License-Identifier: GPL-3.0-or-later
// Prints where one plan's page puts its frame, separator, cells and lines of text, measured with
// the real fonts: scripts/test-windows runs the Linux and the Windows build of it and compares
// the two, so that a plan comes out alike on both. With --pdf FILE it prints the plan to that PDF
// file instead, as the print button does, for the two builds' files to be compared as shown.
#include "catalogue/CviceniSNakresem.h"
#include "page/PainterCanvas.h"
#include "plan/Trenink.h"
#include "platform/Application.h"
#include "sheet/Cviceni.h"
#include "support/ForwardingCanvas.h"
#include "support/WorkDir.h"
#include "wizard/Vystup.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTextStream>

#include <cstdio>

namespace {

// Logs every line of text, rectangle, line and picture cell as one line of text.
class LayoutLog : public TForwardingCanvas {
public:
    using TForwardingCanvas::TForwardingCanvas;

    QStringList lines;

    void TextOut(int x, int y, const QString &text) override
    {
        lines << QStringLiteral("text %1 %2 %3 %4 %5 %6")
                     .arg(x)
                     .arg(y)
                     .arg(TextWidth(text))
                     .arg(TextHeight(text))
                     .arg(FontBold() ? 'b' : 'r')
                     .arg(text);
        TForwardingCanvas::TextOut(x, y, text);
    }
    void Rectangle(int x1, int y1, int x2, int y2) override
    {
        lines << QStringLiteral("frame %1 %2 %3 %4 pen %5")
                     .arg(x1)
                     .arg(y1)
                     .arg(x2)
                     .arg(y2)
                     .arg(PenWidth());
        TForwardingCanvas::Rectangle(x1, y1, x2, y2);
    }
    void MoveTo(int x, int y) override
    {
        m_from = QPoint(x, y);
        TForwardingCanvas::MoveTo(x, y);
    }
    void LineTo(int x, int y) override
    {
        lines << QStringLiteral("line %1 %2 %3 %4 pen %5")
                     .arg(m_from.x())
                     .arg(m_from.y())
                     .arg(x)
                     .arg(y)
                     .arg(PenWidth());
        m_from = QPoint(x, y);
        TForwardingCanvas::LineTo(x, y);
    }
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect) override
    {
        lines << QStringLiteral("cell %1 %2 %3 %4")
                     .arg(dest.x())
                     .arg(dest.y())
                     .arg(dest.width())
                     .arg(dest.height());
        TForwardingCanvas::CopyRect(dest, source, sourceRect);
    }

private:
    QPoint m_from;
};

// A plan with a header, comments, minutes and drill texts long enough to wrap.
void fill(TTrenink &plan)
{
    plan.FHlavicka.FDruzstvo = QStringLiteral("Junioři A");
    plan.FHlavicka.FObdobi = QStringLiteral("Přípravné");
    plan.FHlavicka.FDatum = QStringLiteral("24. 12. 2026");
    plan.FHlavicka.FCislo = QStringLiteral("17");
    plan.FHlavicka.FZamereni = QStringLiteral("Útok 2 na 1; Přihrávky; Střelba; ");
    plan.FRozbehani->NastavMinuty(10);
    plan.FRozbehani->FKomentar->setText(QStringLiteral("Běh s míčkem, změny směru a rychlosti"));
    plan.FRozchytani->NastavMinuty(5);
    plan.FKondice->NastavMinuty(15);
    plan.FKondice->FKomentar->setText(QStringLiteral("Kruhový trénink: šest stanovišť po minutě"));
    plan.FCviceni1->NastavMinuty(12);
    plan.FCviceni1->FPopis
        << QStringLiteral("Útok 2 na 1")
        << QStringLiteral("Dva útočníci proti jednomu obránci ze středu "
                          "hřiště, zakončení střelou z první do 8 sekund. Obránce se snaží útok "
                          "zpomalit a vytlačit útočníky ke straně; po "
                          "zakončení se role střídají a dvojice se vracejí "
                          "po mantinelu.");
    plan.FCviceni2->NastavMinuty(8);
    plan.FCviceni2->FPopis << QStringLiteral("Přihrávky v trojicích");
    plan.FVyklus->NastavMinuty(5);
    plan.FVyklus->FKomentar->setText(QStringLiteral("volně, strečink"));
    plan.PrepocitejHru();
}

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    WorkDir work;
    work.addDrawing(QStringLiteral("empty.jpg"), Qt::white);

    TTrenink plan;
    fill(plan);
    if (argc == 3 && QByteArray(argv[1]) == "--pdf") {
        const QString pdf = QString::fromLocal8Bit(argv[2]);
        Vystup::setPrintDialog([&](QWidget *, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        Vystup::VytisknoutPlan(plan, nullptr);
        return 0;
    }
    const QSize size(1000, 1414);
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    TPainterCanvas canvas(painter);
    LayoutLog log(canvas);
    plan.Vykresli(log, size.width(), size.height());

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString &line : std::as_const(log.lines))
        out << line << '\n';
    return 0;
}
