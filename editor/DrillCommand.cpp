// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillCommand.h"

#include "editor/DrillDocument.h"

// Undo and redo hand a whole stored drill back to the document, so neither depends on how the
// change was made; pushing the command runs redo() at once.
DrillCommand::DrillCommand(DrillDocument &document, const QString &text, const Drill &before,
                           const Drill &after, int mergeId, int mergeSerial)
    : QUndoCommand(text)
    , m_document(document)
    , m_before(before)
    , m_after(after)
    , m_mergeId(mergeId)
    , m_mergeSerial(mergeSerial)
{
}

void DrillCommand::undo()
{
    m_document.setDrill(m_before);
}

void DrillCommand::redo()
{
    m_document.setDrill(m_after);
}

bool DrillCommand::mergeWith(const QUndoCommand *other)
{
    // Only ids of the merging kinds reach here: QUndoStack does not merge id -1.
    const auto *next = static_cast<const DrillCommand *>(other);
    if (next->m_mergeSerial != m_mergeSerial)
        return false;
    // The older drill before stays, so one undo takes back the whole burst.
    m_after = next->m_after;
    return true;
}
