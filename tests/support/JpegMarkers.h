// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The marker segments of a JPEG file, for tests that state what an encoder put in the file.
namespace JpegMarkers {

enum Marker : quint8 {
    SOF0 = 0xC0,
    DHT = 0xC4,
    SOI = 0xD8,
    EOI = 0xD9,
    SOS = 0xDA,
    DQT = 0xDB,
    DRI = 0xDD,
    APP0 = 0xE0,
};

// One marker with its payload (the bytes after the length field; empty for markers that have
// no length, such as SOI, EOI and the restart markers inside entropy-coded data).
struct Segment {
    quint8 marker = 0;
    QByteArray payload;
};

struct Walk {
    QList<Segment> segments; // in file order, SOI first
    QString problem;         // empty when the file is well formed from SOI to EOI
    bool ok() const { return problem.isEmpty(); }
};

// Walks the file from SOI to EOI, stepping over the entropy-coded data after each SOS (stuffed
// bytes and fill bytes skipped, restart markers listed). Bytes after EOI are a problem too.
Walk walk(const QByteArray &file);

// The markers alone, in file order.
QList<quint8> markers(const Walk &walk);

// The 64 values of each 8-bit quantisation table, by table number, in the zigzag order of the
// file.
QList<QByteArray> quantisationTables(const Walk &walk);

} // namespace JpegMarkers
