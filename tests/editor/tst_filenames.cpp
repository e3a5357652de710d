// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FileNames.h"

#include <QTest>

// Runs a table of free-text names through FileNames::fromName and compares each result with the
// expected file name, which FileNames::isValid must accept too.
class TestFileNames : public QObject {
    Q_OBJECT

private slots:
    void fromName_data();
    void fromName();
};

void TestFileNames::fromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Czech") << QStringLiteral("Přečíslení 2 na 1")
                           << QStringLiteral("precisleni-2-na-1");
    QTest::newRow("capitals") << QStringLiteral("ŽLUŤOUČKÝ KŮŇ") << QStringLiteral("zlutoucky-kun");
    QTest::newRow("marks and spaces")
        << QStringLiteral("  Hra / 3:3 (obrana)?  ") << QStringLiteral("hra-3-3-obrana");
    // Leading dots and slashes leave no hyphen behind, and the inner slash becomes one.
    QTest::newRow("path") << QStringLiteral("../../etc/passwd") << QStringLiteral("etc-passwd");
    // With nothing usable left, a fixed word stands in for an empty result.
    QTest::newRow("no letters") << QStringLiteral("→ …") << QStringLiteral("cviceni");
    QTest::newRow("blank drawing") << QStringLiteral("Empty") << QStringLiteral("empty-1");
    QTest::newRow("device") << QStringLiteral("CON") << QStringLiteral("con-1");
    // Reserved words get "-1" only on a whole match, so "Conin" below stays as it is.
    QTest::newRow("port's name") << QStringLiteral("LPT0") << QStringLiteral("lpt0-1");
    QTest::newRow("no device") << QStringLiteral("Conin") << QStringLiteral("conin");
    QTest::newRow("long") << QString(70, u'a') << QString(60, u'a');
    // The hyphenated form has 61 characters; cutting it to 60 would end in the hyphen, which is
    // dropped too, leaving 59.
    QTest::newRow("long, cut at a gap")
        << QString(59, u'a') + QStringLiteral(" b") << QString(59, u'a');
}

void TestFileNames::fromName()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    QCOMPARE(FileNames::fromName(name), fileName);
    QVERIFY(FileNames::isValid(fileName));
}

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
