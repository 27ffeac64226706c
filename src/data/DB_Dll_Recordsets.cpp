// Opening and closing recordsets, running action statements.
#include "TextoErrorBase.h"
#include "DB_Dll.h"
#include "platform/runtime/TextoSinMayusculas.h"
#include "EventosDiferidos.h"
#include "MarcadorAdmin.h"
#include "RegistroErrores.h"
#include "platform/ado/Enums.h"
#include "platform/ado/KeptErrors.h"
#include "platform/ui/Dialogs.h"
#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// Asked before every statement; the connection string seldom changes, so the
// answer for the last one is kept (comparing it is much cheaper than searching).
bool CadenaOracle(const QString& cadenaConexion)
{
    thread_local QString ultima;
    thread_local bool oracle = false;
    if (cadenaConexion != ultima || ultima.isNull()) {
        oracle = ContieneSinMayusculas(cadenaConexion, u"ORACLE");
        ultima = cadenaConexion;
    }
    return oracle;
}

} // namespace

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS, const ado::Connection* Conexionactiva,
                            long CursorType, long LockType, long Options, bool ConvOracle)
{
    // The handler reaches the call's state through one reference, so it fits
    // inside its std::function without an allocation of its own.
    struct Estado {
        QString& sentencia;
        ado::Recordset& lrcs;
        const ado::Connection& conexion;
        long cursorType, lockType, options;
        bool convOracle;
        // Starting at 2 means the first reconnection that works goes on to the error
        // dialog instead of repeating the open at once; its Retry repeats it.
        int contador = 2;
        QString fuente;
    } c{SentenciaSQL, LRCS, Conexionactiva ? *Conexionactiva : gCnn, CursorType, LockType, Options, ConvOracle, 2, QString()};
    if (RechazadaPorTransaccionFallida()) {
        CierraRecordset(LRCS);
        return;
    }
    runSteps(ErrorMode::Dialog, [this, &c](const RuntimeError& e) -> int {
        if (EnlacePerdido(gCnn.Errors())) {
            // Inside a transaction the link is not reopened: the transaction is lost.
            if (!PuedeReconectar())
                return TratamientoErrores(RuntimeError(e.Number(), kTransaccionPerdida, e.Source()),
                                          ui::vbOKOnly | ui::vbCritical, QStringLiteral("AbrirRecordset"));
            ReintentaConectar();
            if (!gOpenFlag) {
                InsistirReconexion(c.contador, true);
                return Answer::Retry;
            }
            if (++c.contador < 3)
                return Answer::Retry;
        }
        return TratamientoErrores(e, RegistroErrores::kBotonesPredeterminados, QStringLiteral("AbrirRecordset"));
    }, {
        [this, &c] { CierraRecordset(c.lrcs); },
        [this, &c] { c.sentencia = SS_TSinonimos(c.sentencia); },
        [this, &c] {
            c.fuente = (c.convOracle && CadenaOracle(gCnn.ConnectionString())) ? ORACLE_Dicc(c.sentencia) : c.sentencia;
        },
        [&c] { c.lrcs.Open(c.fuente, c.conexion, c.cursorType, c.lockType, c.options); },
        [this] { EventosDiferidos::TrasConsulta(*this); },
    });
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& LRCS, const ado::Connection* Conexionactiva,
                            long CursorType, long LockType, long Options, bool ConvOracle)
{
    QString sentencia = SentenciaSQL;
    AbrirRecordset(sentencia, LRCS, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp)
{
    bool abierto = true;
    runSteps(ErrorMode::Dialog, [&](const RuntimeError& e) -> int {
        if (e.Number() == ado::adErrIllegalOperation) {
            // An edit is pending: drop it and close, quietly.
            try {
                LrcsTemp.CancelUpdate();
            } catch (const std::exception&) {
            }
            try {
                if (LrcsTemp.State() != ado::adStateClosed)
                    LrcsTemp.Close();
            } catch (const std::exception&) {
            }
            return Answer::Abort;
        }
        return TratamientoErrores(e, RegistroErrores::kBotonesPredeterminados, QStringLiteral("CierraRecordset"));
    }, {
        [&] { abierto = LrcsTemp.State() != ado::adStateClosed; },
        [&] {
            if (abierto)
                LrcsTemp.Close();
        },
    });
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* LRCS)
{
    EjecutarAccion(SentenciaSQL, RecordsAffected, LRCS, false);
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* LRCS)
{
    QString sentencia = SentenciaSQL;
    EjecutarAccion(sentencia, RecordsAffected, LRCS, false);
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* LRCS)
{
    EjecutarAccion(SentenciaSQL, RecordsAffected, LRCS, true);
}

long DB_Dll::NivelTransaccion()
{
    // The embedded engine keeps the count itself: asking it costs no statement.
    if (const std::optional<long> conocido = gCnn.knownTranCount())
        return *conocido;
    ado::KeptErrors guardados(gCnn.Errors());
    long nivel = 0;
    try {
        ado::Recordset rs = gCnn.Execute(QStringLiteral("SELECT @@TRANCOUNT"));
        if (rs.State() != ado::adStateClosed && !rs.EOF_())
            nivel = rs.Fields(0).Value().toLong();
    } catch (const std::exception&) {
    }
    return nivel;
}

void DB_Dll::DeshacerTransaccionColgada(long nivelAntes)
{
    // A batch that opened its own transaction and stopped before its COMMIT would
    // leave it open on the shared connection, holding every later statement.
    if (nivelAntes != 0 || NivelTransaccion() == 0)
        return;
    ado::KeptErrors guardados(gCnn.Errors());
    try {
        gCnn.RollbackTrans();
    } catch (const std::exception&) {
    }
}

void DB_Dll::EjecutarAccion(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* LRCS, bool remota)
{
    long sinUso = 0;
    // The handler reaches the call's state through one reference, so it fits
    // inside its std::function without an allocation of its own.
    struct Estado {
        QString& sentencia;
        long& afectadas;
        ado::Recordset* lrcs;
        int contador = 0;
        // The nesting before a batch that begins a transaction, so that one it
        // leaves open on failure is undone. The embedded engine tells it without a
        // statement: it is then taken before every batch, and the text is searched
        // for the BEGIN only when the batch failed.
        std::optional<long> nivelAntes;
        bool nivelSinBuscar = false;
        bool AbreTransaccion() const
        {
            return nivelAntes && (!nivelSinBuscar || ContieneSinMayusculas(sentencia, u"BEGIN TRAN"));
        }
    } c{SentenciaSQL, RecordsAffected ? *RecordsAffected : sinUso, LRCS, 0, std::nullopt, false};

    // A failed statement is left in this connection's error collection for the
    // caller to test, the value-too-long error (8152) included: the row was not
    // written.
    ErrorHandler manejador;
    if (!remota) {
        manejador = [this, &c](const RuntimeError&) -> int {
            const ado::Errors& errores = gCnn.Errors();
            if (c.AbreTransaccion()) {
                DeshacerTransaccionColgada(*c.nivelAntes);
                // The batch was to begin the transaction a guard holds: none is open
                // now, so what the guard's operation sends next is refused with this
                // error instead of being written statement by statement.
                if (*c.nivelAntes == 0 && m_transaccionAbierta && !m_transaccionFallida && errores.Count() > 0) {
                    m_transaccionFallida = errores[0];
                    m_transaccionSinIniciar = true;
                }
            }
            if (errores.Count() == 0 || ContieneSinMayusculas(c.sentencia, u"TRANS"))
                return Answer::Abort;
            if (!EnlacePerdido(errores) || !PuedeReconectar())
                return Answer::Abort;
            ReintentaConectar();
            if (!gOpenFlag) {
                InsistirReconexion(c.contador, true);
                return Answer::Retry;
            }
            return ++c.contador < 3 ? Answer::Retry : Answer::Abort;
        };
    } else {
        manejador = [this, &c](const RuntimeError& e) -> int {
            if (c.AbreTransaccion())
                DeshacerTransaccionColgada(*c.nivelAntes);
            static const long silenciosos[] = {ado::hresult::Fail, ado::hresult::IntegrityViolation,
                                               ado::hresult::NoSuchTable, ado::hresult::ErrorsInCommand};
            const bool callado = std::find(std::begin(silenciosos), std::end(silenciosos), e.Number()) != std::end(silenciosos);
            if (!callado && !ContieneSinMayusculas(c.sentencia, u"TRANS"))
                ui::MsgBox(RegistroErrores::OcultarClaves(TextoErrorBase(e)), ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
            return Answer::Abort;
        };
    }
    if (!remota && RechazadaPorTransaccionFallida())
        return;
    runSteps(ErrorMode::Dialog, manejador, {
        [this, &c] {
            // Both ways below leave a statement that names no restricted object and
            // carries no marker as it is: most statements need no search.
            if (!PuedeNombrarRestringidos(c.sentencia))
                return;
            // Only a statement that both drops and creates objects is redirected to
            // the restricted views; every other one just loses its markers.
            const bool creaYBorra = ContieneSinMayusculas(c.sentencia, u"CREATE") && ContieneSinMayusculas(c.sentencia, u"DROP");
            if (creaYBorra && !ContieneSinMayusculas(c.sentencia, u"DELETE") && !MarcadorAdmin::Contiene(c.sentencia))
                c.sentencia = SS_TSinonimos(c.sentencia);
            else
                c.sentencia = MarcadorAdmin::Quitar(c.sentencia);
        },
        [this, &c] {
            if (CadenaOracle(gCnn.ConnectionString())) {
                EjecutaScriptOracle(c.sentencia, c.afectadas);
                return;
            }
            c.nivelSinBuscar = false;
            if (const std::optional<long> nivel = gCnn.knownTranCount()) {
                c.nivelAntes = *nivel;
                c.nivelSinBuscar = true;
            } else if (ContieneSinMayusculas(c.sentencia, u"BEGIN TRAN")) {
                c.nivelAntes = NivelTransaccion();
            }
            ado::Recordset devuelto = gCnn.Execute(c.sentencia, &c.afectadas, -1);
            if (c.lrcs)
                *c.lrcs = devuelto;
        },
    });
}
