// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DeviceNames.h"

#include <QTest>

// Runs a table of file names through DeviceNames::isWindowsDevice and compares each answer with
// the expected one. The rows fix the rules: letter case is ignored, the part before the first dot
// decides, and a space is dropped before that dot but not at the start or inside.
class TestDeviceNames : public QObject {
    Q_OBJECT

private slots:
    void isWindowsDevice_data();
    void isWindowsDevice();
};

void TestDeviceNames::isWindowsDevice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("device");
    QTest::newRow("console") << "con" << true;
    QTest::newRow("console with an extension") << "con.jpg" << true;
    QTest::newRow("capitals") << "CON.JPG" << true;
    QTest::newRow("mixed case, two extensions") << "Nul.tar.gz" << true;
    QTest::newRow("space before the dot") << "aux .txt" << true;
    QTest::newRow("printer") << "prn.drill" << true;
    QTest::newRow("serial port") << "COM1.txt" << true;
    QTest::newRow("printer port 9") << "lpt9" << true;
    // A superscript digit counts as a port number too: U+00B2 is a raised 2.
    QTest::newRow("port with a superscript") << QString::fromUtf8("com\u00b2.jpg") << true;
    QTest::newRow("console's output") << "CONOUT$.txt" << true;
    QTest::newRow("longer name") << "console.jpg" << false;
    // The part before the dot has to match as a whole: com10 begins like com1 but is an ordinary
    // name.
    QTest::newRow("port 10") << "com10.jpg" << false;
    QTest::newRow("port without number") << "lpt.txt" << false;
    QTest::newRow("device name after the dot") << "kruh.con" << false;
    QTest::newRow("space inside") << "c on.jpg" << false;
    QTest::newRow("leading space") << " con.jpg" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Czech drill") << QString::fromUtf8("přihrávky.jpg") << false;
}

void TestDeviceNames::isWindowsDevice()
{
    QFETCH(QString, name);
    QFETCH(bool, device);
    QCOMPARE(DeviceNames::isWindowsDevice(name), device);
}

QTEST_GUILESS_MAIN(TestDeviceNames)
#include "tst_devicenames.moc"
