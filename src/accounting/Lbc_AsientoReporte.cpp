// The subsidiary-journal report rows: for each entry of one journal in a date
// range, its debit and credit lines side by side in AUX_SUBDIARIOS, one row per
// pair, for the current user only.
#include "Lbc_Asiento.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/SentenciaSQL.h"
#include "data/TransaccionGuardada.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "startup/Dll_Display.h"
#include <QHash>
#include <QStringList>
#include <vector>

namespace {

const QString kRutina = QStringLiteral("GeneraAuxiliarSubdiarios");

// One journal line, as the report reads it.
struct Linea {
    Variant periodo, mes, asiento, fecha, tc, sucursal, numero, letra, cabimporte, detalle;
    QString cuenta;
    Variant importe;
};

// The program's connection carries one report run at a time: the sign lets
// events run, and a second run would nest inside the first one's transaction.
bool gGenerando = false;

// A stored number written back as it was (its own text, "." as decimal point):
// a Null stays NULL.
void Guardado(SentenciaSQL& fila, const QString& columna, const Variant& valor)
{
    fila.literal(columna, valor.isNull() || valor.isEmpty() ? QStringLiteral("NULL") : NumberText(valor.toDouble()));
}

} // namespace

void Lbc_Asiento::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& TipoSub,
                                           const std::optional<Variant>& EsArchivoLegal)
{
    ui::ReentryGuard guarda(gGenerando);
    if (!guarda.entered())
        return;
    const ErrorHandler manejador = ModGlobal::ManejadorTratarError(kRutina);
    if (Fecha_Desde.trimmed().isEmpty())
        Fecha_Desde = QStringLiteral("01/01/1990");

    // The range is read before anything is deleted: a limit that is no date stops here.
    QDateTime desde, hasta;
    const StepsOutcome fechas = runSteps(ErrorMode::Dialog, manejador, {[&] {
                                             desde = Fecha(Fecha_Desde);
                                             hasta = Fecha(Fecha_Hasta);
                                         }});
    if (!fechas.completed || !desde.isValid() || !hasta.isValid())
        return;

    const QString titulo = EsArchivoLegal && EsArchivoLegal->toBool() ? QStringLiteral("Archivo Legal de Información")
                                                                        : QStringLiteral("Generando Reporte de Subdiarios");
    const QString tipo = TextoSQL(TipoSub.trimmed());
    const QString usuario = gUsuarioActual;
    // While the transaction is open the sign lets events run: the program's other
    // windows take no input until the run ends, whichever way it ends.
    Dll_Display& cartel = gCartel();
    cartel.BloquearOtrasVentanas(true);
    struct FinDelCartel {
        Dll_Display& cartel;
        bool espera = false;
        ~FinDelCartel()
        {
            if (espera)
                gUtilidades().IndicarEspera(false);
            cartel.BloquearOtrasVentanas(false);
            cartel.CartelCerrar();
        }
    } fin{cartel};
    // The rows go straight to the connection: inside the run's transaction a lost
    // connection cannot be reopened and the statement repeated, and a refused
    // statement reaches the error dialog as the failure of its step.
    TransaccionGuardada transaccion(m_db);

    std::vector<Linea> asientos;
    QHash<QString, QString> descripciones; // one lookup per account and run
    auto descripcion = [&](const QString& cuenta) {
        auto it = descripciones.constFind(cuenta);
        if (it == descripciones.constEnd())
            it = descripciones.insert(cuenta, Texto(m_db.DatosTabla(QStringLiteral("MA_CUENTAS"), cuenta,
                                                                     QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"),
                                                                     Variant(8), QString(), true, false)));
        return *it;
    };
    // The debit and the credit lines of an entry, each side in account order, read
    // in one statement; the columns are named once here and read by position.
    auto leerLineas = [&](const Linea& asiento, std::vector<Linea>& debe, std::vector<Linea>& haber) {
        ado::Recordset rs = Abrir(QStringLiteral("SELECT Periodo, Mes_Operativo, [numero asiento], fecha, TC, Sucursal, Numero, "
                                                 "letra, Cabimporte, Detalle, Cuenta, Importe, [DEBE-HABER] FROM MV_ASIENTOS "
                                                 "WHERE RTRIM(LTRIM(TIPO_REG)) = ")
                                      + tipo + QStringLiteral(" AND [NUMERO ASIENTO] = ") + Entero(Texto(asiento.asiento))
                                      + QStringLiteral(" AND MES_OPERATIVO = ") + Entero(Texto(asiento.mes))
                                      + QStringLiteral(" AND PERIODO = ") + Entero(Texto(asiento.periodo))
                                      + QStringLiteral(" AND [DEBE-HABER] IN ('D', 'H') ORDER BY [DEBE-HABER], CUENTA"),
                                  2, 1);
        debe.clear();
        haber.clear();
        for (; !rs.EOF_(); rs.MoveNext()) {
            auto v = [&](int i) { return rs.Fields(i).Value(); };
            const bool esDebe = Texto(v(12)).trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
            (esDebe ? debe : haber)
                .push_back({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), Texto(v(10)), v(11)});
        }
    };
    // One report row: the driving line's voucher columns, and each side's account,
    // description and amount when that side has a line for it (the other side's
    // columns keep the table's defaults).
    auto escribirFila = [&](const Linea& guia, const Linea* debe, const Linea* haber) {
        SentenciaSQL fila = SentenciaSQL::Insertar(QStringLiteral("AUX_SUBDIARIOS"));
        fila.texto(QStringLiteral("Usuario"), Variant(usuario))
            .literal(QStringLiteral("Periodo"), NumberText(Val(Texto(guia.periodo))))
            .literal(QStringLiteral("Mes_Operativo"), NumberText(Val(Texto(guia.mes))));
        Guardado(fila, QStringLiteral("[numero asiento]"), guia.asiento);
        if (guia.fecha.isNull())
            fila.literal(QStringLiteral("fecha"), QStringLiteral("NULL"));
        else
            fila.fecha(QStringLiteral("fecha"), guia.fecha.toDateTime());
        fila.texto(QStringLiteral("TC"), Variant(Texto(guia.tc)))
            .texto(QStringLiteral("Sucursal"), Variant(Texto(guia.sucursal)))
            .texto(QStringLiteral("Numero"), Variant(Texto(guia.numero)))
            .texto(QStringLiteral("letra"), Variant(Texto(guia.letra)));
        Guardado(fila, QStringLiteral("Cabimporte"), guia.cabimporte);
        fila.texto(QStringLiteral("Concepto"), Variant(Texto(guia.detalle)));
        for (const auto& [linea, lado] : {std::pair{debe, "_D"}, std::pair{haber, "_H"}}) {
            if (!linea)
                continue;
            fila.texto(QStringLiteral("cuenta") + QLatin1String(lado), Variant(linea->cuenta))
                .texto(QStringLiteral("descripcion") + QLatin1String(lado), Variant(descripcion(linea->cuenta)));
            Guardado(fila, QStringLiteral("importe") + QLatin1String(lado), linea->importe);
        }
        m_db.gCnn.Execute(fila.sql(m_db), nullptr, -1);
    };

    const StepsOutcome inicio = runSteps(
        ErrorMode::Dialog, manejador,
        {
            [&] {
                if (!transaccion.Iniciar())
                    SinRechazo(kRutina); // Retry begins it again
            },
            [&] {
                // A BEGIN that failed and was ignored: the run writes nothing
                // outside a transaction.
                if (!transaccion.Abierta())
                    throw LeaveProcedure{};
                m_db.gCnn.Execute(SentenciaSQL::Borrar(QStringLiteral("AUX_SUBDIARIOS"))
                                      .donde(QStringLiteral("RTRIM(LTRIM(USUARIO)) = ") + TextoSQL(usuario.trimmed()))
                                      .sql(m_db),
                                  nullptr, -1);
            },
            [&] {
                ado::Recordset rs = Abrir(
                    QStringLiteral("SELECT DISTINCT Periodo,[MES_OPERATIVO],[NUMERO ASIENTO] FROM MV_ASIENTOS WHERE "
                                   "RTRIM(LTRIM(TIPO_REG)) = ")
                        + tipo + QStringLiteral(" AND FECHA >= ") + FechaSQL(desde) + QStringLiteral(" AND FECHA < ")
                        + FechaSQL(hasta.addDays(1)) + QStringLiteral(" ORDER BY [MES_OPERATIVO],[NUMERO ASIENTO]"),
                    2, 1);
                asientos.clear();
                for (; !rs.EOF_(); rs.MoveNext()) {
                    Linea a;
                    a.periodo = rs.Fields(0).Value();
                    a.mes = rs.Fields(1).Value();
                    a.asiento = rs.Fields(2).Value();
                    asientos.push_back(a);
                }
            },
        });
    if (!inicio.completed)
        return; // the guard rolls back

    if (!asientos.empty()) {
        cartel.CartelInicio(titulo, -1);
        gUtilidades().IndicarEspera(true);
        fin.espera = true;
    }
    bool terminar = false;
    for (const Linea& asiento : asientos) {
        std::vector<Linea> debe, haber;
        const QString progreso = Format(Variant(Val(Texto(asiento.mes))), QStringLiteral("0000")) + QLatin1Char('-')
                                 + Format(Variant(Val(Texto(asiento.asiento))), QStringLiteral("0000000"));
        const StepsOutcome paso = runSteps(
            ErrorMode::Dialog, manejador,
            {
                [&] {
                    bool cancelado = false;
                    cartel.CartelMostrar(cancelado, Variant(QStringLiteral("Generando el Reporte")), Variant(progreso));
                    if (!cancelado)
                        return;
                    cartel.Siempre_Visible(false);
                    if (ui::MsgBox(QStringLiteral("¿Realmente desea abortar el proceso?"), ui::vbYesNo + ui::vbQuestion)
                        == ui::vbYes) {
                        terminar = true;
                        return;
                    }
                    cartel.CartelCerrar();
                    cartel.CartelInicio(titulo, -1);
                    cartel.CartelMostrar(cancelado, Variant(QStringLiteral("Generando el Reporte ")), Variant(progreso));
                    cartel.Siempre_Visible(true);
                },
                [&] {
                    if (!terminar)
                        leerLineas(asiento, debe, haber);
                },
                [&] {
                    if (terminar)
                        return;
                    // The side with more lines drives (the debit side on a tie); row N
                    // pairs the Nth debit line with the Nth credit line.
                    const bool guiaDebe = debe.size() >= haber.size();
                    const std::vector<Linea>& guia = guiaDebe ? debe : haber;
                    std::vector<Step> filas;
                    for (std::size_t i = 0; i < guia.size(); ++i)
                        filas.push_back([&, i] {
                            escribirFila(guia[i], i < debe.size() ? &debe[i] : nullptr,
                                         i < haber.size() ? &haber[i] : nullptr);
                        });
                    if (!runSteps(ErrorMode::Dialog, manejador, filas).completed)
                        throw LeaveProcedure{};
                },
            });
        if (!paso.completed)
            return; // any answer but Retry or Ignore undoes the whole run
        if (terminar)
            break;
    }
    runSteps(ErrorMode::Dialog, manejador, {[&] {
                 transaccion.Confirmar();
                 SinRechazo(kRutina);
             }});
}
