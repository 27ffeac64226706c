// Fiscal years (MV_EJERCICIOS), the operative range and the adjustment entry.
#include "Lbc_Asiento.h"
#include "data/DB_Dll.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"

namespace {

const QString kSinEjercicios = QStringLiteral("No se han creado Ejercicios!!!") + QChar(13)
                               + QStringLiteral("Para crear un Ejercicio debe hacerlo desde la configuración del sistema");
const QString kEjercicios = QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO");

QString DiaMesAnio(const Variant& fecha) { return Format(fecha, QStringLiteral("dd/mm/yyyy")); }

// The day lies between the two limits, both included; a Null limit contains nothing.
bool Contiene(const Variant& desde, const Variant& hasta, const QDate& dia)
{
    if (desde.isNull() || hasta.isNull() || desde.isEmpty() || hasta.isEmpty())
        return false;
    return dia >= desde.toDateTime().date() && dia <= hasta.toDateTime().date();
}

QString Cfg(const char* clave)
{
    QString aux;
    return ModGlobal::Cfg(QLatin1String(clave), aux, QStringLiteral("DATOS"));
}

} // namespace

void Lbc_Asiento::UltimoAjuste(QString& fecha, QString& Periodo, Variant& NroAsiento)
{
    fecha.clear();
    Periodo.clear();
    NroAsiento = Variant(0);
    ado::Recordset rs = Abrir(QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS WHERE PERIODO = ") + QString::number(mPeriodo)
                                  + QStringLiteral(" AND EsAjuste = 1 ORDER BY FECHA DESC, [NUMERO ASIENTO] DESC"),
                              2, 3);
    if (!rs.EOF_()) {
        fecha = DiaMesAnio(rs.Fields("fecha").Value());
        Periodo = Texto(rs.Fields("Ajuste_Hasta").Value());
        NroAsiento = rs.Fields("numero asiento").Value();
    }
    rs.Close();
}

void Lbc_Asiento::EjercicioRango(QString& FhDesde, QString& FhHasta, const std::optional<Variant>& Periodo)
{
    const QString periodo = Periodo ? Entero(Periodo->toString()) : QString::number(mPeriodo);
    FhDesde.clear();
    FhHasta.clear();
    ado::Recordset rs = Abrir(QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO = ") + periodo, 2, 3);
    if (rs.EOF_()) {
        ui::MsgBox(kSinEjercicios, ui::vbOKOnly);
        return;
    }
    FhDesde = DiaMesAnio(rs.Fields("Fecha Desde").Value());
    FhHasta = DiaMesAnio(rs.Fields("fecha hasta").Value());
}

Variant Lbc_Asiento::FechaValidada(const QString& Campo, QString& Mensaje, bool& lhayError)
{
    QDateTime fecha;
    if (Campo.trimmed().isEmpty()) {
        lhayError = true;
        Mensaje = QStringLiteral("Debe ingresar una fecha");
    } else if (!parseDate(Campo, &fecha)) {
        lhayError = true;
        Mensaje = QStringLiteral("La fecha ingresada no es correcta!!");
    }
    if (!lhayError) {
        const QDate desde = Fecha(Cfg("FECHAOPERDESDE")).date();
        const QDate hasta = Fecha(Cfg("FECHAOPERHASTA")).date();
        if (fecha.date() < desde || fecha.date() > hasta) {
            Mensaje = QStringLiteral("La fecha ingresada No es una Fecha Operativa posible!");
            lhayError = true;
        }
    }
    return Variant();
}

bool Lbc_Asiento::ValidaEstadoPeriodoActual(QString& Mensaje, Variant* lCierre, Variant* lCancelacion,
                                            Variant* lNoCreado, const QString& Periodo)
{
    bool resultado = false;
    const StepsOutcome fin = runSteps(
        ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ValidaTCRegistraciones")),
        {
            [&] {
                if (!Periodo.isEmpty())
                    mPeriodo = CInt(Periodo);
            },
            [&] {
                ado::Recordset rs = Abrir(kEjercicios, 2, 3);
                if (rs.EOF_()) {
                    Mensaje = kSinEjercicios;
                    if (lNoCreado)
                        *lNoCreado = Variant(true);
                    resultado = false;
                    return;
                }
                Variant cerradoAnterior;
                QString periodoAnterior;
                bool hayAnterior = false;
                for (; !rs.EOF_(); rs.MoveNext()) {
                    if (rs.Fields("PERIODO").Value().toDouble() != mPeriodo) {
                        hayAnterior = true;
                        cerradoAnterior = rs.Fields("Cerrado").Value();
                        periodoAnterior = Texto(rs.Fields("PERIODO").Value());
                        continue;
                    }
                    const Variant cerrado = rs.Fields("Cerrado").Value();
                    const Variant cancelacion = rs.Fields("Cancelacion").Value();
                    if (lCierre)
                        *lCierre = cerrado;
                    if (lCancelacion)
                        *lCancelacion = cancelacion;
                    resultado = false;
                    if (Verdadero(cerrado) && Verdadero(cancelacion))
                        Mensaje = QStringLiteral(
                            "El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados");
                    else if (Verdadero(cerrado))
                        Mensaje = QStringLiteral("El Periodo tiene realizado el Cierre de libros contables ");
                    else if (Verdadero(cancelacion))
                        Mensaje = QStringLiteral(
                            "El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados");
                    // The previous fiscal year must be closed; a Null there does not hold it up.
                    else if (hayAnterior && !cerradoAnterior.isNull() && !cerradoAnterior.toBool())
                        Mensaje = QStringLiteral("El Periodo anterior (") + periodoAnterior
                                  + QStringLiteral(") no tiene realizado el cierre");
                    else
                        resultado = true;
                    return;
                }
                resultado = true; // the current period has no fiscal year of its own
            },
        });
    return fin.completed && resultado;
}

QDateTime Lbc_Asiento::FechaHastaUltimoPeriodo()
{
    const QDateTime cero(QDate(1899, 12, 30), QTime(0, 0));
    QDateTime resultado = cero;
    const StepsOutcome fin =
        runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("FechaHastaUltimoPeriodo")), {[&] {
                     ado::Recordset rs = Abrir(kEjercicios, 2, 3);
                     if (rs.EOF_())
                         return;
                     rs.MoveLast();
                     resultado = NoNulo(rs.Fields("fecha hasta").Value()).toDateTime();
                 }});
    return fin.completed ? resultado : cero;
}

bool Lbc_Asiento::ValidaRangoFechaEjercicio(QString Fecha_Desde, QString Fecha_Hasta,
                                            const std::optional<Variant>& lPeriodo)
{
    ado::Recordset rs = Abrir(kEjercicios, 2, 3);
    if (rs.EOF_())
        return true;
    const QDate desde = Fecha(Fecha_Desde).date();
    const QDate hasta = Fecha(Fecha_Hasta).date();
    for (; !rs.EOF_(); rs.MoveNext()) {
        const Variant inicio = rs.Fields("Fecha Desde").Value();
        const Variant fin = rs.Fields("fecha hasta").Value();
        // A date may lie in the fiscal year being edited, in no other.
        const bool esOtro = !lPeriodo || Val(Texto(rs.Fields("Periodo").Value())) != Val(lPeriodo->toString());
        if (esOtro && (Contiene(inicio, fin, desde) || Contiene(inicio, fin, hasta)))
            return false;
    }
    return true;
}

bool Lbc_Asiento::EjercicioAnteriorCerrado(QString* QueEjercicio)
{
    QString ejercicio = QueEjercicio ? *QueEjercicio : QStringLiteral("-1");
    double numero = 0;
    if (!parseRegionalNumber(ejercicio, &numero))
        throw RuntimeError(ErrorEstandar::TiposNoCoinciden);
    if (numero == -1) {
        ejercicio = QString::number(mPeriodo);
        numero = mPeriodo;
        if (QueEjercicio)
            *QueEjercicio = ejercicio;
    }
    ado::Recordset rs = Abrir(QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO < ") + NumberText(numero)
                                  + QStringLiteral(" ORDER BY PERIODO"),
                              2, 3);
    if (rs.EOF_())
        return true;
    rs.MoveLast();
    const Variant cerrado = rs.Fields("Cerrado").Value();
    const Variant cierre = rs.Fields("Cierre").Value();
    if (Verdadero(cerrado) || Verdadero(cierre))
        return true;
    // Neither is true: a Null leaves the answer open.
    NoNulo(cerrado);
    NoNulo(cierre);
    return false;
}

bool Lbc_Asiento::ExistenMovFueraPeriodo(const QString& Periodo, QString NFecha_Desde, QString NFecha_Hasta)
{
    bool resultado = false;
    QString sql;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ExistenMovFueraPeriodo")),
             {
                 [&] {
                     // Outside: before the first day, or from the day after the last
                     // (an entry of the last day at any hour is inside).
                     const QString periodo = Entero(Periodo);
                     const QDateTime desde = Fecha(NFecha_Desde);
                     const QDateTime hasta = Fecha(NFecha_Hasta);
                     sql = QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS WHERE PERIODO = ") + periodo
                           + QStringLiteral(" AND (FECHA < ") + FechaSQL(desde) + QStringLiteral(" OR FECHA >= ")
                           + FechaSQL(hasta.addDays(1)) + QStringLiteral(" )");
                 },
                 [&] {
                     if (sql.isEmpty()) // the period or a date was no value
                         throw LeaveProcedure{};
                     ado::Recordset rs = Abrir(sql, 2, 3);
                     resultado = !rs.EOF_();
                     m_db.CierraRecordset(rs);
                 },
             });
    return resultado;
}
