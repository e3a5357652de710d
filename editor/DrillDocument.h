// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

// The drill being edited. Every change goes through the undo stack as the drill before and
// after it, so that each one can be undone and redone whole.
class DrillDocument : public QObject {
    Q_OBJECT

public:
    // Consecutive changes of one of these kinds merge into one undo step (typing a name).
    enum class Merge { None = -1, Name = 1, FileName, Description, Nudge, Label, Caption };

    explicit DrillDocument(QObject *parent = nullptr);

    const Drill &drill() const { return m_drill; }
    QUndoStack &undoStack() { return m_undoStack; }

    // Pushes the change as one undo step; a change that changes nothing is dropped.
    void change(const QString &text, const Drill &after, Merge merge = Merge::None);
    // The next change is an undo step of its own, whatever its kind: a burst of typing or of
    // nudges has ended.
    void endMerge() { ++m_mergeSerial; }

    // Starts over with the drill, with an empty undo history; savedAs is the file name it was
    // read from, empty for a new drill.
    void reset(const Drill &drill, const QString &savedAs);

    // The file name the drill was last saved as or read from; empty for a new drill.
    const QString &savedAs() const { return m_savedAs; }
    void markSaved(const QString &fileName);
    bool isModified() const { return !m_undoStack.isClean(); }

    // Sets the drill without an undo step: for the undo commands.
    void setDrill(const Drill &drill);

signals:
    void changed();
    // After reset(): a different drill, not a change of this one.
    void replaced();

private:
    Drill m_drill;
    QString m_savedAs;
    QUndoStack m_undoStack;
    int m_mergeSerial = 0;
};
