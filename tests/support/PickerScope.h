// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/VzorGUI.h"

// The one picker dialog, made as start-up makes it (scanning the working directory's
// catalogue, reporting what fails), and known to the drawn slots as Form2 while it lives.
class PickerScope {
public:
    PickerScope() { Form2 = &dialog; }
    ~PickerScope() { Form2 = nullptr; }
    PickerScope(const PickerScope &) = delete;
    PickerScope &operator=(const PickerScope &) = delete;

    TForm2 dialog;
};
