// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSaveFile;

// Saves a drill into a catalogue folder (the working directory of the program) as its three
// files: cviceni/NAME.jpg, the drawing; text/NAME.txt, its name and description; and
// kresby/NAME.drill, its description for the editor. Either all three are replaced, or none
// is changed.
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

    // Writes the files under the drill's file name. Returns an empty string, or the message
    // that says what failed.
    QString save(const Drill &drill) const;

    // The bytes of the three files, in the order of files().
    static QList<QByteArray> contents(const Drill &drill);

protected:
    // Replaces the file with what was written to it: the tests make it fail.
    virtual bool commit(QSaveFile &file) const;

private:
    QString path(const QString &file) const;
    QString commitAll(const QStringList &targets, const QList<QByteArray> &bytes) const;

    QString m_folder;
};
