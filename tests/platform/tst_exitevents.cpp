#include "platform/Errors.h"
#include "platform/ExitEvents.h"

#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// A window of two rows, each a container with two edit boxes, and a button that takes no
// focus; every exit is logged by the widget's name.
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
};

bool activate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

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
    void handlersOfOneWidgetRunInTheOrderAdded();
    void anErrorIsReportedAndTheOuterExitStillRuns();
    void aHandlerMayMoveTheFocusAgain();
    void aHandlerMayDestroyTheContainerBeingLeft();

private:
    bool focus(const char *name);

    std::unique_ptr<Window> m_window;
};

void TestExitEvents::init()
{
    m_window = std::make_unique<Window>();
    QVERIFY(activate(*m_window));
}

void TestExitEvents::cleanup()
{
    m_window.reset();
    QVERIFY(noWindowLeaked());
}

bool TestExitEvents::focus(const char *name)
{
    QLineEdit *edit = m_window->find(name);
    edit->setFocus(Qt::TabFocusReason);
    return edit->hasFocus();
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
        QVERIFY(activate(other));
        edit->setFocus(Qt::OtherFocusReason);
        QVERIFY(edit->hasFocus());
        QVERIFY(activate(*m_window));
        QVERIFY(m_window->find("edit11")->hasFocus());
    }
    QCOMPARE(m_window->exits, QStringList());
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
