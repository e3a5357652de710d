// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Convert.h"
#include "platform/Errors.h"

#include "support/NoLeakedWindows.h"

#include <QTest>

// Pins down which texts StrToInt accepts and what it raises for the rest. The valid rows pair a
// text with its value; the invalid rows hold only a text, which must raise EConvertError with that
// text quoted unchanged in the message. Accepted are leading spaces, one sign, and then decimal
// digits or a hex number after $, x or 0x, in either case of letters.
class TestConvert : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { QVERIFY(noWindowLeaked()); }

    void valid_data();
    void valid();
    void invalid_data();
    void invalid();
};

void TestConvert::valid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("decimal") << "120" << 120;
    QTest::newRow("leading zeros") << "0090" << 90;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("minus") << "-30" << -30;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("leading spaces") << "   42" << 42;
    QTest::newRow("spaces before the sign") << "  -5" << -5;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // 2147483648 does not fit an int, so the literal is written as a long long and narrowed after
    // the minus is applied.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("many leading zeros") << "000000000000002147483647" << 2147483647;
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("x hex") << "x1f" << 31;
    QTest::newRow("X hex") << "X10" << 16;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("0X hex") << "0XaB" << 171;
    // Hex digits are taken as a 32-bit pattern, not as a magnitude: with all bits set the result
    // is -1.
    QTest::newRow("hex all ones") << "$FFFFFFFF" << -1;
    QTest::newRow("hex top bit") << "$80000000" << int(-2147483648LL);
    QTest::newRow("hex largest positive") << "0x7fffffff" << 2147483647;
    QTest::newRow("minus hex") << "-$10" << -16;
    // The sign acts on the finished pattern: $FFFFFFFF is -1, and its negation is 1.
    QTest::newRow("minus hex all ones") << "-$FFFFFFFF" << 1;
    QTest::newRow("plus hex") << "+0x10" << 16;
    QTest::newRow("hex leading zeros") << "$0000000000FF" << 255;
    QTest::newRow("spaces before hex") << "  $A" << 10;
}

void TestConvert::valid()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text), value);
}

void TestConvert::invalid_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "   ";
    QTest::newRow("sign only") << "-";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("space after the sign") << "- 1";
    QTest::newRow("leading tab") << "\t42";
    QTest::newRow("trailing space") << "12 ";
    QTest::newRow("trailing letters") << "12a";
    QTest::newRow("letters") << "abc";
    QTest::newRow("inner space") << "1 000";
    QTest::newRow("decimal point") << "12.50";
    // Decimal text must fit the signed range, whereas the same magnitude in hex, $80000000, is
    // valid and gives the smallest int.
    QTest::newRow("one above the largest") << "2147483648";
    QTest::newRow("one below the smallest") << "-2147483649";
    QTest::newRow("far too large") << "99999999999999999999";
    QTest::newRow("hex prefix alone") << "$";
    QTest::newRow("0x alone") << "0x";
    QTest::newRow("hex over 32 bits") << "$100000000";
    QTest::newRow("hex with a bad digit") << "$1G";
    QTest::newRow("hex letters after decimal") << "1F";
    QTest::newRow("two hex prefixes") << "$x1";
    // Unicode classes these as decimal digits, so a check by QChar::isDigit would let them
    // through; only ASCII digits count.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0661\u0662");
    QTest::newRow("full-width digits") << QString::fromUtf8("\uFF11");
    // The escape takes exactly four hex digits, so this is U+00A0 followed by the digit 1.
    QTest::newRow("leading non-breaking space") << QString::fromUtf8("\u00A01");
    QTest::newRow("percent sign") << "%1";
}

void TestConvert::invalid()
{
    QFETCH(QString, text);
    try {
        StrToInt(text);
        QFAIL("no error raised");
    } catch (const EConvertError &e) {
        // Joined with + because the text may itself hold %1, as the last row does, and must appear
        // in the message as it is.
        QCOMPARE(e.message(),
                 QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
    }
}

QTEST_MAIN(TestConvert)
#include "tst_convert.moc"
