// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillAnimation.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

// Plays a drill step by step in real time: each step over a second, with a pause, a step
// forward and a step back. The frames go to whoever shows them.
class DrillPlayer : public QObject {
    Q_OBJECT

public:
    static constexpr int StepMilliseconds = 1000;

    explicit DrillPlayer(QObject *parent = nullptr);

    bool isPlaying() const { return m_animation.has_value(); }
    bool isPaused() const { return isPlaying() && !m_timer.isActive(); }
    // The time played, in steps.
    double position() const { return m_position; }
    int stepCount() const { return m_animation ? m_animation->stepCount() : 0; }

    void play(const Drill &drill);
    void togglePause();
    // To the end of the step being played, or of the next one; to the start of this one, or of
    // the one before. Both pause the playing.
    void stepForward();
    void stepBack();
    void stop();

signals:
    void frame(const Drill &drill);
    void stopped();

private:
    void tick();
    void seek(double position);

    std::optional<DrillAnimation> m_animation;
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_position = 0;
    double m_startedAt = 0;
};
