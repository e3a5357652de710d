// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

// One drill: its rink, what stands and moves on it, and its text, as a description file in
// kresby/ gives it. Positions are metres on the rink seen from above: x across it (0 to 20,
// left to right), y along it from the top end boards (0) down to the bottom ones (40), or to
// the centre line (20) on a half rink.

enum class Topic { Attack, Defence, SetPieces, Technique, Shooting, Goalkeeping };
enum class Level { Low, Medium, High };

// A whole rink, or two half rinks one above the other (two phases or two variants).
enum class RinkLayout { Full, TwoHalves };

enum class Shape { Attacker, Defender, Goalkeeper, Coach, Cone, Ball, Balls };

// One symbol, or a queue of count symbols spaced evenly from at to queueEnd.
struct Marker {
    Shape shape = Shape::Attacker;
    QPointF at;
    bool facingUp = false; // a defender faces down the rink unless told otherwise
    int count = 1;
    QPointF queueEnd;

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

enum class MoveKind { Pass, Run, Dribble, Shot };

struct Move {
    MoveKind kind = MoveKind::Run;
    QList<QPointF> points;
    int order = 0; // the step number shown on the move, 0 for none

    friend bool operator==(const Move &, const Move &) = default;
};

struct Panel {
    QList<QRectF> zones;
    QList<Marker> markers;
    QList<Move> moves;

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
// The rink length a panel of the layout covers, in metres.
double panelLength(RinkLayout layout);

// Symbols may stand a little outside the boards (a coach beside the rink), not further.
constexpr double OutsideMargin = 0.8;
constexpr double RinkWidthMetres = 20.0;
// The most symbols in one queue.
constexpr int MaxQueue = 20;
constexpr int MaxOrder = 9;

// Whether a position may stand on a panel of that length.
bool onRink(const QPointF &metres, double length);
// The nearest position that does.
QPointF clampToRink(const QPointF &metres, double length);

QString topicText(Topic topic);
QString levelText(Level level);
// The rink as the catalogue names it: "celé hřiště", "dvě poloviny hřiště".
QString layoutText(RinkLayout layout);

// The text file of a drill: its name, a line with its topic and difficulty, its paragraphs.
QStringList catalogueText(const Drill &drill);
