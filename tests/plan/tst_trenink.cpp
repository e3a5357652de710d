// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/RadkyPlanu.h"
#include "plan/Trenink.h"

#include "catalogue/CviceniSNakresem.h"
#include "page/PainterCanvas.h"
#include "platform/Jpeg.h"
#include "sheet/Cviceni.h"
#include "support/ActiveWindow.h"
#include "support/ForwardingCanvas.h"
#include "support/NoLeakedWindows.h"
#include "support/RecordingCanvas.h"
#include "support/ReporterRecorder.h"
#include "support/WorkDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <array>
#include <limits>
#include <memory>
#include <optional>

using Op = TRecordingCanvas::Op;

namespace {

// The position in this array is the same index as in RadkyPlanu; rowExitsRecomputeTheGame depends
// on that when it takes a row number from the table and looks the widget up here.
std::array<TCviceni *, 9> radkyVPoradi(const TTrenink &plan)
{
    return plan.Radky();
}

// Every row but the game, in plan order.
QList<TCviceni *> radkyMimoHru(const TTrenink &plan)
{
    // Without the game eight rows remain, so positions after it move down by one: the fitness row
    // is sixth here but seventh in the full plan, counting from 0.
    QList<TCviceni *> radky;
    for (const TRadekPlanu &popis : RadkyPlanu) {
        if (!popis.hra)
            radky << popis.radek(plan);
    }
    return radky;
}

// The rows' titles as the coach sees them, stated here on their own so that the construction
// test checks the plan's table of rows against them.
const QStringList Nazvy = {
    QStringLiteral("Rozběhání a protažení:"),
    QStringLiteral("Základní rozchytání brankářů:"),
    QStringLiteral("Cvičení 1:"),
    QStringLiteral("Cvičení 2:"),
    QStringLiteral("Cvičení 3:"),
    QStringLiteral("Cvičení 4:"),
    QStringLiteral("Hra:"),
    QStringLiteral("Trénink fyzické kondice:"),
    QStringLiteral("Závěrečný výklus:"),
};

// Where the plan's own parts of the page start, found from what the header leaves behind.
struct Rozvrzeni {
    int separatorY;
    int picturesY;
    int entriesY;
};

// Takes v and p from the caller instead of deriving them, so a test states its own expected units.
// With v = 4 and p = 371, a header ending at y puts the separator at y + 12, the pictures at y +
// 40 and the entries at y + 439.
Rozvrzeni rozvrzeni(const TTrenink &plan, int width, int height, int v, int p)
{
    // The header is drawn on a throwaway canvas just to learn where it ends; the recording under
    // test gains no calls from it.
    TRecordingCanvas probe;
    int y = 3 * v;
    // y goes in as the header's top and comes back moved below it, so the sums that follow must
    // come after this call.
    plan.FHlavicka.Vykresli(probe, width, height, y);
    const int separatorY = y + 3 * v;
    const int picturesY = separatorY + 7 * v;
    return {separatorY, picturesY, picturesY + p + 7 * v};
}

// The calls the plan makes after its four pictures: the entries.
QList<TRecordingCanvas::Call> poObrazcich(const TRecordingCanvas &canvas)
{
    const QList<TRecordingCanvas::Call> &calls = canvas.calls();
    // With no picture recorded this stays -1 and mid(0) returns the whole recording, so an empty
    // result also means that a picture was the last thing drawn.
    qsizetype last = -1;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls[i].op == Op::CopyRect)
            last = i;
    }
    return calls.mid(last + 1);
}

// A text counts only when it equals a title exactly, which leaves out minutes such as "10 min" and
// the descriptions. The result keeps drawing order and would show a title drawn twice.
QStringList nakreslenaJmena(const TRecordingCanvas &canvas)
{
    QStringList jmena;
    for (const TRecordingCanvas::Call &call : poObrazcich(canvas)) {
        if (Nazvy.contains(call.text))
            jmena << call.text;
    }
    return jmena;
}

} // namespace

class TestTrenink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this after each test function and each of its data rows, so a window left
    // behind is reported against the case that left it.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void construction();
    void rowsDieOnceWhoeverGoesFirst_data();
    void rowsDieOnceWhoeverGoesFirst();

    void budget_data();
    void budget();
    void rowExitsRecomputeTheGame_data();
    void rowExitsRecomputeTheGame();
    void leavingTheGameRowDoesNotRecompute();

    void pageGeometry_data();
    void pageGeometry();
    void entriesInPlanOrderByTheSkipRule();
    void emptyPlanDrawsOnlyFrameHeaderSeparatorAndPictures();
    void longPlanOnShortPageIsCutNotPaged();
    void uncoveredPartOfACellIsWhite();

private:
    // Optional so that the directory lives from initTestCase to cleanupTestCase, not as long as
    // the test object.
    std::optional<WorkDir> m_work;
};

void TestTrenink::initTestCase()
{
    // The drawn slots' pictures are loaded from the working directory.
    m_work.emplace();
    // A failure here makes Qt Test skip the test functions, which could not draw without the
    // pictures.
    QVERIFY(m_work->isValid());
    m_work->addDrawing(QStringLiteral("empty.jpg"), Qt::white);
}

void TestTrenink::cleanupTestCase()
{
    m_work.reset();
}

void TestTrenink::construction()
{
    const TTrenink plan;
    QCOMPARE(plan.FDelka, 120);

    // Each field holds the row of its title, in plan order.
    const std::array<TCviceni *, 9> pole = {plan.FRozbehani, plan.FRozchytani, plan.FCviceni1,
                                            plan.FCviceni2,  plan.FCviceni3,   plan.FCviceni4,
                                            plan.FHra,       plan.FKondice,    plan.FVyklus};
    // Compares pointers, so it checks the identity and order of the rows, not merely that their
    // contents look alike.
    QCOMPARE(plan.Radky(), pole);
    QStringList nazvy;
    for (const TCviceni *radek : pole) {
        QVERIFY(radek);
        // A new row belongs to no widget; until a window adopts it, the plan alone is there to
        // delete it.
        QCOMPARE(radek->parentWidget(), nullptr);
        QCOMPARE(radek->FMinuty, 0);
        nazvy << radek->DejNazev();
    }
    QCOMPARE(nazvy, Nazvy);
    // The drawn slots' first titles are the ones they return to when cleared.
    QCOMPARE(plan.FCviceni1->FPuvodniNazev, Nazvy[2]);
    QCOMPARE(plan.FCviceni4->FPuvodniNazev, Nazvy[5]);

    const QLineEdit *hra = plan.FHra->FMinutEdit;
    // The game's minutes are computed from the other rows, so its box takes no typing.
    QVERIFY(!hra->isEnabled());
    QCOMPARE(hra->x(), 163);
    QCOMPARE(hra->width(), 30);
    const QLineEdit *jiny = plan.FKondice->FMinutEdit;
    QVERIFY(jiny->isEnabled());
    // QRect::right() is left + width - 1, so the game's box ends at 163 + 30 - 1 = 192 and the
    // ordinary boxes must end there too, keeping the column aligned.
    QCOMPARE(hra->geometry().right(), jiny->geometry().right());
    QCOMPARE(hra->y(), jiny->y());
    QCOMPARE(hra->height(), jiny->height());
}

void TestTrenink::rowsDieOnceWhoeverGoesFirst_data()
{
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<bool>("windowFirst");
    QTest::newRow("in a window, window first") << true << true;
    QTest::newRow("in a window, plan first") << true << false;
    QTest::newRow("never placed") << false << false;
}

// Rows can have two owners, the plan and a parent window. QPointer turns null when its row is
// destroyed, which shows that nothing leaks; a second delete of the same row would be undefined
// behaviour and most likely crash here.
void TestTrenink::rowsDieOnceWhoeverGoesFirst()
{
    QFETCH(bool, inWindow);
    QFETCH(bool, windowFirst);
    auto plan = std::make_unique<TTrenink>();
    auto window = std::make_unique<QWidget>();
    std::vector<QPointer<TCviceni>> radky;
    for (TCviceni *radek : radkyVPoradi(*plan)) {
        radky.emplace_back(radek);
        if (inWindow)
            radek->setParent(window.get());
    }

    if (windowFirst)
        window.reset();
    // After the window went first, its child rows are already gone and the plan must notice that.
    // In the other order, each deleted row leaves its parent's child list, so the window finds
    // nothing to delete.
    plan.reset();
    // Does nothing when the window was already reset above.
    window.reset();
    for (const QPointer<TCviceni> &radek : radky)
        QVERIFY(radek.isNull());
}

// The game gets 120 minus the sum of the other eight, and may go below zero: eight at 20 give 120
// - 160 = -40. The uneven row adds up to 50 + 60 + 10 = 120 and leaves exactly 0.
void TestTrenink::budget_data()
{
    QTest::addColumn<QList<int>>("others");
    QTest::addColumn<int>("game");

    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    QTest::newRow("nothing planned") << QList<int>(8, 0) << 120;
    QTest::newRow("eight at 10") << QList<int>(8, 10) << 40;
    QTest::newRow("exactly used up") << QList<int>({50, 0, 20, 20, 20, 0, 5, 5}) << 0;
    QTest::newRow("eight at 20") << QList<int>(8, 20) << -40;
    // Beyond the integer range the remainder does not wrap around into a positive game.
    QTest::newRow("two at 2000000000")
        << QList<int>({2000000000, 0, 0, 0, 0, 0, 0, 2000000000}) << Min;
    // The true remainder is 120 + 8 × 2147483648 = 17179869304, which is held at the largest int.
    QTest::newRow("hugely negative") << QList<int>(8, Min) << Max;
}

void TestTrenink::budget()
{
    QFETCH(QList<int>, others);
    QFETCH(int, game);
    TTrenink plan;
    plan.FHra->NastavMinuty(500); // the game's own minutes never count
    const QList<TCviceni *> radky = radkyMimoHru(plan);
    // Guards the loop below, which indexes both lists up to 7.
    QCOMPARE(radky.size(), 8);
    for (int i = 0; i < 8; ++i)
        radky[i]->NastavMinuty(others[i]);

    plan.PrepocitejHru();
    QCOMPARE(plan.FHra->FMinuty, game);
    QCOMPARE(plan.FHra->FMinutEdit->text(), QString::number(game));
}

// The game row is left out because leaving it must not recompute; that has its own test.
void TestTrenink::rowExitsRecomputeTheGame_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(RadkyPlanu.size()); ++i) {
        if (!RadkyPlanu[i].hra)
            QTest::newRow(qPrintable(RadkyPlanu[i].nazev.toString())) << i;
    }
}

// Follows the real path of an edit: typing, focus leaving the box, the row's exit, then the plan's
// new sum. The index selects which row is edited; the others stay at 0.
void TestTrenink::rowExitsRecomputeTheGame()
{
    QFETCH(int, index);
    TTrenink plan;
    QWidget window;
    window.resize(560, 300);
    int top = 0;
    for (TCviceni *radek : radkyVPoradi(plan)) {
        radek->setParent(&window);
        radek->move(2, top);
        radek->show();
        top += 25;
    }
    // A target for the focus that belongs to no row, so clicking it really leaves the edited row.
    auto *outside = new QLineEdit(&window);
    outside->move(2, top);
    // Widgets get keyboard focus only in the active window, so the clicks below would have no
    // effect on focusWidget() without this.
    QVERIFY(activateWindow(window));

    ReporterRecorder recorder;
    QLineEdit *minuty = radkyVPoradi(plan)[index]->FMinutEdit;
    QTest::mouseClick(minuty, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), minuty);
    // A value no sum here can produce. It must survive the typing and vanish on exit, which tells
    // a recomputation from a leftover number.
    plan.FHra->NastavMinuty(-999);
    minuty->selectAll();
    QTest::keyClicks(minuty, QStringLiteral("035"));
    QCOMPARE(plan.FHra->FMinuty, -999);

    QTest::mouseClick(outside, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), outside);
    // The box's own exit stored the cleaned number before the row's exit summed it up.
    QCOMPARE(plan.FHra->FMinuty, 85);
    QCOMPARE(plan.FHra->FMinutEdit->text(), QStringLiteral("85"));
    QVERIFY(recorder.errors.isEmpty());
}

// Uses the comment field because the game's minutes box is disabled and cannot take the focus.
void TestTrenink::leavingTheGameRowDoesNotRecompute()
{
    TTrenink plan;
    QWidget window;
    window.resize(560, 80);
    plan.FHra->setParent(&window);
    plan.FHra->show();
    auto *outside = new QLineEdit(&window);
    outside->move(2, 40);
    QVERIFY(activateWindow(window));

    // Setting minutes from code does not recompute by itself. The game therefore stays at 0, while
    // a recomputation on exit would give 120 - 50 = 70.
    plan.FRozbehani->NastavMinuty(50);
    QTest::mouseClick(plan.FHra->FKomentar, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), plan.FHra->FKomentar);
    QTest::keyClicks(plan.FHra->FKomentar, QStringLiteral("zapas"));
    QTest::mouseClick(outside, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), outside);

    QCOMPARE(plan.FHra->FMinuty, 0);
    QCOMPARE(plan.FHra->FMinutEdit->text(), QStringLiteral("0"));
}

// The expected values fit together: q is the width less 2u, split in four, and p is q × 1.875. For
// 800 that is (800 - 8) / 4 = 198 and 371.25, rounded to 371.
void TestTrenink::pageGeometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("p");

    QTest::newRow("default saved picture") << 800 << 1131 << 4 << 4 << 198 << 371;
    QTest::newRow("A4 at 600 dpi") << 4960 << 7016 << 26 << 26 << 1227 << 2301;
    // 196 x 1.875 = 367.5 and 204 x 1.875 = 382.5: halves go to the even neighbour.
    QTest::newRow("half rounds down") << 792 << 1131 << 4 << 4 << 196 << 368;
    QTest::newRow("half rounds up") << 824 << 1131 << 4 << 4 << 204 << 382;
}

void TestTrenink::pageGeometry()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, u);
    QFETCH(int, v);
    QFETCH(int, q);
    QFETCH(int, p);

    const TTrenink plan;
    TRecordingCanvas canvas;
    // A pen colour and font unlike the plan's own, so the checks after drawing prove that the plan
    // sets both itself.
    canvas.SetPenColor(Qt::red);
    canvas.SetFontName(QStringLiteral("Times"));
    plan.Vykresli(canvas, width, height);

    const QList<TRecordingCanvas::Call> &calls = canvas.calls();
    QVERIFY(!calls.isEmpty());
    QCOMPARE(calls.first().op, Op::Rectangle);
    // For a rectangle x2 and y2 are the opposite corner, whereas for the pictures below the same
    // fields hold width and height.
    QCOMPARE(
        QRect(QPoint(calls.first().x, calls.first().y), QPoint(calls.first().x2, calls.first().y2)),
        QRect(QPoint(0, 0), QPoint(width, height)));
    QCOMPARE(calls.first().penWidth, u);
    QCOMPARE(canvas.FontName(), QStringLiteral("Arial"));
    QCOMPARE(canvas.PenColor(), QColor(Qt::black));

    // The header comes right after the frame, from 3v down.
    QCOMPARE(calls.at(1).op, Op::TextOut);
    QCOMPARE(calls.at(1).y, 3 * v);

    const Rozvrzeni r = rozvrzeni(plan, width, height, v, p);
    const QList<TRecordingCanvas::Call> lines = canvas.calls(Op::Line);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(QLine(lines[0].x, lines[0].y, lines[0].x2, lines[0].y2),
             QLine(0, r.separatorY, width, r.separatorY));
    QCOMPARE(lines[0].penWidth, 2 * u);

    const QList<TRecordingCanvas::Call> pictures = canvas.calls(Op::CopyRect);
    QCOMPARE(pictures.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The cells touch and fill the space between the frame's sides: with u = 4 and q = 198
        // they start at 4, 202, 400 and 598, and the last ends at 796, which is 800 - u.
        QCOMPARE(QRect(pictures[i].x, pictures[i].y, pictures[i].x2, pictures[i].y2),
                 QRect(u + i * q, r.picturesY, q, p));
    }
}

// An entry is drawn when it has positive minutes or some text, be it a comment or a slot's
// description. Rows are filled out of order here, so the expected order can come only from the
// plan.
void TestTrenink::entriesInPlanOrderByTheSkipRule()
{
    TTrenink plan;
    plan.FVyklus->FKomentar->setText(QStringLiteral("volně"));
    plan.FHra->NastavMinuty(30);
    plan.FCviceni2->NastavMinuty(5);
    plan.FRozbehani->NastavMinuty(10);
    plan.FCviceni3->FPopis << QStringLiteral("přihrávky v trojicích");
    plan.FKondice->NastavMinuty(-5); // negative and without a comment: skipped

    TRecordingCanvas canvas;
    plan.Vykresli(canvas, 800, 1131);

    QCOMPARE(nakreslenaJmena(canvas),
             QStringList({Nazvy[0], Nazvy[3], Nazvy[4], Nazvy[6], Nazvy[8]}));
    // The first entry stands 7v below the pictures.
    const TRecordingCanvas::Call first = poObrazcich(canvas).first();
    QCOMPARE(first.text, QStringLiteral("10 min"));
    // The units 4 and 371 are those of the 800 × 1131 page in pageGeometry_data.
    QCOMPARE(first.y, rozvrzeni(plan, 800, 1131, 4, 371).entriesY);
}

void TestTrenink::emptyPlanDrawsOnlyFrameHeaderSeparatorAndPictures()
{
    const TTrenink plan;
    TRecordingCanvas canvas;
    plan.Vykresli(canvas, 800, 1131);

    // The counts below are needed too, since an empty canvas would also pass this check.
    QVERIFY(poObrazcich(canvas).isEmpty());
    QCOMPARE(canvas.calls(Op::Rectangle).size(), 1);
    QCOMPARE(canvas.calls(Op::Line).size(), 1);
    QCOMPARE(canvas.calls(Op::CopyRect).size(), 4);
}

void TestTrenink::longPlanOnShortPageIsCutNotPaged()
{
    TTrenink plan;
    const QString dlouhy = QStringList(60, QStringLiteral("rychlé kombinace")).join(u' ');
    for (TCviceni *radek : radkyVPoradi(plan)) {
        radek->NastavMinuty(10);
        // Slots with a drawing take their long text in the description, the other rows in the
        // comment field; the cast returns null for the latter.
        if (auto *nakres = qobject_cast<TCviceniSNakresem *>(radek))
            nakres->FPopis << dlouhy;
        else
            radek->FKomentar->setText(dlouhy);
    }
    constexpr int Height = 600;
    TRecordingCanvas canvas;
    plan.Vykresli(canvas, 800, Height);

    QCOMPARE(nakreslenaJmena(canvas), Nazvy);
    QCOMPARE(canvas.calls(Op::Rectangle).size(), 1);
    // Drawing runs on past the bottom edge rather than stopping or starting a new page, which
    // would show as a second frame.
    QVERIFY(canvas.calls().last().y > Height);
}

// Notes where a real drawing put the separator and the first picture cell.
class SeparatorAndCell : public TForwardingCanvas {
public:
    using TForwardingCanvas::TForwardingCanvas;

    // Each call overwrites the last height, so the value is the separator's only while the plan
    // draws no other line after it.
    void MoveTo(int x, int y) override
    {
        separatorY = y;
        TForwardingCanvas::MoveTo(x, y);
    }
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect) override
    {
        // Keeps the first picture's cell; the three later ones find it set.
        if (cell.isNull())
            cell = dest;
        TForwardingCanvas::CopyRect(dest, source, sourceRect);
    }

    int separatorY = -1;
    QRect cell;
};

// On a page so short that its vertical unit is 0, the picture cells begin on the separator and
// cover the lower half of its line. A drawing a quarter of the cell's size leaves the rest of
// its cell white, the separator's line included.
void TestTrenink::uncoveredPartOfACellIsWhite()
{
    QVERIFY(writeFile(QStringLiteral("cviceni/maly.jpg"),
                      Jpeg::encode(WorkDir::solid(Qt::red, QSize(120, 225)))));
    TTrenink plan;
    for (TCviceniSNakresem *slot : {plan.FCviceni1, plan.FCviceni2, plan.FCviceni3, plan.FCviceni4})
        slot->FObrazek = QStringLiteral("cviceni/maly.jpg");
    constexpr int Width = 800;
    constexpr int Height = 100;
    // Half of the separator's pen, which is 2u = 8 wide, lies on each side of its y. Going u / 2 =
    // 2 pixels up or down therefore stays within the line.
    const int u = 4;
    QImage page(Width, Height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    TPainterCanvas canvas(painter);
    SeparatorAndCell watch(canvas);
    plan.Vykresli(watch, Width, Height);
    // Painting must be finished before the pixels are read.
    painter.end();

    const QRect cell = watch.cell;
    // The pictures start 7v below the separator, and with v = 0 that is the separator's own y.
    QCOMPARE(cell.top(), watch.separatorY);
    const int inLine = watch.separatorY + u / 2;
    const int aboveCell = watch.separatorY - u / 2;
    // JPEG is lossy, so red is compared loosely, while the white and black checks are exact. In a
    // cell 198 wide the samples fall 49 and 148 pixels from its left edge, the first on the
    // drawing and the second beside it.
    QVERIFY(WorkDir::similar(page.pixelColor(cell.left() + cell.width() / 4, inLine), Qt::red));
    QCOMPARE(page.pixelColor(cell.left() + 3 * cell.width() / 4, inLine), QColor(Qt::white));
    // The line is there where no cell lies over it.
    QCOMPARE(page.pixelColor(cell.left() + 3 * cell.width() / 4, aboveCell), QColor(Qt::black));
}

// Creates the QApplication that the widgets need before the test object runs.
QTEST_MAIN(TestTrenink)
#include "tst_trenink.moc"
