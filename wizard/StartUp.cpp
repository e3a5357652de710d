// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/StartUp.h"

#include "plan/Trenink.h"
#include "platform/CoachFolder.h"
#include "platform/FileChange.h"
#include "platform/Icons.h"
#include "platform/Reporter.h"
#include "wizard/Vystup.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QTimer>

namespace {

// Should the window not be painted soon (a window system that does not show it yet), the rest
// of the start-up does not wait for it.
constexpr int LongestWaitForPaint = 1000;

} // namespace

TStartUp::TStartUp(const CommandLine::Options &options)
    : m_files(options.files)
{
    // The program speaks Czech, and so do Qt's own dialogs (saving, printing) and buttons.
    if (CommandLine::loadQtTexts(m_qtTexts))
        QCoreApplication::installTranslator(&m_qtTexts);

    // Installed, the program works in the coach's own folder, made from the installed data.
    if (!options.shippedData.isEmpty())
        CoachFolder::enter(options.shippedData);

    // A drill whose save was cut short by a kill or a power cut is completed, or taken back,
    // before the catalogue is read.
    const Result<> completed = FileChange::completeInterrupted(QDir::currentPath());
    if (!completed.ok())
        Reporter::showMessage(completed.problem());

    // The coach waits for the window, not for the catalogue behind the picker: the window is
    // painted first, and the rest follows once its picture is on the screen.
    m_window = std::make_unique<TForm1>();
    m_window->installEventFilter(this);
    m_window->show();
    QTimer::singleShot(LongestWaitForPaint, this, &TStartUp::finish);
}

TStartUp::~TStartUp()
{
    if (Form2 == m_picker.get())
        Form2 = nullptr;
}

bool TStartUp::eventFilter(QObject *watched, QEvent *event)
{
    // The timer runs once the paint is done and its picture has gone to the window system.
    if (watched == m_window.get() && event->type() == QEvent::Paint) {
        m_window->removeEventFilter(this);
        QTimer::singleShot(0, this, &TStartUp::finish);
    }
    return QObject::eventFilter(watched, event);
}

void TStartUp::finish()
{
    if (m_picker)
        return;
    // Every window of the program, its boxes and dialogs included, carries the program's icon.
    QIcon ikona;
    for (const int velikost : IconSizes)
        ikona.addFile(QStringLiteral(":/") + iconFileName(velikost));
    QApplication::setWindowIcon(ikona);

    // A child of the main window, so that it stays over it when shown and is no window of its
    // own in the taskbar. The program ends when the main window closes, on any page.
    m_picker = std::make_unique<TForm2>(m_window.get());
    Form2 = m_picker.get();
    m_window->OtevritPlanZPrikazoveRadky(m_files);
    QTimer::singleShot(0, this, [this] {
        bool ok = false;
        const int width = m_window->ui.SirkaObrazku->text().toInt(&ok);
        if (ok && Plan)
            Vystup::warmUpSave(*Plan, width);
    });
}
