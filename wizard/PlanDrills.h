// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillBundle.h"
#include "plan/PlanFile.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>

// The drills a plan file holds, set beside the catalogue of the working directory. A drill that
// the catalogue has with the same drawing is shown from the catalogue. Any other, a drill from
// another coach's catalogue or one changed since, is kept in a folder of the plan's own while
// the program runs, so that the plan shows, saves and prints its own drawing; the coach may add
// such drills to the catalogue, never replacing one there.
class PlanDrills {
public:
    using Drawings = std::array<QString, PlanFile::SectionCount>;

    // The drawing each chosen section of the plan shows, relative to the working directory or
    // in the plan's own folder; empty for a section whose drill the plan does not hold, which
    // the catalogue is asked for by name. Refused, with nothing written, when a drill the plan
    // holds is damaged.
    Result<Drawings> place(const PlanFile::Plan &plan);

    // The sections whose drills the last place() kept in the plan's own folder, with the drills.
    struct Outside {
        int section;
        BundledDrill drill;
    };
    const QList<Outside> &outside() const { return m_outside; }

    // Adds the drill of each of those sections to the catalogue, under a new name where the
    // catalogue has another drill of its name: the drawing each section shows from then on, or
    // empty where it could not be added; problems collects why, in Czech.
    Drawings addToCatalogue(QStringList &problems);

    // The drill a chosen section holds, for the plan file: the files of its drawing's catalogue
    // (or of the plan's own folder), with a text made of the section's name and description
    // where that catalogue has none. Nothing for the blank drawing or one that cannot be read.
    static BundledDrill ofSection(const QString &drawing, const QString &name,
                                  const QStringList &description);

private:
    QString keep(const BundledDrill &drill);

    std::unique_ptr<QTemporaryDir> m_folder;
    int m_placings = 0;
    QList<Outside> m_outside;
};
