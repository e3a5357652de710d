// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The user's text is taken whole, however long: a line edit would otherwise cut it at 32767
// characters. Lifts that limit from every line edit inside the widget (combo boxes' included).
void liftLengthLimits(QWidget *widget);
