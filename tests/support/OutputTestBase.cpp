// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OutputTestBase.h"

#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "wizard/Vystup.h"

#include <QPrinter>
#include <QPushButton>
#include <QTest>

// Replaces the save and print dialogs with callbacks, so that tests of output run without a user.
// Setup prepares the working directory, the recorder and the save answer; after that a test opens
// the form, which is clicked through to page 3, and presses its buttons there.
void OutputTestBase::setUpOutput()
{
    m_work.emplace();
    m_reporter.emplace();
    m_target = m_work->filePath(QStringLiteral("trenink.jpg"));
    m_whileSaveDialog = nullptr;
    m_proposed.clear();
    Vystup::setSaveDialog([this](QWidget *, const QString &proposedName) {
        m_proposed.append(proposedName);
        if (m_whileSaveDialog)
            m_whileSaveDialog();
        return m_target;
    });
}

bool OutputTestBase::tearDownOutput()
{
    // The form goes before the recorder and the folder it worked with, and before the window
    // check, which would otherwise count it as leaked.
    m_form.reset();
    Vystup::setSaveDialog({});
    Vystup::setPrintDialog({});
    m_reporter.reset();
    m_work.reset();
    return noWindowLeaked();
}

void OutputTestBase::openFinishPage(const std::function<void()> &fillPlan)
{
    m_form = std::make_unique<TForm1>();
    QVERIFY(activateWindow(*m_form));
    if (fillPlan)
        fillPlan();
    // Pages 0, 1 and 2 take one click each; a page that refuses to turn leaves the index short of
    // 3.
    for (int page = 0; page < 3; ++page)
        QTest::mouseClick(m_form->ui.NextButton, Qt::LeftButton);
    QCOMPARE(m_form->ui.PageControl1->currentIndex(), 3);
}

void OutputTestBase::printTo(const QString &pdf)
{
    // The path is captured by value because the callback stays installed after this call returns.
    Vystup::setPrintDialog([pdf](QWidget *, QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::mouseClick(m_form->ui.TiskButton, Qt::LeftButton);
}
