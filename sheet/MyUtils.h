// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLineEdit;
class TCanvas;

// Cleans what was typed into a number box: keeps the ASCII digits, drops leading zeros, and
// gives "0" when nothing is left. The result is not limited in length or value.
QString JenCislice(const QString &text);

// Leaving a number box: cleans it with JenCislice and returns its value. Digits too many for an
// integer cannot be taken: the box then shows `kept` again, so that it never shows a number the
// program does not hold, and the conversion error goes on to be reported.
int PrevezmiCislo(QLineEdit &box, int kept);

// Writes the text word-wrapped between leftX and rightX, one TextOut at leftX per line, in the
// canvas's current font. y holds the top of the first line and is left below the last line
// written; every call writes at least one line and returns, whatever the width.
void VypisZalomene(TCanvas &canvas, int leftX, int rightX, int &y, const QString &text);
