#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A catalogue made for one test: a temporary working directory into which the test puts its
// drawings (folder cviceni) and text files (folder text). The previous working directory comes
// back when the fixture goes.
class CatalogueFixture {
public:
    CatalogueFixture();
    ~CatalogueFixture();
    CatalogueFixture(const CatalogueFixture &) = delete;
    CatalogueFixture &operator=(const CatalogueFixture &) = delete;

    bool isValid() const;

    // Writes the image as a JPEG into cviceni/name.
    void addDrawing(const QString &name, const QImage &image);
    // A catalogue-sized drawing of one colour.
    void addDrawing(const QString &name, const QColor &colour);
    // Any file, at a path relative to the catalogue; missing folders are made.
    void addFile(const QString &path, const QByteArray &bytes);
    void addFolder(const QString &path);

    static QImage solid(const QColor &colour, QSize size = QSize(240, 450));
    // A drawing whose catalogue-sized part has four quadrants of the colours of quadrantColour;
    // whatever lies beyond 240 x 450 is black.
    static QImage quadrants(QSize size);
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    static QColor quadrantColour(int quadrant);

    // Whether two colours differ by no more than JPEG's loss in any channel.
    static bool similar(const QColor &a, const QColor &b);

private:
    QString m_previousDir;
    QTemporaryDir m_dir;
};
