// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/TrueTypeFont.h"

#include <QList>

#include <array>
#include <vector>

namespace {

// Reads a face's TrueType tables and writes a smaller font file from them that holds a chosen set
// of glyphs. Both ways in end in fromTables(), which checks table sizes and counts once; the
// metric getters, glyphOffset() and subset() then read at fixed offsets relying on those checks.
// subset() first completes the glyph set through addComponents(), then copies outlines while
// building a new offset table, patches copies of the headers to match, and writes directory,
// tables and the final checksum in that order. Glyph numbers stay as they were, so text encoded
// with the face's own numbers fits the subset.
quint16 u16(const QByteArray &data, qsizetype offset)
{
    return qFromBigEndian<quint16>(data.constData() + offset);
}

// No bounds check here: the caller must know that four bytes exist at the offset.
quint32 u32(const QByteArray &data, qsizetype offset)
{
    return qFromBigEndian<quint32>(data.constData() + offset);
}

void put16(QByteArray &data, quint16 value)
{
    const char bytes[2] = {char(value >> 8), char(value)};
    data.append(bytes, 2);
}

void put32(QByteArray &data, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    data.append(bytes, 4);
}

void padToFour(QByteArray &data)
{
    while (data.size() % 4)
        data.append('\0');
}

// Adds big-endian words, wrapping at 32 bits. A tail of one to three bytes counts as if filled up
// with zeros, so an unpadded table gives the same sum as its padded copy: 6 bytes are one whole
// word plus a word whose high half is the last two bytes.
quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    for (qsizetype at = 0; at + 4 <= data.size(); at += 4)
        sum += u32(data, at);
    if (const qsizetype rest = data.size() % 4) {
        std::array<char, 4> last = {};
        std::copy_n(data.constData() + data.size() - rest, rest, last.begin());
        sum += qFromBigEndian<quint32>(last.data());
    }
    return sum;
}

// Letters, digits and the few marks a PDF name and a PostScript font name both take as they are.
QString asFontName(const QString &name)
{
    // Spaces and non-ASCII characters go too: "My Font-Bold" becomes "MyFont-Bold". The result may
    // be empty.
    QString kept;
    for (const QChar c : name) {
        if (c.unicode() > 32 && c.unicode() < 127 && !QStringLiteral("()<>[]{}/%#").contains(c))
            kept.append(c);
    }
    return kept;
}

// The PostScript name (name 6) of the face's naming table, in a Windows or Mac record.
QString postScriptNameIn(const QByteArray &names)
{
    if (names.size() < 6)
        return QString();
    const int count = u16(names, 2);
    const int strings = u16(names, 4);
    // After a 6-byte header come records of 12 bytes. The second condition stops at the last
    // record that fits whole, whatever count the table claims.
    for (int i = 0; i < count && 6 + 12 * (i + 1) <= names.size(); ++i) {
        const qsizetype record = 6 + 12 * i;
        const int platform = u16(names, record);
        const int id = u16(names, record + 6);
        const int length = u16(names, record + 8);
        const qsizetype at = strings + u16(names, record + 10);
        // A record whose string runs past the table is passed over, and a later one may still
        // serve.
        if (id != 6 || at + length > names.size())
            continue;
        // These platforms store two bytes per character, high byte first; length counts bytes,
        // hence the step of two.
        if (platform == 3 || platform == 0) {
            QString name;
            for (int c = 0; c + 1 < length; c += 2)
                name.append(QChar(u16(names, at + c)));
            return name;
        }
        if (platform == 1)
            return QString::fromLatin1(names.constData() + at, length);
    }
    return QString();
}

// Glyph flags of a composite's component records.
constexpr quint16 ArgumentsAreWords = 0x0001;
constexpr quint16 HasScale = 0x0008;
constexpr quint16 MoreComponents = 0x0020;
constexpr quint16 HasXAndYScale = 0x0040;
constexpr quint16 HasTwoByTwo = 0x0080;

} // namespace

std::optional<TrueTypeFont> TrueTypeFont::fromFace(const QRawFont &face)
{
    if (!face.isValid())
        return std::nullopt;
    // The family and style form a fallback name, used when the naming table yields none.
    return fromTables([&face](const char *tag) { return face.fontTable(tag); },
                      face.familyName() + u'-' + face.styleName(), face.weight() >= QFont::DemiBold,
                      face.style() != QFont::StyleNormal);
}

std::optional<TrueTypeFont> TrueTypeFont::fromTables(const Tables &table, const QString &name,
                                                     bool bold, bool italic)
{
    TrueTypeFont font;
    font.m_head = table("head");
    font.m_hhea = table("hhea");
    font.m_maxp = table("maxp");
    font.m_loca = table("loca");
    font.m_glyf = table("glyf");
    font.m_hmtx = table("hmtx");
    font.m_cvt = table("cvt ");
    font.m_fpgm = table("fpgm");
    font.m_prep = table("prep");
    // The sizes cover the fixed offsets read later, such as the two bytes at 34 in hhea. The
    // head's size is tested before its magic number is read.
    if (font.m_head.size() < 54 || u32(font.m_head, 12) != 0x5F0F3CF5 || font.m_hhea.size() < 36 ||
        font.m_maxp.size() < 6 || font.m_glyf.isEmpty())
        return std::nullopt;
    font.m_unitsPerEm = u16(font.m_head, 18);
    font.m_longOffsets = font.headValue(50) == 1;
    font.m_glyphCount = u16(font.m_maxp, 4);
    font.m_horizontalMetrics = u16(font.m_hhea, 34);
    const qsizetype offsetSize = font.m_longOffsets ? 4 : 2;
    // The offset table needs one entry more than there are glyphs, since a glyph ends where the
    // next begins: 100 glyphs with short offsets take 202 bytes.
    if (font.m_unitsPerEm == 0 || font.m_glyphCount == 0 || font.m_horizontalMetrics == 0 ||
        font.m_horizontalMetrics > font.m_glyphCount ||
        font.m_loca.size() < (font.m_glyphCount + 1) * offsetSize ||
        font.m_hmtx.size() < 4 * font.m_horizontalMetrics)
        return std::nullopt;

    font.m_postScriptName = asFontName(postScriptNameIn(table("name")));
    if (font.m_postScriptName.isEmpty())
        font.m_postScriptName = asFontName(name);
    font.m_bold = bold;
    font.m_italic = italic;
    return font;
}

double TrueTypeFont::advance(quint16 glyph) const
{
    // Glyphs past the last full metric share its advance: with 3 metrics, glyph 10 reads metric 2,
    // at byte 8.
    const int metric = qMin<int>(glyph, m_horizontalMetrics - 1);
    return inThousandths(u16(m_hmtx, 4 * metric));
}

QRectF TrueTypeFont::box() const
{
    // Font coordinates grow upwards, so the rectangle's top() is the lowest y and its bottom() the
    // highest.
    return QRectF(QPointF(inThousandths(headValue(36)), inThousandths(headValue(38))),
                  QPointF(inThousandths(headValue(40)), inThousandths(headValue(42))));
}

double TrueTypeFont::ascent() const
{
    return inThousandths(qFromBigEndian<qint16>(m_hhea.constData() + 4));
}

double TrueTypeFont::descent() const
{
    // Signed, as a descent below the baseline is negative: 0xFF38 is -200.
    return inThousandths(qFromBigEndian<qint16>(m_hhea.constData() + 6));
}

// Where the glyph's outline starts in the outline table, cut to the table's end.
quint32 TrueTypeFont::glyphOffset(quint16 glyph) const
{
    // Short offsets are stored halved: 50 means byte 100.
    const quint32 offset = m_longOffsets ? u32(m_loca, 4 * glyph) : 2u * u16(m_loca, 2 * glyph);
    return qMin<quint32>(offset, quint32(m_glyf.size()));
}

void TrueTypeFont::addComponents(quint16 glyph, std::set<quint16> &glyphs) const
{
    // A worklist instead of recursion, as components may be composites themselves.
    std::vector<quint16> pending = {glyph};
    while (!pending.empty()) {
        const quint16 next = pending.back();
        pending.pop_back();
        const qsizetype start = glyphOffset(next);
        const qsizetype end = glyphOffset(next + 1);
        // Glyphs without a full 10-byte header, such as empty ones, have no components; a contour
        // count of zero or more marks a simple outline.
        if (end - start < 10 || qint16(u16(m_glyf, start)) >= 0)
            continue;
        quint16 flags = MoreComponents;
        for (qsizetype at = start + 10; (flags & MoreComponents) && at + 4 <= end;) {
            flags = u16(m_glyf, at);
            const quint16 component = u16(m_glyf, at + 2);
            // Queued just when newly inserted, so glyphs that refer to each other in a circle
            // still come to an end.
            if (component < m_glyphCount && glyphs.insert(component).second)
                pending.push_back(component);
            // Steps over a record of varying length: word arguments and a single scale make 4 + 4
            // + 2 = 10 bytes.
            at += 4 + ((flags & ArgumentsAreWords) ? 4 : 2);
            if (flags & HasScale)
                at += 2;
            else if (flags & HasXAndYScale)
                at += 4;
            else if (flags & HasTwoByTwo)
                at += 8;
        }
    }
}

QByteArray TrueTypeFont::subset(std::set<quint16> glyphs) const
{
    // Glyph 0 stands for missing characters and must be present. It also keeps the set from being
    // empty when the last glyph is taken below.
    glyphs.insert(0);
    for (auto it = glyphs.begin(); it != glyphs.end();) {
        if (*it >= m_glyphCount) {
            it = glyphs.erase(it);
            continue;
        }
        // Inserting leaves the set's iterators valid. Components numbered below the current glyph
        // are not reached by this loop, but addComponents() has already followed them.
        addComponents(*it, glyphs);
        ++it;
    }

    // The font ends with the last glyph it holds: the glyphs after it need no entries at all.
    const int count = *glyphs.rbegin() + 1;
    QByteArray glyf, loca;
    loca.reserve(4 * (count + 1));
    for (int glyph = 0; glyph < count; ++glyph) {
        // A glyph left out gets the same offset as its successor, which marks it empty: for glyphs
        // 0 and 3, entries 1, 2 and 3 are equal.
        put32(loca, quint32(glyf.size()));
        if (!glyphs.count(quint16(glyph)))
            continue;
        const quint32 start = glyphOffset(quint16(glyph));
        const quint32 end = glyphOffset(quint16(glyph + 1));
        if (end > start) {
            glyf.append(m_glyf.constData() + start, end - start);
            padToFour(glyf);
        }
    }
    put32(loca, quint32(glyf.size()));

    // Long offsets now; the whole font's checksum is filled in once it is complete.
    QByteArray head = m_head;
    qToBigEndian<quint16>(1, head.data() + 50);
    // Must be zero before the directory takes the head's checksum and before the whole font is
    // summed.
    qToBigEndian<quint32>(0, head.data() + 8);
    QByteArray maxp = m_maxp;
    qToBigEndian<quint16>(quint16(count), maxp.data() + 4);
    // Advances and left side bearings for the first glyphs, left side bearings alone for the
    // rest.
    const int metrics = qMin(m_horizontalMetrics, count);
    QByteArray hhea = m_hhea;
    qToBigEndian<quint16>(quint16(metrics), hhea.data() + 34);
    // With 10 glyphs and 4 full metrics this is 16 + 12 = 28 bytes.
    const QByteArray hmtx = m_hmtx.left(4 * metrics + 2 * (count - metrics));

    struct Table {
        const char *tag;
        const QByteArray *data;
    };
    // In the order of their tags, as the directory lists them.
    const std::array<Table, 9> all = {{{"cvt ", &m_cvt},
                                       {"fpgm", &m_fpgm},
                                       {"glyf", &glyf},
                                       {"head", &head},
                                       {"hhea", &hhea},
                                       {"hmtx", &hmtx},
                                       {"loca", &loca},
                                       {"maxp", &maxp},
                                       {"prep", &m_prep}}};
    QList<Table> tables;
    for (const Table &t : all) {
        if (!t.data->isEmpty())
            tables.append(t);
    }

    const int tableCount = int(tables.size());
    // The directory's search fields need the largest power of two within the table count: 9 tables
    // give 8 and 3, written as 128, 3 and 16.
    int power = 1, log = 0;
    while (power * 2 <= tableCount) {
        power *= 2;
        ++log;
    }
    QByteArray font;
    put32(font, 0x00010000);
    put16(font, quint16(tableCount));
    put16(font, quint16(power * 16));
    put16(font, quint16(log));
    put16(font, quint16(tableCount * 16 - power * 16));
    quint32 offset = quint32(12 + 16 * tableCount);
    for (const Table &t : tables) {
        font.append(t.tag, 4);
        put32(font, checksum(*t.data));
        put32(font, offset);
        // The length is the unpadded one, while the next offset is rounded up to match padToFour()
        // below: a 54-byte head takes up 56. Both loops must keep the same order.
        put32(font, quint32(t.data->size()));
        offset += quint32((t.data->size() + 3) / 4 * 4);
    }
    qsizetype headAt = 0;
    for (const Table &t : tables) {
        if (t.data == &head)
            headAt = font.size();
        font.append(*t.data);
        padToFour(font);
    }
    // The subtraction wraps at 32 bits, so that the finished font sums to the constant.
    qToBigEndian<quint32>(0xB1B0AFBA - checksum(font), font.data() + headAt + 8);
    return font;
}
