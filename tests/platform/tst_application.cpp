// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"
#include "platform/Errors.h"

#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QTest>
#include <QWidget>

namespace {

// Checks that an exception thrown in a widget's event handler ends up as a recorded error message
// and does not stop the event loop. The tests send or post FailingEvent to a FailingWidget, which
// counts it and throws, then compare the count with what a ReporterRecorder made beforehand has
// collected. They run inside the TApplication that main builds first.
const QEvent::Type FailingEvent = QEvent::Type(QEvent::User + 1);

// A widget whose event override raises a platform error, as a paint or key handler may.
class FailingWidget : public QWidget {
public:
    int handled = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == FailingEvent) {
            ++handled;
            // The running count goes into the message, so a lost, repeated or reordered error
            // shows in the recorded list.
            throw EJpegError(QStringLiteral("JPEG error #%1").arg(handled));
        }
        return QWidget::event(event);
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void applicationIsNamed();
    void errorFromASentEventIsShown();
    void errorFromAPostedEventIsShownAndTheLoopGoesOn();
};

void TestApplication::applicationIsNamed()
{
    QVERIFY(dynamic_cast<TApplication *>(QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Kalimor"));
}

void TestApplication::errorFromASentEventIsShown()
{
    ReporterRecorder recorder;
    FailingWidget widget;
    QEvent event(FailingEvent);
    QCoreApplication::sendEvent(&widget, &event);
    QCOMPARE(widget.handled, 1);
    // The recorded text ends in a full stop that the literal in FailingWidget does not have.
    QCOMPARE(recorder.errors, QStringList{"JPEG error #1."});
}

void TestApplication::errorFromAPostedEventIsShownAndTheLoopGoesOn()
{
    ReporterRecorder recorder;
    FailingWidget widget;
    QCoreApplication::postEvent(&widget, new QEvent(FailingEvent));
    QCoreApplication::postEvent(&widget, new QEvent(FailingEvent));
    bool ranAfter = false;
    // Queued behind the two failing events, so the lambda runs only if the loop outlives both
    // exceptions.
    QMetaObject::invokeMethod(
        &widget, [&] { ranAfter = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    QVERIFY(ranAfter);
    QCOMPARE(widget.handled, 2);
    QCOMPARE(recorder.errors, (QStringList{"JPEG error #1.", "JPEG error #2."}));
}

// The program's own application object instead of the one QTEST_MAIN would make.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
