// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QByteArray>
#include <QIODevice>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <map>
#include <set>
#include <vector>

// A paint engine that writes what is painted on one page as a PDF file: rectangles, lines and
// paths in solid colours, pictures as JPEG, and text as text in the TrueType faces Qt lays it out
// in, each embedded with the glyphs the page uses. It is what a plan's page needs, written in
// a fraction of the time Qt's own PDF engine takes, which looks up every character of the basic
// plane in each face it embeds. Transparency, gradients, patterns and dashes are not kept: a
// translucent colour is painted opaque, a dashed pen solid.
class PdfEngine : public QPaintEngine {
public:
    PdfEngine(QIODevice &device, const QPageLayout &layout, int resolution);

    void setCreator(const QString &creator) { m_creator = creator; }
    void setTitle(const QString &title) { m_title = title; }

    bool begin(QPaintDevice *device) override;
    // Writes the whole file to the device; false when the device refuses some of it.
    bool end() override;
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override;

    void drawRects(const QRect *rects, int count) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &position, const QTextItem &item) override;

private:
    // A face of the page's text, with what the page shows of it.
    struct PageFace {
        int face;
        std::set<quint16> glyphs;
        std::map<quint16, char32_t> characters;
    };
    struct PageImage {
        qint64 key;
        QSize size;
        QByteArray jpeg;
    };

    void number(double value);
    void point(QPointF p);
    void setFillColour(const QColor &colour);
    void setStroke();
    void setColour(const QColor &colour, QColor &current, const char *op);
    void setStyle(int value, int &current, const char *op);
    void pathElements(const QPainterPath &path);
    void paintPath(const QPainterPath &path, bool fill, bool stroke);
    bool useBrushAndPen(bool &fill, bool &stroke);
    void paint(bool fill, bool stroke, bool evenOdd);
    void updateClip();
    void closeClip();
    void forgetSettings();
    int pageFace(int face);
    int pageImage(const QImage &image);
    QByteArray document() const;
    QByteArray pageContent() const;

    QIODevice &m_device;
    QPageLayout m_layout;
    int m_resolution;
    QString m_creator;
    QString m_title;

    QByteArray m_content;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    bool m_clipped = false;
    // What the content has last set, so that each is written only when it changes.
    QColor m_fillColour;
    QColor m_strokeColour;
    double m_lineWidth = -1;
    int m_cap = -1;
    int m_join = -1;

    std::vector<PageFace> m_faces;
    std::vector<PageImage> m_images;
};
