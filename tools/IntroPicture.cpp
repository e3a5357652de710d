// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntroPicture.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector3D>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

const QColor Ground(0xd9, 0xd9, 0xd9);
const QColor Ink(0x24, 0x24, 0x24);
const QColor FaintInk(0x5a, 0x5a, 0x5a);

QPolygonF boardsOutline()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(-10, 0, 20, 40), 1.5, 1.5);
    return path.toSubpathPolygons().first();
}

// A camera looking down at the rink from beyond one of its corners. Rink metres: x across
// (-10 to 10), y along (0 at the near end boards to 40), z up.
class Camera {
public:
    Camera(const QVector3D &eye, const QVector3D &target, double focal, const QPointF &centre)
        : m_eye(eye)
        , m_forward((target - eye).normalized())
        , m_right(QVector3D::crossProduct(m_forward, QVector3D(0, 0, 1)).normalized())
        , m_up(QVector3D::crossProduct(m_right, m_forward))
        , m_focal(focal)
        , m_centre(centre)
    {
    }

    // The camera at eye looking at target, zoomed and moved so that the floor outline fills
    // the frame's width or height.
    static Camera fitted(const QVector3D &eye, const QVector3D &target, const QPolygonF &outline,
                         const QRectF &frame)
    {
        const QRectF unit = Camera(eye, target, 1, QPointF()).project(outline).boundingRect();
        const double focal = std::min(frame.width() / unit.width(), frame.height() / unit.height());
        return Camera(eye, target, focal, frame.center() - unit.center() * focal);
    }

    QPointF project(const QVector3D &p) const
    {
        const QVector3D d = p - m_eye;
        const double depth = QVector3D::dotProduct(d, m_forward);
        return m_centre +
               QPointF(QVector3D::dotProduct(d, m_right), -QVector3D::dotProduct(d, m_up)) *
                   (m_focal / depth);
    }

    QPolygonF project(const QPolygonF &floorLine, double height = 0) const
    {
        QPolygonF shown;
        for (const QPointF &p : floorLine)
            shown.append(project(QVector3D(float(p.x()), float(p.y()), float(height))));
        return shown;
    }

private:
    QVector3D m_eye, m_forward, m_right, m_up;
    double m_focal;
    QPointF m_centre;
};

QPolygonF rect(double x1, double y1, double x2, double y2)
{
    return QPolygonF(QList<QPointF>{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

QPolygonF cross(double x, double y)
{
    constexpr double arm = 0.3;
    return QPolygonF(
        {{x - arm, y - arm}, {x + arm, y + arm}, {x, y}, {x - arm, y + arm}, {x + arm, y - arm}});
}

// The floor markings, thin and grey: centre line, goal creases, goalkeeper areas and the
// face-off dots beside the goals.
void drawMarkings(QPainter &painter, const Camera &camera)
{
    painter.setPen(QPen(FaintInk, 1.0));
    painter.drawPolyline(camera.project(QPolygonF(QList<QPointF>{{-10, 20}, {10, 20}})));
    for (const double end : {0.0, 40.0}) {
        const double direction = end == 0 ? 1 : -1;
        const auto y = [&](double fromEnd) { return end + direction * fromEnd; };
        painter.drawPolyline(camera.project(rect(-2.5, y(2.85), 2.5, y(6.85))));
        painter.drawPolyline(camera.project(rect(-1.25, y(3.5), 1.25, y(4.5))));
        for (const double x : {-8.5, 8.5})
            painter.drawPolyline(camera.project(cross(x, y(3.5))));
    }
}

// The boards, half a metre high, with the joints of their two-metre sections.
void drawBoards(QPainter &painter, const Camera &camera)
{
    painter.setPen(QPen(Ink, 1.0));
    for (int y = 2; y < 40; y += 2) {
        for (const float x : {-10.0f, 10.0f})
            painter.drawLine(camera.project(QVector3D(x, float(y), 0)),
                             camera.project(QVector3D(x, float(y), 0.5f)));
    }
    const QPolygonF outline = boardsOutline();
    painter.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(camera.project(outline));
    painter.drawPolyline(camera.project(outline, 0.5));
}

// A goal on the goal line 3.5 m from the end boards: 1.6 m wide, 1.15 m high, 0.65 m deep at
// the floor and 0.4 m at the top, its net hatched.
void drawGoal(QPainter &painter, const Camera &camera, double end)
{
    const double direction = end == 0 ? 1 : -1;
    const double line = end + direction * 3.5;
    const auto p = [&](double x, double depth, double z) {
        return camera.project(QVector3D(float(x), float(line - direction * depth), float(z)));
    };
    constexpr double post = 0.8;
    constexpr double height = 1.15;

    painter.setPen(QPen(FaintInk, 0.8));
    for (int strand = 0; strand <= 8; ++strand) {
        const double x = -post + strand * 0.2;
        painter.drawLine(p(x, 0.65, 0), p(x, 0.25, height));
    }
    painter.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF(
        QList<QPointF>{p(-post, 0, 0), p(-post, 0, height), p(post, 0, height), p(post, 0, 0)}));
    painter.setPen(QPen(Ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF(
        QList<QPointF>{p(-post, 0, 0), p(-post, 0.65, 0), p(post, 0.65, 0), p(post, 0, 0)}));
    painter.drawPolyline(QPolygonF(
        {p(-post, 0, height), p(-post, 0.4, height), p(post, 0.4, height), p(post, 0, height)}));
    for (const double x : {-post, post})
        painter.drawLine(p(x, 0.65, 0), p(x, 0.4, height));
}

void drawRink(QPainter &painter, const Camera &camera)
{
    drawMarkings(painter, camera);
    drawBoards(painter, camera);
    drawGoal(painter, camera, 0);
    drawGoal(painter, camera, 40);
}

// A stick lying on the floor, seen from the side, drawn about its heel: the blade runs to the
// right of it, the shaft up to the left.
void drawStick(QPainter &painter, const QPointF &heel, double tilt)
{
    constexpr double shaftLength = 200;
    constexpr double half = 5;
    constexpr double gripLength = 62;
    painter.save();
    painter.translate(heel);
    painter.rotate(tilt);

    painter.setPen(QPen(Ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Ground);
    painter.save();
    painter.rotate(-128);
    painter.drawRoundedRect(QRectF(-6, -half, shaftLength, 2 * half), 2.5, 2.5);
    painter.setPen(QPen(Ink, 1.2, Qt::SolidLine, Qt::RoundCap));
    // The grip's tape wound round the end of the shaft.
    painter.drawLine(QPointF(shaftLength - gripLength, -half),
                     QPointF(shaftLength - gripLength, half));
    for (double x = shaftLength - gripLength + 6; x < shaftLength - 8; x += 7)
        painter.drawLine(QPointF(x - 2.5, half), QPointF(x + 2.5, -half));
    painter.restore();

    QPainterPath blade;
    blade.moveTo(-6, -5);
    blade.cubicTo(QPointF(20, -1), QPointF(48, -4), QPointF(66, -14));
    blade.cubicTo(QPointF(74, -18), QPointF(80, -8), QPointF(74, -2));
    blade.cubicTo(QPointF(56, 12), QPointF(22, 16), QPointF(-4, 10));
    blade.cubicTo(QPointF(-12, 8), QPointF(-12, -3), QPointF(-6, -5));
    painter.setPen(QPen(Ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(blade);
    // The slots of the blade.
    painter.setPen(QPen(Ink, 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double x = 8 + i * 11.5;
        const double top = 1.5 - i * i * 0.35;
        painter.drawLine(QPointF(x, top), QPointF(x + 3, top + 7));
    }
    painter.restore();
}

// A floorball: a hollow ball with 26 round holes, drawn as the ellipses that the holes on the
// side facing us make.
void drawBall(QPainter &painter, const QPointF &centre, double radius)
{
    painter.setPen(QPen(Ink, 2.0));
    painter.setBrush(QColor(0xf2, 0xf2, 0xf2));
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Ground.darker(150));
    painter.setPen(QPen(Ink, 1.2));
    constexpr int holes = 26;
    const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
    for (int i = 0; i < holes; ++i) {
        const double z = 1 - (i + 0.5) * 2 / holes;
        const double ring = std::sqrt(1 - z * z);
        const double a = i * golden + 0.4;
        // Tilt the ball so that no hole sits dead in the middle.
        const QVector3D hole(float(ring * std::cos(a)), float(z), float(ring * std::sin(a)));
        if (hole.z() < 0.15f)
            continue;
        const QPointF at = centre + QPointF(hole.x(), hole.y()) * radius;
        const double size = radius * 0.15;
        painter.save();
        painter.translate(at);
        painter.rotate(std::atan2(hole.y(), hole.x()) * 180 / std::numbers::pi);
        painter.drawEllipse(QPointF(0, 0), size * hole.z(), size);
        painter.restore();
    }
}

} // namespace

QImage IntroPicture::render()
{
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const Camera camera = Camera::fitted(QVector3D(-26, -24, 24), QVector3D(0, 19, 0),
                                         boardsOutline(), QRectF(10, 14, 265, 200));
    drawRink(painter, camera);
    drawStick(painter, QPointF(150, 306), -6);
    drawBall(painter, QPointF(246, 290), 21);
    return image;
}

QByteArray IntroPicture::encode(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The default error handler reports and exits, which is what a tool should do.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}
