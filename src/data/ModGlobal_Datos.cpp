#include "ModGlobal_Datos.h"
#include "CarpetaPrograma.h"
#include "Busqueda.h"
#include "DB_Dll.h"
#include "GlobalesSesion.h"
#include "Sentencias.h"
#include "TextoErrorBase.h"
#include "TratarError.h"
#include "platform/ado/Enums.h"
#include "platform/runtime/Format.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"

namespace ModGlobal {

namespace {

LectorCfg& lectorCfg()
{
    static LectorCfg lector;
    return lector;
}

} // namespace

void InstalarLectorCfg(LectorCfg lector) { lectorCfg() = std::move(lector); }

void RegistrarAccionComprobante(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool Alta,
                                bool Modificacion, bool, const QString& Texto, const QString& Cuenta, bool EsError)
{
    DB_Dll& db = gDB();
    UtilidadesComunes& util = gUtilidades();
    QString sentencia;
    const std::vector<Step> pasos = {
        [&] {
            if (IdComplemento.isEmpty())
                IdComplemento = QStringLiteral("0");
        },
        [&] {
            const QString accion = EsError ? QStringLiteral("ER")
                                   : Alta  ? QStringLiteral("A")
                                   : Modificacion ? QStringLiteral("M")
                                                  : QStringLiteral("B");
            const std::pair<QString, QString> columnas[] = {
                {QStringLiteral("TC"), util.AlinearDerecha(QString(TC).remove(QLatin1Char(' ')), Variant(4))},
                {QStringLiteral("IdComprobante"), IdComprobante},
                {QStringLiteral("IdComplemento"), IdComplemento},
                {QStringLiteral("Tipo_accion"), accion},
                {QStringLiteral("FECHAHORA"), Variant(FechaServidor()).toString()},
                {QStringLiteral("Usuario"), gUsuarioActual},
                {QStringLiteral("PC"), gEntorno().NombreMaquina()},
                {QStringLiteral("SYSTEMUSER"), util.CortarTexto(Texto, 255).trimmed()},
                {QStringLiteral("Proceso"), util.CortarTexto(NombreEjecutable().trimmed() + QLatin1Char(' ') + gParametroAdicional, 255)},
                {QStringLiteral("ProcesoLote"), QString()},
                {QStringLiteral("Cuenta"), util.CortarTexto(Cuenta.trimmed(), 15).trimmed()},
            };
            // Quotes inside the values are doubled, so a name with a quote still
            // leaves its row.
            gCamposValores.clear();
            for (const auto& [columna, valor] : columnas)
                gCamposValores.push_back({columna, db.SQLValue(Variant(valor), QStringLiteral("'"))});
        },
        [&] {
            sentencia = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
            ArmarInsert(sentencia, gCamposValores, true);
        },
        [&] { db.EjecutaConsultaSQL(sentencia); },
    };
    runSteps(ErrorMode::Skip, nullptr, pasos);
}

void RegistrarErrorAuxErr(const QString& Sql, QString& Proceso, long Numero, const QString& Descripcion)
{
    DB_Dll& db = gDB();
    ado::Recordset rs;
    auto asignar = [&rs](const char* columna, const Variant& valor) -> Step {
        return [&rs, columna, valor] { rs.Fields(columna).setValue(valor); };
    };
    if (Proceso.isEmpty())
        Proceso = NombreEjecutable();
    const std::vector<Step> pasos = {
        [&] {
            db.AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs, nullptr, ado::adOpenDynamic,
                              ado::adLockOptimistic, ado::adCmdUnspecified, true);
        },
        [&] { rs.AddNew(); },
        asignar("Proceso", Variant(Proceso)),
        asignar("fecha", Variant(Format(Variant(QDateTime::currentDateTime()), QStringLiteral("dd/mm/yy hh:mm")))),
        asignar("Error", Variant(qint64(Numero))),
        asignar("Descripcion", Variant(gUtilidades().CortarTexto(Descripcion, 250))),
        asignar("Sql", Variant(Sql)),
        asignar("PC", Variant(gEntorno().NombreMaquina())),
        asignar("Usuario", Variant(gUsuarioActual)),
        [&] { rs.Update(); },
        [&] { db.CierraRecordset(rs); },
    };
    runSteps(ErrorMode::Skip, nullptr, pasos);
}

bool BuscarRegistro(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, ado::Recordset* LRCS,
                    const Variant& Tipodato, const QString& Condicion, bool SoloLectura)
{
    DB_Dll& db = gDB();
    QString sentencia;
    if (!Condicion.isEmpty()) {
        sentencia = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") + Busqueda::ConWhere(Condicion);
    } else {
        const QString cabeza = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral("  with(nolock)  WHERE ");
        switch (Busqueda::CodigoTipo(Tipodato)) {
        case 8: sentencia = cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") + Busqueda::Texto(ValorBuscado); break;
        case 7: sentencia = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado.trimmed() + QLatin1Char(' '); break;
        case 3: case 5: case 4: sentencia = cabeza + Campo + QStringLiteral(" = ") + Busqueda::FormaNumerica(ValorBuscado); break;
        default: sentencia = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado; break;
        }
    }
    sentencia = db.SS_TSinonimos(sentencia);

    bool existe = false;
    const std::vector<Step> pasos = {[&] { existe = Busqueda::HayFila(sentencia, db.gCnn, LRCS, SoloLectura); }};
    runSteps(ErrorMode::Dialog, [](const RuntimeError& e) {
        if (e.Consecuencia())
            return int(ui::vbAbort); // told where it failed first: the search is left without asking again
        return ui::MsgBox(TextoErrorBase(e), ui::vbAbortRetryIgnore + ui::vbCritical, QStringLiteral("Aviso al Operador"));
    }, pasos);
    return existe;
}

bool ExisteCuenta(QString& Cuenta, ado::Recordset& LRCS, bool SoloLectura, bool& PorCodigoOpcional)
{
    DB_Dll& db = gDB();
    auto sentencia = [&](bool porOpcional) {
        return (porOpcional ? QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  ")
                            : QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  "))
               + Busqueda::Texto(Cuenta);
    };
    auto abrir = [&](bool porOpcional) {
        db.AbrirRecordset(sentencia(porOpcional), LRCS, nullptr, SoloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic,
                          SoloLectura ? ado::adLockReadOnly : ado::adLockOptimistic, ado::adCmdUnspecified, true);
    };
    auto hayFila = [&] { return !LRCS.EOF_(); };

    bool encontrada = false;
    const std::vector<Step> pasos = {
        [&] { abrir(PorCodigoOpcional); },
        [&] {
            if (!hayFila())
                return;
            Cuenta = LRCS.Fields("Codigo").Value().toString();
            encontrada = true;
            throw LeaveProcedure{};
        },
        [&] {
            if (!PorCodigoOpcional)
                return;
            abrir(false);
            encontrada = hayFila();
            throw LeaveProcedure{};
        },
        [&] { abrir(true); },
        [&] {
            if (!hayFila())
                return;
            encontrada = true;
            PorCodigoOpcional = true;
            Cuenta = LRCS.Fields("Codigo").Value().toString();
        },
    };
    runSteps(ErrorMode::Dialog, ManejadorTratarError(QStringLiteral("ExisteCuenta")), pasos);
    return encontrada;
}

QDateTime FechaServidor()
{
    DB_Dll& db = gDB();
    ado::Recordset rs;
    QDateTime resultado;
    const std::vector<Step> pasos = {
        [&] {
            db.AbrirRecordset(QStringLiteral("select  getDate() as fecha"), rs, nullptr, ado::adOpenForwardOnly,
                              ado::adLockReadOnly, ado::adCmdUnspecified, true);
        },
        [&] {
            if (rs.EOF_())
                return;
            // The server's own value, to the whole second.
            const QDateTime valor = rs.Fields("fecha").Value().toDateTime();
            if (valor.isValid())
                resultado = valor.addMSecs(-valor.time().msec());
        },
        [&] { db.CierraRecordset(rs); },
    };
    runSteps(ErrorMode::Skip, nullptr, pasos);
    if (resultado.isValid())
        return resultado;
    if (gUtilizarFechaDia && lectorCfg()) {
        QDateTime fecha;
        if (parseDate(lectorCfg()(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("DATOS")).trimmed(), &fecha))
            return fecha;
    }
    return QDateTime::currentDateTime();
}

} // namespace ModGlobal
