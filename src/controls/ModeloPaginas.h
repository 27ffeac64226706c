#pragma once
// The page list of the paged grid: entry i reads "i + 1", computed, so a table of
// a million rows at a small page size costs no list of its own. With no page it
// still offers "1".
#include <QAbstractListModel>

class ModeloPaginas : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : qMax(m_paginas, 1); }
    QVariant data(const QModelIndex& indice, int rol) const override
    {
        if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole))
            return {};
        return QString::number(indice.row() + 1);
    }
    void setPaginas(int paginas)
    {
        if (qMax(paginas, 1) == qMax(m_paginas, 1)) {
            m_paginas = paginas;
            return;
        }
        beginResetModel();
        m_paginas = paginas;
        endResetModel();
    }

private:
    int m_paginas = 0;
};
