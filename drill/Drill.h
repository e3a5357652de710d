// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// One drill: its rink, what stands and moves on it, and its text, as a description file in
// kresby/ gives it. Positions are metres on the rink seen from above: x across it (0 to 20,
// left to right), y along it from the top end boards (0) down to the bottom ones (40), or to
// the centre line (20) on a half rink.

enum class Topic { Attack, Defence, SetPieces, Technique, Shooting, Goalkeeping };
enum class Level { Low, Medium, High };

// A whole rink, two half rinks one above the other (two phases or two variants), or the small
// rink of the youngest players' 3 + 1 (20 x 10 m).
enum class RinkLayout { Full, TwoHalves, Small };

enum class Shape { Attacker, Defender, Goalkeeper, Coach, Cone, Ball, Balls };

// One symbol, or a queue of count symbols spaced evenly from at to queueEnd.
struct Marker {
    Shape shape = Shape::Attacker;
    QPointF at;
    bool facingUp = false; // a defender faces down the rink unless told otherwise
    int count = 1;
    QPointF queueEnd;
    QString label; // a letter or number of up to MaxLabel characters on a player

    // Whether the shape takes a label: the players.
    static bool takesLabel(Shape shape)
    {
        return shape == Shape::Attacker || shape == Shape::Defender || shape == Shape::Goalkeeper;
    }

    static Marker single(Shape shape, QPointF at, bool facingUp = false)
    {
        Marker marker;
        marker.shape = shape;
        marker.at = at;
        marker.facingUp = facingUp;
        return marker;
    }

    bool isQueue() const { return count > 1; }
    // The symbols it stands for, one per position.
    QList<Marker> symbols() const;

    friend bool operator==(const Marker &, const Marker &) = default;
};

// The four basic moves, then a run backwards (couvání), a screen (clona), a run that turns
// (otočka) and a pass through the air (lob).
enum class MoveKind { Pass, Run, Dribble, Shot, BackwardRun, Screen, Turn, AirPass };

// Whether the move is drawn as a smooth curve through its points (the runs), or straight from
// point to point (the ball's flight, a screen).
inline bool followsCurve(MoveKind kind)
{
    return kind == MoveKind::Run || kind == MoveKind::Dribble || kind == MoveKind::BackwardRun ||
           kind == MoveKind::Turn;
}

struct Move {
    MoveKind kind = MoveKind::Run;
    QList<QPointF> points;
    int order = 0; // the step number shown on the move, 0 for none

    friend bool operator==(const Move &, const Move &) = default;
};

enum class TextSize { Small, Medium, Large };

// A text on the rink: a station's letter, a player's role ("nahrávač"), a note.
struct Caption {
    QPointF at; // the middle of the text
    TextSize size = TextSize::Medium;
    QString text;

    friend bool operator==(const Caption &, const Caption &) = default;
};

struct Panel {
    QList<QRectF> zones;
    QList<Marker> markers;
    QList<Move> moves;
    QList<Caption> captions;

    // Every single symbol, queues spread out, in the order they are drawn.
    QList<Marker> symbols() const;

    friend bool operator==(const Panel &, const Panel &) = default;
};

struct Drill {
    QString fileName; // the catalogue name: the drawing is fileName + ".jpg"
    Topic topic = Topic::Attack;
    Level level = Level::Low;
    RinkLayout layout = RinkLayout::Full;
    QList<Panel> panels;
    QStringList text; // the name, then one paragraph per line

    // An empty whole rink without text.
    static Drill blank();

    friend bool operator==(const Drill &, const Drill &) = default;
};

// How many drawings a layout takes.
int panelCount(RinkLayout layout);
// The rink a panel of the layout covers, in metres: its width across and its length along.
QSizeF panelSize(RinkLayout layout);
double panelLength(RinkLayout layout);

// Symbols may stand a little outside the boards (a coach beside the rink), not further.
constexpr double OutsideMargin = 0.8;
constexpr double RinkWidthMetres = 20.0;
// The most symbols in one queue.
constexpr int MaxQueue = 20;
constexpr int MaxOrder = 20;
constexpr int MaxLabel = 2;
constexpr int MaxCaption = 40;

// Whether a position may stand on a panel of that size.
bool onRink(const QPointF &metres, const QSizeF &rink);
// The nearest position that does.
QPointF clampToRink(const QPointF &metres, const QSizeF &rink);

// Whether a text may be a player's label: one or two letters or digits.
bool isLabel(const QString &text);

QString topicText(Topic topic);
QString levelText(Level level);
// The rink as the catalogue names it: "celé hřiště", "dvě poloviny hřiště".
QString layoutText(RinkLayout layout);

// The text file of a drill: its name, a line with its topic and difficulty, its paragraphs.
QStringList catalogueText(const Drill &drill);
