// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary folder made the working directory while it lives (the previous one comes back),
// with helpers to put a catalogue and other files into it.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir &) = delete;
    WorkDir &operator=(const WorkDir &) = delete;

    // Whether the folder was made and is the working directory now.
    bool isValid() const;
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Makes the folder the working directory again, where several are used in turn.
    void enter() const;

    // The entries of a folder (relative to this one, or anywhere by its full path), hidden ones
    // included, sorted by name.
    QStringList entries(const QString &folder = QStringLiteral(".")) const;

    // Writes the image as a JPEG into cviceni/name.
    void addDrawing(const QString &name, const QImage &image);
    // A catalogue-sized drawing of one colour.
    void addDrawing(const QString &name, const QColor &colour);
    // Any file, at a path relative to the folder; missing folders are made.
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

// Writes the bytes to the path, making the folders it needs; false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);
// The file's bytes, or none when it cannot be read.
QByteArray readFile(const QString &path);
