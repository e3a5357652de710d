// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/Parallel.h"

#include <QTest>

#include <atomic>
#include <vector>

// The parts that inParallel hands out cover the whole range, each index exactly once.
class TestParallel : public QObject {
    Q_OBJECT

private slots:
    void everyIndexOnce_data();
    void everyIndexOnce();
};

void TestParallel::everyIndexOnce_data()
{
    QTest::addColumn<qulonglong>("count");
    QTest::addColumn<qulonglong>("minimum");
    QTest::newRow("nothing") << 0ull << 0ull;
    QTest::newRow("one") << 1ull << 0ull;
    QTest::newRow("fewer than threads") << 3ull << 0ull;
    // 1000003 is prime, so no thread count from 2 up to a million divides it and equal parts must
    // leave a remainder.
    QTest::newRow("not a multiple of the threads") << 1000003ull << 0ull;
    QTest::newRow("below the minimum: on this thread") << 500ull << 1000ull;
}

void TestParallel::everyIndexOnce()
{
    QFETCH(qulonglong, count);
    QFETCH(qulonglong, minimum);
    // Atomic because parts may run at once: an index handed out twice must count 2, not lose an
    // increment. All start at zero.
    std::vector<std::atomic<int>> visits(count);
    std::atomic<bool> outside = false;
    inParallel(count, minimum, [&](std::size_t begin, std::size_t end) {
        // Checked before indexing, so a bad part can't write past visits; an empty part passes.
        // The flag carries the failure to the test function, where QVERIFY can return from it.
        if (begin > end || end > count) {
            outside = true;
            return;
        }
        for (std::size_t i = begin; i < end; ++i)
            ++visits[i];
    });
    QVERIFY(!outside);
    for (std::size_t i = 0; i < count; ++i)
        QCOMPARE(visits[i].load(), 1);
}

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_parallel.moc"
