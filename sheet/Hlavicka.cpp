// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/Hlavicka.h"

#include "page/Canvas.h"
#include "platform/Rounding.h"
#include "sheet/MyUtils.h"

void THlavicka::Vykresli(TCanvas &canvas, int width, int height, int &y) const
{
    const int u = pageUnitU(width);
    const int v = pageUnitV(height);
    canvas.SetFontHeight(-4 * v);
    canvas.SetFontBold(true);

    const int x1 = 2 * u;
    const int x2 = int(roundHalfEven(width / 4.0L));
    const int x3 = int(roundHalfEven(width / 5.0L * 3));

    const QString druzstvo = QStringLiteral("Družstvo:");
    const QString datum = QStringLiteral("Datum:");
    const QString obdobi = QStringLiteral("Období:");
    canvas.TextOut(x1, y, druzstvo);
    canvas.TextOut(x2, y, datum);
    canvas.TextOut(x3, y, obdobi);

    // The values are placed by the labels' widths in the normal style, not in the bold style
    // the labels were drawn in.
    canvas.SetFontBold(false);
    const int valueX1 = x1 + canvas.TextWidth(druzstvo) + 5 * u;
    canvas.TextOut(valueX1, y, FDruzstvo);
    canvas.TextOut(x2 + canvas.TextWidth(datum) + 5 * u, y, FDatum);
    canvas.TextOut(x3 + canvas.TextWidth(obdobi) + 5 * u, y, FObdobi);
    y += canvas.TextHeight(QStringLiteral("M")) + v;

    const QString zamereny = QStringLiteral("zaměřený na:");
    canvas.SetFontBold(true);
    canvas.TextOut(x1, y, QStringLiteral("Trénink č.:"));
    canvas.TextOut(x2, y, zamereny);

    // The training number lines up with the squad name above it.
    canvas.SetFontBold(false);
    canvas.TextOut(valueX1, y, FCislo);
    VypisZalomene(canvas, x2 + canvas.TextWidth(zamereny) + 5 * u, width - 5 * u, y, FZamereni);
}
