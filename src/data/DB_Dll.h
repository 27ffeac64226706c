#pragma once
// The connection object: one database connection with the login that opened it,
// and every database operation the program uses. The program-wide object holding
// the main connection is gDB(); the statistics, remote, lookup and grid
// connections are objects of their own.
//
// All statements are written in the SQL Server dialect. On the way to the
// database a statement is rewritten for users who are not administrators (the
// restricted "SS_" views) and, on an Oracle source, into the Oracle dialect.
//
// How failures surface:
//  - queries (AbrirRecordset, CierraRecordset) report through TratamientoErrores:
//    Retry runs the failed step again, Ignore goes on, any other answer returns;
//  - action statements (EjecutaConsultaSQL) show nothing: the provider's errors
//    stay in gCnn.Errors(), which the caller tests right after the call;
//  - the one-row lookups show their own "Aviso al Operador" box; the extreme-value
//    lookups (BuscaMaximo ...) throw RuntimeError to the caller;
//  - a lost connection is reopened; while that keeps failing the operator is
//    asked "AVISO AL OPERADOR" whether to try again or end the program
//    (TerminarPrograma, FinPrograma.h). Never inside a transaction the program
//    opened: reopening would end it half-way, and its later statements would
//    write on their own. A link lost inside one loses the transaction: the error
//    says so (kTransaccionPerdida), and every later statement of it is refused
//    without being sent until the guard ends it (TransaccionGuardada.h);
//  - a guard's transaction that never began (its BEGIN, or the batch that was to
//    open it, failed: another program held the write lock past the command
//    time-out ...) is refused the same way, with the error of that BEGIN: what
//    the operation goes on to send would otherwise be written statement by
//    statement, outside any transaction;
//  - every other error ends its statement alone: the transaction stays open.
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Variant.h"
#include "platform/suite/DialogoArchivos.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// What the connection dialog and the connection object exchange: the object fills
// the fields, the dialog shows them modally and sets Aceptar when the operator
// connects (its own button also stores the typed user and password in
// gUsuarioActual and gPassword).
struct DatosDialogoAcceso {
    QString DbName;
    QString Servidor;
    QString UserId;
    QString UserPassword;
    int Plataforma = 0; // entry of the platform list: 0 SQL Server, above 0 Oracle
    bool Aceptar = false;
    // Why the dialog is shown when it is not an ordinary login (a password asked
    // again before an administrator's action); empty: no reason line.
    QString Motivo;
    // The SQL Server login of the chosen database when the settings give one;
    // empty: the database name is both user and password, the suite's own login.
    QString UsuarioBase;
    QString ClaveBase;
};

class DB_Dll {
public:
    // ---- Public state --------------------------------------------------------
    std::shared_ptr<DialogoArchivos> CmdDlg; // file dialog of OpenLocalADODB, created on first use
    bool gOpenFlag = false;   // the last opening or reopening was accepted
    Variant gIgnoraPassWord;  // local file asking for a password: send gUserPassWord instead of asking
    ado::Connection gCnn;     // the connection itself
    ado::Recordset glrcs;
    Variant gCursorLocation;
    QString gProveedor;       // OLE DB provider name
    QString gDsn;
    QString gServidor;        // a "#" marks an Oracle data source
    QString gDBName;          // database (Oracle: data source; local: file path)
    QString gUsuario;         // database login user
    bool gEsAdmin = false;    // administrators read the tables, others the restricted views
    QString gUserPassWord;    // database login password
    QString gConnString;      // connection string in use
    QString gExtended;        // extra connection keywords appended to built strings
    QString gLogErr;          // error log path of TratamientoErrores ("" = program folder)
    bool ParametrosSQL = false;
    short gCVTimeOut = 0;
    // Open EventosDiferidos scopes; whether their first query pumped events, and
    // whether a later one skipped its pump.
    int eventosDiferidos = 0;
    bool eventosBombeados = false;
    bool eventosPendientes = false;

    // ---- Extreme values (throw RuntimeError on failure) -----------------------
    // Highest value; text when Tipo is 7, else a number (0 for an empty table).
    // On "V_MA_ARTICULOS" codes beginning with "0" are left out when the plain
    // maximum is such a code. " WHERE " is added only for a non-blank condition.
    Variant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const Variant& Tipo = Variant(),
                        const Variant& Condicion = Variant());
    Variant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const Variant& Tipo = Variant(),
                        const Variant& Condicion = Variant());

    // ---- Opening ---------------------------------------------------------------
    // Opens gCnn on a SQL Server ("Server=(local)" is the embedded engine) or Oracle
    // source; the outcome is gOpenFlag. See DB_Dll_Conexion.cpp.
    void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = 3, const QString& ConnString = QString(),
                         bool ValidaAdmin = true, bool MuestraError = true);
    // Closes and reopens gCnn with its last connection string.
    void ReintentaConectar();
    // How many times gCnn was opened again after a lost link (ReintentaConectar
    // succeeded). The database may hold other rows after that than before (a
    // copy put in the file's place): what a screen shows of it is read again.
    long Reconexiones() const { return m_reconexiones; }
    // How many times the database was found put back under gCnn: opened again
    // after a lost link (Reconexiones), or restored whole by another program
    // while this connection stayed open (a `.restore` through the engine moves
    // the engine's schema version, as another program's VACUUM or change of the
    // schema does; a row written by another station does not). A screen keeps
    // the number it loaded its rows at and, when it moved, looks whether the
    // file still holds them as shown (stations/comun/VigenciaLista.h). Each
    // call looks, with one read of a pragma, where the engine's file is the
    // database (Connection::onEngine); a server of its own is not asked, and
    // there only the reconnections count. Inside a transaction it does not look.
    long Reemplazos();
    // Opens gCnn on a local database file (asking for it when gDBName is blank).
    void OpenLocalADODB(const QString& ConnString = QString(), const QString& CadenaID = QStringLiteral("User Id"),
                        const QString& CadenaPWD = QStringLiteral("Password"));

    // ---- One-row lookups ---------------------------------------------------------
    // Type codes: 8 text (default), 7 date, 3/4/5 numbers, others as given.
    // With LRCS the recordset is left open on the first row for the caller.
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo = QStringLiteral("Codigo"),
                         ado::Recordset* LRCS = nullptr, const Variant& Tipodato = Variant(8),
                         const QString& Condicion = QString(), bool SoloLectura = false);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo = QStringLiteral("Codigo"),
                       ado::Recordset* LRCS = nullptr, const Variant& Tipodato = Variant(8),
                       const QString& Condicion = QString(), bool SoloLectura = true);
    // The column's text in the first matching row ("" for Null or no row); Empty
    // when the connection is not open after the attempt.
    Variant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                       const QString& Campo = QStringLiteral("Codigo"), const Variant& Tipodato = Variant(8),
                       const QString& Condicion = QString(), bool UsaTrim = true, bool IgnoraError = false);

    // ---- ADO field type classes ---------------------------------------------------
    static bool adodate(const Variant& Qtype);
    static QString ADOComilla(const Variant& Qtype); // "'" for dates and texts, "" otherwise
    static bool ADOText(const Variant& Qtype);
    static bool ADONumeric(const Variant& Qtype);    // currency (6) is not numeric
    static bool ADOCurrency(const Variant& Qtype);
    static bool ADOBoolean(const Variant& Qtype);

    void CierraRecordset(ado::Recordset& LrcsTemp);

    // Members kept for the suite's interface; they do nothing.
    void QConsulta(const QString& TB, double Rsp, const QString& Cl1, const QString& Cl2,
                   const QString& CmpDisplay = QStringLiteral("Codigo"), const Variant& SQLWHERE = Variant());
    void QGridConsulta(const QString& Sentencia, const QString& CampoDevuelto1, const QString& gCnnString,
                       const Variant& CampoDevuelto2 = Variant(), const Variant& CampoDevuelto3 = Variant());

    // ---- Names and paths ------------------------------------------------------------
    QString stSTF(QString& rsName, short rnPart);
    QString AddBrackets(const QString& rObjName);
    QString StripConnect(const QString& rsTblName);
    QString StripBrackets(const QString& rsObjName);
    QString StripOwner(QString& rsTblName);
    QString StripFileName(const QString& rsFileName);

    // ---- Statements and queries ----------------------------------------------------
    // Runs an action statement (or a batch). Never shows anything and never throws
    // a database error: a failure stays in gCnn.Errors(). SentenciaSQL receives the
    // rewritten text; RecordsAffected the rows changed; LRCS, when given, the rows
    // the statement returns.
    void EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr, ado::Recordset* LRCS = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected = nullptr, ado::Recordset* LRCS = nullptr);
    // The same on the remote connection object gDBRemota: never reconnects, shows
    // unexpected failures in a plain box.
    void EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr, ado::Recordset* LRCS = nullptr);
    // Opens LRCS (closed first) on the query. SentenciaSQL receives the text after
    // the restricted-view rewriting. Failures: TratamientoErrores "AbrirRecordset".
    void AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS, const ado::Connection* Conexionactiva = nullptr,
                        long CursorType = 0, long LockType = 1, long Options = -1, bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& LRCS, const ado::Connection* Conexionactiva = nullptr,
                        long CursorType = 0, long LockType = 1, long Options = -1, bool ConvOracle = true);

    // The statement in the Oracle dialect when gConnString names Oracle, else unchanged.
    QString ORACLE_Dicc(const QString& Valor);

    // Highest value as a number (no articles rule).
    Variant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const Variant& Tipo = Variant(8),
                              const QString& Condicion = QString());

    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }

    // ---- Literals ---------------------------------------------------------------------
    // Tipo "'": quoted text with embedded quotes doubled (Null: NULL); "@": a number
    // with "." and at most four decimals (Null: 0); any other: the text as it is.
    QString SQLValue2(const Variant& Valor, const QString& Tipo = QStringLiteral("'"));
    QString SQLValue(const Variant& Valor, const QString& Tipo = QStringLiteral("'"));
    // A typed text inside a LIKE pattern, without the enclosing quotes: quotes doubled,
    // "[", "%" and "_" written "[[]", "[%]" and "[_]" so they match only themselves (both
    // engines read the classes). Callers add their own wildcards afterwards.
    static QString SQLLike(const QString& Texto);
    // A quoted date literal that this connection's server reads as that day (and time):
    // Oracle gets TO_DATE; SQL Server and the embedded engine the day-first form with a
    // four-digit year (the server's session runs with DATEFORMAT dmy).
    QString SQLFecha(const QDateTime& Fecha, bool ConHora = true) const;

    // ---- Schema -------------------------------------------------------------------------
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const Variant& ValorDefault = Variant());
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar = true, const QString& Tipo = QString(),
                    bool PermiteNulos = false, const Variant& ValorDefault = Variant());

    // Restricted views for users who are not administrators, and removal of the
    // marker "@Admin_" by which a caller asks for the table itself.
    QString SS_TSinonimos(const QString& Sql);

    // ---- Error dialog -------------------------------------------------------------------
    Variant ArchivoErrores() const { return Variant(gLogErr); }
    void setArchivoErrores(const Variant& vNewValue) { gLogErr = vNewValue.toString(); }
    // Shows the error, appends a line to this object's log, returns the answer
    // (0 for error number 0, which shows nothing).
    int TratamientoErrores(const RuntimeError& CodErr, int Botones = 18, const QString& Rutina = QString());
    // This object's log: gLogErr, or "CVERR.LOG" in the program folder.
    QString RutaRegistroErrores() const;
    // The handler for runSteps in dialog mode.
    ErrorHandler ManejadorTratamientoErrores(const QString& rutina);

    // ---- Set-up of the run ------------------------------------------------------------------
    // The connection dialog shown when asked to (installed by the start-up layer).
    // Without one, asking counts as cancelled.
    static void InstalarDialogoAcceso(std::function<void(DatosDialogoAcceso&)> dialogo);
    // Programs of the suite for which one restricted view does not apply; this
    // program is in neither list.
    static QStringList& ProgramasSinDepositoRestringido();
    static QStringList& ProgramasSinFamiliasRestringidas();

private:
    friend class TransaccionGuardada;
    // The outermost guarded transaction open on gCnn (nullptr when none); later
    // guards on this object join it.
    class TransaccionGuardada* m_transaccionAbierta = nullptr;

    // The guard's transaction can write nothing more: the link was lost inside it
    // (the error says kTransaccionPerdida), or it never began (the error of its
    // BEGIN). Every later statement is refused with this error, unsent, until the
    // guard that holds the transaction ends it.
    std::optional<ado::Error> m_transaccionFallida;
    // The guard's transaction never began: nothing is open to roll back.
    bool m_transaccionSinIniciar = false;
    long m_reconexiones = 0;
    // Reemplazos: the restores seen, and the engine's schema version last read
    // on this link (none yet: the next look only takes it).
    long m_restauraciones = 0;
    std::optional<qint64> m_versionEsquema;
    // The connection's first error tells of a lost link (not of a statement).
    static bool EnlacePerdido(const ado::Errors& errores);
    // A transaction is open on gCnn: a guard holds one, or the engine counts one.
    bool EnTransaccion() const;
    // After a lost link: whether the caller may reconnect. Inside a transaction
    // it may not: the transaction is marked lost and the errors say so.
    bool PuedeReconectar();
    // A statement asked for while the guard's transaction has failed (lost, or
    // never begun): refused (the errors say why) and not sent. Returns true when
    // refused.
    bool RechazadaPorTransaccionFallida();

    // Lost connection: after a first reconnection failed, keeps reconnecting. With
    // `contar`, `contador` counts the failures and the question comes only from 3
    // on; without it, the question comes after every failed attempt. Returns when
    // the connection is open again; "No" ends the program.
    void InsistirReconexion(int& contador, bool contar);
    void PreguntarConexionPerdida();
    // The dialog exchange of OpenServerADODB; false when the operator cancelled.
    bool DialogoConexion();
    QString ConstruirCadenaConexion() const;
    bool EsOracle() const;

    // Whether a statement may name a restricted object or carry the marker "@Admin_"
    // (SS_TSinonimos and MarcadorAdmin::Quitar leave any other as it is).
    static bool PuedeNombrarRestringidos(const QString& texto);
    QString EjecutaScriptOracle(QString& Sentencia, long& RecordsAffected);
    QString FiltraSentenciaOracle(QString& Sentencia);
    void EjecutarAccion(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* LRCS, bool remota);
    // The transaction nesting of gCnn; the caller's view of gCnn.Errors() is kept.
    long NivelTransaccion();
    // Rolls back a transaction a failed batch opened (none was open before it).
    void DeshacerTransaccionColgada(long nivelAntes);
    // One-row lookups: the statement run under the lookups' own failure handling
    // (lost connection, then the "Aviso al Operador" box).
    bool ExisteFila(const QString& sentencia, const ado::Connection& conexion, ado::Recordset* LRCS, bool SoloLectura,
                    bool traducirOracle);
    int ManejarFalloBusqueda(const RuntimeError& e, const ado::Connection& conexion, int& contador, bool comoDatosTabla);
    // The aggregate's text ("" for Null); nullopt when the statement gave no row.
    std::optional<QString> ValorExtremo(const QString& sentencia, const QString& alias);

    UtilidadesComunes m_util; // the object's own instance of the suite's utilities
};

// The program-wide connection object, created on first use.
DB_Dll& gDB();
// Releases the program-wide object (a grid control does so when it ends); the next
// gDB() creates a new, unopened one.
void LiberarGDB();
