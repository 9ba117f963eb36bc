#pragma once

#include "Bindings.h"

// The search window's grid: the rows of its data source, read-only. A search that fails leaves
// the source without rows; reload() makes the grid show that.
class SearchGridModel : public BoundGridModel
{
public:
    using BoundGridModel::BoundGridModel;

    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
};
