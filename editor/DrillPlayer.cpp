// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillPlayer.h"

#include <cmath>

namespace {

// Turns elapsed real time into a position counted in steps, and sends the animation's frame for
// it. Ticks and jumps both end in seek, which stores the position and emits the frame. A present
// animation means playing, and a stopped timer beside it means paused; stop drops the animation.
constexpr int FrameInterval = 40;
// The last frame stays this long, in steps, before the playing ends by itself.
constexpr double EndHold = 1.5;

} // namespace

DrillPlayer::DrillPlayer(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(FrameInterval);
    connect(&m_timer, &QTimer::timeout, this, &DrillPlayer::tick);
}

void DrillPlayer::play(const Drill &drill)
{
    m_animation.emplace(drill);
    seek(0);
    m_startedAt = 0;
    m_clock.start();
    m_timer.start();
}

void DrillPlayer::togglePause()
{
    if (!isPlaying())
        return;
    if (m_timer.isActive()) {
        m_timer.stop();
        return;
    }
    // Resumed at the end, the drill plays again from the start.
    if (m_position >= m_animation->duration())
        seek(0);
    m_startedAt = m_position;
    m_clock.start();
    m_timer.start();
}

void DrillPlayer::stepForward()
{
    if (!isPlaying())
        return;
    m_timer.stop();
    // From 1.4 or from 1 this goes to 2. The small addition makes 1.9999999999 count as 2, so the
    // jump goes on to 3.
    seek(std::min(m_animation->duration(), std::floor(m_position + 1e-9) + 1));
}

void DrillPlayer::stepBack()
{
    if (!isPlaying())
        return;
    m_timer.stop();
    seek(std::max(0.0, std::ceil(m_position - 1e-9) - 1));
}

void DrillPlayer::stop()
{
    if (!isPlaying())
        return;
    m_timer.stop();
    // Dropped before the signal, so listeners already find isPlaying false.
    m_animation.reset();
    emit stopped();
}

void DrillPlayer::tick()
{
    // Taken from the clock and not from a count of ticks, so late ticks do not slow the playing:
    // started at 1.5, it is at 2.2 after 700 ms.
    const double position = m_startedAt + double(m_clock.elapsed()) / StepMilliseconds;
    if (position >= m_animation->duration() + EndHold) {
        // Played through: the last frame stays until the coach plays again or stops.
        m_timer.stop();
        seek(m_animation->duration());
        return;
    }
    seek(std::min(position, m_animation->duration()));
}

void DrillPlayer::seek(double position)
{
    m_position = position;
    emit frame(m_animation->at(position));
}
