// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Rounding.h"

#include "support/NoLeakedWindows.h"

#include <QTest>
#include <climits>

// Pins the rounding functions to tables of worked values. Halves go to the even neighbour, and the
// page and picture tables contain sizes whose exact quotient or product is a half or close to one.
// Each data slot feeds the test slot of the same name, and the window check runs once after the
// last of them.
class TestRounding : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { QVERIFY(noWindowLeaked()); }

    void roundHalfEven_data();
    void roundHalfEven();
    void pageUnits_data();
    void pageUnits();
    void pictureHeight_data();
    void pictureHeight();
};

void TestRounding::roundHalfEven_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("0.5 to 0") << 0.5L << qint64(0);
    QTest::newRow("1.5 to 2") << 1.5L << qint64(2);
    QTest::newRow("2.5 to 2") << 2.5L << qint64(2);
    QTest::newRow("-2.5 to -2") << -2.5L << qint64(-2);
    QTest::newRow("-3.5 to -4") << -3.5L << qint64(-4);
    QTest::newRow("just above a half") << 2.5000001L << qint64(3);
    QTest::newRow("just below a half") << 2.4999999L << qint64(2);
    // Exact in extended precision: 367.5 and 382.5.
    QTest::newRow("196 x 1.875") << 196 * 1.875L << qint64(368);
    // 382.5 lies between 382 and 383 and goes down to the even 382, while 367.5 above goes up to
    // 368.
    QTest::newRow("204 x 1.875") << 204 * 1.875L << qint64(382);
    QTest::newRow("beyond 32 bits") << 6000000000.5L << qint64(6000000000);
}

void TestRounding::roundHalfEven()
{
    QFETCH(long double, value);
    QFETCH(qint64, expected);
    // The leading colons reach the free function; without them the slot of the same name would
    // hide it.
    QCOMPARE(::roundHalfEven(value), expected);
}

void TestRounding::pageUnits_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");

    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("95: half of 190 goes to 0") << 95 << 0 << 0;
    // The expected values fit size / 190 for u and size / 265 for v: 285 / 190 is 1.5, which goes
    // to 2, and 285 / 265 is about 1.08, which goes to 1.
    QTest::newRow("285: 1.5 goes to 2") << 285 << 2 << 1;
    QTest::newRow("475: 2.5 goes to 2") << 475 << 2 << 2;
    QTest::newRow("800") << 800 << 4 << 3;
    QTest::newRow("1131") << 1131 << 6 << 4;
    QTest::newRow("132: below half of 265") << 132 << 1 << 0;
    QTest::newRow("133: above half of 265") << 133 << 1 << 1;
    QTest::newRow("1325: 5.0 exactly") << 1325 << 7 << 5;
    QTest::newRow("INT_MAX") << INT_MAX << 11302546 << 8103712;
}

void TestRounding::pageUnits()
{
    QFETCH(int, size);
    QFETCH(int, u);
    QFETCH(int, v);
    QCOMPARE(pageUnitU(size), u);
    QCOMPARE(pageUnitV(size), v);
}

void TestRounding::pictureHeight_data()
{
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");

    QTest::newRow("800") << qint64(800) << qint64(1131);
    QTest::newRow("1000") << qint64(1000) << qint64(1414);
    QTest::newRow("250") << qint64(250) << qint64(354);
    QTest::newRow("750") << qint64(750) << qint64(1060);
    // The rows fit a factor of 1.414, and 2750 times that is 3888.5 on paper, whose even neighbour
    // is 3888. The expected 3889 therefore depends on how the product is computed, so a change to
    // exact decimal arithmetic would break this row.
    QTest::newRow("2750") << qint64(2750) << qint64(3889);
    QTest::newRow("0") << qint64(0) << qint64(0);
    QTest::newRow("-800") << qint64(-800) << qint64(-1131);
    QTest::newRow("INT_MAX needs 64 bits") << qint64(INT_MAX) << qint64(3036541877);
}

void TestRounding::pictureHeight()
{
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QCOMPARE(::pictureHeight(width), height);
}

QTEST_MAIN(TestRounding)
#include "tst_rounding.moc"
