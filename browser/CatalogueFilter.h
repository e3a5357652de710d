// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillMetadata.h"

#include <QSortFilterProxyModel>
#include <QStringList>

#include <optional>
#include <variant>

class CatalogueModel;

// The drills the coach asks for: of a topic, a difficulty and a rink, with every word of the
// search in their name or description (ignoring case and diacritics), sorted by name (the
// catalogue's order) or by date, newest first.
class CatalogueFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    // What a filter asks for: any value, a value, or an unclassified drill.
    template <typename T> struct Choice {
        bool any = true;
        std::optional<T> value; // nullopt with any false: "nezařazeno"

        bool accepts(const std::optional<T> &v) const { return any || v == value; }
    };

    enum class Order { ByName, ByDate };

    explicit CatalogueFilter(CatalogueModel &model, QObject *parent = nullptr);

    void setTopic(Choice<Topic> choice);
    void setLevel(Choice<Level> choice);
    void setLayout(Choice<RinkLayout> choice);
    void setSearch(const QString &text);
    void setOrder(Order order);
    // Only drills with a description the editor can open.
    void setDescribedOnly(bool only);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void refilter();

    CatalogueModel &m_model;
    Choice<Topic> m_topic;
    Choice<Level> m_level;
    Choice<RinkLayout> m_layout;
    QStringList m_words;
    Order m_order = Order::ByName;
    bool m_describedOnly = false;
};
