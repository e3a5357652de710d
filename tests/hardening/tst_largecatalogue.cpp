// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue of ten thousand drawings: the picker's start-up lists and sorts them all, and
// decodes only the one it shows.

#include "HardeningSupport.h"
#include "support/PickerScope.h"

#include "catalogue/VzorGUI.h"
#include "platform/Jpeg.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

namespace {

constexpr int DrawingCount = 10000;
// Besides the numbered drawings: the first entry and the blank drawing.
constexpr int Numbered = DrawingCount - 2;

QByteArray tinyJpeg(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return Jpeg::encode(image);
}

// Numbered drawings spelled in mixed case, so that only a sort that ignores case puts them in
// the order of their numbers.
QString numberedName(int n)
{
    const QChar letter = n % 2 ? u'K' : u'k';
    const QString extension = n % 3 ? QStringLiteral(".JPG") : QStringLiteral(".jpg");
    return letter + QStringLiteral("%1").arg(n, 5, 10, QChar(u'0')) + extension;
}

// Written in an order unlike the sorted one. The first entry, "a-start.jpg", is red and has a
// text file; every hundredth drawing has one too. When damagedAfterFirst is set, every drawing
// but the first holds bytes that no decoder takes.
bool writeCatalogue(bool damagedAfterFirst)
{
    const QByteArray sound = tinyJpeg(Qt::blue);
    const QByteArray drawing = damagedAfterFirst ? QByteArray("not a JPEG at all") : sound;
    bool ok = writeFile(QStringLiteral("cviceni/a-start.jpg"), tinyJpeg(Qt::red)) &&
              writeFile(QStringLiteral("text/a-start.TXT"), "Začátek\r\nprvní řádek\r\n") &&
              writeFile(QStringLiteral("cviceni/empty.jpg"), drawing);
    for (int i = 0; ok && i < Numbered; ++i) {
        const int n = (i * 7919) % Numbered; // 7919 is prime to the count: each number once
        ok = writeFile(QStringLiteral("cviceni/") + numberedName(n), drawing);
        if (ok && n % 100 == 0)
            ok = writeFile(QStringLiteral("text/%1.txt").arg(numberedName(n).chopped(4)),
                           QByteArray("Cvičení ") + QByteArray::number(n));
    }
    return ok;
}

QColor shownColour(const TForm2 &dialog)
{
    return dialog.ui.Image1->pixmap().toImage().pixelColor(2, 2);
}

} // namespace

class TestLargeCatalogue : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void listsAndSortsEveryDrawing();
    void decodesOnlyTheDrawingShown();
};

void TestLargeCatalogue::listsAndSortsEveryDrawing()
{
    WorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(writeCatalogue(false));
    ReporterRecorder reporter;

    PickerScope picker;
    QCOMPARE(reporter.errors, QStringList());
    QCOMPARE(SeznamVzoru.size(), DrawingCount);
    QCOMPARE(SeznamVzoru[0], QStringLiteral("a-start.jpg"));
    QCOMPARE(SeznamVzoru[1], QStringLiteral("empty.jpg"));
    for (int n = 0; n < Numbered; ++n)
        QCOMPARE(SeznamVzoru[n + 2], numberedName(n));
    QCOMPARE(AktualniVzor, 0);
    QCOMPARE(PosledniVzor, DrawingCount - 1);

    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Začátek"));
    QCOMPARE(picker.dialog.DejPopis(), QStringList{QStringLiteral("první řádek")});
    QVERIFY(qRed(shownColour(picker.dialog).rgb()) > 200);

    // Back from the first entry wraps round to the last one, which has no text file.
    QTest::mouseClick(picker.dialog.ui.ZpetButton, Qt::LeftButton);
    QCOMPARE(AktualniVzor, DrawingCount - 1);
    QCOMPARE(picker.dialog.ui.Name->text(), numberedName(Numbered - 1));
    QVERIFY(qBlue(shownColour(picker.dialog).rgb()) > 200);
    QCOMPARE(reporter.errors, QStringList());
}

// Were any other drawing decoded at start-up, its damage would be reported; the next entry
// shows that it is.
void TestLargeCatalogue::decodesOnlyTheDrawingShown()
{
    WorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(writeCatalogue(true));
    ReporterRecorder reporter;

    PickerScope picker;
    QCOMPARE(reporter.errors, QStringList());
    QCOMPARE(SeznamVzoru.size(), DrawingCount);
    QCOMPARE(picker.dialog.ui.Name->text(), QStringLiteral("Začátek"));

    QTest::mouseClick(picker.dialog.ui.VpredButton, Qt::LeftButton);
    QCOMPARE(reporter.errors.size(), 1);
    QVERIFY2(reporter.errors[0].startsWith(QLatin1String("JPEG error #")),
             qPrintable(reporter.errors[0]));
}

QTEST_MAIN(TestLargeCatalogue)
#include "tst_largecatalogue.moc"
