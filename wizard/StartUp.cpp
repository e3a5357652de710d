// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/StartUp.h"

#include "plan/Trenink.h"
#include "platform/Program.h"
#include "wizard/Vystup.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

// Should the window not be painted soon (a window system that does not show it yet), the rest
// of the start-up does not wait for it.
constexpr int LongestWaitForPaint = 1000;

} // namespace

TStartUp::TStartUp(const CommandLine::Options &options)
    : m_files(options.files)
{
    // The coach waits for the window, not for the pages behind the intro page or the catalogue
    // behind the picker: the intro page is painted first, and the rest follows once its picture
    // is on the screen.
    m_window = std::make_unique<TForm1>(nullptr, TForm1::Pages::IntroFirst);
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
    m_window->completePages();
    Program::setIcon(u"kalimor");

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
