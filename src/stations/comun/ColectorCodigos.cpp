/*
 * Drains the collector's pending zone "C" codes in two passes. First, one query reads every
 * unprocessed code into memory and the reply is closed. Then each code is claimed by an update
 * guarded on PROCESADO = 0. Only a code whose claim changed a row reaches the callback.
 */
#include "ColectorCodigos.h"
#include "data/UsuarioSesion.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <utility>
#include <vector>

void ImportarCodigosColector(DB_Dll& db, const QString& usuario, const std::function<void(const QString&)>& cargar)
{
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("select * from MV_TransmisionesCodigos where zona = 'C' and procesado = 0"), rs);
    // A closed reply means the query failed, so nothing is claimed or replayed.
    if (rs.State() == ado::adStateClosed)
        return; // the connection object has reported the failed query
    // The codes are read first: marking them while the reply is still being read
    // would move them within the reply's own order.
    std::vector<std::pair<qint64, QString>> codigos;
    for (; !rs.EOF_(); rs.MoveNext())
        codigos.emplace_back(rs.Fields(QStringLiteral("ID")).Value().toLong(),
                             gUtilidades().ValorATexto(rs.Fields(QStringLiteral("Codigo")).Value()));
    rs.Close();

    for (const auto& [id, codigo] : codigos) {
        ui::DoEvents();
        long afectadas = 0;
        EnviarUsuarioSesion(db, usuario);
        // The PROCESADO = 0 condition leaves the update with no row to change once another import
        // has claimed the code. afectadas then stays 0 and the code is skipped.
        db.EjecutaConsultaSQL(SentenciaSQL::Actualizar(QStringLiteral("MV_TransmisionesCodigos"))
                                  .numero(QStringLiteral("PROCESADO"), Variant(1))
                                  .dondeNumero(QStringLiteral("ID"), Variant(id))
                                  .dondeNumero(QStringLiteral("PROCESADO"), Variant(0))
                                  .sql(db),
                              &afectadas);
        if (PrimerError(db) || afectadas < 1)
            continue;
        // The callback runs after the claim is stored, so a code is already marked processed
        // whatever the station then does with it.
        cargar(codigo.trimmed());
    }
}
