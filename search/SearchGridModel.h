#pragma once

#include "Bindings.h"
#include "FieldCaptions.h"

#include <QBrush>
#include <QColor>
#include <QSet>

#include <algorithm>
#include <functional>

// The search window's grid: the rows of its data source, read-only. A search that fails leaves
// the source without rows; reload() makes the grid show that.
//
// The grid is handed the ranking's rows as it scrolls (canFetchMore, fetchMore), so that a
// ranking of the whole collection lays out and converts only what is shown.
class SearchGridModel : public BoundGridModel
{
public:
    SearchGridModel(DataSource& source, QObject* parent = nullptr) : BoundGridModel(source, parent)
    {
        connect(&source, &DataSource::rowsReset, this, [this] { reload(); });
    }

    void reload()
    {
        beginResetModel();
        m_shown = RowsAtOnce;
        endResetModel();
    }
    // Hands the grid the rows up to row.
    void showUpTo(int row)
    {
        if (row < m_shown || row >= BoundGridModel::rowCount())
            return;
        beginInsertRows({}, m_shown, row);
        m_shown = row + 1;
        endInsertRows();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return std::min(BoundGridModel::rowCount(parent), m_shown);
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && m_shown < BoundGridModel::rowCount();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (canFetchMore(parent))
            showUpTo(std::min(BoundGridModel::rowCount(), m_shown + RowsAtOnce) - 1);
    }
    // The field names head the columns; the main window's captions explain them.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
            return FieldCaptions::caption(BoundGridModel::headerData(section, orientation, Qt::DisplayRole).toString());
        // A first click on a header orders by that column from its smallest value.
        if (role == Qt::InitialSortOrderRole && orientation == Qt::Horizontal)
            return int(Qt::AscendingOrder);
        return BoundGridModel::headerData(section, orientation, role);
    }
    // The rows whose ranked value is doubtful, by name, and why (asked when pointed at).
    void setDoubtful(const QSet<QString>& names, std::function<QString(const QString&)> why)
    {
        if (names.isEmpty() && m_doubtful.isEmpty())
            return;
        m_doubtful = names;
        m_why = std::move(why);
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m_doubtful.isEmpty() && index.isValid() &&
            (role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::ToolTipRole)) {
            const QString name = BoundGridModel::data(this->index(index.row(), 0), Qt::DisplayRole).toString();
            if (m_doubtful.contains(name)) {
                if (role == Qt::BackgroundRole)
                    return QBrush(QColor(0xff, 0xb0, 0x40));
                if (role == Qt::ForegroundRole)
                    return QBrush(QColor(0x60, 0x20, 0x00));
                if (index.column() == 1 && m_why)
                    return m_why(name);
            }
        }
        return BoundGridModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    static constexpr int RowsAtOnce = 256;
    int m_shown = RowsAtOnce;
    QSet<QString> m_doubtful;
    std::function<QString(const QString&)> m_why;
};
