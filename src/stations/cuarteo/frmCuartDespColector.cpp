// The data-collector import: every pending code of zone "C" is replayed as a
// piece key, exactly as if the operator had entered it at the station.
#include "frmCuartDesp.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QLineEdit>
#include <utility>
#include <vector>

void frmCuartDesp::CmdColector_Click()
{
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("select * from MV_TransmisionesCodigos where zona = 'C' and procesado = 0"), rs);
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
        // A code is claimed before it is replayed, and only while nobody else has
        // claimed it, so two imports never replay the same code. A claim that the
        // database refuses leaves the code pending for the next import.
        long afectadas = 0;
        gDB().EjecutaConsultaSQL(QStringLiteral("update MV_TransmisionesCodigos SET PROCESADO = 1 WHERE ID = ")
                                     + QString::number(id) + QStringLiteral(" AND PROCESADO = 0"),
                                 &afectadas);
        if (PrimerError(gDB()) || afectadas < 1)
            continue;
        txtfields[0]->setText(codigo.trimmed());
        CmdCargar_Click();
    }
}
