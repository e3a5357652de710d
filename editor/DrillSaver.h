// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"
#include "platform/FileChange.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Saves a drill into a catalogue folder (the working directory of the program) as its three
// files: cviceni/NAME.jpg, the drawing; text/NAME.txt, its name and description; and
// kresby/NAME.drill, its description for the editor. The three are one change (FileChange):
// after a failure, a kill or a power cut, the catalogue has the old drill or the new one, never
// a mix.
class DrillSaver {
public:
    explicit DrillSaver(const QString &folder);
    virtual ~DrillSaver() = default;
    DrillSaver(const DrillSaver &) = delete;
    DrillSaver &operator=(const DrillSaver &) = delete;

    // The three files of a drill, relative to the folder.
    static QStringList files(const QString &fileName);
    // Whether any of them is there.
    bool exists(const QString &fileName) const;

    // Writes the files under the drill's file name; the message that says what failed, when
    // anything does.
    Result<> save(const Drill &drill) const;

    // The bytes of the three files, in the order of files().
    static QList<QByteArray> contents(const Drill &drill);

protected:
    // Each step of the change as it is reached: the tests stop the save there.
    virtual void reached(FileChange::Step, int) const {}

private:
    QString path(const QString &file) const;

    QString m_folder;
};
