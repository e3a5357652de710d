// SPDX-License-Identifier: GPL-3.0-or-later
// List files of a hundred thousand lines, and a line of a megabyte: every entry arrives, in
// file order, in the reader and in the main window's combo boxes.

#include "HardeningSupport.h"

#include "platform/TextFile.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"
#include "wizard/GUI.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace {

// Builds list files in memory from numbered entries and checks that the reader, and the combo
// boxes filled from the same kind of files, give them back. The generator writes encoded bytes
// while the expected text is made separately, so decoding is tested and not just compared with
// itself. Entry n carries its own number and belongs at index n - 1, so a lost, doubled or
// misplaced line shows up as a wrong number or count.
constexpr int LineCount = 100000;

// "Družstvo č. n" in Windows-1250 (ž is 0x9E, č is 0xE8) or in UTF-8.
QByteArray entry(int n, bool utf8)
{
    const QByteArray number = QByteArray::number(n);
    return utf8 ? QByteArray("Dru\xC5\xBEstvo \xC4\x8D. ") + number
                : QByteArray("Dru\x9Estvo \xE8. ") + number;
}

QString expectedEntry(int n)
{
    return QStringLiteral("Družstvo č. %1").arg(n);
}

// With endsWithLineEnd false the last entry stops at the end of the bytes. Both forms must read as
// LineCount lines, so a final line end may not yield an extra empty one. In Windows-1250 with CR
// LF throughout, the list takes 1,888,895 bytes.
QByteArray hugeList(const QByteArray &lineEnd, bool utf8, bool endsWithLineEnd)
{
    QByteArray bytes = utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (int n = 1; n <= LineCount; ++n) {
        bytes += entry(n, utf8);
        if (n < LineCount || endsWithLineEnd)
            bytes += lineEnd;
    }
    return bytes;
}

} // namespace

class TestLargeLists : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function and data row, when the test's local window is already
    // destroyed.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void readsAHugeList_data();
    void readsAHugeList();
    void readsALineOfAMegabyte();
    void mainWindowOffersEveryEntry();
    void aHugeListDropsDownWithEveryEntry();
};

void TestLargeLists::readsAHugeList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << hugeList("\r\n", false, true);
    QTest::newRow("LF, no line end at the end") << hugeList("\n", false, false);
    QTest::newRow("CR") << hugeList("\r", false, true);
    QTest::newRow("UTF-8 with BOM, CR LF") << hugeList("\r\n", true, true);
}

void TestLargeLists::readsAHugeList()
{
    QFETCH(QByteArray, bytes);
    WorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(writeFile(QStringLiteral("druzstva.txt"), bytes));

    const QStringList lines = TextFile::readLines(QStringLiteral("druzstva.txt"));
    // A wrong count ends the test here, before the indexing below could run past the end.
    QCOMPARE(lines.size(), LineCount);
    QCOMPARE(lines.first(), expectedEntry(1));
    // Index 49999 must hold entry 50000: a check in the middle, which the two ends would not
    // cover.
    QCOMPARE(lines[LineCount / 2 - 1], expectedEntry(LineCount / 2));
    QCOMPARE(lines.last(), expectedEntry(LineCount));
}

void TestLargeLists::readsALineOfAMegabyte()
{
    WorkDir work;
    QVERIFY(work.isValid());
    const QByteArray line(1000000, 'a');
    // UTF-8 without a BOM, and a last line without a line end: the accented words must still
    // decode.
    QVERIFY(writeFile(QStringLiteral("obdobi.txt"), "první\r\n" + line + "\r\nposlední"));

    const QStringList lines = TextFile::readLines(QStringLiteral("obdobi.txt"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("první"));
    // QVERIFY keeps the long strings out of the failure message.
    QVERIFY(lines[1] == QString::fromLatin1(line));
    QCOMPARE(lines[2], QStringLiteral("poslední"));
}

void TestLargeLists::mainWindowOffersEveryEntry()
{
    WorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(writeFile(QStringLiteral("druzstva.txt"), hugeList("\r\n", false, true)));
    QVERIFY(writeFile(QStringLiteral("obdobi.txt"), hugeList("\n", true, false)));
    // Must exist before the window, whose start-up reads the lists and may report errors.
    ReporterRecorder reporter;

    TForm1 window;
    for (QComboBox *box : {window.ui.NazevDruzstva, window.ui.Obdobi}) {
        QCOMPARE(box->count(), LineCount);
        QCOMPARE(box->itemText(0), expectedEntry(1));
        QCOMPARE(box->itemText(LineCount - 1), expectedEntry(LineCount));
        // Filling a box selects nothing: its text stays empty until the user picks.
        QCOMPARE(box->currentText(), QString());
    }
    QCOMPARE(reporter.errors, QStringList());
}

// The list is laid out a batch of rows at a time while it is open: it shows its first entries at
// once, and the keys reach its last one, picked as any other.
void TestLargeLists::aHugeListDropsDownWithEveryEntry()
{
    WorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(writeFile(QStringLiteral("druzstva.txt"), hugeList("\r\n", false, true)));
    // Only one list file is written here, and the absent obdobi.txt must not count as an error.
    ReporterRecorder reporter;
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.ui.NextButton->click();
    QComboBox *box = window.ui.NazevDruzstva;

    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    // Retried, as the first rows may not be laid out yet when the popup becomes visible.
    QTRY_COMPARE(list->indexAt(QPoint(1, 1)).data().toString(), expectedEntry(1));
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentText(), expectedEntry(LineCount));
    QCOMPARE(box->currentIndex(), LineCount - 1);

    box->showPopup();
    QTRY_VERIFY(list->isVisible());
    // Reopened, the list must be scrolled to the entry picked before, its last row.
    QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
    // Home goes to row 0 and Down to row 1, which holds entry 2.
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentText(), expectedEntry(2));
    QCOMPARE(reporter.errors, QStringList());
}

QTEST_MAIN(TestLargeLists)
#include "tst_largelists.moc"
