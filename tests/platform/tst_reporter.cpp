// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Reporter.h"

#include "support/NoLeakedWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

// Checks the text, text format and icon of the boxes Reporter opens. Each row opens a real modal
// box, reads it from a timer callback while it is up, closes it, and compares the values
// afterwards. The window check then runs after each row, so a box left open is blamed on its own
// row.
class TestReporter : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void boxesShowTheirTextAsItIs_data();
    void boxesShowTheirTextAsItIs();
};

void TestReporter::boxesShowTheirTextAsItIs_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString file =
        QStringLiteral("Cannot open file \"cviceni/<b>x</b> & y.jpg\". No such file");
    // The error row expects a full stop added after the text; the message row expects its text
    // unchanged.
    QTest::newRow("error") << true << file << file + u'.';
    QTest::newRow("message") << false << QStringLiteral("<i>Pozor</i> & dost")
                             << QStringLiteral("<i>Pozor</i> & dost");
}

// The real boxes, looked at while they are open and closed with their OK button.
void TestReporter::boxesShowTheirTextAsItIs()
{
    QFETCH(bool, error);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    QString seen;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Queued before the box opens, because the Reporter call blocks in the box's own event loop
    // and the callback can run only there.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = box->text();
        format = box->textFormat();
        icon = box->icon();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    if (error)
        Reporter::showError(text);
    else
        Reporter::showMessage(text);

    QCOMPARE(seen, shown);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(icon, error ? QMessageBox::Critical : QMessageBox::NoIcon);
}

QTEST_MAIN(TestReporter)
#include "tst_reporter.moc"
