#include "IniciarAplicacion.h"
#include "CadenaParametros.h"
#include "ConfirmacionAdministrador.h"
#include "Configuracion.h"
#include "ConfiguracionGlobal.h"
#include "ControlAcceso.h"
#include "Credenciales.h"
#include "DialogoAcceso.h"
#include "Dll_Display.h"
#include "Estadisticas.h"
#include "GlobalesInicio.h"
#include "MascarasConsultas.h"
#include "UtilidadesCompartidas.h"
#include "ValidacionUsuario.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/TextoErrorBase.h"
#include "data/FinPrograma.h"
#include "data/GlobalesSesion.h"
#include "data/ModGlobal_Datos.h"
#include "data/RegistroErrores.h"
#include "data/TratarError.h"
#include "platform/ado/ConnectionString.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/ImpresionCorvale.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

namespace ModGlobal {
namespace {

const QString kAlmacenIni = QStringLiteral("LANZADOR.INI");
constexpr int kIntentosLogin = 3;

// What one call works with besides the globals.
struct Arranque {
    QString servidor;
    QString base;
    QString usuario;
    QString password;
    bool cadenaPropia = false; // the Oracle connection string was built here
};

// Every way the start-up can end goes through here: the sign is closed, a line
// goes to the error log, one message is shown when there is something to say,
// and the program ends.
[[noreturn]] void terminarInicio(const QString& mensaje, const QString& titulo = QStringLiteral("Atencion!"),
                                 bool mostrar = true)
{
    gCartel().CartelCerrar();
    // One line per entry in the log, whatever the message holds, and no password
    // that a connection string in an error description might carry.
    const QString enUnaLinea =
        RegistroErrores::OcultarClaves(QString(mensaje).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    RegistroErrores::AgregarLinea(CarpetaRegistroGlobal() + RegistroErrores::kNombreRegistro,
                                  RegistroErrores::LineaRegistro(QDateTime::currentDateTime(),
                                                                 QStringLiteral("IniciarAplicacion"), enUnaLinea, 0));
    if (mostrar && !mensaje.isEmpty())
        ui::MsgBox(RegistroErrores::OcultarClaves(mensaje), ui::vbCritical, titulo);
    TerminarPrograma();
}

QString textoParametros(const QString& Parametros)
{
    if (!Parametros.isEmpty())
        return Parametros;
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

QString desdeIni()
{
    const QString seccion = gEntorno().NombreMaquina().toUpper() + QLatin1Char('|')
                          + gEntorno().NombreIdentidad().toUpper() + QStringLiteral("BaseDeDatos");
    const Credenciales::Login predeterminado = Credenciales::PredeterminadoIni();
    ArchivoIni& ini = gArchivoIni();
    const QString servidor = ini.LeerValor(kAlmacenIni, seccion, QStringLiteral("Servidor"), QString());
    const QString base = ini.LeerValor(kAlmacenIni, seccion, QStringLiteral("DbName"), QString());
    const QString usuario = gUtilidades().DecodificarClave(ini.LeerValor(
        kAlmacenIni, seccion, QStringLiteral("Usuario"), gUtilidades().CodificarClave(predeterminado.usuario)));
    const QString clave = gUtilidades().DecodificarClave(ini.LeerValor(
        kAlmacenIni, seccion, QStringLiteral("UserPassWord"), gUtilidades().CodificarClave(predeterminado.password)));
    return CadenaParametros::FormaDesdeIni(servidor, base, usuario, clave);
}

QString claveOracle(const Arranque& a)
{
    using ado::connectionStringItem;
    return QStringLiteral("Provider=OraOLEDB.Oracle.1;") + connectionStringItem(QStringLiteral("Data Source"), a.base)
         + connectionStringItem(QStringLiteral("User Id"), a.usuario) + connectionStringItem(QStringLiteral("Password"), a.password);
}

void leerParametros(const QString& texto, Arranque& a, QString& CadenaConexion)
{
    ValoresParametros v;
    v.Menu = gMenu;
    v.UsuarioActual = gUsuarioActual;
    v.Caja = gCaja;
    v.PasswordActual = gPassword;
    CadenaParametros::Leer(texto, v);
    gParametroAdicional = v.ParametroAdicional;
    gMenu = v.Menu;
    gUsuarioActual = v.UsuarioActual;
    gPassword = v.PasswordActual;
    gCaja = v.Caja;
    a.servidor = v.Servidor;
    a.base = v.DbName;
    a.usuario = v.Usuario;
    a.password = v.Password;
    // Kept for the run, so a later call accepts the same user again.
    FijarEntregaLanzador(v.entregaLanzador);

    if (a.servidor.startsWith(QLatin1Char('#'))) {
        a.servidor.remove(0, 1);
        if (CadenaConexion.isEmpty()) {
            CadenaConexion = claveOracle(a);
            a.cadenaPropia = true;
        }
    }
}

// Opens the main connection; a connection that does not open ends the run (the
// opening has shown its own messages).
void conectar(const Arranque& a, QString& CadenaConexion, long CursorLocation)
{
    DB_Dll& db = gDB();
    const Credenciales::Login login = Credenciales::BaseDatos(a.base);
    db.gUsuario = login.usuario;
    db.gDBName = a.base;
    db.gUserPassWord = login.password;
    db.gServidor = ExtraerServidor(a.servidor);
    const bool pedir = a.servidor.trimmed().isEmpty() || a.usuario.trimmed().isEmpty();
    db.OpenServerADODB(pedir, CursorLocation, CadenaConexion, true, true);
    if (!db.gOpenFlag)
        terminarInicio(QStringLiteral("No se pudo abrir la conexion con la base de datos."));

    ConectarEstadisticas();
    db.gCnn.setCommandTimeout(gTimeOut);
    db.gCnn.setIsolationLevel(256); // read uncommitted
}

// A database of the station opened for reading only is said once, here: the
// station shows it, and every change it is asked for is refused saying why.
void avisarSoloLectura()
{
    DB_Dll& db = gDB();
    if (db.gCnn.isReadOnly())
        ui::MsgBox(AvisoSoloLectura(db.gDBName), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
}

// The tables the start-up reads and writes. A database without one of them is
// not the station's (an empty file, another program's database): one message
// naming the table ends the run, instead of an error box for every statement.
const char* const kTablasInicio[] = {"TA_CONFIGURACION", "TA_USUARIOS", "TA_TAREAS",
                                     "TA_MENU", "Control_Acceso", "V_MV_CPTEACCIONES"};

void comprobarTablas()
{
    DB_Dll& db = gDB();
    QStringList presentes;
    try {
        ado::Recordset lista = db.gCnn.OpenSchema(ado::adSchemaTables);
        for (; !lista.EOF_(); lista.MoveNext())
            presentes << lista.Fields(QStringLiteral("TABLE_NAME")).Value().toString();
    } catch (const RuntimeError&) {
        return; // a source that lists nothing is left to the statements themselves
    }
    for (const char* tabla : kTablasInicio) {
        if (!presentes.contains(QLatin1String(tabla), Qt::CaseInsensitive))
            terminarInicio(QStringLiteral("La base de datos ") + db.gDBName
                           + QStringLiteral(" no es de esta estacion: no tiene la tabla ") + QLatin1String(tabla)
                           + QStringLiteral("."));
    }
}

// The station's settings (its weight limits among them) must be readable. A
// settings table the engine cannot read (a damaged page of the table or of its
// key) ends the start-up with one message, instead of an error box for every
// setting and a station working with the defaults in place of the plant's
// values. Both the rows and the key's order are read: the settings are found
// through the key.
void comprobarConfiguracion()
{
    DB_Dll& db = gDB();
    const char* const lecturas[] = {"SELECT GRUPO, CLAVE, VALOR, valoraux FROM TA_CONFIGURACION",
                                    "SELECT CLAVE FROM TA_CONFIGURACION ORDER BY CLAVE"};
    for (const char* sql : lecturas) {
        try {
            ado::Recordset rs;
            rs.Open(QString::fromLatin1(sql), db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
            for (; !rs.EOF_(); rs.MoveNext()) {
            }
            rs.Close();
        } catch (const RuntimeError& e) {
            const ado::Errors& errores = db.gCnn.Errors();
            const QString causa = errores.Count() > 0 ? TextoErrorBase(errores[0]) : TextoErrorBase(e);
            terminarInicio(QStringLiteral("No se puede leer la configuracion de la estacion (tabla TA_CONFIGURACION) en la "
                                          "base de datos ")
                           + db.gDBName + QStringLiteral(": ") + causa
                           + QStringLiteral(" La estacion no se abre sin ella: trabajaria con valores que no son los de "
                                            "la planta, como los limites de peso."));
        }
    }
}

void prepararBase()
{
    DB_Dll& db = gDB();
    if (db.gDBName.isEmpty())
        return;
    const QString carpeta = CarpetaPrograma();
    gConnStringODBC = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario
                    + QStringLiteral("; PWD=") + db.gUserPassWord;
    gImpresion().Inicializar(carpeta);
    db.gCnn.setDefaultDatabase(db.gDBName);
    AjustesConsulta& consulta = gAjustesConsulta();
    consulta.gConnString = db.gConnString;
    consulta.gUsarMascarasConsultas = true;
    consulta.gRutaMascaraConsultas = carpeta + QStringLiteral("consultas.cvl");
    if (!QFileInfo::exists(RutaSinDistinguirMayusculas(consulta.gRutaMascaraConsultas)))
        CrearMascarasConsultas();
    db.gCnn.setDefaultDatabase(db.gDBName);
    CargarConfiguracion(carpeta);
}

bool esSentinela(const QString& clave)
{
    return clave.compare(CadenaParametros::kSentinelaClave, Qt::CaseInsensitive) == 0;
}

// The setting "ACEPTATRASPASO" = "NO" refuses the launcher's hand-over: every
// login then needs the user's password. Accepted by default, as the suite's
// launcher relies on it.
bool traspasoAceptado()
{
    return Cfg(QStringLiteral("ACEPTATRASPASO")).trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
}

enum class ResultadoLogin { Valido, Reconectar };

// The login dialog, at most three attempts. Returns when a user was checked;
// Reconectar when the operator chose another database or server (a holds them).
ResultadoLogin pedirLogin(Arranque& a)
{
    ui::MsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"),
               ui::vbCritical, QStringLiteral("Atencion!"));
    DB_Dll& db = gDB();
    for (int intento = 1; intento <= kIntentosLogin; ++intento) {
        DatosDialogoAcceso datos;
        datos.DbName = db.gDBName;
        datos.Servidor = db.gServidor;
        datos.UserId = gUsuarioActual;
        datos.UserPassword = gPassword;
        datos.Plataforma = 0;
        MostrarDialogoAcceso(datos);
        if (!datos.Aceptar)
            terminarInicio(QStringLiteral("El operador cancelo el inicio de sesion."), QString(), false);

        if (ast::ValidaUsuario(gUsuarioActual, gPassword)) {
            if (datos.DbName.compare(db.gDBName, Qt::CaseInsensitive) == 0
                && datos.Servidor.compare(db.gServidor, Qt::CaseInsensitive) == 0)
                return ResultadoLogin::Valido;
            db.gDBName = datos.DbName;
            db.gServidor = datos.Servidor;
            a.base = datos.DbName;
            a.servidor = datos.Servidor;
            return ResultadoLogin::Reconectar;
        }
        ui::MsgBox(QStringLiteral("Usuario o Clave incorrecta"), ui::vbInformation, QStringLiteral("Atencion"));
        QString complemento = QStringLiteral("0");
        RegistrarAccionComprobante(QString(), QString(), complemento, true, false, false,
                                   QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    }
    terminarInicio(QStringLiteral("Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de sistemas"));
}

void iniciar(bool UsarIni, const QString& Parametros, QString& CadenaConexion, long& CursorLocation)
{
    // The server-time fallback of the data layer reads its settings through here.
    InstalarLectorCfg([](const QString& clave, const QString& grupo) {
        QString aux;
        return Cfg(clave, aux, grupo);
    });
    bool cancelado = false;
    gCartel().CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
    gCartel().CartelMostrar(cancelado, Variant(QStringLiteral("Iniciando Aplicacion")), Variant(NombreEjecutable()),
                            Variant(QStringLiteral("Espere por favor")));
    gArchivoAyuda = CarpetaPrograma() + QStringLiteral("htmlhelp/dozoduvado.chm");
    gColorLetra = 0;
    gColorFondo = 0xFFFFFF;

    QString texto = textoParametros(Parametros);
    if (UsarIni && texto.trimmed().isEmpty())
        texto = desdeIni();

    gSeccionIni = gEntorno().NombreMaquina().toUpper() + QLatin1Char('|') + gEntorno().NombreIdentidad().toUpper();
    if (gSeccionIni.trimmed().size() > 50)
        gSeccionIni = gSeccionIni.left(50);
    gFlatToolbars = Variant(Val(gArchivoIni().LeerValor(kAlmacenIni, gSeccionIni, QStringLiteral("FlatToolbars"),
                                                         QStringLiteral("1"))));

    Arranque a;
    const bool primeraVez = !gDB().gOpenFlag;
    if (primeraVez)
        leerParametros(texto, a, CadenaConexion);

    for (bool conectarAhora = primeraVez;;) {
        if (conectarAhora) {
            conectar(a, CadenaConexion, CursorLocation);
            comprobarTablas();
            comprobarConfiguracion();
            avisarSoloLectura();
        }
        prepararBase();
        // Only the launcher's own string hands a login over, and only while the
        // plant accepts hand-overs.
        const bool entrega = EntregaLanzador() && esSentinela(gPassword) && traspasoAceptado();
        if (ast::ValidaUsuario(gUsuarioActual, gPassword, entrega))
            break;
        if (pedirLogin(a) == ResultadoLogin::Valido)
            break;
        if (a.cadenaPropia)
            CadenaConexion = claveOracle(a);
        conectarAhora = true;
    }

    AjustarDerechoAdministrador();
    ControlAcceso(QString());
    gCartel().CartelCerrar();
}

} // namespace

void IniciarAplicacion(bool UsarIni, const QString& Parametros, QString& CadenaConexion, long& CursorLocation)
{
    // Any failure of the start-up ends the program, with its message and log line.
    runSteps(
        ErrorMode::Dialog,
        [](const RuntimeError& error) -> int {
            terminarInicio(QStringLiteral("No se pudo iniciar la aplicacion: ") + RegistroErrores::MensajeError(error));
        },
        {[&] { iniciar(UsarIni, Parametros, CadenaConexion, CursorLocation); }});
}

void IniciarAplicacion(bool UsarIni, const QString& Parametros)
{
    QString cadena;
    long cursor = 3;
    IniciarAplicacion(UsarIni, Parametros, cadena, cursor);
}

} // namespace ModGlobal
