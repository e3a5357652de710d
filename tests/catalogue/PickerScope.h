#pragma once

#include "catalogue/VzorGUI.h"

// The one picker dialog, made as start-up makes it (scanning the working directory's
// catalogue), for the length of a test.
class PickerScope {
public:
    PickerScope() { Form2 = &dialog; }
    ~PickerScope() { Form2 = nullptr; }
    PickerScope(const PickerScope &) = delete;
    PickerScope &operator=(const PickerScope &) = delete;

    TForm2 dialog;
};
