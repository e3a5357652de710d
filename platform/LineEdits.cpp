// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LineEdits.h"

#include <QLineEdit>
#include <limits>

// Uncaps the line edits that exist now; later ones keep Qt's default.
void liftLengthLimits(QWidget *widget)
{
    // The search is recursive but leaves out widget itself.
    for (QLineEdit *edit : widget->findChildren<QLineEdit *>())
        edit->setMaxLength(std::numeric_limits<int>::max());
}
