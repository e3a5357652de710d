// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ReporterRecorder.h"
#include "support/WorkDir.h"
#include "wizard/GUI.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// What the tests of saving and printing share, as a base of their test class. For each test a
// working directory made current, the reporter's boxes recorded, the save dialog answering
// m_target (and noting the names it was offered), and the main window, taken to its finish
// page. The test class's init() calls setUpOutput(), its cleanup() tearDownOutput().
class OutputTestBase {
protected:
    void setUpOutput();
    // Puts every seam back and closes the window; false when a window is left over.
    bool tearDownOutput();

    // The main window made, shown and active, its plan filled by fillPlan, then taken through
    // its pages to the finish page.
    void openFinishPage(const std::function<void()> &fillPlan = {});
    // Prints to the PDF file, as if it was chosen in the print dialog.
    void printTo(const QString &pdf);

    std::optional<WorkDir> m_work;
    std::optional<ReporterRecorder> m_reporter;
    std::unique_ptr<TForm1> m_form;

    // What the save dialog answers, what it runs while it is open, and what it was offered.
    QString m_target;
    std::function<void()> m_whileSaveDialog;
    QStringList m_proposed;
};
