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
    static const Words<RinkLayout> words = {{"cele", RinkLayout::Full},
                                            {"pul", RinkLayout::TwoHalves}};
    return words;
}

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
        {"prihravka", MoveKind::Pass},
        {"beh", MoveKind::Run},
        {"vedeni", MoveKind::Dribble},
        {"strela", MoveKind::Shot},
    };
    return words;
}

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

bool hasControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

class Reader {
public:
    Reader(const QString &path, const QByteArray &bytes)
        : m_path(path)
    {
        QByteArrayView rest(bytes);
        if (rest.startsWith("\xEF\xBB\xBF"))
            rest = rest.sliced(3);
        m_lines = QByteArray(rest.data(), rest.size()).split('\n');
    }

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
                drill.panels.append(Panel());
            } else if (const qsizetype colon = line.indexOf(u':');
                       colon > 0 && drill.panels.isEmpty()) {
                const QString key = line.left(colon).trimmed();
                readSetting(drill, key, line.mid(colon + 1).trimmed());
                keys.insert(key);
            } else if (drill.panels.isEmpty()) {
                fail(QStringLiteral("prvek nákresu před řádkem „nakres“"));
            } else {
                readItem(drill.panels.last(), panelLength(drill.layout), line);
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
        throw DrillError(m_path, int(m_line + 1), what);
    }

    QString decodedLine() const
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder.decode(m_lines[m_line]);
        if (decoder.hasError())
            fail(QStringLiteral("řádek není text v kódování UTF-8"));
        return line;
    }

    static QString withoutComment(const QString &line)
    {
        // "#2" after a move is its step number, not a comment.
        for (qsizetype hash = line.indexOf(u'#'); hash >= 0; hash = line.indexOf(u'#', hash + 1)) {
            if (hash + 1 >= line.size() || !line[hash + 1].isDigit())
                return line.left(hash).trimmed();
        }
        return line.trimmed();
    }

    void readSetting(Drill &drill, const QString &key, const QString &value) const
    {
        if (key == u"tema")
            drill.topic = lookUp(topicWords(), value);
        else if (key == u"obtiznost")
            drill.level = lookUp(levelWords(), value);
        else if (key == u"hriste")
            drill.layout = lookUp(layoutWords(), value);
        else
            fail(QStringLiteral("neznámé nastavení %1").arg(quoted(key)));
    }

    template <typename T> T lookUp(const Words<T> &words, const QString &value) const
    {
        const T *found = valueOf(words, value);
        if (!found)
            fail(QStringLiteral("neznámá hodnota %1").arg(quoted(value)));
        return *found;
    }

    void readItem(Panel &panel, double length, const QString &line) const
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        const QString kind = words.takeFirst();

        if (kind == QLatin1StringView(DefenderUp)) {
            for (const QString &word : std::as_const(words))
                panel.markers.append(Marker::single(Shape::Defender, point(word, length), true));
        } else if (const Shape *shape = valueOf(shapeWords(), kind)) {
            for (const QString &word : std::as_const(words))
                panel.markers.append(Marker::single(*shape, point(word, length)));
        } else if (const MoveKind *move = valueOf(moveWords(), kind)) {
            panel.moves.append(readMove(*move, words, length));
        } else if (kind == u"rada") {
            panel.markers.append(readQueue(length, words));
        } else if (kind == u"zona") {
            if (words.size() != 2)
                fail(QStringLiteral("zóna se zadává dvěma rohy"));
            panel.zones.append(
                QRectF(point(words[0], length), point(words[1], length)).normalized());
        } else {
            fail(QStringLiteral("neznámý prvek %1").arg(quoted(kind)));
        }
    }

    Move readMove(MoveKind kind, QStringList words, double length) const
    {
        Move move;
        move.kind = kind;
        if (!words.isEmpty() && words.last().startsWith(u'#')) {
            move.order = number(words.takeLast().mid(1));
            if (move.order < 1 || move.order > MaxOrder)
                fail(QStringLiteral("číslo kroku je číslice od 1 do 9"));
        }
        for (const QString &word : std::as_const(words))
            move.points.append(point(word, length));
        if (move.points.size() < 2)
            fail(QStringLiteral("pohyb potřebuje aspoň dva body"));
        return move;
    }

    // "rada SHAPE FROM TO N": N symbols evenly from one point to the other, a queue of players.
    Marker readQueue(double length, const QStringList &words) const
    {
        static const Shape defender = Shape::Defender;
        const bool up = words.value(0) == QLatin1StringView(DefenderUp);
        const Shape *shape = up ? &defender : valueOf(shapeWords(), words.value(0));
        if (words.size() != 4 || !shape)
            fail(QStringLiteral("řada se zapisuje „rada ZNAČKA OD DO POČET“"));
        Marker queue = Marker::single(*shape, point(words[1], length), up);
        queue.queueEnd = point(words[2], length);
        queue.count = number(words[3]);
        if (queue.count < 2 || queue.count > MaxQueue)
            fail(QStringLiteral("řada má %1 až %2 značek").arg(2).arg(MaxQueue));
        return queue;
    }

    QPointF point(const QString &word, double length) const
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
        if (!ok || n < 0)
            fail(QStringLiteral("%1 není počet").arg(quoted(word)));
        return n;
    }

    // Everything after "text" is the text file, line by line; blank lines at the end are dropped.
    void readText(Drill &drill)
    {
        const qsizetype first = m_line + 1;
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
};

QString number(double value)
{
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
        return shape + u' ' + point(marker.at);
    return QStringLiteral("rada %1 %2 %3 %4")
        .arg(shape, point(marker.at), point(marker.queueEnd))
        .arg(marker.count);
}

QString moveLine(const Move &move)
{
    QString line = wordOf(moveWords(), move.kind);
    for (const QPointF &p : move.points)
        line += u' ' + point(p);
    if (move.order > 0)
        line += QStringLiteral(" #%1").arg(move.order);
    return line;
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
    return parse(bytes, path, QFileInfo(path).completeBaseName());
}

Drill parse(const QByteArray &bytes, const QString &path, const QString &fileName)
{
    return Reader(path, bytes).read(fileName);
}

QByteArray write(const Drill &drill)
{
    QStringList lines{
        QStringLiteral("# Kalimor: nákres cvičení"),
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
    }
    lines << QString() << QStringLiteral("text") << drill.text;
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace DrillFile
