#pragma once

#include "catalogue/VzorGUI.h"

// The one picker dialog, made as start-up makes it (scanning the working directory's
// catalogue, reporting what fails), and known to the drawn slots while it lives.
struct Picker {
    Picker() { Form2 = &dialog; }
    ~Picker() { Form2 = nullptr; }
    Picker(const Picker &) = delete;
    Picker &operator=(const Picker &) = delete;

    TForm2 dialog;
};
