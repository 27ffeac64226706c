// One-row lookups (does a row exist, what does one column hold) and extreme values.
#include "TextoErrorBase.h"
#include "Busqueda.h"
#include "DB_Dll.h"
#include "platform/ado/Enums.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Dialogs.h"

namespace {

// The comparison of column `c` with value `v` shared by both existence tests; the
// code-8 form differs (the second test trims both sides).
QString ComparacionExistencia(const QString& c, const QString& v, long codigo, bool recortaTexto)
{
    switch (codigo) {
    case 8:
        return recortaTexto ? QStringLiteral("LTRIM(RTRIM(") + c + QStringLiteral(")) =") + Busqueda::Texto(v.trimmed())
                            : c + QStringLiteral(" =") + Busqueda::Texto(v);
    case 7: return c + QStringLiteral(" = ") + v.trimmed() + QLatin1Char(' ');
    case 3: case 4: case 5: return c + QStringLiteral(" = ") + Busqueda::FormaNumerica(v);
    default: return c + QStringLiteral(" = ") + v;
    }
}

} // namespace

int DB_Dll::ManejarFalloBusqueda(const RuntimeError& e, const ado::Connection& conexion, int& contador, bool comoDatosTabla)
{
    const ado::Errors& errores = conexion.Errors();
    if (EnlacePerdido(errores) && &conexion.Errors() == &gCnn.Errors() && !PuedeReconectar())
        return ui::MsgBox(kTransaccionPerdida, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso al Operador"));
    if (errores.Count() >= 1 && errores[0].NativeError() == 11) {
        ReintentaConectar();
        if (!gOpenFlag) {
            InsistirReconexion(contador, comoDatosTabla);
            if (comoDatosTabla)
                return Answer::Retry;
        }
        if (++contador < 3)
            return Answer::Retry;
    }
    if (e.Consecuencia())
        return ui::vbAbort; // told where it failed first: the search is left without asking again
    return ui::MsgBox(TextoErrorBase(e), ui::vbAbortRetryIgnore + ui::vbCritical, QStringLiteral("Aviso al Operador"));
}

bool DB_Dll::ExisteFila(const QString& sentencia, const ado::Connection& conexion, ado::Recordset* LRCS, bool SoloLectura,
                        bool traducirOracle)
{
    bool existe = false;
    int contador = 0;
    if (&conexion.Errors() == &gCnn.Errors() && RechazadaPorTransaccionFallida())
        return false;
    const std::vector<Step> pasos = {[&] {
        existe = Busqueda::HayFila(!LRCS && traducirOracle ? ORACLE_Dicc(sentencia) : sentencia, conexion, LRCS, SoloLectura);
    }};
    runSteps(ErrorMode::Dialog,
             [&](const RuntimeError& e) { return ManejarFalloBusqueda(e, conexion, contador, false); }, pasos);
    return existe;
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, ado::Recordset* LRCS,
                             const Variant& Tipodato, const QString& Condicion, bool SoloLectura)
{
    const QString sentencia =
        Condicion.isEmpty()
            ? QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ")
                  + ComparacionExistencia(Campo, ValorBuscado, Busqueda::CodigoTipo(Tipodato), false)
            : QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") + Busqueda::ConWhere(Condicion);
    // This test always reads through the main connection, whichever object asks.
    return ExisteFila(sentencia, gDB().gCnn, LRCS, SoloLectura, false);
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, ado::Recordset* LRCS,
                           const Variant& Tipodato, const QString& Condicion, bool SoloLectura)
{
    const long codigo = Busqueda::CodigoTipo(Tipodato);
    QString sentencia;
    if (Condicion.isEmpty())
        sentencia = (codigo == 8 ? QStringLiteral("SELECT TOP 1  * FROM ") : QStringLiteral("SELECT TOP 1 * FROM ")) + Tabla
                    + QStringLiteral(" with(nolock)  WHERE ") + ComparacionExistencia(Campo, ValorBuscado, codigo, true);
    else
        sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ")
                    + Busqueda::ConWhere(Condicion);
    return ExisteFila(SS_TSinonimos(sentencia), gCnn, LRCS, SoloLectura, true);
}

Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo, const Variant& Tipodato, const QString& Condicion, bool UsaTrim,
                           bool IgnoraError)
{
    QString comparacion;
    switch (Busqueda::CodigoTipo(Tipodato)) {
    case 8:
        comparacion = UsaTrim ? QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =")
                                    + Busqueda::Texto(ValorBuscado.trimmed()) + QLatin1Char(' ')
                              : Campo + QStringLiteral(" =") + Busqueda::Texto(ValorBuscado) + QLatin1Char(' ');
        break;
    case 7: comparacion = Campo + QStringLiteral(" = ") + Busqueda::Fecha(ValorBuscado) + QLatin1Char(' '); break;
    case 3: case 4: case 5: comparacion = Campo + QStringLiteral(" = ") + Busqueda::FormaNumerica(ValorBuscado); break;
    default: comparacion = Campo + QStringLiteral(" = ") + ValorBuscado; break;
    }
    QString sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ") + comparacion;
    if (!Condicion.trimmed().isEmpty())
        sentencia += QStringLiteral(" AND ");
    sentencia += Condicion;

    Variant resultado;
    ado::Recordset rs;
    int contador = 0;
    if (RechazadaPorTransaccionFallida())
        return Variant(QString());
    const std::vector<Step> pasos = {
        [&] { AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true); },
        [&] {
            if (!gOpenFlag)
                throw LeaveProcedure{};
        },
        [&] {
            resultado = !rs.EOF_() ? Variant(m_util.ValorATexto(rs.Fields(CampoDevuelto).Value())) : Variant(QString());
        },
        [&] { CierraRecordset(rs); },
    };
    runSteps(ErrorMode::Dialog, [&](const RuntimeError& e) -> int {
        if (IgnoraError) {
            resultado = Variant(QString());
            return Answer::Abort;
        }
        return ManejarFalloBusqueda(e, gCnn, contador, true);
    }, pasos);
    return resultado;
}

std::optional<QString> DB_Dll::ValorExtremo(const QString& sentencia, const QString& alias)
{
    ado::Recordset rs;
    rs.Open(sentencia, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
    if (rs.BOF())
        return std::nullopt;
    const QString valor = m_util.ValorATexto(rs.Fields(alias).Value());
    rs.Close();
    return valor;
}

Variant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const Variant& Tipo, const Variant& Condicion)
{
    auto sentencia = [&](const QString& condicion) {
        QString s = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (!condicion.trimmed().isEmpty())
            s += QStringLiteral(" WHERE ") + condicion.trimmed();
        return s;
    };
    const QString condicion = Condicion.toString();
    std::optional<QString> mayor = ValorExtremo(sentencia(condicion), QStringLiteral("MAYOR"));
    if (!mayor)
        return Variant();
    // Article codes that begin with "0" are not part of the numbering: when one
    // of them is the maximum, the maximum is taken again without them (once).
    if (QueTabla.compare(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 && mayor->trimmed().startsWith(QLatin1Char('0'))) {
        const QString sinCeros = QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'");
        mayor = ValorExtremo(sentencia(condicion.isEmpty() ? sinCeros : condicion + QStringLiteral(" and") + sinCeros),
                             QStringLiteral("MAYOR"));
        if (!mayor)
            return Variant();
    }
    if (!Tipo.isEmpty() && Tipo.toLong() == 7)
        return Variant(*mayor);
    return Variant(Val(*mayor));
}

Variant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const Variant&, const Variant& Condicion)
{
    QString sentencia = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla
                        + QStringLiteral("  with(nolock) ");
    const QString condicion = Condicion.toString();
    if (!condicion.trimmed().isEmpty())
        sentencia += QStringLiteral(" WHERE ") + condicion.trimmed();
    const std::optional<QString> menor = ValorExtremo(sentencia, QStringLiteral("MENOR"));
    return menor ? Variant(Val(*menor)) : Variant();
}

Variant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const Variant&, const QString& Condicion)
{
    QString sentencia = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty())
        sentencia += QStringLiteral(" WHERE ") + Condicion;
    const std::optional<QString> mayor = ValorExtremo(sentencia, QStringLiteral("MAYOR"));
    return mayor ? Variant(Val(*mayor)) : Variant();
}
