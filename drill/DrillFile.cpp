// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillFile.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <cmath>
#include <utility>

namespace {

// The words of the file, each with its model value.
template <typename T> using Words = QList<std::pair<const char *, T>>;

// The word tables serve both ways: lookUp() turns a word into a value, wordOf() a value into a
// word. A value without a pair would be written as an empty word, which the reader refuses.
const Words<Topic> &topicWords()
{
    static const Words<Topic> words = {
        {"utok", Topic::Attack},          {"obrana", Topic::Defence},
        {"standardni", Topic::SetPieces}, {"technika", Topic::Technique},
        {"strelba", Topic::Shooting},     {"brankari", Topic::Goalkeeping},
    };
    return words;
}

const Words<Level> &levelWords()
{
    static const Words<Level> words = {
        {"nizka", Level::Low}, {"stredni", Level::Medium}, {"vysoka", Level::High}};
    return words;
}

const Words<RinkLayout> &layoutWords()
{
    static const Words<RinkLayout> words = {
        {"cele", RinkLayout::Full}, {"pul", RinkLayout::TwoHalves}, {"male", RinkLayout::Small}};
    return words;
}

const Words<TextSize> &sizeWords()
{
    static const Words<TextSize> words = {
        {"male", TextSize::Small}, {"stredni", TextSize::Medium}, {"velke", TextSize::Large}};
    return words;
}

// The files of the first version have no version line. Version 2 added the small rink, texts,
// labels on players, four more moves and step numbers above 9; a file that uses any of them
// says "verze: 2", and a file of the first version is written as it always was.
constexpr int FirstVersion = 1;
// Raising this needs a matching case in versionFor() and a needVersion() call in Reader for what
// is new.
constexpr int LatestVersion = 2;
constexpr char CaptionWord[] = "popisek";

// A defender facing up has a word of its own; the shape words name the others.
const char *const DefenderUp = "obrance-nahoru";

const Words<Shape> &shapeWords()
{
    static const Words<Shape> words = {
        {"utocnik", Shape::Attacker}, {"obrance", Shape::Defender}, {"brankar", Shape::Goalkeeper},
        {"trener", Shape::Coach},     {"kuzel", Shape::Cone},       {"micek", Shape::Ball},
        {"micky", Shape::Balls},
    };
    return words;
}

const Words<MoveKind> &moveWords()
{
    static const Words<MoveKind> words = {
        {"prihravka", MoveKind::Pass},      {"beh", MoveKind::Run},
        {"vedeni", MoveKind::Dribble},      {"strela", MoveKind::Shot},
        {"couvani", MoveKind::BackwardRun}, {"clona", MoveKind::Screen},
        {"otocka", MoveKind::Turn},         {"lob", MoveKind::AirPass},
    };
    return words;
}

// The match is exact, case included. The pointer leads into a static table and so stays valid; an
// unknown word gives null, which callers must test.
template <typename T> const T *valueOf(const Words<T> &words, const QString &word)
{
    for (const auto &[text, value] : words) {
        if (word == QLatin1StringView(text))
            return &value;
    }
    return nullptr;
}

template <typename T> QString wordOf(const Words<T> &words, T value)
{
    for (const auto &[text, v] : words) {
        if (v == value)
            return QString::fromLatin1(text);
    }
    return {};
}

QString quoted(const QString &text)
{
    return QStringLiteral("„%1“").arg(text);
}

// A tab counts as a control character too. readText() trims its lines first, so a tab at the edge
// of a line goes unnoticed and one inside it is refused.
bool hasControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Reads one file in a single pass. m_line is the shared position: the loops in read() and
// readText() move it, decodedLine() takes the line there and fail() reports it, so the helpers can
// throw without being told where they are.
class Reader {
public:
    Reader(const QString &path, const QByteArray &bytes)
        : m_path(path)
    {
        QByteArrayView rest(bytes);
        if (rest.startsWith("\xEF\xBB\xBF"))
            rest = rest.sliced(3);
        // Split as bytes and decoded line by line later, so that a bad UTF-8 sequence can be
        // reported with its line. A carriage return before the line feed stays here and is trimmed
        // off after decoding.
        m_lines = QByteArray(rest.data(), rest.size()).split('\n');
    }

    // The lines go through three stages: settings until the first "nakres", then the items of the
    // panels, then the text to the end of the file. Settings may come in any order; a repeated one
    // replaces the earlier value.
    Drill read(const QString &fileName)
    {
        Drill drill;
        drill.fileName = fileName;
        QSet<QString> keys;
        bool text = false;
        for (m_line = 0; m_line < m_lines.size() && !text; ++m_line) {
            const QString line = withoutComment(decodedLine());
            if (line.isEmpty())
                continue;
            if (line == u"text") {
                readText(drill);
                text = true;
            } else if (line == u"nakres") {
                if (drill.panels.size() == panelCount(drill.layout))
                    fail(QStringLiteral("příliš mnoho nákresů pro toto hřiště"));
                // Tested here and not at "hriste", because the "verze" line may follow that one;
                // by now the settings have been read.
                if (drill.layout == RinkLayout::Small)
                    needVersion(2, wordOf(layoutWords(), drill.layout));
                drill.panels.append(Panel());
            } else if (const qsizetype colon = line.indexOf(u':');
                       colon > 0 && drill.panels.isEmpty()) {
                // A colon makes a setting only until the first panel opens; later it may be part
                // of a caption's text.
                const QString key = line.left(colon).trimmed();
                readSetting(drill, key, line.mid(colon + 1).trimmed());
                keys.insert(key);
            } else if (drill.panels.isEmpty()) {
                fail(QStringLiteral("prvek nákresu před řádkem „nakres“"));
            } else {
                readItem(drill.panels.last(), panelSize(drill.layout), line);
            }
        }
        m_line = -1; // what follows concerns the file as a whole
        for (const char *key : {"tema", "obtiznost", "hriste"}) {
            if (!keys.contains(QString::fromLatin1(key)))
                fail(QStringLiteral("chybí řádek „%1:“").arg(QLatin1StringView(key)));
        }
        if (drill.panels.size() != panelCount(drill.layout))
            fail(QStringLiteral("celé hřiště má jeden nákres, dvě poloviny hřiště dva"));
        if (!text || drill.text.isEmpty())
            fail(QStringLiteral("chybí text s názvem cvičení"));
        return drill;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // m_line counts from 0 and the message from 1. The -1 that read() sets for faults of the
        // whole file becomes 0, which DrillError prints without a line number.
        throw DrillError(m_path, int(m_line + 1), what);
    }

    QString decodedLine() const
    {
        // A byte-order mark is the file's own only at its very start; elsewhere it is a
        // character of the line, kept so that the line is written back as it was read.
        const auto flags =
            m_line == 0 ? QStringDecoder::Flag::Stateless
                        : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
        // A fresh decoder for each line keeps a fault from spilling into the next one, and
        // Stateless makes a sequence cut off at the line's end an error instead of waiting for
        // more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, flags);
        // decode() does its work when the result becomes a QString, so the line must be stored
        // before hasError() is asked.
        const QString line = decoder.decode(m_lines[m_line]);
        if (decoder.hasError())
            fail(QStringLiteral("řádek není text v kódování UTF-8"));
        return line;
    }

    static QString withoutComment(const QString &line)
    {
        // "#2" after a move is its step number, not a comment.
        for (qsizetype hash = line.indexOf(u'#'); hash >= 0; hash = line.indexOf(u'#', hash + 1)) {
            // "beh 3,4 5,6 #2 # pozn" keeps its step number: the first hash has a digit after it
            // and is passed over, the second has a blank and cuts the line to "beh 3,4 5,6 #2". A
            // comment must therefore not begin with a digit right after the hash.
            if (hash + 1 >= line.size() || !line[hash + 1].isDigit())
                return line.left(hash).trimmed();
        }
        return line.trimmed();
    }

    void readSetting(Drill &drill, const QString &key, const QString &value)
    {
        if (key == u"tema") {
            drill.topic = lookUp(topicWords(), value);
        } else if (key == u"obtiznost") {
            drill.level = lookUp(levelWords(), value);
        } else if (key == u"hriste") {
            drill.layout = lookUp(layoutWords(), value);
        } else if (key == u"verze") {
            m_version = number(value);
            if (m_version < FirstVersion)
                fail(QStringLiteral("neznámá verze %1").arg(quoted(value)));
            if (m_version > LatestVersion)
                fail(QStringLiteral("soubor je z novější verze Kalimoru (verze %1), tato čte verze "
                                    "do %2")
                         .arg(m_version)
                         .arg(LatestVersion));
        } else {
            fail(QStringLiteral("neznámé nastavení %1").arg(quoted(key)));
        }
    }

    // What a later version added is refused in a file that does not say it is of that version.
    void needVersion(int version, const QString &what) const
    {
        if (m_version < version)
            fail(QStringLiteral("%1 patří k verzi %2 souboru: chybí řádek „verze: %2“")
                     .arg(quoted(what))
                     .arg(version));
    }

    template <typename T> T lookUp(const Words<T> &words, const QString &value) const
    {
        const T *found = valueOf(words, value);
        if (!found)
            fail(QStringLiteral("neznámá hodnota %1").arg(quoted(value)));
        return *found;
    }

    void readItem(Panel &panel, const QSizeF &length, const QString &line) const
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        // Needs at least one word, which holds because read() passes on no empty line.
        const QString kind = words.takeFirst();

        if (kind == QLatin1StringView(DefenderUp)) {
            for (const QString &word : std::as_const(words))
                panel.markers.append(readMarker(Shape::Defender, true, word, length));
        } else if (const Shape *shape = valueOf(shapeWords(), kind)) {
            // One line may carry several symbols of a kind: "kuzel 3,4 5,6" puts down two cones.
            for (const QString &word : std::as_const(words))
                panel.markers.append(readMarker(*shape, false, word, length));
        } else if (const MoveKind *move = valueOf(moveWords(), kind)) {
            // Relies on the order of MoveKind: the moves of the first version stand up to Shot,
            // the later ones after it. versionFor() makes the same comparison, so a new kind
            // belongs at the end.
            if (*move > MoveKind::Shot)
                needVersion(2, kind);
            panel.moves.append(readMove(*move, words, length));
        } else if (kind == QLatin1StringView(CaptionWord)) {
            needVersion(2, kind);
            panel.captions.append(readCaption(words, length));
        } else if (kind == u"rada") {
            panel.markers.append(readQueue(length, words));
        } else if (kind == u"zona") {
            if (words.size() != 2)
                fail(QStringLiteral("zóna se zadává dvěma rohy"));
            // Any two opposite corners will do: "10,8 4,2" becomes the rectangle from 4,2 to 10,8,
            // since normalized() turns a negative width or height round.
            panel.zones.append(
                QRectF(point(words[0], length), point(words[1], length)).normalized());
        } else {
            fail(QStringLiteral("neznámý prvek %1").arg(quoted(kind)));
        }
    }

    // "P" or "P=LABEL": a symbol, a player with a letter or number on it.
    Marker readMarker(Shape shape, bool up, const QString &word, const QSizeF &length) const
    {
        // Without "=" the index is -1 and left(-1) gives the whole word. "5,6=A" splits into the
        // point "5,6" and the label "A".
        const qsizetype equals = word.indexOf(u'=');
        Marker marker = Marker::single(shape, point(word.left(equals), length), up);
        if (equals >= 0) {
            needVersion(2, word);
            marker.label = word.mid(equals + 1);
            if (!Marker::takesLabel(shape) || !isLabel(marker.label))
                fail(QStringLiteral("označení hráče %1 má být jedno či dvě písmena nebo číslice")
                         .arg(quoted(marker.label)));
        }
        return marker;
    }

    // "popisek SIZE P TEXT": the text with its middle at the point.
    Caption readCaption(const QStringList &words, const QSizeF &length) const
    {
        if (words.size() < 3)
            fail(QStringLiteral("popisek se zapisuje „popisek VELIKOST X,Y TEXT“"));
        Caption caption;
        caption.size = lookUp(sizeWords(), words[0]);
        caption.at = point(words[1], length);
        // Joined with single spaces, so wider gaps in the file shrink to one; the length is
        // measured on the joined text.
        caption.text = words.mid(2).join(u' ');
        if (caption.text.size() > MaxCaption)
            fail(QStringLiteral("popisek má nejvýš %1 znaků").arg(MaxCaption));
        return caption;
    }

    Move readMove(MoveKind kind, QStringList words, const QSizeF &length) const
    {
        Move move;
        move.kind = kind;
        if (!words.isEmpty() && words.last().startsWith(u'#')) {
            move.order = number(words.takeLast().mid(1));
            // 0 must be refused: in Move it means no number at all.
            if (move.order < 1 || move.order > MaxOrder)
                fail(QStringLiteral("číslo kroku je od 1 do %1").arg(MaxOrder));
            if (move.order > 9)
                needVersion(2, QStringLiteral("#%1").arg(move.order));
        }
        for (const QString &word : std::as_const(words))
            move.points.append(point(word, length));
        // DrillAnimation takes points.first() of a move, so an empty list must not get through.
        if (move.points.size() < 2)
            fail(QStringLiteral("pohyb potřebuje aspoň dva body"));
        return move;
    }

    // "rada SHAPE FROM TO N": N symbols evenly from one point to the other, a queue of players.
    Marker readQueue(const QSizeF &length, const QStringList &words) const
    {
        static const Shape defender = Shape::Defender;
        // value(0) gives an empty word when nothing follows "rada", and the number of words is
        // tested before the others are indexed.
        const bool up = words.value(0) == QLatin1StringView(DefenderUp);
        const Shape *shape = up ? &defender : valueOf(shapeWords(), words.value(0));
        if (words.size() != 4 || !shape)
            fail(QStringLiteral("řada se zapisuje „rada ZNAČKA OD DO POČET“"));
        Marker queue = Marker::single(*shape, point(words[1], length), up);
        queue.queueEnd = point(words[2], length);
        queue.count = number(words[3]);
        // A count of 1 would not be a queue for isQueue() and would be written back as a single
        // symbol.
        if (queue.count < 2 || queue.count > MaxQueue)
            fail(QStringLiteral("řada má %1 až %2 značek").arg(2).arg(MaxQueue));
        return queue;
    }

    QPointF point(const QString &word, const QSizeF &length) const
    {
        const QStringList parts = word.split(u',');
        bool okX = false;
        bool okY = false;
        const QPointF p(parts.value(0).toDouble(&okX), parts.value(1).toDouble(&okY));
        if (parts.size() != 2 || !okX || !okY)
            fail(QStringLiteral("%1 není bod x,y").arg(quoted(word)));
        if (!onRink(p, length))
            fail(QStringLiteral("bod %1 leží mimo hřiště").arg(word));
        return p;
    }

    int number(const QString &word) const
    {
        bool ok = false;
        const int n = word.toInt(&ok);
        // A number too large for an int fails here too, as toInt() then clears ok. 0 passes, so
        // callers set their own lower limit.
        if (!ok || n < 0)
            fail(QStringLiteral("%1 není počet").arg(quoted(word)));
        return n;
    }

    // Everything after "text" is the text file, line by line; blank lines at the end are dropped.
    void readText(Drill &drill)
    {
        const qsizetype first = m_line + 1;
        // The lines do not go through withoutComment(): a hash belongs to the text. m_line ends
        // past the last line, which also ends the loop in read().
        for (m_line = first; m_line < m_lines.size(); ++m_line)
            drill.text.append(decodedLine().trimmed());
        while (!drill.text.isEmpty() && drill.text.last().isEmpty())
            drill.text.removeLast();
        for (qsizetype i = 0; i < drill.text.size(); ++i) {
            m_line = first + i;
            // An empty line would print as an empty paragraph on the plan.
            if (drill.text[i].isEmpty())
                fail(i == 0 ? QStringLiteral("chybí název cvičení")
                            : QStringLiteral("prázdný řádek v textu"));
            if (hasControl(drill.text[i]))
                fail(QStringLiteral("řídicí znak v textu"));
        }
    }

    QString m_path;
    QList<QByteArray> m_lines;
    qsizetype m_line = 0;
    int m_version = FirstVersion;
};

QString number(double value)
{
    // The shortest digits that read back as the same double, with a decimal point whatever the
    // locale, so reading and writing again does not shift a position.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString point(const QPointF &p)
{
    return number(p.x()) + u',' + number(p.y());
}

QString markerLine(const Marker &marker)
{
    const bool up = marker.shape == Shape::Defender && marker.facingUp;
    const QString shape = up ? QString::fromLatin1(DefenderUp) : wordOf(shapeWords(), marker.shape);
    if (!marker.isQueue())
        return shape + u' ' + point(marker.at) +
               (marker.label.isEmpty() ? QString() : u'=' + marker.label);
    return QStringLiteral("rada %1 %2 %3 %4")
        .arg(shape, point(marker.at), point(marker.queueEnd))
        .arg(marker.count);
}

QString moveLine(const Move &move)
{
    QString line = wordOf(moveWords(), move.kind);
    for (const QPointF &p : move.points)
        line += u' ' + point(p);
    // 0 is left out, as readMove() would refuse "#0".
    if (move.order > 0)
        line += QStringLiteral(" #%1").arg(move.order);
    return line;
}

QString captionLine(const Caption &caption)
{
    // The four values go in by one arg() call, so a "%1" inside the caption's text is not taken
    // for a placeholder, as it could be in a chain of calls.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1StringView(CaptionWord), wordOf(sizeWords(), caption.size), point(caption.at),
             caption.text);
}

// The first version that holds everything the drill has.
int versionFor(const Drill &drill)
{
    // Mirrors the needVersion() calls in Reader. A feature checked there and forgotten here would
    // be written without a version line, and the file would be refused when read back.
    if (drill.layout == RinkLayout::Small)
        return 2;
    for (const Panel &panel : drill.panels) {
        if (!panel.captions.isEmpty())
            return 2;
        for (const Marker &marker : panel.markers) {
            if (!marker.label.isEmpty())
                return 2;
        }
        for (const Move &move : panel.moves) {
            if (move.kind > MoveKind::Shot || move.order > 9)
                return 2;
        }
    }
    return FirstVersion;
}

} // namespace

namespace DrillFile {

Drill read(const QString &path)
{
    // As large as a text file may be: a description is a few kilobytes, and a link to a device
    // or a file without end is refused before it is read.
    QByteArray bytes;
    try {
        bytes = Files::readAll(path, TextFile::MaxFileSize);
    } catch (const EFileReadError &error) {
        throw DrillError(path, 0, error.reason());
    }
    // Only the last extension is cut off: "a.b.drill" gives "a.b".
    return parse(bytes, path, QFileInfo(path).completeBaseName());
}

// path serves the messages alone and no file is opened, which lets DrillBundle check bytes it
// holds in memory.
Drill parse(const QByteArray &bytes, const QString &path, const QString &fileName)
{
    return Reader(path, bytes).read(fileName);
}

QByteArray write(const Drill &drill)
{
    QStringList lines{QStringLiteral("# Kalimor: nákres cvičení")};
    if (const int version = versionFor(drill); version > FirstVersion)
        lines << QStringLiteral("verze: %1").arg(version);
    lines << QStringList{
        QStringLiteral("tema: ") + wordOf(topicWords(), drill.topic),
        QStringLiteral("obtiznost: ") + wordOf(levelWords(), drill.level),
        QStringLiteral("hriste: ") + wordOf(layoutWords(), drill.layout),
    };
    for (const Panel &panel : drill.panels) {
        lines << QString() << QStringLiteral("nakres");
        for (const QRectF &zone : panel.zones)
            lines << QStringLiteral("zona %1 %2")
                         .arg(point(zone.topLeft()), point(zone.bottomRight()));
        for (const Marker &marker : panel.markers)
            lines << markerLine(marker);
        for (const Move &move : panel.moves)
            lines << moveLine(move);
        for (const Caption &caption : panel.captions)
            lines << captionLine(caption);
    }
    // The text must come last, since the reader takes what follows "text" as paragraphs and not as
    // items. The final line feed leaves an empty piece at the end, which readText() drops.
    lines << QString() << QStringLiteral("text") << drill.text;
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace DrillFile
