// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/DrillInfo.h"
#include "browser/ThumbnailCache.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// The catalogue's drills, one row each, in the catalogue's order. A drill's texts are read when
// its row is first asked for, and all of them on a thread of their own once the rows are set,
// so the first view does not wait for thousands of files; thumbnails only when shown.
class CatalogueModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        DrawingRole = Qt::UserRole + 1, // the drawing's file name in the catalogue
        TopicRole,                      // the texts shown: topic, difficulty, rink
        LevelRole,
        LayoutRole,
        ThumbnailRole, // QImage, null when the drawing does not decode
    };

    explicit CatalogueModel(const CatalogueFolders &folders = CatalogueFolders::current(),
                            QObject *parent = nullptr);
    ~CatalogueModel() override;

    // The drawings, sorted; what was read of them is read again.
    void setDrawings(const QStringList &drawings);
    QStringList drawings() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // What is known of the row's drill, read now when it was not yet.
    const DrillInfo &info(int row) const;
    // The row's description file, without reading the drill when it was not read yet.
    QString description(int row) const;
    // The row of the drawing, or -1.
    int rowOf(const QString &drawing) const;
    // Whether the thread has read every drill.
    bool isLoaded() const { return !m_loading.isRunning() && m_pending == 0; }
    // Waits for the thread (tests and benchmarks).
    void waitUntilLoaded();

signals:
    // Every drill has been read: filters and search take them all.
    void loaded();

private:
    struct Row {
        QString drawing;
        std::optional<DrillInfo> info;
    };

    void loadInBackground();
    void takeLoaded(int generation, const std::vector<DrillInfo> &infos);

    CatalogueFolders m_folders;
    mutable std::vector<Row> m_rows;
    mutable ThumbnailCache m_thumbnails;
    QFuture<void> m_loading;
    std::shared_ptr<std::atomic_bool> m_cancel;
    int m_generation = 0;
    int m_pending = 0;
};
