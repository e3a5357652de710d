// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QByteArray>
#include <QImage>
#include <QList>

// A drill played step by step as an animated WebP, which phones and browsers play: each step
// over a second, at twice the catalogue's size, the start and the end held a while, repeated
// for ever. Every frame is stored without loss.
namespace AnimationFile {

inline constexpr char Extension[] = ".webp";
inline constexpr int Scale = 2;
inline constexpr int FramesPerStep = 10;
inline constexpr int FrameMilliseconds = 100;
inline constexpr int StartMilliseconds = 800;
inline constexpr int EndMilliseconds = 1500;

struct Frame {
    QImage image;
    int milliseconds = FrameMilliseconds;
};

// The frames, in order, with how long each is shown.
QList<Frame> frames(const Drill &drill);
// The animation; throws EPlatformError when the encoder fails.
QByteArray encode(const Drill &drill);

} // namespace AnimationFile
