/*
 * Gives a test a throwaway folder as its working directory and makes the pictures that go into it.
 * The constructor remembers the old directory and enters the new one, and the destructor goes
 * back. The writing methods use relative paths, so they reach the catalogue only while the working
 * directory has not been changed. Colour checks allow for what JPEG alters.
 */
#include "CatalogueFixture.h"

#include "platform/Jpeg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <cstdlib>

CatalogueFixture::CatalogueFixture()
    : m_previousDir(QDir::currentPath())
{
    if (m_dir.isValid())
        QDir::setCurrent(m_dir.path());
}

CatalogueFixture::~CatalogueFixture()
{
    // Done before m_dir deletes the folder, as members are destroyed after this body.
    QDir::setCurrent(m_previousDir);
}

bool CatalogueFixture::isValid() const
{
    // The canonical path is compared because a temporary folder may be reached through a symbolic
    // link.
    return m_dir.isValid() && QDir::currentPath() == QDir(m_dir.path()).canonicalPath();
}

void CatalogueFixture::addDrawing(const QString &name, const QImage &image)
{
    addFile(QStringLiteral("cviceni/") + name, Jpeg::encode(image));
}

void CatalogueFixture::addDrawing(const QString &name, const QColor &colour)
{
    addDrawing(name, solid(colour));
}

void CatalogueFixture::addFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void CatalogueFixture::addFolder(const QString &path)
{
    QDir().mkpath(path);
}

QImage CatalogueFixture::solid(const QColor &colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage CatalogueFixture::quadrants(QSize size)
{
    QImage image = solid(Qt::black, size);
    QPainter painter(&image);
    painter.fillRect(0, 0, 120, 225, quadrantColour(0));
    painter.fillRect(120, 0, 120, 225, quadrantColour(1));
    painter.fillRect(0, 225, 120, 225, quadrantColour(2));
    painter.fillRect(120, 225, 120, 225, quadrantColour(3));
    return image;
}

QColor CatalogueFixture::quadrantColour(int quadrant)
{
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    return colours[quadrant];
}

bool CatalogueFixture::similar(const QColor &a, const QColor &b)
{
    // Per channel: 200 against 240 still passes, 200 against 241 does not.
    constexpr int tolerance = 40;
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
