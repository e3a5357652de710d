// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/ThumbnailCache.h"

#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

#include <zlib.h>

#include <exception>

namespace {

// Some two hundred thumbnails: several screens of the browser.
constexpr int MemoryCost = 24 * 1024 * 1024;
constexpr qint64 MaxDrawingSize = 64 * 1024 * 1024;
constexpr qint64 MaxThumbnailSize = 4 * 1024 * 1024;

const char *const UriKey = "Thumb::URI";
const char *const MTimeKey = "Thumb::MTime";

// The PNG signature and the IHDR chunk, which comes first.
constexpr qsizetype HeaderEnd = 8 + 12 + 13;

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A tEXt chunk: the key, a NUL, the text, in Latin-1 (a URI is ASCII, its other bytes escaped).
// Qt's PNG writer is no use here: it takes a colon in a key for the end of the key.
QByteArray textChunk(const QByteArray &key, const QByteArray &text)
{
    const QByteArray body = "tEXt" + key + '\0' + text;
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()));
    return bigEndian(quint32(body.size() - 4)) + body + bigEndian(quint32(crc));
}

// The texts of a PNG's tEXt chunks by their keys.
QHash<QByteArray, QByteArray> textsOf(const QByteArray &png)
{
    QHash<QByteArray, QByteArray> texts;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qint64 length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > png.size() - at - 12)
            break;
        if (png.mid(at + 4, 4) == "tEXt") {
            const QByteArray body = png.mid(at + 8, qsizetype(length));
            const qsizetype nul = body.indexOf('\0');
            if (nul > 0)
                texts.insert(body.left(nul), body.mid(nul + 1));
        } else if (png.mid(at + 4, 4) == "IDAT") {
            break; // the keys come before the picture
        }
        at += 12 + qsizetype(length);
    }
    return texts;
}

int costOf(const QImage &image)
{
    return int(qMax<qsizetype>(image.sizeInBytes(), 1024));
}

} // namespace

ThumbnailCache::ThumbnailCache(const QString &folder)
    : m_folder(folder)
    , m_memory(MemoryCost)
{
}

QString ThumbnailCache::sharedFolder()
{
    // ~/.cache or $XDG_CACHE_HOME on Linux, the local application data's cache on Windows.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/thumbnails");
}

QByteArray ThumbnailCache::uriOf(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
}

QString ThumbnailCache::storedPath(const QString &path) const
{
    const QByteArray md5 = QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5);
    return m_folder + QStringLiteral("/large/") + QString::fromLatin1(md5.toHex()) +
           QStringLiteral(".png");
}

QImage ThumbnailCache::thumbnail(const QString &path)
{
    const QFileInfo drawing(path);
    const qint64 modified = drawing.lastModified().toMSecsSinceEpoch();
    if (const Entry *entry = m_memory.object(path); entry && entry->modified == modified)
        return entry->image;

    const QByteArray uri = uriOf(path);
    const qint64 mtime = modified / 1000;
    const QString stored = storedPath(path);
    QImage image = readStored(stored, uri, mtime);
    if (image.isNull() && drawing.isFile()) {
        image = make(path);
        if (!image.isNull())
            store(stored, image, uri, mtime);
    }
    // A drawing that does not decode is remembered too, until it changes.
    m_memory.insert(path, new Entry{modified, image}, costOf(image));
    return image;
}

QImage ThumbnailCache::readStored(const QString &stored, const QByteArray &uri, qint64 mtime) const
{
    try {
        if (!QFileInfo::exists(stored))
            return QImage();
        const QByteArray bytes = Files::readAll(stored, MaxThumbnailSize);
        const QHash<QByteArray, QByteArray> texts = textsOf(bytes);
        if (texts.value(UriKey) != uri || texts.value(MTimeKey) != QByteArray::number(mtime))
            return QImage();
        return QImage::fromData(bytes, "PNG");
    } catch (const std::exception &) {
        return QImage();
    }
}

QImage ThumbnailCache::make(const QString &path)
{
    try {
        const QImage reduced =
            Jpeg::decodeReduced(Files::readAll(path, MaxDrawingSize), QSize(Size, Size));
        if (reduced.isNull())
            return QImage();
        return reduced.scaled(QSize(Size, Size).boundedTo(reduced.size()), Qt::KeepAspectRatio,
                              Qt::SmoothTransformation);
    } catch (const std::exception &) {
        return QImage();
    }
}

void ThumbnailCache::store(const QString &stored, const QImage &image, const QByteArray &uri,
                           qint64 mtime) const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image) || png.size() < HeaderEnd)
        return;
    png.insert(HeaderEnd, textChunk(UriKey, uri) + textChunk(MTimeKey, QByteArray::number(mtime)) +
                              textChunk("Software", "Kalimor"));
    // The cache is private to its user. A thumbnail that cannot be kept is made again next time.
    const QString folder = QFileInfo(stored).path();
    if (!QDir().mkpath(folder))
        return;
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    try {
        WholeFile file(stored);
        if (file.write(png) == png.size())
            file.commit();
    } catch (const std::exception &) {
        return;
    }
    QFile::setPermissions(stored, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
