// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QUndoCommand>

class DrillDocument;

// One change of the drill, kept as the drill before and after it.
class DrillCommand : public QUndoCommand {
public:
    DrillCommand(DrillDocument &document, const QString &text, const Drill &before,
                 const Drill &after, int mergeId, int mergeSerial);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    DrillDocument &m_document;
    Drill m_before;
    Drill m_after;
    int m_mergeId;
    int m_mergeSerial; // changes merge only within one burst, see DrillDocument::endMerge()
};
