// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegMarkers.h"

namespace JpegMarkers {

namespace {

bool isRestart(quint8 marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// The position just after the entropy-coded data that starts at pos: the 0xFF of the next
// marker that is not a restart marker. Restart markers met on the way are listed.
qsizetype skipEntropyData(const QByteArray &file, qsizetype pos, QList<Segment> &segments)
{
    while (pos + 1 < file.size()) {
        if (quint8(file[pos]) != 0xFF) {
            ++pos;
            continue;
        }
        const quint8 next = quint8(file[pos + 1]);
        if (next == 0x00 || next == 0xFF) {
            pos += next == 0x00 ? 2 : 1;
        } else if (isRestart(next)) {
            segments.append(Segment{next, {}});
            pos += 2;
        } else {
            return pos;
        }
    }
    return file.size();
}

} // namespace

Walk walk(const QByteArray &file)
{
    Walk result;
    if (file.size() < 2 || quint8(file[0]) != 0xFF || quint8(file[1]) != SOI) {
        result.problem = QStringLiteral("no SOI at the start");
        return result;
    }
    result.segments.append(Segment{SOI, {}});
    qsizetype pos = 2;
    while (pos < file.size()) {
        if (pos + 1 >= file.size() || quint8(file[pos]) != 0xFF) {
            result.problem = QStringLiteral("no marker at offset %1").arg(pos);
            return result;
        }
        const quint8 marker = quint8(file[pos + 1]);
        if (marker == 0xFF) { // fill byte before a marker
            ++pos;
            continue;
        }
        pos += 2;
        if (marker == EOI) {
            result.segments.append(Segment{EOI, {}});
            if (pos != file.size())
                result.problem = QStringLiteral("%1 bytes after EOI").arg(file.size() - pos);
            return result;
        }
        if (pos + 2 > file.size()) {
            result.problem = QStringLiteral("segment length cut off at offset %1").arg(pos);
            return result;
        }
        const int length = quint8(file[pos]) << 8 | quint8(file[pos + 1]);
        if (length < 2 || pos + length > file.size()) {
            result.problem =
                QStringLiteral("bad segment length %1 at offset %2").arg(length).arg(pos);
            return result;
        }
        result.segments.append(Segment{marker, file.mid(pos + 2, length - 2)});
        pos += length;
        if (marker == SOS)
            pos = skipEntropyData(file, pos, result.segments);
    }
    result.problem = QStringLiteral("no EOI");
    return result;
}

QList<quint8> markers(const Walk &walk)
{
    QList<quint8> result;
    for (const Segment &segment : walk.segments)
        result.append(segment.marker);
    return result;
}

QList<QByteArray> quantisationTables(const Walk &walk)
{
    QList<QByteArray> tables;
    for (const Segment &segment : walk.segments) {
        if (segment.marker != DQT)
            continue;
        // A DQT segment holds one or more tables: a precision/number byte, then 64 values of
        // one byte (8-bit tables, the only ones baseline allows) or of two.
        qsizetype pos = 0;
        while (pos < segment.payload.size()) {
            const quint8 header = quint8(segment.payload[pos]);
            const bool eightBit = header >> 4 == 0;
            if (eightBit) {
                const int number = header & 0x0F;
                if (tables.size() <= number)
                    tables.resize(number + 1);
                tables[number] = segment.payload.mid(pos + 1, 64);
            }
            pos += 1 + (eightBit ? 64 : 128);
        }
    }
    return tables;
}

} // namespace JpegMarkers
