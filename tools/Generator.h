// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Makes every shipped file from the drill descriptions in data/kresby/ and from the lists
// below: the catalogue's drawings and texts, the two list files, the intro picture and the
// icons. Everything it writes depends on its input alone, so two runs give the same bytes.
class Generator {
public:
    // Reads from sourceRoot/data/kresby and writes under outputRoot (data/ and resources/).
    Generator(const QString &sourceRoot, const QString &outputRoot);

    // Writes every file, and removes drawings and texts that no description makes any more.
    // Throws std::runtime_error.
    void run() const;

    // Writes PNG views for looking at the drawings: each at full size and at the size of a plan
    // cell of an 800 pixel wide plan, a sheet of them all, the intro picture and the icons.
    void writePreviews(const QString &folder) const;

    static QStringList squads();
    static QStringList periods();
    static QList<int> iconSizes();

    // Windows-1250 with CR LF after every line.
    static QByteArray encodeLines(const QStringList &lines);

private:
    QList<Drill> readDrills() const;
    void writeCatalogue(const QList<Drill> &drills) const;
    void writeLists() const;
    void writeResources() const;

    QString m_sourceRoot;
    QString m_outputRoot;
};
