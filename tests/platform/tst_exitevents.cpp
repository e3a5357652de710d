// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"
#include "platform/ExitEvents.h"

#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A window of two rows, each a container with two edit boxes, a button that takes no focus and
// one that does; every exit is logged by the widget's name, and so is a click on the second
// button.
class Window : public QWidget {
public:
    Window()
    {
        auto *layout = new QVBoxLayout(this);
        for (int r = 1; r <= 2; ++r) {
            auto *row = new QFrame(this);
            row->setObjectName(QStringLiteral("row%1").arg(r));
            auto *rowLayout = new QHBoxLayout(row);
            for (int e = 1; e <= 2; ++e) {
                auto *edit = new QLineEdit(row);
                edit->setObjectName(QStringLiteral("edit%1%2").arg(r).arg(e));
                rowLayout->addWidget(edit);
                log(edit);
            }
            layout->addWidget(row);
            log(row);
        }
        button = new QToolButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        log(button);
        pushButton = new QPushButton(QStringLiteral("&Push"), this);
        pushButton->setObjectName(QStringLiteral("pushButton"));
        layout->addWidget(pushButton);
        log(pushButton);
        QObject::connect(pushButton, &QPushButton::clicked,
                         [this] { exits.append(QStringLiteral("clicked")); });
    }

    template <typename T = QLineEdit> T *find(const char *name) const
    {
        return findChild<T *>(QLatin1String(name));
    }

    void log(QWidget *widget)
    {
        ExitEvents::instance().onExit(widget,
                                      [this, widget] { exits.append(widget->objectName()); });
    }

    QStringList exits;
    QToolButton *button = nullptr;
    QPushButton *pushButton = nullptr;
};

// A second top-level window with an edit box of its own.
class OtherWindow : public QWidget {
public:
    OtherWindow()
        : edit(new QLineEdit(this))
    {
        edit->setObjectName(QStringLiteral("otherEdit"));
    }

    QLineEdit *edit;
};

} // namespace

class TestExitEvents : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void focusMoves_data();
    void focusMoves();
    void tabKeyLeavesTheRow();
    void clickOnAButtonWithoutFocusFiresNothing();
    void anotherWindowTakingTheFocusFiresNothing();
    void noWindowBeingActiveFiresNothing();
    void exitsRunBeforeTheClickThatMovedTheFocus_data();
    void exitsRunBeforeTheClickThatMovedTheFocus();
    void focusArrivingWithTheActivationFires_data();
    void focusArrivingWithTheActivationFires();
    void eachWindowKeepsItsOwnActiveControl();
    void aDestroyedActiveControlFiresNothing_data();
    void aDestroyedActiveControlFiresNothing();
    void anAcceleratorMovesNoFocusAndFiresNothing();
    void aControlLosingTheFocusToItsWindowIsLeft_data();
    void aControlLosingTheFocusToItsWindowIsLeft();
    void anAcceleratorGivingTheFocusFiresBeforeTheClick();
    void handlersOfOneWidgetRunInTheOrderAdded();
    void anErrorIsReportedAndTheOuterExitStillRuns();
    void aHandlerMayMoveTheFocusAgain();
    void aHandlerMayDestroyTheContainerBeingLeft();

private:
    bool focus(const char *name);
    // The window loses the activation: to another window, or to none.
    bool deactivate(bool toAnotherWindow);

    std::unique_ptr<Window> m_window;
    std::unique_ptr<OtherWindow> m_other;
};

void TestExitEvents::init()
{
    m_window = std::make_unique<Window>();
    QVERIFY(activateWindow(*m_window));
}

void TestExitEvents::cleanup()
{
    m_other.reset();
    m_window.reset();
    QVERIFY(noWindowLeaked());
}

bool TestExitEvents::focus(const char *name)
{
    QLineEdit *edit = m_window->find(name);
    edit->setFocus(Qt::TabFocusReason);
    return edit->hasFocus();
}

bool TestExitEvents::deactivate(bool toAnotherWindow)
{
    if (!toAnotherWindow) {
#ifdef Q_OS_WIN
        // Windows keeps the foreground window active whatever Qt is told: the desktop takes the
        // activation, as when the coach clicks it.
        if (QGuiApplication::platformName() == QLatin1String("windows")) {
            ::SetForegroundWindow(::GetDesktopWindow());
            return QTest::qWaitFor(
                [this] { return !m_window->isActiveWindow() && !QApplication::focusWidget(); });
        }
#endif
        QApplication::setActiveWindow(nullptr);
        return !m_window->isActiveWindow() && !QApplication::focusWidget();
    }
    m_other = std::make_unique<OtherWindow>();
    if (!activateWindow(*m_other))
        return false;
    m_other->edit->setFocus(Qt::OtherFocusReason);
    return m_other->edit->hasFocus() && !m_window->isActiveWindow();
}

void TestExitEvents::focusMoves_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QStringList>("exits");

    QTest::newRow("inside a row") << QByteArray("edit11") << QByteArray("edit12")
                                  << QStringList{"edit11"};
    QTest::newRow("back inside a row")
        << QByteArray("edit12") << QByteArray("edit11") << QStringList{"edit12"};
    QTest::newRow("to the next row")
        << QByteArray("edit12") << QByteArray("edit21") << QStringList{"edit12", "row1"};
    QTest::newRow("to the previous row")
        << QByteArray("edit21") << QByteArray("edit11") << QStringList{"edit21", "row2"};
}

void TestExitEvents::focusMoves()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QStringList, exits);

    QVERIFY(focus(from));
    m_window->exits.clear();
    QVERIFY(focus(to));
    QCOMPARE(m_window->exits, exits);
}

void TestExitEvents::tabKeyLeavesTheRow()
{
    QVERIFY(focus("edit12"));
    m_window->exits.clear();
    QTest::keyClick(m_window->find("edit12"), Qt::Key_Tab);
    QVERIFY(m_window->find("edit21")->hasFocus());
    QCOMPARE(m_window->exits, (QStringList{"edit12", "row1"}));
}

void TestExitEvents::clickOnAButtonWithoutFocusFiresNothing()
{
    QVERIFY(focus("edit11"));
    m_window->exits.clear();
    bool clicked = false;
    connect(m_window->button, &QToolButton::clicked, this, [&] { clicked = true; });
    QTest::mouseClick(m_window->button, Qt::LeftButton);
    QVERIFY(clicked);
    QVERIFY(m_window->find("edit11")->hasFocus());
    QCOMPARE(m_window->exits, QStringList());
}

void TestExitEvents::anotherWindowTakingTheFocusFiresNothing()
{
    QVERIFY(focus("edit11"));
    m_window->exits.clear();
    {
        QWidget other;
        auto *edit = new QLineEdit(&other);
        edit->setObjectName(QStringLiteral("otherEdit"));
        m_window->log(edit);
        m_window->log(&other);
        QVERIFY(activateWindow(other));
        edit->setFocus(Qt::OtherFocusReason);
        QVERIFY(edit->hasFocus());
        QVERIFY(activateWindow(*m_window));
        QVERIFY(m_window->find("edit11")->hasFocus());
    }
    QCOMPARE(m_window->exits, QStringList());
}

void TestExitEvents::noWindowBeingActiveFiresNothing()
{
    QVERIFY(focus("edit11"));
    m_window->exits.clear();
    QVERIFY(deactivate(false));
    QVERIFY(activateWindow(*m_window));
    QVERIFY(m_window->find("edit11")->hasFocus());
    QCOMPARE(m_window->exits, QStringList());
}

// The press that moves the focus to the button is handled only after the exits ran, and the
// click comes after them, whether or not the window was active when it was clicked.
void TestExitEvents::exitsRunBeforeTheClickThatMovedTheFocus_data()
{
    QTest::addColumn<int>("before");
    QTest::newRow("active window") << 0;
    QTest::newRow("after another window") << 1;
    QTest::newRow("after no window") << 2;
}

void TestExitEvents::exitsRunBeforeTheClickThatMovedTheFocus()
{
    QFETCH(int, before);
    QVERIFY(focus("edit21"));
    QTest::keyClicks(m_window->find("edit21"), QStringLiteral("150"));
    m_window->exits.clear();
    if (before > 0)
        QVERIFY(deactivate(before == 1));

    QTest::mouseClick(m_window->pushButton, Qt::LeftButton);
    QCOMPARE(m_window->exits, (QStringList{"edit21", "row2", "clicked"}));
    QCOMPARE(m_window->focusWidget(), m_window->pushButton);
    // Activated again, the window's focus is where the click put it: nothing more fires.
    QVERIFY(activateWindow(*m_window));
    QCOMPARE(m_window->exits, (QStringList{"edit21", "row2", "clicked"}));
}

// The focus moved inside the window while it was not active, without any press: the exits
// fire when the window gets the focus back.
void TestExitEvents::focusArrivingWithTheActivationFires_data()
{
    QTest::addColumn<bool>("toAnotherWindow");
    QTest::newRow("from another window") << true;
    QTest::newRow("from no window") << false;
}

void TestExitEvents::focusArrivingWithTheActivationFires()
{
    QFETCH(bool, toAnotherWindow);
    QVERIFY(focus("edit12"));
    m_window->exits.clear();
    QVERIFY(deactivate(toAnotherWindow));
    m_window->find("edit21")->setFocus(Qt::OtherFocusReason);
    QCOMPARE(m_window->exits, QStringList());

    QVERIFY(activateWindow(*m_window));
    QVERIFY(m_window->find("edit21")->hasFocus());
    QCOMPARE(m_window->exits, (QStringList{"edit12", "row1"}));
}

// The other window's own control is left only when the focus moves inside that window.
void TestExitEvents::eachWindowKeepsItsOwnActiveControl()
{
    QVERIFY(focus("edit11"));
    QVERIFY(deactivate(true));
    auto *second = new QLineEdit(m_other.get());
    second->setObjectName(QStringLiteral("secondEdit"));
    second->show();
    m_window->log(m_other->edit);
    m_window->exits.clear();

    QTest::mouseClick(m_window->find("edit22"), Qt::LeftButton);
    QCOMPARE(m_window->exits, (QStringList{"edit11", "row1"}));
    QVERIFY(activateWindow(*m_other));
    QVERIFY(m_other->edit->hasFocus());
    QCOMPARE(m_window->exits, (QStringList{"edit11", "row1"}));
    second->setFocus(Qt::MouseFocusReason);
    QCOMPARE(m_window->exits, (QStringList{"edit11", "row1", "otherEdit"}));
}

void TestExitEvents::aDestroyedActiveControlFiresNothing_data()
{
    QTest::addColumn<bool>("whileActive");
    QTest::newRow("while the window is active") << true;
    QTest::newRow("while another window is") << false;
}

void TestExitEvents::aDestroyedActiveControlFiresNothing()
{
    QFETCH(bool, whileActive);
    QVERIFY(focus("edit12"));
    m_window->exits.clear();
    if (!whileActive)
        QVERIFY(deactivate(true));
    delete m_window->find("edit12");

    QTest::mouseClick(m_window->find("edit21"), Qt::LeftButton);
    if (!whileActive)
        QVERIFY(activateWindow(*m_window));
    QVERIFY(m_window->find("edit21")->hasFocus());
    QCOMPARE(m_window->exits, QStringList());
    // The control that took its place is the active one now.
    QVERIFY(focus("edit11"));
    QCOMPARE(m_window->exits, (QStringList{"edit21", "row2"}));
}

// A button pressed with its accelerator is clicked where the focus is; nothing is left.
void TestExitEvents::anAcceleratorMovesNoFocusAndFiresNothing()
{
    QVERIFY(focus("edit11"));
    m_window->exits.clear();
    QTest::keyClick(m_window->find("edit11"), Qt::Key_P, Qt::AltModifier);
    // The button shows itself pressed for a moment before it clicks.
    QTRY_COMPARE(m_window->exits, QStringList{"clicked"});
    QVERIFY(m_window->find("edit11")->hasFocus());
}

// Qt moves the focus away from a control that is hidden or disabled, as when its page is
// turned: the control is left.
void TestExitEvents::aControlLosingTheFocusToItsWindowIsLeft_data()
{
    QTest::addColumn<bool>("hide");
    QTest::newRow("hidden") << true;
    QTest::newRow("disabled") << false;
}

void TestExitEvents::aControlLosingTheFocusToItsWindowIsLeft()
{
    QFETCH(bool, hide);
    QVERIFY(focus("edit12"));
    m_window->exits.clear();
    if (hide)
        m_window->find<QFrame>("row1")->hide();
    else
        m_window->find("edit12")->setEnabled(false);
    QVERIFY(m_window->find("edit21")->hasFocus());
    QCOMPARE(m_window->exits, (QStringList{"edit12", "row1"}));

    // The next box took the focus: it is the active control now, and is left as usual.
    QVERIFY(focus("edit22"));
    QCOMPARE(m_window->exits, (QStringList{"edit12", "row1", "edit21"}));
}

// A button that turns a page takes the focus with its accelerator, as with a click: the exits
// run before it clicks.
void TestExitEvents::anAcceleratorGivingTheFocusFiresBeforeTheClick()
{
    ExitEvents::instance().focusOnAccelerator(m_window->pushButton);
    QVERIFY(focus("edit21"));
    m_window->exits.clear();
    QTest::keyClick(m_window->find("edit21"), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(m_window->exits, (QStringList{"edit21", "row2", "clicked"}));
    QCOMPARE(QApplication::focusWidget(), m_window->pushButton);
}

void TestExitEvents::handlersOfOneWidgetRunInTheOrderAdded()
{
    QStringList order;
    QLineEdit *edit = m_window->find("edit11");
    ExitEvents::instance().onExit(edit, [&] { order.append(QStringLiteral("first")); });
    ExitEvents::instance().onExit(edit, [&] { order.append(QStringLiteral("second")); });
    QVERIFY(focus("edit11"));
    QVERIFY(focus("edit12"));
    QCOMPARE(order, (QStringList{"first", "second"}));
}

void TestExitEvents::anErrorIsReportedAndTheOuterExitStillRuns()
{
    ReporterRecorder recorder;
    bool afterThrow = false;
    ExitEvents::instance().onExit(m_window->find("edit12"), [&] {
        throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
        afterThrow = true;
    });
    QVERIFY(focus("edit12"));
    m_window->exits.clear();
    QVERIFY(focus("edit21"));
    QCOMPARE(recorder.errors, QStringList{"'x' is not a valid integer value."});
    QVERIFY(!afterThrow);
    QCOMPARE(m_window->exits, (QStringList{"edit12", "row1"}));
}

void TestExitEvents::aHandlerMayMoveTheFocusAgain()
{
    QLineEdit *edit11 = m_window->find("edit11");
    ExitEvents::instance().onExit(m_window->find<QFrame>("row1"),
                                  [edit11] { edit11->setFocus(Qt::OtherFocusReason); });
    QVERIFY(focus("edit12"));
    m_window->exits.clear();
    m_window->find("edit21")->setFocus(Qt::TabFocusReason);
    // The focus went back from edit21 to edit11 while row1's exit ran.
    QCOMPARE(m_window->exits, (QStringList{"edit12", "row1", "edit21", "row2"}));
    QVERIFY(edit11->hasFocus());
}

void TestExitEvents::aHandlerMayDestroyTheContainerBeingLeft()
{
    QFrame *row1 = m_window->find<QFrame>("row1");
    ExitEvents::instance().onExit(m_window->find("edit12"), [row1] { delete row1; });
    QVERIFY(focus("edit12"));
    m_window->exits.clear();
    QVERIFY(focus("edit21"));
    QCOMPARE(m_window->exits, QStringList{"edit12"});
    QVERIFY(!m_window->find<QFrame>("row1"));

    // The destroyed widgets' bindings are gone; the others still fire.
    QVERIFY(focus("edit22"));
    QCOMPARE(m_window->exits, (QStringList{"edit12", "edit21"}));
}

QTEST_MAIN(TestExitEvents)
#include "tst_exitevents.moc"
