// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/PdfEngine.h"

#include "page/TrueTypeFont.h"
#include "platform/Jpeg.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>

#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// A face Qt has laid text out in, with its outlines as a PDF file embeds them.
struct Face {
    QRawFont raw;
    std::optional<TrueTypeFont> font;
};

// One stretch of a text in one face: its glyphs with their baseline origins, relative to the
// text's, and which character each glyph that stands for one shows.
struct Run {
    int face = 0;
    qreal size = 0;
    std::vector<quint16> glyphs;
    std::vector<QPointF> positions;
    std::vector<std::pair<quint16, char32_t>> characters;
};
using Runs = std::vector<Run>;

// The texts laid out so far, for the whole process, and the faces they were laid out in. Laying
// a text out is most of what writing it costs, and every print of a plan writes the same texts
// again; reading a face's tables is done once.
class LaidOutTexts {
public:
    std::shared_ptr<const Runs> get(const QFont &font, const QString &text)
    {
        // The key names the font's first family only, and its stand-ins decide the faces too.
        const QString key = font.key() + u'\n' + font.families().join(u',') + u'\n' + text;
        std::lock_guard lock(m_mutex);
        if (const auto found = m_texts.constFind(key); found != m_texts.cend())
            return *found;
        if (m_texts.size() >= Kept)
            m_texts.clear();
        auto runs = std::make_shared<const Runs>(layOut(font, text));
        m_texts.insert(key, runs);
        return runs;
    }

    const Face &face(int index)
    {
        std::lock_guard lock(m_mutex);
        return *m_faces[size_t(index)];
    }

private:
    // Some hundred texts for each plan a coach prints.
    static constexpr qsizetype Kept = 16384;

    Runs layOut(const QFont &font, const QString &text)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<uint> characters = text.toUcs4();
        Runs runs;
        for (const QGlyphRun &glyphRun : line.glyphRuns()) {
            Run run;
            run.face = faceOf(glyphRun.rawFont());
            run.size = glyphRun.rawFont().pixelSize();
            const QList<quint32> glyphs = glyphRun.glyphIndexes();
            const QList<QPointF> positions = glyphRun.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                run.glyphs.push_back(quint16(glyphs[i]));
                run.positions.push_back(positions[i] - QPointF(0, line.ascent()));
            }
            for (const uint c : characters) {
                const quint16 glyph = glyphFor(glyphRun.rawFont(), char32_t(c));
                if (glyph &&
                    std::find(run.glyphs.cbegin(), run.glyphs.cend(), glyph) != run.glyphs.cend())
                    run.characters.emplace_back(glyph, char32_t(c));
            }
            runs.push_back(std::move(run));
        }
        return runs;
    }

    static quint16 glyphFor(const QRawFont &face, char32_t c)
    {
        const QString character = QString::fromUcs4(&c, 1);
        quint32 glyphs[2] = {};
        int count = 2;
        if (!face.glyphIndexesForChars(character.constData(), int(character.size()), glyphs,
                                       &count) ||
            count < 1)
            return 0;
        return quint16(glyphs[0]);
    }

    int faceOf(const QRawFont &raw)
    {
        const QString key = raw.familyName() + u'\n' + raw.styleName() + u'\n' +
                            QString::number(raw.weight()) + u'\n' + QString::number(raw.style());
        if (const auto found = m_faceIndex.constFind(key); found != m_faceIndex.cend())
            return *found;
        auto face = std::make_unique<Face>();
        face->raw = raw;
        face->font = TrueTypeFont::fromFace(raw);
        m_faces.push_back(std::move(face));
        const int index = int(m_faces.size()) - 1;
        m_faceIndex.insert(key, index);
        return index;
    }

    std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const Runs>> m_texts;
    QHash<QString, int> m_faceIndex;
    std::vector<std::unique_ptr<Face>> m_faces;
};

LaidOutTexts &laidOutTexts()
{
    static LaidOutTexts texts;
    return texts;
}

// The pictures encoded so far, by the image they were made of: a coach prints the same drawings
// again and again. Those of the plans printed lately are kept.
class EncodedPictures {
public:
    QByteArray get(const QImage &image)
    {
        std::lock_guard lock(m_mutex);
        if (const auto found = m_pictures.constFind(image.cacheKey()); found != m_pictures.cend())
            return *found;
        if (m_pictures.size() >= Kept)
            m_pictures.clear();
        const QByteArray jpeg = Jpeg::encode(opaque(image));
        m_pictures.insert(image.cacheKey(), jpeg);
        return jpeg;
    }

private:
    static constexpr qsizetype Kept = 16;

    // The page is white: a translucent picture is shown over white.
    static QImage opaque(const QImage &image)
    {
        if (!image.hasAlphaChannel())
            return image;
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        return flat;
    }

    std::mutex m_mutex;
    QHash<qint64, QByteArray> m_pictures;
};

EncodedPictures &encodedPictures()
{
    static EncodedPictures pictures;
    return pictures;
}

// Numbers are written with at most three decimals, integers as integers.
double rounded(double value)
{
    return std::round(value * 1000) / 1000;
}

void appendNumber(QByteArray &out, double value)
{
    constexpr double Largest = 1e12;
    const long long thousandths = std::llround(qBound(-Largest, value, Largest) * 1000);
    const unsigned long long magnitude = std::llabs(thousandths);
    char text[32];
    char *end = text;
    if (thousandths < 0)
        *end++ = '-';
    end = std::to_chars(end, text + sizeof text, magnitude / 1000).ptr;
    if (const unsigned fraction = unsigned(magnitude % 1000)) {
        *end++ = '.';
        const char digits[3] = {char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                                char('0' + fraction % 10)};
        const int kept = digits[2] != '0' ? 3 : digits[1] != '0' ? 2 : 1;
        end = std::copy_n(digits, kept, end);
    }
    *end++ = ' ';
    out.append(text, end - text);
}

void appendHex(QByteArray &out, quint16 value)
{
    static const char Digits[] = "0123456789ABCDEF";
    const char hex[4] = {Digits[value >> 12], Digits[(value >> 8) & 15], Digits[(value >> 4) & 15],
                         Digits[value & 15]};
    out.append(hex, 4);
}

// A text string of the file's information: UTF-16 with its byte-order mark, in hex.
QByteArray textString(const QString &text)
{
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        appendHex(out, c.unicode());
    return out + '>';
}

QByteArray deflated(const QByteArray &data)
{
    // qCompress puts the inflated size before zlib's stream.
    return qCompress(data).mid(4);
}

bool visible(const QColor &colour)
{
    return colour.isValid() && colour.alpha() > 0;
}

// The objects of the file, numbered from 1, and where each starts.
class Objects {
public:
    explicit Objects(int count)
        : m_offsets(size_t(count) + 1, 0)
    {
        m_out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    }

    void add(int number, const QByteArray &dictionary)
    {
        start(number);
        m_out += dictionary;
        m_out += "\nendobj\n";
    }

    void addStream(int number, QByteArray dictionary, const QByteArray &data, bool compressed)
    {
        start(number);
        m_out += "<<\n" + dictionary + "/Length " + QByteArray::number(data.size());
        if (compressed)
            m_out += "\n/Filter /FlateDecode";
        m_out += "\n>>\nstream\n";
        m_out += data;
        m_out += "\nendstream\nendobj\n";
    }

    QByteArray finish(int root, int info)
    {
        const qsizetype xref = m_out.size();
        m_out += "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size())) +
                 "\n0000000000 65535 f \n";
        for (size_t i = 1; i < m_offsets.size(); ++i)
            m_out += QByteArray::number(m_offsets[i]).rightJustified(10, '0') + " 00000 n \n";
        m_out += "trailer\n<<\n/Size " + QByteArray::number(qsizetype(m_offsets.size())) +
                 "\n/Root " + QByteArray::number(root) + " 0 R\n/Info " + QByteArray::number(info) +
                 " 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return m_out;
    }

private:
    void start(int number)
    {
        m_offsets[size_t(number)] = m_out.size();
        m_out += QByteArray::number(number) + " 0 obj\n";
    }

    std::vector<qsizetype> m_offsets;
    QByteArray m_out;
};

QByteArray reference(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// The character map that lets a reader copy and search the page's text.
QByteArray toUnicode(const std::map<quint16, char32_t> &characters)
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A block holds at most a hundred characters.
    auto it = characters.cbegin();
    while (it != characters.cend()) {
        QByteArray block;
        int count = 0;
        for (; it != characters.cend() && count < 100; ++it, ++count) {
            block += '<';
            appendHex(block, it->first);
            block += "> <";
            const QString utf16 = QString::fromUcs4(&it->second, 1);
            for (const QChar c : utf16)
                appendHex(block, c.unicode());
            block += ">\n";
        }
        map += QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The glyphs' widths, in runs of consecutive glyphs.
QByteArray widths(const TrueTypeFont &font, const std::set<quint16> &glyphs)
{
    QByteArray out = "[";
    int next = -1;
    for (const quint16 glyph : glyphs) {
        if (glyph != next) {
            if (next >= 0)
                out += "] ";
            out += QByteArray::number(glyph) + " [";
        }
        appendNumber(out, font.advance(glyph));
        next = glyph + 1;
    }
    if (next >= 0)
        out += ']';
    return out + ']';
}

// A subset's name starts with six capitals of its own.
QByteArray subsetName(int index, const QString &name)
{
    QByteArray tag = "KALIMA";
    tag[4] = char('A' + index / 26 % 26);
    tag[5] = char('A' + index % 26);
    return tag + '+' + name.toLatin1();
}

// The run's letters as filled outlines, for a face whose outlines no PDF file can embed. The
// face keeps the size it was first met at.
QPainterPath letterOutlines(const Run &run, const QRawFont &face, QPointF position)
{
    const qreal scale = run.size / face.pixelSize();
    const QTransform scaled = QTransform::fromScale(scale, scale);
    QPainterPath letters;
    for (size_t i = 0; i < run.glyphs.size(); ++i)
        letters.addPath(
            scaled.map(face.pathForGlyph(run.glyphs[i])).translated(position + run.positions[i]));
    return letters;
}

// The run's glyphs shown in the page's font of that number, each where Qt placed it. The
// reader's pen moves on by each glyph's advance; where Qt placed the next glyph elsewhere, the
// pen is moved back by the difference, in thousandths of an em. Qt places glyphs to a 64th of a
// pixel: smaller moves are not written, and the pen's drift from them is taken back once it would
// matter. A glyph off the baseline starts a new stretch of text.
void showGlyphs(QByteArray &content, const Run &run, const TrueTypeFont &font, int fontNumber,
                QPointF position, const QTransform &transform)
{
    constexpr double Negligible = 0.5;
    content += "BT\n/F" + QByteArray::number(fontNumber) + ' ';
    appendNumber(content, run.size);
    content += "Tf\n";
    double pen = 0;
    double baseline = 0;
    bool open = false;
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
        const QPointF at = position + run.positions[i];
        if (!open || std::abs(at.y() - baseline) > 0.001) {
            if (open)
                content += ">] TJ\n";
            for (const double v :
                 {transform.m11(), transform.m12(), -transform.m21(), -transform.m22()})
                appendNumber(content, v);
            const QPointF origin = transform.map(at);
            appendNumber(content, origin.x());
            appendNumber(content, origin.y());
            content += "Tm\n[<";
            pen = at.x();
            baseline = at.y();
            open = true;
        } else if (const double back = rounded((pen - at.x()) * 1000 / run.size);
                   std::abs(back) >= Negligible) {
            content += '>';
            appendNumber(content, back);
            content += '<';
            pen -= back * run.size / 1000;
        }
        appendHex(content, run.glyphs[i]);
        pen += rounded(font.advance(run.glyphs[i])) * run.size / 1000;
    }
    content += ">] TJ\nET\n";
}

// A text string of the file's information, or none for an empty text.
QByteArray informationEntry(const char *key, const QString &text)
{
    return text.isEmpty() ? QByteArray() : "\n/" + QByteArray(key) + ' ' + textString(text);
}

// A face's descriptor: its name, metrics and flags, and the object of its font program.
QByteArray fontDescriptor(const TrueTypeFont &font, const QByteArray &name, int program)
{
    const QRectF box = font.box();
    QByteArray out = "<<\n/Type /FontDescriptor\n/FontName " + name;
    // Non-symbolic, with the italic flag where it is italic.
    out += "\n/Flags " + QByteArray::number(32 | (font.italic() ? 64 : 0)) + "\n/FontBBox [";
    for (const double v : {box.left(), box.top(), box.right(), box.bottom()})
        appendNumber(out, v);
    out.chop(1);
    out += "]\n/ItalicAngle ";
    appendNumber(out, font.italic() ? -12 : 0);
    out += "\n/Ascent ";
    appendNumber(out, font.ascent());
    out += "\n/Descent ";
    appendNumber(out, font.descent());
    out += "\n/CapHeight ";
    appendNumber(out, font.ascent());
    out += "\n/StemV " + QByteArray(font.bold() ? "120" : "80");
    return out + "\n/FontFile2 " + reference(program) + "\n>>";
}

} // namespace

PdfEngine::PdfEngine(QIODevice &device, const QPageLayout &layout, int resolution)
    : QPaintEngine(AllFeatures)
    , m_device(device)
    , m_layout(layout)
    , m_resolution(resolution)
{
}

bool PdfEngine::begin(QPaintDevice *)
{
    m_content.clear();
    m_faces.clear();
    m_images.clear();
    m_clipped = false;
    forgetSettings();
    setActive(true);
    return true;
}

bool PdfEngine::end()
{
    closeClip();
    setActive(false);
    const QByteArray file = document();
    return writeWhole(m_device, file.constData(), file.size());
}

void PdfEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled))
        updateClip();
}

void PdfEngine::number(double value)
{
    appendNumber(m_content, value);
}

void PdfEngine::point(QPointF p)
{
    number(p.x());
    number(p.y());
}

void PdfEngine::setFillColour(const QColor &colour)
{
    setColour(colour, m_fillColour, "rg");
}

void PdfEngine::setStroke()
{
    setColour(m_pen.color(), m_strokeColour, "RG");
    // A width of 0 is one device pixel, whatever the transformation.
    const double scale = std::sqrt(std::abs(m_transform.determinant()));
    const double width = rounded(m_pen.widthF() > 0 ? m_pen.widthF() * scale : 1.0);
    if (width != m_lineWidth) {
        m_lineWidth = width;
        number(width);
        m_content += "w\n";
    }
    const Qt::PenCapStyle cap = m_pen.capStyle();
    setStyle(cap == Qt::RoundCap ? 1 : cap == Qt::SquareCap ? 2 : 0, m_cap, "J");
    const Qt::PenJoinStyle join = m_pen.joinStyle();
    setStyle(join == Qt::RoundJoin ? 1 : join == Qt::BevelJoin ? 2 : 0, m_join, "j");
}

// Each setting is written with its operator only where it differs from the one in force.
void PdfEngine::setColour(const QColor &colour, QColor &current, const char *op)
{
    if (current.isValid() && colour.rgb() == current.rgb())
        return;
    current = colour;
    number(colour.redF());
    number(colour.greenF());
    number(colour.blueF());
    m_content += op;
    m_content += '\n';
}

void PdfEngine::setStyle(int value, int &current, const char *op)
{
    if (value == current)
        return;
    current = value;
    m_content += QByteArray::number(value) + ' ' + op + '\n';
}

void PdfEngine::pathElements(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            point(e);
            m_content += "m\n";
            break;
        case QPainterPath::LineToElement:
            point(e);
            m_content += "l\n";
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < path.elementCount()) {
                point(e);
                point(path.elementAt(i + 1));
                point(path.elementAt(i + 2));
                m_content += "c\n";
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

// The path in device coordinates, filled with the brush, outlined with the pen, or both.
void PdfEngine::paintPath(const QPainterPath &path, bool fill, bool stroke)
{
    if (!useBrushAndPen(fill, stroke))
        return;
    pathElements(path);
    paint(fill, stroke, path.fillRule() == Qt::OddEvenFill);
}

// Whether there is anything to paint with the brush (fill) and the pen (stroke) asked for, each
// left asked for only where it paints; the settings of those that paint are written.
bool PdfEngine::useBrushAndPen(bool &fill, bool &stroke)
{
    fill = fill && m_brush.style() != Qt::NoBrush && visible(m_brush.color());
    stroke = stroke && m_pen.style() != Qt::NoPen && visible(m_pen.color());
    if (fill)
        setFillColour(m_brush.color());
    if (stroke)
        setStroke();
    return fill || stroke;
}

void PdfEngine::paint(bool fill, bool stroke, bool evenOdd)
{
    if (fill && stroke)
        m_content += evenOdd ? "B*\n" : "B\n";
    else if (fill)
        m_content += evenOdd ? "f*\n" : "f\n";
    else
        m_content += "S\n";
}

void PdfEngine::updateClip()
{
    closeClip();
    const QPainter *p = painter();
    if (!p || !p->hasClipping())
        return;
    m_content += "q\n";
    pathElements(m_transform.map(p->clipPath()));
    m_content += "W n\n";
    m_clipped = true;
}

// Ending the clip restores what was set before it, which is then no longer known here.
void PdfEngine::closeClip()
{
    if (!m_clipped)
        return;
    m_content += "Q\n";
    m_clipped = false;
    forgetSettings();
}

void PdfEngine::forgetSettings()
{
    m_fillColour = m_strokeColour = QColor();
    m_lineWidth = -1;
    m_cap = m_join = -1;
}

void PdfEngine::drawRects(const QRect *rects, int count)
{
    std::vector<QRectF> exact(rects, rects + count);
    drawRects(exact.data(), count);
}

void PdfEngine::drawRects(const QRectF *rects, int count)
{
    if (m_transform.type() > QTransform::TxScale) {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            paintPath(m_transform.map(path), true, true);
        }
        return;
    }
    bool fill = true, stroke = true;
    if (!useBrushAndPen(fill, stroke))
        return;
    for (int i = 0; i < count; ++i) {
        const QRectF r = m_transform.mapRect(rects[i]);
        point(r.topLeft());
        point(QPointF(r.width(), r.height()));
        m_content += "re\n";
    }
    paint(fill, stroke, false);
}

void PdfEngine::drawLines(const QLineF *lines, int count)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        path.moveTo(lines[i].p1());
        path.lineTo(lines[i].p2());
    }
    paintPath(m_transform.map(path), false, true);
}

void PdfEngine::drawPath(const QPainterPath &path)
{
    paintPath(m_transform.map(path), true, true);
}

void PdfEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count < 2)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode != PolylineMode)
        path.closeSubpath();
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    paintPath(m_transform.map(path), mode != PolylineMode, true);
}

void PdfEngine::drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source)
{
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

// The whole picture goes into the file once, however often the page shows it; the part shown is
// cut out of it by a clip, as a reader scales it into place.
void PdfEngine::drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                          Qt::ImageConversionFlags)
{
    if (image.isNull() || target.isEmpty() || source.isEmpty())
        return;
    const int index = pageImage(image);
    const double sx = target.width() / source.width();
    const double sy = target.height() / source.height();
    const QRectF whole(target.left() - source.left() * sx, target.top() - source.top() * sy,
                       image.width() * sx, image.height() * sy);
    m_content += "q\n";
    const QRectF clip = m_transform.mapRect(target);
    point(clip.topLeft());
    point(QPointF(clip.width(), clip.height()));
    m_content += "re W n\n";
    // The picture's first row at the top: the device's y grows downwards.
    const QTransform placed =
        QTransform(whole.width(), 0, 0, -whole.height(), whole.left(), whole.bottom()) *
        m_transform;
    number(placed.m11());
    number(placed.m12());
    number(placed.m21());
    number(placed.m22());
    number(placed.dx());
    number(placed.dy());
    m_content += "cm\n/Im" + QByteArray::number(index) + " Do\nQ\n";
}

void PdfEngine::drawTextItem(const QPointF &position, const QTextItem &item)
{
    const QString text = item.text();
    if (text.isEmpty() || !visible(m_pen.color()))
        return;
    const std::shared_ptr<const Runs> runs = laidOutTexts().get(item.font(), text);
    setFillColour(m_pen.color());
    for (const Run &run : *runs) {
        if (run.glyphs.empty())
            continue;
        const Face &face = laidOutTexts().face(run.face);
        if (!face.font) {
            const QBrush brush = m_brush;
            m_brush = QBrush(m_pen.color());
            paintPath(m_transform.map(letterOutlines(run, face.raw, position)), true, false);
            m_brush = brush;
            continue;
        }
        const int used = pageFace(run.face);
        PageFace &pageFace = m_faces[size_t(used)];
        pageFace.glyphs.insert(run.glyphs.cbegin(), run.glyphs.cend());
        for (const auto &[glyph, character] : run.characters)
            pageFace.characters.emplace(glyph, character);
        showGlyphs(m_content, run, *face.font, used, position, m_transform);
    }
}

int PdfEngine::pageFace(int face)
{
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i].face == face)
            return int(i);
    }
    m_faces.push_back(PageFace{face, {}, {}});
    return int(m_faces.size()) - 1;
}

int PdfEngine::pageImage(const QImage &image)
{
    for (size_t i = 0; i < m_images.size(); ++i) {
        if (m_images[i].key == image.cacheKey())
            return int(i);
    }
    m_images.push_back(PageImage{image.cacheKey(), image.size(), encodedPictures().get(image)});
    return int(m_images.size()) - 1;
}

QByteArray PdfEngine::document() const
{
    enum : int { Catalog = 1, Pages, Page, Contents, Info, FirstImage };
    const int firstFont = FirstImage + int(m_images.size());
    // Each face: the font, its glyphs' font, its descriptor, its program and its character map.
    constexpr int ObjectsPerFace = 5;
    Objects objects(firstFont - 1 + ObjectsPerFace * int(m_faces.size()));

    objects.add(Catalog, "<<\n/Type /Catalog\n/Pages " + reference(Pages) + "\n>>");
    objects.add(Pages, "<<\n/Type /Pages\n/Kids [" + reference(Page) + "]\n/Count 1\n>>");
    QByteArray resources = "/ProcSet [/PDF /Text /ImageC]";
    if (!m_faces.empty()) {
        resources += "\n/Font <<";
        for (size_t i = 0; i < m_faces.size(); ++i)
            resources += " /F" + QByteArray::number(qsizetype(i)) + ' ' +
                         reference(firstFont + ObjectsPerFace * int(i));
        resources += " >>";
    }
    if (!m_images.empty()) {
        resources += "\n/XObject <<";
        for (size_t i = 0; i < m_images.size(); ++i)
            resources +=
                " /Im" + QByteArray::number(qsizetype(i)) + ' ' + reference(FirstImage + int(i));
        resources += " >>";
    }
    QByteArray mediaBox;
    appendNumber(mediaBox, m_layout.fullRectPoints().width());
    appendNumber(mediaBox, m_layout.fullRectPoints().height());
    objects.add(Page, "<<\n/Type /Page\n/Parent " + reference(Pages) + "\n/MediaBox [0 0 " +
                          mediaBox.trimmed() + "]\n/Resources <<\n" + resources +
                          "\n>>\n/Contents " + reference(Contents) + "\n>>");
    objects.addStream(Contents, QByteArray(), deflated(pageContent()), true);
    objects.add(
        Info,
        "<<\n/Producer " + textString(QStringLiteral("Kalimor")) +
            informationEntry("Creator", m_creator) + informationEntry("Title", m_title) +
            "\n/CreationDate (D:" +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
            "Z)\n>>");

    for (size_t i = 0; i < m_images.size(); ++i) {
        const PageImage &image = m_images[i];
        objects.addStream(FirstImage + int(i),
                          "/Type /XObject\n/Subtype /Image\n/Width " +
                              QByteArray::number(image.size.width()) + "\n/Height " +
                              QByteArray::number(image.size.height()) +
                              "\n/BitsPerComponent 8\n/ColorSpace /DeviceRGB\n/Filter /DCTDecode\n",
                          image.jpeg, false);
    }
    for (size_t i = 0; i < m_faces.size(); ++i) {
        const PageFace &used = m_faces[i];
        const TrueTypeFont &font = *laidOutTexts().face(used.face).font;
        const int first = firstFont + ObjectsPerFace * int(i);
        const QByteArray name = "/" + subsetName(int(i), font.postScriptName());
        objects.add(first, "<<\n/Type /Font\n/Subtype /Type0\n/BaseFont " + name +
                               "\n/Encoding /Identity-H\n/DescendantFonts [" +
                               reference(first + 1) + "]\n/ToUnicode " + reference(first + 4) +
                               "\n>>");
        objects.add(first + 1,
                    "<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont " + name +
                        "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 "
                        ">>\n/FontDescriptor " +
                        reference(first + 2) + "\n/CIDToGIDMap /Identity\n/DW 0\n/W " +
                        widths(font, used.glyphs) + "\n>>");
        objects.add(first + 2, fontDescriptor(font, name, first + 3));
        const QByteArray program = font.subset(used.glyphs);
        objects.addStream(first + 3, "/Length1 " + QByteArray::number(program.size()) + '\n',
                          deflated(program), true);
        objects.addStream(first + 4, QByteArray(), deflated(toUnicode(used.characters)), true);
    }
    return objects.finish(Catalog, Info);
}

// The page's drawing, in device pixels from the printable area's top-left corner downwards: the
// corner as the device's pixels have it.
QByteArray PdfEngine::pageContent() const
{
    const double scale = 72.0 / m_resolution;
    const QPointF corner = QPointF(m_layout.paintRectPixels(m_resolution).topLeft()) * scale;
    QByteArray content = "q\n";
    appendNumber(content, scale);
    content += "0 0 ";
    appendNumber(content, -scale);
    appendNumber(content, corner.x());
    appendNumber(content, m_layout.fullRectPoints().height() - corner.y());
    return content + "cm\n" + m_content + "Q\n";
}
