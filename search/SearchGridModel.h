#pragma once

#include "Bindings.h"
#include "FieldCaptions.h"

#include <algorithm>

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
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    static constexpr int RowsAtOnce = 256;
    int m_shown = RowsAtOnce;
};
