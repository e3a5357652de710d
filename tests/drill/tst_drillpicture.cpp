// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue picture is legible at its own size: step badges big enough to read, every line
// and outline standing out from the floor.
#include "drill/DrillPicture.h"
#include "drill/Palette.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>

namespace {

double luminance(const QColor &colour)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A long pass across the rink, with the step number or without.
Drill passWithStep(int order)
{
    Drill drill = Drill::blank();
    drill.panels[0].moves.append({MoveKind::Pass, {QPointF(2, 28), QPointF(18, 28)}, order});
    return drill;
}

QRect changedArea(const QImage &a, const QImage &b)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class TestDrillPicture : public QObject {
    Q_OBJECT

private slots:
    void stepBadgeIsLegible_data();
    void stepBadgeIsLegible();
    void everyLineStandsOutFromTheFloor_data();
    void everyLineStandsOutFromTheFloor();
};

void TestDrillPicture::stepBadgeIsLegible_data()
{
    QTest::addColumn<int>("order");
    for (const int order : {1, 7, 10, 20})
        QTest::newRow(qPrintable(QString::number(order))) << order;
}

void TestDrillPicture::stepBadgeIsLegible()
{
    QFETCH(int, order);
    const QImage plain = DrillPicture::render(passWithStep(0));
    const QImage badged = DrillPicture::render(passWithStep(order));
    const QRect badge = changedArea(plain, badged);
    QVERIFY2(badge.width() >= 15 && badge.height() >= 15,
             qPrintable(QStringLiteral("%1 × %2").arg(badge.width()).arg(badge.height())));
    // The digits: the dark pixels inside the ring.
    const QPointF centre = QRectF(badge).center();
    const double inside = badge.width() / 2.0 - 3;
    QRect digits;
    for (int y = badge.top(); y <= badge.bottom(); ++y) {
        for (int x = badge.left(); x <= badge.right(); ++x) {
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) < inside &&
                QColor(badged.pixel(x, y)).lightness() < 160)
                digits |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY2(digits.height() >= 9, qPrintable(QString::number(digits.height())));
}

void TestDrillPicture::everyLineStandsOutFromTheFloor_data()
{
    QTest::addColumn<QColor>("colour");
    // Lines, outlines and the symbols that have none of their own. The light fills inside an
    // outline (goalkeeper, cone) and the zone's shading are not lines.
    const QList<std::pair<const char *, QColor>> colours = {
        {"boards", Palette::Boards},
        {"markings", Palette::Marking},
        {"goal", Palette::Goal},
        {"attacker", Palette::Attacker},
        {"attacker's edge", Palette::AttackerEdge},
        {"defender", Palette::Defender},
        {"defender's edge", Palette::DefenderEdge},
        {"goalkeeper's edge", Palette::GoalkeeperEdge},
        {"coach", Palette::Coach},
        {"cone's edge", Palette::ConeEdge},
        {"ball", Palette::Ball},
        {"move", Palette::Move},
        {"opponent's move", Palette::DefenderMove},
        {"goalkeeper's move", Palette::GoalkeeperMove},
    };
    for (const auto &[name, colour] : colours)
        QTest::newRow(name) << colour;
}

void TestDrillPicture::everyLineStandsOutFromTheFloor()
{
    QFETCH(QColor, colour);
    const double ratio = contrast(colour, Palette::Floor);
    QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(TestDrillPicture)
#include "tst_drillpicture.moc"
