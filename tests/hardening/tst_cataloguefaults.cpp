// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue whose every drawing is missing or damaged: the picker's start-up reports it and
// the program runs on; choosing an exercise in a drawn slot then fails before the picker is
// shown and leaves the slot as it was.

#include "HardeningSupport.h"
#include "support/PickerScope.h"

#include "catalogue/CviceniSNakresem.h"
#include "catalogue/VzorGUI.h"
#include "platform/Errors.h"
#include "platform/Jpeg.h"
#include "support/NoLeakedWindows.h"
#include "support/RecordingCanvas.h"
#include "support/ReporterRecorder.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

const QString Title = QStringLiteral("Cvičení 1:");
const QString ListError = QStringLiteral("List index out of bounds (0)");
const QString JpegError = QStringLiteral("JPEG error #");

QByteArray drawing(const QColor &colour)
{
    QImage image(240, 450, QImage::Format_RGB32);
    image.fill(colour);
    return Jpeg::encode(image);
}

const QStringList Names = {QStringLiteral("a.jpg"), QStringLiteral("B.JPG"),
                           QStringLiteral("empty.jpg")};

// Writes each of the catalogue's drawings as the bytes given.
bool writeDrawings(const QByteArray &bytes)
{
    for (const QString &name : Names) {
        if (!writeFile(QStringLiteral("cviceni/") + name, bytes))
            return false;
    }
    return writeFile(QStringLiteral("text/a.txt"), "Alfa\r\npopis\r\n");
}

// Each drawing a link to a file that opens but cannot be read.
bool linkDrawingsToUnreadable()
{
    if (!QDir().mkpath(QStringLiteral("cviceni")))
        return false;
    for (const QString &name : Names) {
        if (!QFile::link(QStringLiteral("/proc/self/mem"), QStringLiteral("cviceni/") + name))
            return false;
    }
    return true;
}

bool makeDrawingsFolders()
{
    for (const QString &name : Names) {
        if (!QDir().mkpath(QStringLiteral("cviceni/") + name))
            return false;
    }
    return true;
}

using Setup = std::function<bool()>;

// A drawn slot as the plan makes it.
struct Slot {
    Slot() { row.NastavNazev(Title); }
    TCviceniSNakresem row;
};

void checkUnchanged(const Slot &slot)
{
    QCOMPARE(slot.row.FVybrat->text(), QStringLiteral("Vybrat/Vytvořit"));
    QVERIFY(!slot.row.FOdstranit->isEnabled());
    QCOMPARE(slot.row.DejNazev(), Title);
    QCOMPARE(slot.row.FMinuty, 0);
    QCOMPARE(slot.row.FObrazek, QStringLiteral("cviceni/empty.jpg"));
    QCOMPARE(slot.row.FPopis, QStringList());
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestCatalogueFaults : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void noDrawingCanBeShown_data();
    void noDrawingCanBeShown();
    void foldersNamedLikeDrawings();
    void drawingsDeletedAfterStartUp();
};

void TestCatalogueFaults::noDrawingCanBeShown_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("error");

    QTest::newRow("no catalogue folder") << Setup([] { return true; }) << ListError;
    QTest::newRow("empty catalogue folder")
        << Setup([] { return QDir().mkdir(QStringLiteral("cviceni")); }) << ListError;
    QTest::newRow("no file named like a drawing") << Setup([] {
        return writeFile(QStringLiteral("cviceni/a.jpeg"), drawing(Qt::red)) &&
               writeFile(QStringLiteral("cviceni/b.png"), "png") &&
               writeFile(QStringLiteral("text/a.txt"), "Alfa\r\n");
    }) << ListError;
    QTest::newRow("every drawing damaged")
        << Setup([] { return writeDrawings("this is no JPEG, only text"); }) << JpegError;
    QTest::newRow("every drawing empty")
        << Setup([] { return writeDrawings(QByteArray()); }) << JpegError;
    QTest::newRow("every drawing cut short") << Setup([] {
        const QByteArray whole = drawing(Qt::red);
        return writeDrawings(whole.left(whole.size() / 2));
    }) << JpegError;
    QTest::newRow("every drawing unreadable") << Setup(linkDrawingsToUnreadable) << JpegError;
}

void TestCatalogueFaults::noDrawingCanBeShown()
{
    QFETCH(Setup, setup);
    QFETCH(QString, error);
    WorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(setup());
    ReporterRecorder reporter;

    // Start-up: the error is shown, and the picker is made all the same.
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QCOMPARE(reporter.errors.size(), 1);
    QVERIFY2(reporter.errors[0].startsWith(error), qPrintable(reporter.errors[0]));
    QVERIFY(!dialog.isVisible());

    Slot slot;
    {
        ModalGuard guard;
        QTest::mouseClick(slot.row.FVybrat, Qt::LeftButton);
        QCOMPARE(guard.shown, QStringList());
    }
    QCOMPARE(reporter.errors.size(), 2);
    QCOMPARE(reporter.errors[1], reporter.errors[0]);
    checkUnchanged(slot);

    // The program runs on: browsing fails the same way, and nothing else breaks.
    QTest::mouseClick(dialog.ui.VpredButton, Qt::LeftButton);
    QCOMPARE(reporter.errors.size(), 3);
    QVERIFY2(reporter.errors[2].startsWith(error), qPrintable(reporter.errors[2]));
}

// Sub-folders are listed like drawings; having no picture to show, the picker shows their names
// and the previous picture.
void TestCatalogueFaults::foldersNamedLikeDrawings()
{
    WorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(makeDrawingsFolders());
    ReporterRecorder reporter;

    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QCOMPARE(reporter.errors, QStringList());
    QCOMPARE(SeznamVzoru, Names);
    QCOMPARE(dialog.ui.Name->text(), QStringLiteral("a.jpg"));

    Slot slot;
    {
        ModalGuard guard;
        QTest::mouseClick(slot.row.FVybrat, Qt::LeftButton);
        QCOMPARE(guard.shown, QStringList{QStringLiteral("TForm2")});
    }
    QCOMPARE(reporter.errors, QStringList());
    checkUnchanged(slot);
}

// A drawing taken after it was deleted: the picker still offers its name, and the plan's
// drawing then fails on it, naming it.
void TestCatalogueFaults::drawingsDeletedAfterStartUp()
{
    WorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(writeDrawings(drawing(Qt::red)));
    ReporterRecorder reporter;
    PickerScope picker;
    TForm2 &dialog = picker.dialog;
    QCOMPARE(reporter.errors, QStringList());
    for (const QString &name : Names)
        QVERIFY(QFile::remove(QStringLiteral("cviceni/") + name));

    Slot slot;
    {
        ModalGuard guard;
        QTimer::singleShot(0, &dialog, [&] {
            QCOMPARE(dialog.ui.Name->text(), QStringLiteral("Alfa"));
            QTest::mouseClick(dialog.ui.OKButton, Qt::LeftButton);
        });
        QTest::mouseClick(slot.row.FVybrat, Qt::LeftButton);
    }
    QCOMPARE(reporter.errors, QStringList());
    QCOMPARE(slot.row.DejNazev(), QStringLiteral("Alfa"));
    QCOMPARE(slot.row.FObrazek, QStringLiteral("cviceni/a.jpg"));

    TRecordingCanvas canvas;
    try {
        slot.row.VykresliObrazek(canvas, 198, 371, 4, 30);
        QFAIL("a deleted drawing was drawn");
    } catch (const EFOpenError &e) {
        QVERIFY2(e.message().contains(QLatin1String("cviceni/a.jpg")), qPrintable(e.message()));
    }
    QCOMPARE(canvas.calls(TRecordingCanvas::Op::CopyRect).size(), 0);
}

QTEST_MAIN(TestCatalogueFaults)
#include "tst_cataloguefaults.moc"
