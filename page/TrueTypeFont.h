// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <QtEndian>
#include <functional>
#include <optional>
#include <set>

// A TrueType face as a PDF file embeds it: the outline tables, read once from the face Qt draws
// with, and from them a font program holding only the glyphs a page shows. The other glyphs are
// kept as empty outlines, so that glyph numbers stay those of the face and a page's text can name
// its glyphs as Qt lays them out.
class TrueTypeFont {
public:
    // The face's tables, or nothing for a face without TrueType outlines (CFF, bitmaps).
    static std::optional<TrueTypeFont> fromFace(const QRawFont &face);

    // A face's tables by their tags, as QRawFont::fontTable gives them: empty where there is none.
    using Tables = std::function<QByteArray(const char *tag)>;
    // The same from the tables themselves, whatever their bytes: nothing where they are not
    // those of a TrueType face. The name stands where the face's naming table has none.
    static std::optional<TrueTypeFont> fromTables(const Tables &table, const QString &name,
                                                  bool bold, bool italic);

    // A name fit for a PDF font name: the face's PostScript name, or its family and style.
    QString postScriptName() const { return m_postScriptName; }
    int glyphCount() const { return m_glyphCount; }
    // The glyph's advance and the face's box, in thousandths of its em.
    double advance(quint16 glyph) const;
    QRectF box() const;
    double ascent() const;
    double descent() const;
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }

    // The font program with the glyphs given, the glyphs their composites are built of, and the
    // glyph 0 that stands for missing ones.
    QByteArray subset(std::set<quint16> glyphs) const;

private:
    TrueTypeFont() = default;
    quint32 glyphOffset(quint16 glyph) const;
    void addComponents(quint16 glyph, std::set<quint16> &glyphs) const;
    double inThousandths(int units) const { return units * 1000.0 / m_unitsPerEm; }
    qint16 headValue(int offset) const
    {
        return qFromBigEndian<qint16>(m_head.constData() + offset);
    }

    QByteArray m_head, m_hhea, m_maxp, m_loca, m_glyf, m_hmtx, m_cvt, m_fpgm, m_prep;
    QString m_postScriptName;
    int m_unitsPerEm = 1000;
    int m_glyphCount = 0;
    int m_horizontalMetrics = 0;
    bool m_longOffsets = false;
    bool m_bold = false;
    bool m_italic = false;
};
