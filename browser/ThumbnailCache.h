// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCache>
#include <QImage>
#include <QString>

// Thumbnails of the catalogue's drawings, kept where other programs keep theirs: the
// freedesktop.org thumbnail cache (~/.cache/thumbnails, or $XDG_CACHE_HOME/thumbnails; on
// Windows the cache folder of the local application data). A thumbnail is the "large" one, at
// most 256 pixels high or wide, stored as large/<MD5 of the file's URI>.png with the drawing's
// URI and modification time in the PNG's Thumb::URI and Thumb::MTime text chunks; a stored one
// whose keys no longer match its drawing is made again. Drawings are decoded at reduced size,
// only when a thumbnail is asked for, and the latest thumbnails are also kept in memory.
class ThumbnailCache {
public:
    static constexpr int Size = 256;

    // The cache in folder; the shared one by default.
    explicit ThumbnailCache(const QString &folder = sharedFolder());

    static QString sharedFolder();

    // The thumbnail of the drawing at path (absolute); a null image when the drawing does not
    // decode (yet): a drawing still being written shows none and is tried again once it changes.
    QImage thumbnail(const QString &path);

    // The file:// URI the cache knows the file by, and where its thumbnail is stored.
    static QByteArray uriOf(const QString &path);
    QString storedPath(const QString &path) const;

private:
    struct Entry {
        qint64 modified = 0;
        QImage image;
    };

    QImage readStored(const QString &stored, const QByteArray &uri, qint64 mtime) const;
    static QImage make(const QString &path);
    void store(const QString &stored, const QImage &image, const QByteArray &uri,
               qint64 mtime) const;

    QString m_folder;
    QCache<QString, Entry> m_memory;
};
