// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillMetadata.h"

#include <QString>

// Where a catalogue lives, as full paths taken once: a loader on another thread is not moved
// by a change of the working directory.
struct CatalogueFolders {
    QString drawings;
    QString texts;
    QString descriptions;

    // The catalogue of the working directory.
    static CatalogueFolders current();
    QString drawingPath(const QString &drawing) const { return drawings + u'/' + drawing; }
};

// What the browser shows and searches of one drill.
struct DrillInfo {
    // The first line of its text, or the drawing's file name as the picker shows it.
    QString name;
    // The name and the description, folded for search (foldForSearch).
    QString searchText;
    DrillMetadata metadata;
    // The drawing's last change, in milliseconds since the epoch; 0 when unknown.
    qint64 modified = 0;
    // Its description file, which the editor opens; empty when it has none.
    QString description;
};

// Reads the drill's text and description. Never throws: what cannot be read is missing. Safe to
// call from any thread.
DrillInfo loadDrillInfo(const CatalogueFolders &folders, const QString &drawing);

// The description file of the drawing's drill, found whatever the case of its name; empty when
// there is none.
QString descriptionOf(const CatalogueFolders &folders, const QString &drawing);

// The text in lower case without diacritics, so that "prihravka" finds "Přihrávka".
QString foldForSearch(const QString &text);
