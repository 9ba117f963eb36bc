#pragma once

#include "Bindings.h"
#include "FieldCaptions.h"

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
    // The field names head the columns; the main window's captions explain them.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
            return FieldCaptions::caption(BoundGridModel::headerData(section, orientation, Qt::DisplayRole).toString());
        return BoundGridModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
};
