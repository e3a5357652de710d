// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkDir.h"

#include "platform/Jpeg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <cstdlib>

// Gives a test a temporary current directory and fills it with files, folders and encoded
// drawings. The constructor enters the folder and the destructor returns to the previous one. The
// add functions resolve relative paths against the current directory, not against m_dir, so where
// several of these objects are alive enter() must come first.
WorkDir::WorkDir()
    : m_previousDir(QDir::currentPath())
{
    if (m_dir.isValid())
        QDir::setCurrent(m_dir.path());
}

WorkDir::~WorkDir()
{
    // Runs before m_dir is destroyed and its folder deleted, as some systems refuse to remove the
    // current directory.
    QDir::setCurrent(m_previousDir);
}

bool WorkDir::isValid() const
{
    // The current path may come back with symbolic links resolved, so the temporary path is made
    // canonical before the two are compared.
    return m_dir.isValid() && QDir::currentPath() == QDir(m_dir.path()).canonicalPath();
}

void WorkDir::addDrawing(const QString &name, const QImage &image)
{
    addFile(QStringLiteral("cviceni/") + name, Jpeg::encode(image));
}

void WorkDir::addDrawing(const QString &name, const QColor &colour)
{
    addDrawing(name, solid(colour));
}

void WorkDir::enter() const
{
    QDir::setCurrent(m_dir.path());
}

QStringList WorkDir::entries(const QString &folder) const
{
    return QDir(QDir(m_dir.path()).filePath(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

void WorkDir::addFile(const QString &path, const QByteArray &bytes)
{
    writeFile(path, bytes);
}

void WorkDir::addFolder(const QString &path)
{
    QDir().mkpath(path);
}

QImage WorkDir::solid(const QColor &colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage WorkDir::quadrants(QSize size)
{
    QImage image = solid(Qt::black, size);
    QPainter painter(&image);
    // The tiles have a fixed size: in a 300 x 500 image the strips right of 240 and below 450 stay
    // black.
    painter.fillRect(0, 0, 120, 225, quadrantColour(0));
    painter.fillRect(120, 0, 120, 225, quadrantColour(1));
    painter.fillRect(0, 225, 120, 225, quadrantColour(2));
    painter.fillRect(120, 225, 120, 225, quadrantColour(3));
    return image;
}

QColor WorkDir::quadrantColour(int quadrant)
{
    // The index is used unchecked, so it must be 0 to 3.
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    return colours[quadrant];
}

bool WorkDir::similar(const QColor &a, const QColor &b)
{
    // Counted for each channel by itself: a red of 255 matches 215 but not 214.
    constexpr int tolerance = 40;
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
