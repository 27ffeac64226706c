/*
 * Holds a ListaMostrada against the file in three passes: the recorded lines, the input pieces the
 * run holds, and whether the header is open. Any mismatch gives false. A read that fails gives
 * nullopt before any later pass runs.
 */
#include "ListaMostrada.h"
#include "CabeceraEstacion.h"
#include "data/DB_Dll.h"
#include "platform/runtime/Format.h"
#include <QHash>
#include <QSet>

void ListaMostrada::DeFilas(int filas, const std::function<std::optional<LineaMostrada>(int fila)>& linea)
{
    for (int fila = 1; fila < filas; ++fila)
        if (const std::optional<LineaMostrada> l = linea(fila))
            lineas.push_back(*l);
}

std::optional<bool> ListaMostrada::EnArchivo(DB_Dll& db, const DescripcionEstacion& estacion) const
{
    // Without a run, the file holds the screen only when the screen shows nothing at all.
    if (preparacion <= 0)
        return lineas.empty() && piezas.empty() && !cabeceraAbierta;
    if (!lineas.empty()) {
        // The run's rows as a load would show them on the grid: each value's
        // text, read back as the line reads the grid's cells.
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT ID, SECUENCIA, KG FROM ") + estacion.piezas
                              + QStringLiteral(" WHERE IDPREPARACION = ") + QString::number(preparacion),
                          rs);
        if (rs.State() == 0)
            return std::nullopt;
        // Keyed by id, a shown line whose id the run lacks compares against a default
        // LineaMostrada with id 0, which De never produces, so it counts as a difference.
        QHash<qint64, LineaMostrada> enArchivo;
        for (; !rs.EOF_(); rs.MoveNext())
            if (const std::optional<LineaMostrada> l = LineaMostrada::De(
                    OperatorText(rs.ValueAt(0)), OperatorText(rs.ValueAt(1)), OperatorText(rs.ValueAt(2))))
                enArchivo.insert(l->id, *l);
        for (const LineaMostrada& l : lineas)
            if (enArchivo.value(l.id) != l)
                return false;
    }
    // Ids the run's holds return are struck from the set. An id left over is a piece the screen
    // shows as held that the run no longer holds.
    for (const MarcasStock::Tabla tabla : {MarcasStock::Tabla::Stock, MarcasStock::Tabla::Salida}) {
        QSet<qint64> listadas;
        for (const Pieza& p : piezas)
            if (p.tabla == tabla)
                listadas.insert(p.id);
        if (listadas.isEmpty())
            continue;
        ado::Recordset rs;
        MarcasStock(db, QString(), estacion).AbrirTomadas(tabla, QString::number(preparacion), rs);
        if (rs.State() == 0)
            return std::nullopt;
        for (; !rs.EOF_(); rs.MoveNext())
            listadas.remove(rs.Fields(QStringLiteral("ID")).Value().toLong());
        if (!listadas.isEmpty())
            return false;
    }
    // The header is read only when the screen relies on it being open.
    return !cabeceraAbierta || CabeceraEstacion(db, QString(), estacion).Leer(preparacion).abierta();
}
