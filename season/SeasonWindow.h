// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "season/SeasonExport.h"
#include "season/SeasonModel.h"
#include "season/SeasonReader.h"
#include "season/SeasonTotals.h"
#include "ui_SeasonWindow.h"

#include <QHash>
#include <QWidget>
#include <functional>

// The season at a glance: every unit of a folder of plan files (its sub-folders too) in a table
// by date, filtered by squad and period, with the totals and the weekly chart of what is shown,
// exported as CSV or PDF; a unit is the start of the next one in the wizard.
class SeasonWindow : public QWidget {
    Q_OBJECT

public:
    // topicNames are the header's six topics as the wizard shows them; info tells each drill's
    // topic and difficulty.
    SeasonWindow(QStringList topicNames, DrillInfoLookup info, QWidget *parent = nullptr);
    ~SeasonWindow() override;

    // Shows the units of the folder, read from now on; the window does not wait for them.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // Whether every file of the folder has been read.
    bool finishedReading() const { return !m_reader.running() && m_finished; }

    const SeasonModel &model() const { return m_model; }
    const SeasonTotals &totals() const { return m_totals; }

    // Asks for another folder, starting in the current one; empty when cancelled.
    using FolderDialog = std::function<QString(QWidget *parent, const QString &folder)>;
    // Asks where to save an export, proposing proposedPath; empty when cancelled.
    using SaveDialog =
        std::function<QString(QWidget *parent, const QString &proposedPath, const QString &filter)>;
    // Test seams: an empty function restores Qt's dialog.
    static void setFolderDialog(FolderDialog dialog);
    static void setSaveDialog(SaveDialog dialog);

    void chooseFolder();
    void saveCsv();
    void savePdf();
    void newPlanFromSelected();

    Ui::SeasonWindow ui;

signals:
    // The plan that starts the next unit after the one chosen: for the wizard to open.
    void newPlanRequested(const PlanFile::Plan &plan);
    // Every file of the folder has been read.
    void readingFinished();

private:
    void unitsArrived(const SeasonUnits &units);
    void filterChanged();
    void fitColumns();
    void refreshFilters();
    void refreshTotals();
    void refreshDamaged();
    void updateStatus();
    SeasonReport report() const;
    QString askWhereToSave(const QString &name, const QString &filter);
    DrillInfo drillInfo(const QString &drawing);

    SeasonModel m_model;
    DrillInfoLookup m_info;
    // What the catalogue said of each drill, asked once per folder read.
    QHash<QString, DrillInfo> m_drillInfos;
    SeasonReader m_reader;
    SeasonTotals m_totals;
    QString m_folder;
    int m_found = 0;
    // Files read, and those whose units the window has.
    int m_read = 0;
    int m_arrived = 0;
    bool m_finished = false;
};
