// Opening and closing recordsets, running action statements.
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


bool Contiene(const QString& texto, QStringView palabra) { return ContieneSinMayusculas(texto, palabra); }

// Asked before every statement; the connection string seldom changes, so the
// answer for the last one is kept (comparing it is much cheaper than searching).
bool CadenaOracle(const QString& cadenaConexion)
{
    thread_local QString ultima;
    thread_local bool oracle = false;
    if (cadenaConexion != ultima || ultima.isNull()) {
        oracle = Contiene(cadenaConexion, u"ORACLE");
        ultima = cadenaConexion;
    }
    return oracle;
}

} // namespace

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS, const ado::Connection* Conexionactiva,
                            long CursorType, long LockType, long Options, bool ConvOracle)
{
    // Starting at 2 means the first reconnection that works goes on to the error
    // dialog instead of repeating the open at once; its Retry repeats it.
    int contador = 2;
    QString fuente;
    const std::vector<Step> pasos = {
        [&] { CierraRecordset(LRCS); },
        [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
        [&] {
            fuente = (ConvOracle && CadenaOracle(gCnn.ConnectionString())) ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
        },
        [&] { LRCS.Open(fuente, Conexionactiva ? *Conexionactiva : gCnn, CursorType, LockType, Options); },
        [&] { EventosDiferidos::TrasConsulta(*this); },
    };
    runSteps(ErrorMode::Dialog, [&](const RuntimeError& e) -> int {
        const bool perdida = e.Number() == ado::hresult::Fail || e.Number() == ado::adErrInvalidConnection;
        if (perdida && gCnn.Errors().Count() > 0) {
            ReintentaConectar();
            if (!gOpenFlag) {
                InsistirReconexion(contador, true);
                return Answer::Retry;
            }
            if (++contador < 3)
                return Answer::Retry;
        }
        return TratamientoErrores(e, RegistroErrores::kBotonesPredeterminados, QStringLiteral("AbrirRecordset"));
    }, pasos);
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
    const std::vector<Step> pasos = {
        [&] { abierto = LrcsTemp.State() != ado::adStateClosed; },
        [&] {
            if (abierto)
                LrcsTemp.Close();
        },
    };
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
    }, pasos);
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
    long& afectadas = RecordsAffected ? *RecordsAffected : sinUso;
    int contador = 0;
    std::optional<long> nivelAntes;

    const std::vector<Step> pasos = {
        [&] {
            // Only a statement that both drops and creates objects is redirected to
            // the restricted views; every other one just loses its markers.
            const bool creaYBorra = Contiene(SentenciaSQL, u"CREATE") && Contiene(SentenciaSQL, u"DROP");
            if (creaYBorra && !Contiene(SentenciaSQL, u"DELETE") && !MarcadorAdmin::Contiene(SentenciaSQL))
                SentenciaSQL = SS_TSinonimos(SentenciaSQL);
            else
                SentenciaSQL = MarcadorAdmin::Quitar(SentenciaSQL);
        },
        [&] {
            if (CadenaOracle(gCnn.ConnectionString())) {
                EjecutaScriptOracle(SentenciaSQL, afectadas);
                return;
            }
            if (Contiene(SentenciaSQL, u"BEGIN TRAN"))
                nivelAntes = NivelTransaccion();
            ado::Recordset devuelto = gCnn.Execute(SentenciaSQL, &afectadas, -1);
            if (LRCS)
                *LRCS = devuelto;
        },
    };

    // A failed statement is left in this connection's error collection for the
    // caller to test, the value-too-long error (8152) included: the row was not
    // written.
    ErrorHandler manejador;
    if (!remota) {
        manejador = [&](const RuntimeError&) -> int {
            const ado::Errors& errores = gCnn.Errors();
            if (nivelAntes)
                DeshacerTransaccionColgada(*nivelAntes);
            if (errores.Count() == 0 || Contiene(SentenciaSQL, u"TRANS"))
                return Answer::Abort;
            if (errores[0].NativeError() != 11)
                return Answer::Abort;
            ReintentaConectar();
            if (!gOpenFlag) {
                InsistirReconexion(contador, true);
                return Answer::Retry;
            }
            return ++contador < 3 ? Answer::Retry : Answer::Abort;
        };
    } else {
        manejador = [&](const RuntimeError& e) -> int {
            if (nivelAntes)
                DeshacerTransaccionColgada(*nivelAntes);
            static const long silenciosos[] = {ado::hresult::Fail, ado::hresult::IntegrityViolation,
                                               ado::hresult::NoSuchTable, ado::hresult::ErrorsInCommand};
            const bool callado = std::find(std::begin(silenciosos), std::end(silenciosos), e.Number()) != std::end(silenciosos);
            if (!callado && !Contiene(SentenciaSQL, u"TRANS"))
                ui::MsgBox(RegistroErrores::OcultarClaves(e.Description()), ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
            return Answer::Abort;
        };
    }
    runSteps(ErrorMode::Dialog, manejador, pasos);
}
