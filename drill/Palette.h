// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The colours of the shipped drawings: a pale floor with grey markings, so that the players
// and their moves stand out, also when the plan is printed in grey. Every line and every
// symbol's outline has a contrast of at least 3 : 1 against the floor; the light fills inside
// an outline (the goalkeeper's yellow, the cone's orange) and the zone's shading need not.
// Our team is red, the opponents are blue, in every drill and its text.
namespace Palette {

inline const QColor Paper(255, 255, 255);
inline const QColor Floor(0xea, 0xf0, 0xf5);
inline const QColor Boards(0x2e, 0x3a, 0x44);
inline const QColor Marking(0x74, 0x89, 0x9c);
inline const QColor Goal(0xc6, 0x28, 0x28);
inline const QColor Net(255, 255, 255);
inline const QColor Zone(0xfb, 0xec, 0xb8);

inline const QColor Attacker(0xd6, 0x2b, 0x2b);
inline const QColor AttackerEdge(0x7a, 0x12, 0x12);
inline const QColor Defender(0x1f, 0x5f, 0xd6);
inline const QColor DefenderEdge(0x0d, 0x2c, 0x6e);
inline const QColor Goalkeeper(0xf4, 0xc4, 0x1a);
inline const QColor GoalkeeperEdge(0x5c, 0x45, 0x00);
inline const QColor Coach(0x22, 0x22, 0x22);
inline const QColor Cone(0xf5, 0x7c, 0x00);
inline const QColor ConeEdge(0x8a, 0x40, 0x00);
inline const QColor Ball(0x14, 0x14, 0x14);

inline const QColor Move(0x1c, 0x1c, 0x1c);
inline const QColor DefenderMove(0x12, 0x3f, 0x9e);
inline const QColor GoalkeeperMove(0xa0, 0x4a, 0x00);

} // namespace Palette
