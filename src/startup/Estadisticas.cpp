#include "Estadisticas.h"
#include "data/CarpetaPrograma.h"
#include "Configuracion.h"
#include "Credenciales.h"
#include "UtilidadesCompartidas.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Dialogs.h"
#include <cmath>
#include <limits>

qint16 gTimeOut = 90;

namespace ModGlobal {
namespace {

void cerrarSiAbierta(DB_Dll& db)
{
    if (db.gOpenFlag)
        db.gCnn.Close();
}

// One set of remote statistics keys with the defaults a blank key takes.
struct JuegoRemoto {
    const char* servidor;
    const char* base;
    const char* usuario;
    const char* clave;
    const char* servidorPredeterminado;
};
constexpr const char* kBaseRemotaPredeterminada = "CV_RELEVAMIENTO";
constexpr JuegoRemoto kJuegos[] = {
    {"grServer", "grdbname", "gruser", "grpass", "cv-estadisticas-1"},
    {"grServer1", "grdbname1", "gruser1", "grpass1", "cv-estadisticas-2"},
};

// Programs of the suite whose unsent data a point of sale that cannot be
// reached keeps pending, with the marks they set.
struct MarcaPendiente {
    QStringList programas;
    const char* columnas;
};
const MarcaPendiente kPendientes[] = {
    {{QStringLiteral("CLIENTES")}, "PEND_CLIENTES= 1, PEND_PROVEEDORES = 1"},
    {{QStringLiteral("TABLAS"), QStringLiteral("VENDEDORES")}, "PEND_TABLAS = 1"},
    {{QStringLiteral("ARTICULOS"), QStringLiteral("ARTICULOS2"), QStringLiteral("EDITORDATOS"),
      QStringLiteral("EDITORDATOS2")},
     "PEND_ARTICULOS = 1,PEND_PRECIOS = 1"},
};

// Runs one step of the remote connection: an already closed connection is passed
// over, any other failure asks Retry/Cancel. False when the operator cancelled.
bool paso(const Step& accion)
{
    return runSteps(ErrorMode::Dialog,
                    [](const RuntimeError& e) {
                        if (e.Number() == 3704)
                            return int(Answer::Ignore);
                        const int r = TratarError(e, ui::vbRetryCancel, QStringLiteral("Conexion Base Remota"));
                        return r == Answer::Retry ? int(Answer::Retry) : int(Answer::Cancel);
                    },
                    {accion})
        .completed;
}

bool abrirRemota(const QString& servidor, const QString& base, const QString& usuario, const QString& clave)
{
    DB_Dll& remota = gDBRemota();
    remota.gProveedor = DB_Dll::pSQLOLEDB();
    remota.gServidor = ExtraerServidor(servidor.trimmed());
    remota.gDBName = base.trimmed();
    remota.gUsuario = usuario.trimmed();
    remota.gUserPassWord = clave.trimmed();
    ui::DoEvents();
    remota.OpenServerADODB(false, 3, QString(), true, false);
    return remota.gOpenFlag;
}

void prepararAbierta()
{
    DB_Dll& remota = gDBRemota();
    remota.gCnn.setDefaultDatabase(remota.gDBName);
    remota.gCnn.setCommandTimeout(360);
}

void marcarPuntoDeVenta(const QString& codigoTPV, bool alcanzado)
{
    DB_Dll& db = gDB();
    const QString codigo = db.SQLValue(gUtilidades().AlinearDerecha(codigoTPV));
    if (alcanzado) {
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = ") + codigo);
        return;
    }
    const QString momento = Format(Variant(FechaServidor()), QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = ")
                          + db.SQLValue(momento) + QStringLiteral(" WHERE CODIGO = ") + codigo);
    const QString programa = NombreEjecutable();
    for (const MarcaPendiente& marca : kPendientes) {
        if (marca.programas.contains(programa, Qt::CaseInsensitive)) {
            db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET ") + QLatin1String(marca.columnas)
                                  + QStringLiteral(" WHERE CODIGO = ") + codigo);
            return;
        }
    }
}

} // namespace

void ConectarEstadisticas()
{
    gTimeOut = 90;
    DB_Dll& est = gDBEstadisticas();
    const QString nombre = Credenciales::NombreBaseEstadisticas();
    runSteps(ErrorMode::Skip, nullptr,
             {
                 [&] { cerrarSiAbierta(est); },
                 [&] {
                     const Credenciales::Login login = Credenciales::Estadisticas();
                     est.gProveedor = DB_Dll::pSQLOLEDB();
                     est.gServidor = gDB().gServidor;
                     est.gDBName = nombre;
                     est.gUsuario = login.usuario;
                     est.gUserPassWord = login.password;
                 },
                 [&] { est.OpenServerADODB(false, 3, QString(), true, false); },
                 [&] {
                     if (!est.gOpenFlag)
                         throw LeaveProcedure{};
                     est.gCnn.setDefaultDatabase(nombre);
                 },
                 [&] {
                     // Halves go to the even number; a value beyond 16 bits keeps 90.
                     const double segundos = std::nearbyint(Val(CfgCV(QStringLiteral("TimeOut"))));
                     if (segundos < std::numeric_limits<qint16>::min() || segundos > std::numeric_limits<qint16>::max())
                         throw RuntimeError(ErrorEstandar::Desbordamiento, QStringLiteral("ConectarEstadisticas"));
                     gTimeOut = qint16(segundos);
                 },
                 [&] {
                     if (gTimeOut == 0)
                         GrabaCfgCV(QStringLiteral("TimeOut"), QString::number(gTimeOut), QString(), false,
                                    QStringLiteral("BaseDeDatos"), true);
                 },
             });
    if (gTimeOut == 0)
        gTimeOut = 90;
}

bool ConexionBaseRemota(const QString& Servidor, const QString& Base, const QString& Usuario, const QString& Password,
                        const QString& CodigoTPV, const Variant& Puerto, const Variant& /*Reservado*/)
{
    if (gUtilidades().ValorATexto(Puerto).trimmed() == QLatin1String("3306"))
        return false;
    if (!paso([] { cerrarSiAbierta(gDBRemota()); }))
        return false;

    if (!Servidor.isEmpty()) {
        bool abierta = false;
        if (!paso([&] { abierta = abrirRemota(Servidor, Base, Usuario, Password); }))
            return false;
        if (abierta && !paso(prepararAbierta))
            return false;
        if (!CodigoTPV.isEmpty() && !paso([&] { marcarPuntoDeVenta(CodigoTPV, abierta); }))
            return false;
        return abierta;
    }

    for (const JuegoRemoto& juego : kJuegos) {
        QString servidor, base, usuario, clave;
        const bool leidas = paso([&] {
            servidor = CfgCV(QLatin1String(juego.servidor));
            base = CfgCV(QLatin1String(juego.base));
            usuario = CfgCV(QLatin1String(juego.usuario));
            clave = CfgCV(QLatin1String(juego.clave));
            // A blank key takes its default; the defaults are written back, except
            // the password, which never goes into the settings table.
            const auto completar = [](QString& valor, const char* clave, const QString& predeterminado) {
                if (!valor.trimmed().isEmpty())
                    return;
                GrabaCfgCV(QLatin1String(clave), predeterminado);
                valor = predeterminado;
            };
            completar(servidor, juego.servidor, QLatin1String(juego.servidorPredeterminado));
            completar(base, juego.base, QLatin1String(kBaseRemotaPredeterminada));
            completar(usuario, juego.usuario, QLatin1String(kBaseRemotaPredeterminada));
            if (clave.trimmed().isEmpty())
                clave = Credenciales::ClaveRemotaPredeterminada();
        });
        if (!leidas)
            return false;
        bool abierta = false;
        if (!paso([&] {
                gDBRemota().gCnn.setCommandTimeout(gTimeOut);
                abierta = abrirRemota(servidor, base, usuario, clave);
            }))
            return false;
        if (abierta)
            return paso(prepararAbierta);
    }
    return false;
}

} // namespace ModGlobal
