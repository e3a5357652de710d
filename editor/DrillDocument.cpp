// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillDocument.h"

#include "editor/DrillCommand.h"

// Holds the edited drill and routes its changes through an undo stack, whose commands write back
// through setDrill().
DrillDocument::DrillDocument(QObject *parent)
    : QObject(parent)
    , m_drill(Drill::blank())
{
}

void DrillDocument::change(const QString &text, const Drill &after, Merge merge)
{
    if (after == m_drill)
        return;
    // Pushing runs redo(), which calls setDrill(): the new drill is stored and changed() emitted
    // there, not here.
    m_undoStack.push(new DrillCommand(*this, text, m_drill, after, int(merge), m_mergeSerial));
}

void DrillDocument::reset(const Drill &drill, const QString &savedAs)
{
    m_undoStack.clear();
    m_savedAs = savedAs;
    m_drill = drill;
    emit replaced();
    emit changed();
}

void DrillDocument::markSaved(const QString &fileName)
{
    m_savedAs = fileName;
    m_undoStack.setClean();
}

void DrillDocument::setDrill(const Drill &drill)
{
    m_drill = drill;
    emit changed();
}
