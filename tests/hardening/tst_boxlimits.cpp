// SPDX-License-Identifier: GPL-3.0-or-later
// Texts longer than a line edit holds by default (32767 characters): the program's boxes put
// no limit on the length of what they hold, so such a text reaches the plan whole.

#include "HardeningSupport.h"
#include "support/PickerScope.h"

#include "plan/Trenink.h"
#include "platform/Jpeg.h"
#include "sheet/Cviceni.h"
#include "sheet/Hlavicka.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"
#include "wizard/GUI.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

// Longer than QLineEdit's default maximum length.
constexpr int Long = 40000;

QLineEdit *editOf(QWidget *box)
{
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(box);
}

} // namespace

class TestBoxLimits : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void rowBoxesHoldLongTexts();
    void mainWindowBoxesHoldLongTexts_data();
    void mainWindowBoxesHoldLongTexts();
    void pickerTakesALongNameWhole();
};

void TestBoxLimits::rowBoxesHoldLongTexts()
{
    TCviceni row;
    for (QLineEdit *box : {row.FMinutEdit, row.FKomentar}) {
        box->setText(QString(Long, u'7'));
        QCOMPARE(box->text().size(), Long);
    }
}

void TestBoxLimits::mainWindowBoxesHoldLongTexts_data()
{
    QTest::addColumn<QString>("box");
    for (const char *box :
         {"DelkaTreninku", "NazevDruzstva", "Obdobi", "Mikrocyklus", "Datum", "SirkaObrazku"})
        QTest::newRow(box) << QString::fromLatin1(box);
}

void TestBoxLimits::mainWindowBoxesHoldLongTexts()
{
    QFETCH(QString, box);
    WorkDir work;
    QVERIFY(work.isValid());
    ReporterRecorder reporter;
    TForm1 window;
    QLineEdit *edit = editOf(window.findChild<QWidget *>(box));
    QVERIFY(edit);

    edit->setText(QString(Long, u'7'));
    QCOMPARE(edit->text().size(), Long);
}

// A first line of any length is taken whole as the name, however wide the name box is.
void TestBoxLimits::pickerTakesALongNameWhole()
{
    WorkDir work;
    QVERIFY(work.isValid());
    QImage image(240, 450, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(writeFile(QStringLiteral("cviceni/a.jpg"), Jpeg::encode(image)));
    const QByteArray name(Long, 'n');
    QVERIFY(writeFile(QStringLiteral("text/a.txt"), name + "\r\npopis\r\n"));
    ReporterRecorder reporter;

    const PickerScope picker;
    QCOMPARE(reporter.errors, QStringList());
    QCOMPARE(picker.dialog.ui.Name->text().size(), Long);
}

QTEST_MAIN(TestBoxLimits)
#include "tst_boxlimits.moc"
