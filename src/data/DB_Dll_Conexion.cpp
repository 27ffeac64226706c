// Opening, reopening and losing the connection; the program-wide object.
#include "CarpetaPrograma.h"
#include "DB_Dll.h"
#include "DerechoAdministrador.h"
#include "FinPrograma.h"
#include "GlobalesSesion.h"
#include "RegistroErrores.h"
#include "TextoErrorBase.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Enums.h"
#include "platform/ui/Dialogs.h"
#include <QDateTime>

namespace {

std::function<void(DatosDialogoAcceso&)>& dialogoAcceso()
{
    static std::function<void(DatosDialogoAcceso&)> dialogo;
    return dialogo;
}

std::unique_ptr<DB_Dll>& instanciaGDB()
{
    static std::unique_ptr<DB_Dll> instancia;
    return instancia;
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

DB_Dll& gDB()
{
    auto& instancia = instanciaGDB();
    if (!instancia)
        instancia = std::make_unique<DB_Dll>();
    return *instancia;
}

void LiberarGDB() { instanciaGDB().reset(); }

void DB_Dll::InstalarDialogoAcceso(std::function<void(DatosDialogoAcceso&)> dialogo)
{
    dialogoAcceso() = std::move(dialogo);
}

QStringList& DB_Dll::ProgramasSinDepositoRestringido()
{
    static QStringList programas;
    return programas;
}

QStringList& DB_Dll::ProgramasSinFamiliasRestringidas()
{
    static QStringList programas;
    return programas;
}

bool DB_Dll::EsOracle() const { return gServidor.contains(QLatin1Char('#')); }

QString DB_Dll::ConstruirCadenaConexion() const
{
    // Each value is one item whatever was typed or stored: one holding ";" or
    // braces is braced, so it can never add a keyword of its own.
    using ado::connectionStringItem;
    if (EsOracle())
        return QStringLiteral("Provider=OraOLEDB.Oracle.1;") + connectionStringItem(QStringLiteral("Data Source"), gDBName)
               + connectionStringItem(QStringLiteral("User Id"), gUsuario)
               + connectionStringItem(QStringLiteral("Password"), gUserPassWord);
    return QStringLiteral("PROVIDER=") + pSQLOLEDB() + QLatin1Char(';') + connectionStringItem(QStringLiteral("Server"), gServidor)
           + connectionStringItem(QStringLiteral("Database "), gDBName) + connectionStringItem(QStringLiteral("UId"), gUsuario)
           + connectionStringItem(QStringLiteral("Pwd"), gUserPassWord) + gExtended;
}

bool DB_Dll::DialogoConexion()
{
    DatosDialogoAcceso datos;
    datos.DbName = gDBName;
    datos.Servidor = gServidor;
    datos.UserId = gUsuarioActual;
    datos.UserPassword = gPassword;
    datos.Plataforma = 0;
    if (dialogoAcceso())
        dialogoAcceso()(datos);
    if (!datos.Aceptar) {
        gOpenFlag = false;
        return false;
    }
    gOpenFlag = true;
    gDBName = datos.DbName;
    gServidor = datos.Servidor;
    // The database name is also the SQL login user and password of the suite,
    // unless the settings name another login for a SQL Server source.
    const bool loginPropio = datos.Plataforma == 0 && !datos.UsuarioBase.isEmpty();
    gUsuario = loginPropio ? datos.UsuarioBase : datos.DbName;
    gUserPassWord = loginPropio ? datos.ClaveBase : datos.DbName;
    if (datos.Plataforma > 0) {
        gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
        if (!gServidor.contains(QLatin1Char('#')))
            gServidor += QLatin1Char('#');
    } else {
        gProveedor = pSQLOLEDB();
    }
    return true;
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError)
{
    gOpenFlag = true;
    bool reabierta = false; // the one close-and-reopen after "already open" of this call

    const std::vector<Step> pasos = {
        [&] {
            if (gProveedor.isEmpty())
                gProveedor = pSQLOLEDB();
            gConnString = ConnString.trimmed().isEmpty() ? ConstruirCadenaConexion() : ConnString;
        },
        [&] {
            if (!PideParametrosSQL)
                return;
            if (!DialogoConexion())
                throw LeaveProcedure{};
            gConnString = ConstruirCadenaConexion();
        },
        [&] { gCnn.setCursorLocation(lCursor); },
        [&] {
            gCnn.Errors().Clear();
            gCnn.Open(gConnString, QString(), QString());
        },
        [&] {
            if (!ValidaAdmin) {
                gEsAdmin = true;
                throw LeaveProcedure{};
            }
            if (gDBName.trimmed().isEmpty())
                throw LeaveProcedure{};
        },
        [&] { gCnn.setDefaultDatabase(gDBName); },
        [&] {
            // The object being opened answers for itself, whichever object it is.
            if (!ExisteTablaDB(QStringLiteral("TA_USUARIOS")))
                throw LeaveProcedure{};
            if (!MuestraError) {
                gEsAdmin = true;
                throw LeaveProcedure{};
            }
            // A handed-over login carries no administrator right until its password is confirmed.
            gEsAdmin = DerechoAdministrador::Marcado(*this, gUsuarioActual) && !DerechoAdministrador::PendienteDeClave();
        },
    };

    auto cerrarSinAvisar = [this] {
        try {
            gCnn.Close();
        } catch (const std::exception&) {
        }
    };

    runSteps(ErrorMode::Dialog, [&](const RuntimeError& e) -> int {
        if (!MuestraError) {
            if (e.Number() == ado::adErrObjectOpen && !reabierta) {
                reabierta = true;
                cerrarSinAvisar();
                return Answer::Retry;
            }
            gOpenFlag = false;
            return Answer::Abort;
        }
        if (gCnn.Errors().Count() > 0) {
            const ado::Error primero = gCnn.Errors()[0];
            const QString cr = QStringLiteral("\r");
            // The login and the server name are worth checking only when the
            // failure may be theirs: not for a database in use by another
            // program or a file that cannot be used, which the description says.
            const QString consejo =
                !FallaDelAcceso(primero)
                    ? QString()
                    : QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + kCrLf
                          + QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de "
                                           "la instancia, por ejemplo : ")
                          + gDB().gServidor + QStringLiteral("\\YARUMO") + kCrLf
                          + QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + gDB().gUsuario
                          + QStringLiteral(" existe") + kCrLf;
            const QString texto =
                QStringLiteral(" Estado de Sql: ") + primero.SQLState() + cr + QStringLiteral("Numero de Error: ")
                + QString::number(primero.Number()) + cr + QStringLiteral("Descripcion: ")
                + RegistroErrores::OcultarClaves(TextoErrorBase(primero)) + cr + QStringLiteral("Codigo Nativo: ")
                + QString::number(primero.NativeError()) + cr + kCrLf + QStringLiteral("Nombre de Proceso: ")
                + NombreEjecutable() + cr + kCrLf + kCrLf + consejo + kCrLf + kCrLf
                + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
            const int respuesta =
                ui::MsgBox(texto, ui::vbYesNo + ui::vbCritical, QStringLiteral(" Error de Conexion a Base de Datos"));
            // What the engine or driver said, when the box says it in the
            // program's words, stays in this object's log for whoever looks
            // into it.
            if (EnPalabrasDelPrograma(primero))
                RegistroErrores::AgregarLinea(
                    RutaRegistroErrores(),
                    RegistroErrores::LineaRegistro(QDateTime::currentDateTime(), QStringLiteral("OpenServerADODB"),
                                                   RegistroErrores::OcultarClaves(primero.Description()), respuesta));
            if (respuesta != ui::vbYes) {
                gOpenFlag = false;
                return Answer::Abort;
            }
            gCnn.Errors().Clear();
            if (!DialogoConexion())
                return Answer::Abort;
            gConnString = ConstruirCadenaConexion();
            return Answer::Retry;
        }
        if (e.Number() == ado::adErrObjectOpen && !reabierta) {
            reabierta = true;
            cerrarSinAvisar();
            return Answer::Retry;
        }
        ui::MsgBox(RegistroErrores::OcultarClaves(e.Description()), ui::vbOKOnly);
        gOpenFlag = false;
        return Answer::Abort;
    }, pasos);
}

void DB_Dll::ReintentaConectar()
{
    gOpenFlag = false;
    bool abierta = false;
    const std::vector<Step> pasos = {
        [&] { gCnn.setCommandTimeout(90); },
        [&] { gCnn.Close(); },
        [&] {
            // The connection string carries the login; the object's own user and
            // password go with it, so every connection object logs in as itself.
            gCnn.Open(gCnn.ConnectionString(), gUsuario, gUserPassWord);
            abierta = true;
        },
        [&] {
            gOpenFlag = abierta;
            if (abierta) {
                ++m_reconexiones;
                // The file reached now may be another one: its version is no
                // restore of what the old link read.
                m_versionEsquema.reset();
            }
        },
    };
    runSteps(ErrorMode::Dialog, [&](const RuntimeError& e) -> int {
        if (e.Number() == ado::adErrObjectClosed)
            return Answer::Ignore;
        gOpenFlag = false;
        if (e.Number() == ado::hresult::Fail)
            return Answer::Abort;
        return TratamientoErrores(e, RegistroErrores::kBotonesPredeterminados, QStringLiteral("AbrirRecordset"));
    }, pasos);
}

long DB_Dll::Reemplazos()
{
    if (gCnn.onEngine() && !EnTransaccion()) {
        // Straight to the connection: a look that fails (a lost link, the file
        // being written by another program) tells nothing, asks nothing and
        // leaves no error behind; the operator's next statement meets it.
        try {
            ado::Recordset rs = gCnn.Execute(QStringLiteral("SELECT schema_version FROM pragma_schema_version"));
            if (rs.State() != 0 && !rs.EOF_()) {
                const qint64 version = rs.Fields(0).Value().toLong();
                if (m_versionEsquema && *m_versionEsquema != version)
                    ++m_restauraciones;
                m_versionEsquema = version;
            }
        } catch (const RuntimeError&) {
            gCnn.Errors().Clear();
        }
    }
    return m_reconexiones + m_restauraciones;
}

bool DB_Dll::EnlacePerdido(const ado::Errors& errores)
{
    // The network's numbers: a lost link (11, "08S01"), a server that cannot be
    // reached (17, "08001"). Whatever else the database said ended one statement.
    if (errores.Count() == 0)
        return false;
    const ado::Error& e = errores[0];
    return e.NativeError() == 11 || e.NativeError() == 17 || e.SQLState().startsWith(QLatin1String("08"));
}

bool DB_Dll::EnTransaccion() const
{
    return m_transaccionAbierta != nullptr || gCnn.knownTranCount().value_or(0) > 0;
}

bool DB_Dll::PuedeReconectar()
{
    if (!EnTransaccion())
        return true;
    if (!m_transaccionFallida) {
        m_transaccionFallida = ado::Error(ado::hresult::Fail, 11, QStringLiteral("08S01"), kTransaccionPerdida,
                                          QStringLiteral("DB_Dll"));
        std::vector<ado::Error> errores{ado::Error(ado::hresult::Fail, 11, QStringLiteral("08S01"), kTransaccionPerdida,
                                                   gCnn.Errors()[0].Source())};
        errores.insert(errores.end(), gCnn.Errors().begin(), gCnn.Errors().end());
        gCnn.Errors().assign(std::move(errores));
    }
    return false;
}

bool DB_Dll::RechazadaPorTransaccionFallida()
{
    if (!m_transaccionFallida)
        return false;
    gCnn.Errors().assign({*m_transaccionFallida});
    return true;
}

void DB_Dll::PreguntarConexionPerdida()
{
    const QString tres = kCrLf + kCrLf + kCrLf;
    const QString texto = tres + QStringLiteral("Se perdio la conexion con la base de datos ") + gDB().gDBName + kCrLf
                          + QStringLiteral(" Servidor ") + gDB().gServidor + kCrLf + kCrLf
                          + QStringLiteral("Elija SI para reintentar conectarse") + kCrLf
                          + QStringLiteral("Elija NO para cerrar la aplicacion") + tres;
    if (ui::MsgBox(texto, ui::vbYesNo + ui::vbCritical, QStringLiteral("AVISO AL OPERADOR")) != ui::vbYes)
        TerminarPrograma();
}

void DB_Dll::InsistirReconexion(int& contador, bool contar)
{
    // Reconnecting is the one thing worth waiting for here: the operator decides
    // when to stop, and "No" ends the program.
    for (;;) {
        ReintentaConectar();
        if (gOpenFlag)
            return;
        if (contar && ++contador < 3)
            continue;
        PreguntarConexionPerdida();
    }
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD)
{
    QString clausulaClave;
    bool claveGuardadaUsada = false;

    auto elegirArchivo = [this]() -> bool {
        if (!CmdDlg)
            CmdDlg = std::make_shared<DialogoArchivos>();
        CmdDlg->TituloDialogo = QStringLiteral("Buscar Base de Datos");
        CmdDlg->Filtro = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        CmdDlg->MostrarAbrir();
        gDBName = CmdDlg->NombreArchivo;
        return !CmdDlg->FueCancelado;
    };

    const std::vector<Step> pasos = {
        [&] {
            if (gDBName.trimmed().isEmpty() && !elegirArchivo())
                throw LeaveProcedure{};
        },
        [&] {
            QString cadena = ConnString;
            if (cadena.isEmpty())
                cadena = QStringLiteral("PROVIDER=") + gProveedor + QLatin1Char(';')
                         + ado::connectionStringItem(QStringLiteral("Data Source "), gDBName)
                         + ado::connectionStringItem(CadenaID, gUsuario)
                         + ado::connectionStringItem(CadenaPWD, gUserPassWord) + gExtended;
            cadena += clausulaClave;
            gCnn.Errors().Clear();
            gCnn.Open(cadena, QString(), QString());
            gConnString = cadena;
        },
    };

    runSteps(ErrorMode::Dialog, [&](const RuntimeError& e) -> int {
        auto avisar = [&] {
            ui::MsgBox(QString::number(e.Number()) + QStringLiteral("  ") + RegistroErrores::OcultarClaves(e.Description()),
                       ui::vbCritical);
            return int(Answer::Abort);
        };
        if (gCnn.Errors().Count() == 0)
            return avisar();
        const QString estado = gCnn.Errors()[0].SQLState();
        if (estado == QLatin1String("3024") || estado == QLatin1String("3051") || estado == QLatin1String("3044")) {
            if (!elegirArchivo())
                return Answer::Abort;
            return Answer::Retry;
        }
        if (estado == QLatin1String("3031")) {
            // The stored password is offered once; after that the operator is asked
            // until the database takes the password or the prompt is left empty.
            if (gIgnoraPassWord.toBool() && !claveGuardadaUsada) {
                claveGuardadaUsada = true;
                clausulaClave = ado::connectionStringItem(QStringLiteral("Jet OLEDB:Database Password"), gUserPassWord);
                return Answer::Retry;
            }
            const QString tecleada = ui::InputBoxClave(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"));
            if (tecleada.isEmpty())
                return avisar();
            clausulaClave = QLatin1Char(' ') + ado::connectionStringItem(QStringLiteral("Jet OLEDB:Database Password"), tecleada);
            return Answer::Retry;
        }
        return avisar();
    }, pasos);
}
