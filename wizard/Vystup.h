// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;
class TTrenink;

// The finished plan's two ways out: a JPEG file of a chosen width, or one printed page.
namespace Vystup {

// Asks for the file to save to, proposing proposedName; returns the full path, or an empty
// string when the user cancelled. The default shows Qt's file dialog.
using SaveDialog = std::function<QString(QWidget *parent, const QString &proposedName)>;
// Lets the user choose and set up the printer; returns whether they confirmed. The default
// shows Qt's print dialog.
using PrintDialog = std::function<bool(QWidget *parent, QPrinter &printer)>;

// Test seams: an empty function restores the default dialog.
void setSaveDialog(SaveDialog dialog);
void setPrintDialog(PrintDialog dialog);

// The save button's work: the file dialog, then the plan drawn onto a bitmap of the width
// given by widthText and its picture height, written as a JPEG. Errors are thrown.
void UlozitPlan(const TTrenink &plan, const QString &widthText, QWidget *parent);

// Draws and encodes the plan's page at that width into nothing, so that the first save of the
// process finds what a save needs loaded and started: the fonts of the page's sizes, the drawing
// thread, the band bitmaps. For a moment when the coach does not wait; nothing is written or
// shown, and pages wider than a few thousand pixels are left alone.
void warmUpSave(const TTrenink &plan, int width);

// The print button's work: the print dialog, then one job with the plan on its one page. A
// PDF file takes the place of an older one only once it is written whole; a failed write or job
// is thrown as "Cannot write "<file or printer>". <reason>".
void VytisknoutPlan(const TTrenink &plan, QWidget *parent);

} // namespace Vystup
