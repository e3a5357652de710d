#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

// One drill of the shipped catalogue, as its description file in tools/drills/ gives it.
// Positions are metres on the rink seen from above: x across it (0 to 20, left to right), y
// along it from the top end boards (0) down to the bottom ones (40), or to the centre line
// (20) on a half rink.

enum class Topic { Attack, Defence, SetPieces, Technique, Shooting, Goalkeeping };
enum class Level { Low, Medium, High };

// A whole rink, or two half rinks one above the other (two phases or two variants).
enum class RinkLayout { Full, TwoHalves };

enum class Shape { Attacker, Defender, Goalkeeper, Coach, Cone, Ball, Balls };

struct Marker {
    Shape shape = Shape::Attacker;
    QPointF at;
    bool facingUp = false; // a defender faces down the rink unless told otherwise
};

enum class MoveKind { Pass, Run, Dribble, Shot };

struct Move {
    MoveKind kind = MoveKind::Run;
    QList<QPointF> points;
    int order = 0; // the step number shown on the move, 0 for none
};

struct Panel {
    QList<QRectF> zones;
    QList<Marker> markers;
    QList<Move> moves;
};

struct Drill {
    QString fileName; // the catalogue name: the drawing is fileName + ".jpg"
    Topic topic = Topic::Attack;
    Level level = Level::Low;
    RinkLayout layout = RinkLayout::Full;
    QList<Panel> panels;
    QStringList text; // the name, then one paragraph per line
};

// Reads a description file. Throws std::runtime_error naming the file and line of a fault.
Drill readDrill(const QString &path);

// The rink length a panel of the layout covers, in metres.
double panelLength(RinkLayout layout);

QString topicText(Topic topic);
QString levelText(Level level);
