// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/CatalogueFilter.h"

#include "browser/CatalogueModel.h"

#include <QRegularExpression>

// Decides which catalogue rows are listed and in what order. The setters keep what is asked for
// and have the rows tested or sorted again, and the model's loaded() signal does the same once its
// thread is done. Rows are tested and compared by their number in the source model, whose info()
// reads a drill at once if it was not read yet.
CatalogueFilter::CatalogueFilter(CatalogueModel &model, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_model(model)
{
    setSourceModel(&model);
    // The drills read on the thread may now pass filters they did not before.
    connect(&model, &CatalogueModel::loaded, this, &CatalogueFilter::refilter);
    // Until a sort column is given, the proxy keeps the source order and does not ask lessThan().
    sort(0);
}

void CatalogueFilter::setTopic(Choice<Topic> choice)
{
    m_topic = choice;
    refilter();
}

void CatalogueFilter::setLevel(Choice<Level> choice)
{
    m_level = choice;
    refilter();
}

void CatalogueFilter::setLayout(Choice<RinkLayout> choice)
{
    m_layout = choice;
    refilter();
}

void CatalogueFilter::setSearch(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Folded as searchText is, or the two would not meet: " Přihrávka  2" gives "prihravka" and
    // "2". Blank text gives no words, which every drill passes.
    const QStringList words = foldForSearch(text).split(blanks, Qt::SkipEmptyParts);
    // A space typed after a word changes no word, so the rows need no new test.
    if (words == m_words)
        return;
    m_words = words;
    refilter();
}

void CatalogueFilter::setOrder(Order order)
{
    if (order == m_order)
        return;
    m_order = order;
    // Filtering again would leave the rows in their old order; this sorts them too.
    invalidate();
}

void CatalogueFilter::setDescribedOnly(bool only)
{
    m_describedOnly = only;
    refilter();
}

void CatalogueFilter::refilter()
{
    invalidateFilter();
}

bool CatalogueFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_describedOnly && m_model.description(sourceRow).isEmpty())
        return false;
    // Unfiltered, no drill need be read to be listed.
    if (m_topic.any && m_level.any && m_layout.any && m_words.isEmpty())
        return true;
    const DrillInfo &info = m_model.info(sourceRow);
    if (!m_topic.accepts(info.metadata.topic) || !m_level.accepts(info.metadata.level) ||
        !m_layout.accepts(info.metadata.layout))
        return false;
    for (const QString &word : m_words) {
        if (!info.searchText.contains(word))
            return false;
    }
    return true;
}

bool CatalogueFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (m_order == Order::ByDate) {
        const qint64 a = m_model.info(left.row()).modified;
        const qint64 b = m_model.info(right.row()).modified;
        // The later time goes first; equal times fall through to the catalogue's order.
        if (a != b)
            return a > b;
    }
    return left.row() < right.row();
}
