/*
 * Stamps the server's current time as the end of processing on every lot registered on one day,
 * with a single UPDATE of V_MV_TROPA.
 */
#include "FinalizacionTropas.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "platform/ui/Dialogs.h"

FinalizacionTropas::FinalizacionTropas(DB_Dll& db) : m_db(db) {}

long FinalizacionTropas::ModificaFinalizacion(const QDate& dia)
{
    if (!dia.isValid()) {
        ui::MsgBox(QStringLiteral("La fecha no es valida: no se modifico la finalizacion de las tropas."),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso"));
        return -1;
    }
    // The time comes from the server rather than the local clock.
    const QDateTime ahora = ModGlobal::FechaServidor();
    // The whole day, from its first second to the next day's, so a registration
    // at any hour counts.
    const QDateTime desde(dia, QTime(0, 0));
    long estampadas = 0;
    // The bounds are half-open, from midnight up to but excluding the next midnight; estampadas
    // receives the count the statement reports.
    m_db.EjecutaConsultaSQL(SentenciaSQL::Actualizar(QStringLiteral("V_MV_TROPA"))
                                .fecha(QStringLiteral("FECHAHORAFINMENUDENCIA"), ahora)
                                .donde(QStringLiteral("fechahoraalta >= ") + m_db.SQLFecha(desde))
                                .donde(QStringLiteral("fechahoraalta < ") + m_db.SQLFecha(desde.addDays(1)))
                                .sql(m_db),
                            &estampadas);
    // A rejected statement is handled as critical and answers -1 instead of a count.
    if (Rechazada(m_db, nullptr, Rechazo::Critico()))
        return -1;
    return estampadas;
}
