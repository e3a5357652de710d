// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/CatalogueModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

// Serves the drills' texts and thumbnails by row. A drill is read either on demand, in info(), or
// ahead, by the thread that setDrawings() starts. That thread works on copies of the folders and
// names, leaves m_rows alone and hands its results to takeLoaded() through a queued call. Each
// start has its own cancel flag and generation number, by which the work for an earlier list is
// stopped or its results dropped.
CatalogueModel::CatalogueModel(const CatalogueFolders &folders, QObject *parent)
    : QAbstractListModel(parent)
    , m_folders(folders)
{
}

// The thread names this model as the receiver of its results, so it must end before the model
// does. The flag stops it before its next drill, and the wait lasts no longer than the one being
// read.
CatalogueModel::~CatalogueModel()
{
    if (m_cancel)
        *m_cancel = true;
    m_loading.waitForFinished();
}

void CatalogueModel::setDrawings(const QStringList &drawings)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(size_t(drawings.size()));
    // The empty info marks a drill as unread, for info() or takeLoaded() to fill.
    for (const QString &drawing : drawings)
        m_rows.push_back({drawing, std::nullopt});
    endResetModel();
    loadInBackground();
}

QStringList CatalogueModel::drawings() const
{
    QStringList names;
    names.reserve(qsizetype(m_rows.size()));
    for (const Row &row : m_rows)
        names.append(row.drawing);
    return names;
}

int CatalogueModel::rowCount(const QModelIndex &parent) const
{
    // A list's rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return info(row).name;
    case Qt::ToolTipRole:
        return m_rows[size_t(row)].drawing;
    case DrawingRole:
        return m_rows[size_t(row)].drawing;
    case TopicRole:
        return shownTopic(info(row).metadata);
    case LevelRole:
        return shownLevel(info(row).metadata);
    case LayoutRole:
        return shownLayout(info(row).metadata);
    case ThumbnailRole:
        return m_thumbnails.thumbnail(m_folders.drawingPath(m_rows[size_t(row)].drawing));
    default:
        return QVariant();
    }
}

const DrillInfo &CatalogueModel::info(int row) const
{
    // The rows are mutable so that this const read can keep what it loads. The reference holds
    // until the next setDrawings(): until then the vector does not grow and a filled info is not
    // replaced.
    Row &entry = m_rows[size_t(row)];
    if (!entry.info)
        entry.info = loadDrillInfo(m_folders, entry.drawing);
    return *entry.info;
}

QString CatalogueModel::description(int row) const
{
    const Row &entry = m_rows[size_t(row)];
    // The filter may ask this of every row, so an unread drill costs only a file lookup here.
    return entry.info ? entry.info->description : descriptionOf(m_folders, entry.drawing);
}

int CatalogueModel::rowOf(const QString &drawing) const
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].drawing == drawing)
            return int(row);
    }
    return -1;
}

void CatalogueModel::waitUntilLoaded()
{
    // The end of the thread is not enough: its results still wait in the event queue, and
    // m_pending falls to 0 only when takeLoaded() has run.
    m_loading.waitForFinished();
    while (m_pending > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void CatalogueModel::loadInBackground()
{
    if (m_cancel)
        *m_cancel = true;
    m_loading.waitForFinished();
    // A new flag for each run: the old one stays set for the run that holds it.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const int generation = ++m_generation;
    m_pending = 1;
    const CatalogueFolders folders = m_folders;
    const QStringList names = drawings();
    const QPointer<CatalogueModel> self(this);
    const std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    m_loading = QtConcurrent::run([=] {
        std::vector<DrillInfo> infos;
        infos.reserve(size_t(names.size()));
        for (const QString &name : names) {
            if (*cancel)
                return;
            infos.push_back(loadDrillInfo(folders, name));
        }
        // Delivered on the model's own thread; dropped if the model has gone meanwhile.
        QMetaObject::invokeMethod(
            this,
            [self, generation, infos] {
                if (self)
                    self->takeLoaded(generation, infos);
            },
            Qt::QueuedConnection);
    });
}

void CatalogueModel::takeLoaded(int generation, const std::vector<DrillInfo> &infos)
{
    // A run that ended before it was cancelled may still have its call queued. Its infos go by
    // position, so they would land on the wrong drawings: with generation 1 arriving when
    // m_generation is 2, they are dropped and m_pending stays 1 for the newer run.
    if (generation != m_generation)
        return;
    m_pending = 0;
    for (size_t row = 0; row < m_rows.size() && row < infos.size(); ++row) {
        // What info() has read meanwhile stays, as callers may hold references to it.
        if (!m_rows[row].info)
            m_rows[row].info = infos[row];
    }
    emit loaded();
}
