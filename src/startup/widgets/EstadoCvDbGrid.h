#pragma once
// What the per-user form state needs of the paged database grid: its page size,
// its selected fields and the widths of its inner grid's columns (0 is the first
// column). The grid control implements this interface next to its widget, and
// the form state finds it among a screen's controls by dynamic_cast.
#include <QString>

class EstadoCvDbGrid {
public:
    virtual ~EstadoCvDbGrid() = default;

    virtual long PageSize() const = 0;
    virtual void setPageSize(long filas) = 0;
    virtual QString CamposSel() const = 0;
    virtual void setCamposSel(const QString& campos) = 0;

    virtual int MsFlexGridCols() const = 0;
    virtual long MsFlexGridColWidth(int columna) const = 0;
    virtual void setMsFlexGridColWidth(int columna, long ancho) = 0;
};
