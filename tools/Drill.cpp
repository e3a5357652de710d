/*
 * Turns a drill's description file into a Drill, and supplies the panel lengths and Czech wording
 * that go with its enum values. readDrill() loads the whole file and hands its lines to a Reader,
 * which walks them once: settings first, then drawings opened by "nakres", then everything after
 * "text". The order matters, because the layout setting decides how many drawings are accepted and
 * how far down a point may lie. A fault throws at once, so a caller gets either a complete Drill
 * or an exception, not a partly filled one.
 */
#include "Drill.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

namespace {

// Symbols may stand a little outside the boards (a coach beside the rink), not further.
constexpr double OutsideMargin = 0.8;

// The walking methods share m_line as their position, and fail() reads it to name the line. The
// const helpers below leave it alone, so a fault found deep inside an item is still reported at
// that item's line.
class Reader {
public:
    Reader(const QString &path, const QStringList &lines)
        : m_path(path)
        , m_lines(lines)
    {
    }

    Drill read(const QString &fileName)
    {
        Drill drill;
        drill.fileName = fileName;
        // Records which settings were given, since a Drill's own defaults can't be told from
        // values read. A repeated key is accepted and its last value wins.
        QSet<QString> keys;
        for (m_line = 0; m_line < m_lines.size(); ++m_line) {
            const QString line = withoutComment(m_lines[m_line]);
            if (line.isEmpty())
                continue;
            // The text has to come last: readText() consumes the remaining lines, so nothing after
            // this word is read as a setting or an item.
            if (line == u"text") {
                readText(drill);
                break;
            }
            if (line == u"nakres") {
                // Checked before appending, so the limit is the number of drawings already open: a
                // second "nakres" fails on a full rink, a third on two halves.
                if (drill.panels.size() == (drill.layout == RinkLayout::Full ? 1 : 2))
                    fail(QStringLiteral("too many drawings for this rink"));
                drill.panels.append(Panel());
                continue;
            }
            const qsizetype colon = line.indexOf(u':');
            // Settings count only before the first drawing, which keeps the layout fixed once
            // panels are counted and points are checked. After that, a line with a colon is read
            // as an item.
            if (colon > 0 && drill.panels.isEmpty()) {
                const QString key = line.left(colon).trimmed();
                readSetting(drill, key, line.mid(colon + 1).trimmed());
                keys.insert(key);
                continue;
            }
            if (drill.panels.isEmpty())
                fail(QStringLiteral("a drawing item before \"nakres\""));
            // Items belong to the drawing opened last.
            readItem(drill.panels.last(), panelLength(drill.layout), line);
        }
        // Without this check a forgotten setting would pass silently as the struct's default:
        // Attack, Low or Full.
        for (const char *key : {"tema", "obtiznost", "hriste"}) {
            if (!keys.contains(QString::fromLatin1(key)))
                fail(QStringLiteral("\"%1:\" is missing").arg(QString::fromLatin1(key)));
        }
        // Too many drawings were refused in the loop, so this catches too few, such as two half
        // rinks with a single "nakres".
        if (drill.panels.size() != (drill.layout == RinkLayout::Full ? 1 : 2))
            fail(QStringLiteral("a whole rink takes one drawing, two half rinks take two"));
        if (drill.text.size() < 2 || drill.text.first().trimmed().isEmpty())
            fail(QStringLiteral("the text needs a name and at least one paragraph"));
        return drill;
    }

private:
    // Being noreturn lets callers go on after a check without an else or a dummy return value.
    // m_line counts from 0, hence the + 1 in the message.
    [[noreturn]] void fail(const QString &what) const
    {
        throw std::runtime_error(
            QStringLiteral("%1:%2: %3").arg(m_path).arg(m_line + 1).arg(what).toStdString());
    }

    static QString withoutComment(const QString &line)
    {
        // "#2" after a move is its step number, not a comment.
        for (qsizetype hash = line.indexOf(u'#'); hash >= 0; hash = line.indexOf(u'#', hash + 1)) {
            // "beh 1,2 3,4 #2 # fast" keeps "#2" and is cut at the second mark. A "#" ending the
            // line also starts a comment, an empty one.
            if (hash + 1 >= line.size() || !line[hash + 1].isDigit())
                return line.left(hash).trimmed();
        }
        return line.trimmed();
    }

    void readSetting(Drill &drill, const QString &key, const QString &value) const
    {
        static const QHash<QString, Topic> topics = {
            {QStringLiteral("utok"), Topic::Attack},
            {QStringLiteral("obrana"), Topic::Defence},
            {QStringLiteral("standardni"), Topic::SetPieces},
            {QStringLiteral("technika"), Topic::Technique},
            {QStringLiteral("strelba"), Topic::Shooting},
            {QStringLiteral("brankari"), Topic::Goalkeeping},
        };
        static const QHash<QString, Level> levels = {
            {QStringLiteral("nizka"), Level::Low},
            {QStringLiteral("stredni"), Level::Medium},
            {QStringLiteral("vysoka"), Level::High},
        };
        static const QHash<QString, RinkLayout> layouts = {
            {QStringLiteral("cele"), RinkLayout::Full},
            {QStringLiteral("pul"), RinkLayout::TwoHalves},
        };
        if (key == u"tema")
            drill.topic = lookUp(topics, value);
        else if (key == u"obtiznost")
            drill.level = lookUp(levels, value);
        else if (key == u"hriste")
            drill.layout = lookUp(layouts, value);
        else
            fail(QStringLiteral("unknown setting \"%1\"").arg(key));
    }

    template <typename T> T lookUp(const QHash<QString, T> &table, const QString &value) const
    {
        // The iterator is dereferenced only when the word was found, as fail() doesn't return.
        const auto found = table.constFind(value);
        if (found == table.cend())
            fail(QStringLiteral("unknown value \"%1\"").arg(value));
        return found.value();
    }

    void readItem(Panel &panel, double length, const QString &line) const
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        // Safe to take: read() skips empty lines, so there is at least one word.
        const QString kind = words.takeFirst();

        static const QHash<QString, Shape> shapes = {
            {QStringLiteral("utocnik"), Shape::Attacker},
            {QStringLiteral("obrance"), Shape::Defender},
            {QStringLiteral("brankar"), Shape::Goalkeeper},
            {QStringLiteral("trener"), Shape::Coach},
            {QStringLiteral("kuzel"), Shape::Cone},
            {QStringLiteral("micek"), Shape::Ball},
            {QStringLiteral("micky"), Shape::Balls},
        };
        static const QHash<QString, MoveKind> moves = {
            {QStringLiteral("prihravka"), MoveKind::Pass},
            {QStringLiteral("beh"), MoveKind::Run},
            {QStringLiteral("vedeni"), MoveKind::Dribble},
            {QStringLiteral("strela"), MoveKind::Shot},
        };

        // Handled apart from the table, which gives a shape only and can't carry the facingUp
        // flag.
        if (kind == u"obrance-nahoru") {
            for (const QString &word : std::as_const(words))
                panel.markers.append({Shape::Defender, point(word, length), true});
        } else if (shapes.contains(kind)) {
            for (const QString &word : std::as_const(words))
                panel.markers.append({shapes.value(kind), point(word, length)});
        } else if (moves.contains(kind)) {
            Move move;
            move.kind = moves.value(kind);
            // The step number must come off before the points are parsed, because point() would
            // reject "#2". Only the last word is looked at.
            if (!words.isEmpty() && words.last().startsWith(u'#')) {
                move.order = number(words.takeLast().mid(1));
                // number() lets 0 through, but in Move::order 0 means no step number, so "#0" is
                // refused here, as is "#12".
                if (move.order < 1 || move.order > 9)
                    fail(QStringLiteral("a step number is a digit from 1 to 9"));
            }
            for (const QString &word : std::as_const(words))
                move.points.append(point(word, length));
            if (move.points.size() < 2)
                fail(QStringLiteral("a move needs at least two points"));
            panel.moves.append(move);
        } else if (kind == u"rada") {
            readQueue(panel, length, words, shapes);
        } else if (kind == u"zona") {
            if (words.size() != 2)
                fail(QStringLiteral("a zone is given by two corners"));
            // Normalizing lets the corners come in either order: "5,10 2,4" becomes the rectangle
            // from 2,4 with width 3 and height 6.
            panel.zones.append(
                QRectF(point(words[0], length), point(words[1], length)).normalized());
        } else {
            fail(QStringLiteral("unknown item \"%1\"").arg(kind));
        }
    }

    // "rada SHAPE FROM TO N": N symbols evenly from one point to the other, a queue of players.
    void readQueue(Panel &panel, double length, const QStringList &words,
                   const QHash<QString, Shape> &shapes) const
    {
        if (words.size() != 4 || !shapes.contains(words[0]))
            fail(QStringLiteral("a queue is \"rada SHAPE FROM TO COUNT\""));
        const QPointF from = point(words[1], length);
        const QPointF to = point(words[2], length);
        const int count = number(words[3]);
        // Two is also the least that keeps the division by count - 1 below from being by zero.
        if (count < 2)
            fail(QStringLiteral("a queue has at least two symbols"));
        // Both ends get a symbol, so N symbols leave N - 1 gaps: from 2,5 to 8,5 with 4 symbols
        // gives x = 2, 4, 6 and 8.
        for (int i = 0; i < count; ++i)
            panel.markers.append({shapes.value(words[0]), from + (to - from) * i / (count - 1)});
    }

    QPointF point(const QString &word, double length) const
    {
        const QStringList parts = word.split(u',');
        bool okX = false;
        bool okY = false;
        // value() yields an empty string for a missing part, which fails the conversion instead of
        // reading out of range. The comma separates x from y, so decimals need a dot: "2.5,10".
        const QPointF p(parts.value(0).toDouble(&okX), parts.value(1).toDouble(&okY));
        if (parts.size() != 2 || !okX || !okY)
            fail(QStringLiteral("\"%1\" is not a point x,y").arg(word));
        // With the margin, x may run from -0.8 to 20.8, and y from -0.8 to 40.8 on a full rink or
        // 20.8 on a half.
        if (p.x() < -OutsideMargin || p.x() > 20 + OutsideMargin || p.y() < -OutsideMargin ||
            p.y() > length + OutsideMargin)
            fail(QStringLiteral("%1 lies off the rink").arg(word));
        return p;
    }

    // Zero is accepted here; callers set their own lower bounds. Text too large for an int fails
    // like any other non-number.
    int number(const QString &word) const
    {
        bool ok = false;
        const int n = word.toInt(&ok);
        if (!ok || n < 0)
            fail(QStringLiteral("\"%1\" is not a count").arg(word));
        return n;
    }

    // Everything after "text" is the text file, line by line; blank lines at the end are dropped.
    void readText(Drill &drill)
    {
        // Takes the raw lines, not withoutComment(), so a "#" in a paragraph stays part of the
        // text.
        for (++m_line; m_line < m_lines.size(); ++m_line)
            drill.text.append(m_lines[m_line].trimmed());
        while (!drill.text.isEmpty() && drill.text.last().isEmpty())
            drill.text.removeLast();
        // An empty line would print as an empty paragraph on the plan.
        if (drill.text.contains(QString()))
            fail(QStringLiteral("an empty line in the text"));
        // The loop leaves m_line one past the end; stepping back makes the later checks in read()
        // name the file's last line.
        --m_line;
    }

    QString m_path;
    QStringList m_lines;
    qsizetype m_line = 0;
};

} // namespace

Drill readDrill(const QString &path)
{
    QFile file(path);
    // Text mode turns CRLF line ends into a plain newline, so the split below works for both
    // kinds.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // completeBaseName() strips only the last suffix: "a.b.txt" gives "a.b".
    return Reader(path, lines).read(QFileInfo(path).completeBaseName());
}

// Also the lower bound for y in Reader::point(), so a change here changes which files are
// accepted.
double panelLength(RinkLayout layout)
{
    return layout == RinkLayout::Full ? 40.0 : 20.0;
}

QString topicText(Topic topic)
{
    switch (topic) {
    case Topic::Attack:
        return QStringLiteral("nácvik útoku a útočných kombinací");
    case Topic::Defence:
        return QStringLiteral("nácvik obrany");
    case Topic::SetPieces:
        return QStringLiteral("nácvik standardních situací");
    case Topic::Technique:
        return QStringLiteral("cvičení individuální techniky");
    case Topic::Shooting:
        return QStringLiteral("trénink střelby");
    case Topic::Goalkeeping:
        return QStringLiteral("trénink brankářů");
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new Topic is not handled.
    return {};
}

QString levelText(Level level)
{
    switch (level) {
    case Level::Low:
        return QStringLiteral("nízká");
    case Level::Medium:
        return QStringLiteral("střední");
    case Level::High:
        return QStringLiteral("vysoká");
    }
    return {};
}
