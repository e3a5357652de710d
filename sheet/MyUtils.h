#pragma once

#include <QString>

class TCanvas;

// Cleans what was typed into a number box: keeps the ASCII digits, drops leading zeros, and
// gives "0" when nothing is left. The result is not limited in length or value.
QString JenCislice(const QString &text);

// Writes the text word-wrapped between leftX and rightX, one TextOut at leftX per line, in the
// canvas's current font. y holds the top of the first line and is left below the last line
// written; every call writes at least one line and returns, whatever the width.
void VypisZalomene(TCanvas &canvas, int leftX, int rightX, int &y, const QString &text);
