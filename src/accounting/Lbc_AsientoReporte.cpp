// The subsidiary-journal report rows: for each entry of one journal in a date
// range, its debit and credit lines side by side in AUX_SUBDIARIOS, one row per
// pair, for the current user only.
#include "Lbc_Asiento.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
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

// A stored value written back as it was: Null stays NULL, numbers with ".".
QString Numero(DB_Dll& db, const Variant& valor)
{
    return valor.isNull() || valor.isEmpty() ? QStringLiteral("NULL") : db.SQLValue(valor, QStringLiteral("@"));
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
    auto leerLineas = [&](const Linea& asiento, const char* lado) {
        ado::Recordset rs = Abrir(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE RTRIM(LTRIM(TIPO_REG)) = ") + tipo
                                      + QStringLiteral(" AND [NUMERO ASIENTO] = ") + Entero(Texto(asiento.asiento))
                                      + QStringLiteral(" AND MES_OPERATIVO = ") + Entero(Texto(asiento.mes))
                                      + QStringLiteral(" AND PERIODO = ") + Entero(Texto(asiento.periodo))
                                      + QStringLiteral(" AND [DEBE-HABER] = '") + QLatin1String(lado)
                                      + QStringLiteral("' ORDER BY CUENTA"),
                                  2, 1);
        std::vector<Linea> lineas;
        for (; !rs.EOF_(); rs.MoveNext()) {
            const ado::Fields f = rs.Fields();
            lineas.push_back({f["Periodo"].Value(), f["Mes_Operativo"].Value(), f["numero asiento"].Value(),
                              f["fecha"].Value(), f["TC"].Value(), f["Sucursal"].Value(), f["Numero"].Value(),
                              f["letra"].Value(), f["Cabimporte"].Value(), f["Detalle"].Value(),
                              Texto(f["Cuenta"].Value()), f["Importe"].Value()});
        }
        return lineas;
    };
    // One report row: the driving line's voucher columns, and each side's account,
    // description and amount when that side has a line for it.
    auto escribirFila = [&](const Linea& guia, const Linea* debe, const Linea* haber) {
        QStringList columnas = {QStringLiteral("Usuario"), QStringLiteral("Periodo"), QStringLiteral("Mes_Operativo"),
                                QStringLiteral("[numero asiento]"), QStringLiteral("fecha"), QStringLiteral("TC"),
                                QStringLiteral("Sucursal"), QStringLiteral("Numero"), QStringLiteral("letra"),
                                QStringLiteral("Cabimporte"), QStringLiteral("Concepto")};
        QStringList valores = {
            TextoSQL(usuario),
            NumberText(Val(Texto(guia.periodo))),
            NumberText(Val(Texto(guia.mes))),
            Numero(m_db, guia.asiento),
            guia.fecha.isNull() ? QStringLiteral("NULL") : m_db.SQLFecha(guia.fecha.toDateTime(), true),
            TextoSQL(Texto(guia.tc)),
            TextoSQL(Texto(guia.sucursal)),
            TextoSQL(Texto(guia.numero)),
            TextoSQL(Texto(guia.letra)),
            Numero(m_db, guia.cabimporte),
            TextoSQL(Texto(guia.detalle)),
        };
        for (const auto& [linea, sufijo] : {std::pair{debe, "_D"}, std::pair{haber, "_H"}}) {
            if (!linea)
                continue;
            columnas << QStringLiteral("cuenta") + QLatin1String(sufijo) << QStringLiteral("descripcion") + QLatin1String(sufijo)
                     << QStringLiteral("importe") + QLatin1String(sufijo);
            valores << TextoSQL(linea->cuenta) << TextoSQL(descripcion(linea->cuenta)) << Numero(m_db, linea->importe);
        }
        Ejecutar(QStringLiteral("INSERT INTO AUX_SUBDIARIOS (") + columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                     + valores.join(QLatin1Char(',')) + QLatin1Char(')'),
                 kRutina);
    };

    const StepsOutcome inicio = runSteps(
        ErrorMode::Dialog, manejador,
        {
            [&] {
                transaccion.Iniciar();
                if (m_db.gCnn.Errors().Count() > 0)
                    throw RuntimeError(m_db.gCnn.Errors()[0].NativeError(), m_db.gCnn.Errors()[0].Description(), kRutina);
            },
            [&] {
                Ejecutar(QStringLiteral("DELETE AUX_SUBDIARIOS WHERE RTRIM(LTRIM(USUARIO)) = ") + TextoSQL(usuario.trimmed()),
                         kRutina);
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
                        debe = leerLineas(asiento, "D");
                },
                [&] {
                    if (!terminar)
                        haber = leerLineas(asiento, "H");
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
                 if (m_db.gCnn.Errors().Count() > 0)
                     throw RuntimeError(m_db.gCnn.Errors()[0].NativeError(), m_db.gCnn.Errors()[0].Description(), kRutina);
             }});
}
