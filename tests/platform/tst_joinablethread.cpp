// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/JoinableThread.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QThreadStorage>

#include <atomic>
#include <optional>
#include <thread>

namespace {

// What the thread's Qt data held, and where and whether it was freed.
struct Freeing {
    std::atomic<bool> freed = false;
    std::thread::id freedOn;
};

// Kept in Qt's storage for the thread, as Qt keeps a thread's fonts.
struct Kept {
    explicit Kept(Freeing &freeing)
        : freeing(freeing)
    {
    }
    ~Kept()
    {
        freeing.freedOn = std::this_thread::get_id();
        freeing.freed = true;
    }
    Freeing &freeing;
};

QThreadStorage<Kept *> g_kept;

// Draws a text, which loads fonts for the thread, and keeps something of its own beside them.
void useQt(Freeing &freeing, std::thread::id &ranOn)
{
    ranOn = std::this_thread::get_id();
    g_kept.setLocalData(new Kept(freeing));
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
    painter.drawText(2, 20, QStringLiteral("Úvod"));
}

} // namespace

// What Qt keeps for a thread is freed on that thread, by the time the thread is joined, however
// it is joined. Freed later (Qt's watcher of the threads it adopts frees theirs once they have
// gone), it would be freed while the program ends.
class TestJoinableThread : public QObject {
    Q_OBJECT

private slots:
    void qtDataFreedByTheJoin_data();
    void qtDataFreedByTheJoin();
};

void TestJoinableThread::qtDataFreedByTheJoin_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("joined") << QStringLiteral("join");
    QTest::newRow("destroyed") << QStringLiteral("destroy");
    QTest::newRow("moved, then joined") << QStringLiteral("move");
}

void TestJoinableThread::qtDataFreedByTheJoin()
{
    QFETCH(QString, ending);
    Freeing freeing;
    std::thread::id ranOn;
    {
        std::optional<JoinableThread> thread;
        thread.emplace([&] { useQt(freeing, ranOn); });
        if (ending == QLatin1String("join")) {
            thread->join();
        } else if (ending == QLatin1String("move")) {
            JoinableThread moved = std::move(*thread);
            thread.reset();
            moved.join();
        }
    }
    QVERIFY(ranOn != std::this_thread::get_id());
    QVERIFY(freeing.freed);
    QVERIFY(freeing.freedOn == ranOn);
}

QTEST_MAIN(TestJoinableThread)
#include "tst_joinablethread.moc"
