// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TCanvas;

// The five texts that head the plan, and their drawing as the plan's first block.
class THlavicka {
public:
    // Leaves the font at height -4v, normal style.
    void Vykresli(TCanvas &canvas, int width, int height, int &y) const;

    QString FDruzstvo;
    QString FObdobi;
    QString FDatum;
    QString FCislo;
    QString FZamereni;
};
