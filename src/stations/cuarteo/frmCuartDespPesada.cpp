// Recording a weighed output piece of the run.
#include "frmCuartDesp.h"
#include "data/DB_Dll.h"
#include <QLineEdit>

short frmCuartDesp::UltimaSecuencia()
{
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("Select max(secuencia) as secuencia from V_MV_TROPA_CUARTEODESP where IDPREPARACION = ")
                             + gDB().SQLValue(Variant(campo(QStringLiteral("IdPreparacion"))->text()), QStringLiteral("@"))
                             + QStringLiteral(" "),
                         rs);
    short siguiente = 1;
    if (!rs.EOF_()) {
        const Variant mayor = rs.Fields(QStringLiteral("secuencia")).Value();
        if (!mayor.isNull())
            siguiente = short(mayor.toLong() + 1);
    }
    gDB().CierraRecordset(rs);
    return siguiente;
}

void frmCuartDesp::CmdAgregar_Click()
{
    // Confirming a weighed piece is not part of the station yet.
}
