/*
 * Resolves a typed or scanned text to an article row through an ordered list of steps run by
 * runSteps under the "ExisteArticulo" error handler. Quantity and batch prefixes are stripped, a
 * direct search may run, and a scale label may be taken apart. Then a cascade of queries on
 * V_MA_ARTICULOS and the supplier codes are tried, and finally the recordset is handed back, the
 * business unit is checked and the quantity is corrected by unit. The steps share captured locals
 * (encontrado, analisis, alEntregar, the label, the recordset), and the unit correction needs the
 * unit of the last row found.
 */
#include "ResolucionArticulo.h"
#include "EtiquetaBalanza.h"
#include "data/DB_Dll.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "startup/ConfiguracionGlobal.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Every looked-up value goes through AlinearDerecha to this width before quoting.
constexpr int kAnchoCodigo = 25;

// The statements of the lookup, each followed by the quoted code.
const QString kPorCodigoDirecto = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE idarticulo =  ");
const QString kPorBarraDirecto = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE codigobarra =  ");
const QString kPorCodigo = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE IDARTICULO = ");
const QString kPorBarra = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE codigobarra =  ");
const QString kPorBarraEmbalaje = QStringLiteral(
    "SELECT *,IDUNIDAD AS UDBASE , ISNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE CODIGOBARRADUN = ");
// n = 2, for example, matches CODIGOBARRA2 and reports UMCB2 as IDUNIDAD, falling back to the base
// unit when UMCB2 is null.
QString porBarraAlternativa(int n)
{
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB%1,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS "
                          "WHERE CODIGOBARRA%1 = ")
        .arg(n);
}
const QString kPorCodigoDePrecio = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE idarticulo = ");
const QString kPorCodigoProveedor =
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = ");

bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

// Programa stays empty when no QCoreApplication exists.
AjustesArticulo AjustesArticulo::DelPrograma()
{
    AjustesArticulo a;
    a.AsignaLoteIng = gAsignaLoteIng;
    a.AsignaLoteIngOP = gAsignaLoteIngOP;
    a.RazonSocialPorUneg = gRazonSocialPorUneg;
    a.UnidadNegocio = gUnidadNegocio;
    a.UnidadMedidaKg = gUnidadMedidaKg;
    if (QCoreApplication::instance())
        a.Programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return a;
}

ResolucionArticulo::ResolucionArticulo(DB_Dll& db, AjustesArticulo ajustes) : m_db(db), m_ajustes(std::move(ajustes)) {}

bool ResolucionArticulo::enLista(const QStringList& lista) const
{
    for (const QString& nombre : lista)
        if (igual(nombre, m_ajustes.Programa))
            return true;
    return false;
}

bool ResolucionArticulo::ExisteArticulo(QString& Codigo, ado::Recordset* Rs, bool SoloLectura, bool* BuscaDirecto,
                                        QString* Descripcion, const QString& CuentaProveedor, QString* Unidad,
                                        const QString& Lista, double* Cantidad, Money* Importe, QString* Lote,
                                        const QString& TipoComprobante, short* ControlUnidadNegocio)
{
    // Arguments left out work on locals, so every step reads the same way.
    bool buscaDirectoLocal = false;
    QString unidadLocal;
    double cantidadLocal = 0;
    Money importeLocal;
    short controlLocal = 0;
    // Each output binds to the caller's variable when given, else to a local, so the steps never
    // test for null.
    bool& buscaDirecto = BuscaDirecto ? *BuscaDirecto : buscaDirectoLocal;
    QString& unidad = Unidad ? *Unidad : unidadLocal;
    double& cantidad = Cantidad ? *Cantidad : cantidadLocal;
    Money& importe = Importe ? *Importe : importeLocal;
    short& controlUnidad = ControlUnidadNegocio ? *ControlUnidadNegocio : controlLocal;

    UtilidadesComunes& util = gUtilidades();
    const bool mantenimiento = enLista(m_ajustes.ProgramasMantenimiento);
    ado::Recordset rs = Rs ? *Rs : ado::Recordset(); // shared: opening it opens the caller's
    std::optional<double> factor;
    bool analisis = true;    // the scale-label analysis
    bool encontrado = false; // the answer, handed back only when every step ran
    bool alEntregar = false; // the direct search found: go on at the hand-back
    EtiquetaBalanza::Etiqueta etiqueta;

    // Evaluated on every call, so each query uses Codigo as the earlier steps left it.
    auto alineado = [&] { return m_db.SQLValue(Variant(util.AlinearDerecha(Codigo, kAnchoCodigo))); };
    auto abrir = [&](const QString& sentencia) {
        m_db.AbrirRecordset(sentencia, rs, nullptr, SoloLectura ? 0 : 2, SoloLectura ? 1 : 3, -1, true);
        // The unit is taken only from a query that returned a row, so a later empty query leaves
        // the previous unit.
        const bool fila = rs.State() != 0 && !rs.BOF() && !rs.EOF_();
        if (fila)
            unidad = util.ValorATexto(rs.Fields(QStringLiteral("UdBase")).Value());
        return fila;
    };
    auto codigoDeFila = [&] { Codigo = util.ValorATexto(rs.Fields(QStringLiteral("IdArticulo")).Value()); };

    const std::vector<Step> pasos = {
        [&] {
            // A blank code ends the steps before any query runs.
            if (Codigo.trimmed().isEmpty())
                throw LeaveProcedure{};
        },
        [&] {
            // Recomputed on every call; an empty decimal count gives a factor of 1.
            factor = EtiquetaBalanza::FactorDecimales(m_ajustes.DecimalesCodigoBarra);
            analisis = true;
            unidad.clear();
        },
        [&] {
            // Codes of three characters or fewer never use the direct search, and the caller's
            // flag is turned off too.
            if (Codigo.size() <= 3)
                buscaDirecto = false;
        },
        [&] { // quantity form: "3*1234"
            // Example: "3*1234" gives quantity 3 and code "1234", with no label analysis. A
            // quantity of 0, as in "0*1234", leaves the code as typed.
            const int estrella = int(Codigo.indexOf(QLatin1Char('*')));
            if (estrella < 0 || Codigo.size() < 3 || mantenimiento)
                return;
            cantidad = util.TextoAMoneda(Codigo.left(estrella)).toDouble();
            if (cantidad != 0) {
                Codigo = Codigo.mid(estrella + 1).trimmed();
                analisis = false;
            }
        },
        [&] { // batch form: "15A1234", "A1234"
            if (!m_ajustes.AsignaLoteIng && !m_ajustes.AsignaLoteIngOP)
                return;
            // p is the 1-based position of the first A in any case, 0 when there is none.
            // "15A1234" gives p = 3, batch "15" and code "1234"; "A1234" gives an empty batch and
            // code "1234"; "15A12X" changes nothing.
            const int p = int(Codigo.indexOf(QLatin1Char('A'), 0, Qt::CaseInsensitive)) + 1;
            if (Codigo.size() < 3 || p < 1)
                return;
            const QString antes = Codigo.left(p - 1);
            const QString despues = Codigo.mid(p);
            if (EtiquetaBalanza::EsNumerico(antes)) {
                if (EtiquetaBalanza::EsNumerico(despues) && !mantenimiento) {
                    if (Lote)
                        *Lote = antes.trimmed();
                    Codigo = despues.trimmed();
                }
            } else if (p == 1 && EtiquetaBalanza::EsNumerico(despues) && !mantenimiento) {
                if (Lote)
                    Lote->clear();
                Codigo = despues.trimmed();
            }
        },
        [&] { etiqueta.signo = 1; },
        [&] { // direct search
            if (!buscaDirecto)
                return;
            // The code is tried as idarticulo, then as codigobarra. A hit replaces Codigo by
            // IdArticulo and makes every later search step skip until the hand-back.
            if (abrir(kPorCodigoDirecto + alineado()) || abrir(kPorBarraDirecto + alineado())) {
                encontrado = true;
                analisis = false;
                codigoDeFila();
                alEntregar = true;
            }
        },
        [&] {
            // A code longer than 12 characters beginning with "77" is never analysed as a label,
            // though a 13-digit one starting with 7 would pass EsCandidata.
            if (!alEntregar && Codigo.size() > 12 && Codigo.startsWith(QStringLiteral("77")))
                analisis = false;
        },
        [&] { // scale label
            if (alEntregar || !analisis)
                return;
            // Turning analisis off here also keeps the unit correction from running.
            if (!EtiquetaBalanza::EsCandidata(Codigo)) {
                analisis = false;
                return;
            }
            etiqueta = EtiquetaBalanza::SignoYPosicion(Codigo);
            EtiquetaBalanza::AplicarMascara(m_ajustes.MascarasCodigoBarra, factor, etiqueta, cantidad, importe);
            // From here on the lookups use the code as left by the sign rule and the mask.
            Codigo = etiqueta.codigo;
        },
        [&] { // lookup cascade
            if (alEntregar)
                return;
            // Eight queries in this order, stopping at the first row: the direct bar code when the
            // flag is still on, else the article code; then the main bar code, the packaging bar
            // code, the four alternative bar codes, and the article code again.
            std::vector<QString> consultas = {buscaDirecto ? kPorBarraDirecto : kPorCodigo, kPorBarra, kPorBarraEmbalaje};
            for (int n = 1; n <= 4; ++n)
                consultas.push_back(porBarraAlternativa(n));
            consultas.push_back(kPorCodigo);
            for (const QString& consulta : consultas) {
                if (abrir(consulta + alineado())) {
                    encontrado = true;
                    codigoDeFila();
                    return;
                }
            }
        },
        [&] { // a supplier's own code
            // Runs only when nothing was found and a supplier account was given.
            if (alEntregar || encontrado || CuentaProveedor.trimmed().isEmpty())
                return;
            const QString cuenta = m_db.SQLValue(Variant(CuentaProveedor.trimmed()));
            bool hallado = false;
            if (!Lista.trimmed().isEmpty()) {
                const QString lista = m_db.SQLValue(Variant(util.AlinearDerecha(Lista.trimmed(), 4)));
                // With a price list, a purchase-list price row for the supplier's article gives
                // the IDARTICULO, which is then fetched by code; if that article row is missing,
                // hallado stays false. Without a price row, the supplier code is looked up with
                // the account.
                if (abrir(QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS "
                                         "WHERE IDARTICULOPROVEEDOR = ")
                          + alineado() + QStringLiteral(" and IDLISTA = ") + lista
                          + QStringLiteral(" AND TIPOLISTA = 'C'"))) {
                    Codigo = util.ValorATexto(rs.Fields(QStringLiteral("IDARTICULO")).Value());
                    hallado = abrir(kPorCodigoDePrecio + alineado());
                } else {
                    hallado = abrir(kPorCodigoProveedor + alineado() + QStringLiteral(" and CuentaProveedor = ") + cuenta);
                }
            } else {
                hallado = abrir(kPorCodigoProveedor + alineado() + QStringLiteral(" and CuentaProveedor = ") + cuenta);
            }
            // A code containing "." gets one more try, trimmed instead of right-aligned.
            if (!hallado && Codigo.contains(QLatin1Char('.')))
                hallado = abrir(kPorCodigoProveedor + m_db.SQLValue(Variant(Codigo.trimmed()))
                                + QStringLiteral(" and CuentaProveedor = ") + cuenta);
            if (hallado) {
                encontrado = true;
                codigoDeFila();
            }
        },
        [&] { // hand back
            // Rs receives the last recordset even when nothing was found.
            if (Rs)
                *Rs = rs;
            if (Descripcion && rs.State() != 0 && !rs.BOF() && !rs.EOF_()
                && rs.Fields().contains(QStringLiteral("Descripcion")))
                *Descripcion = util.ValorATexto(rs.Fields(QStringLiteral("Descripcion")).Value());
        },
        [&] { // business unit, only inside a sales program
            // Also passes, untouched, for FP, NCFP and NP vouchers, for a null idTipo, and for a
            // unit equal to the user's.
            if (!encontrado || !m_ajustes.RazonSocialPorUneg || !enLista(m_ajustes.ProgramasVentas))
                return;
            for (const char* tipo : {"FP", "NCFP", "NP"})
                if (igual(TipoComprobante, QLatin1String(tipo)))
                    return;
            const Variant tipo = rs.Fields(QStringLiteral("idTipo")).Value();
            if (tipo.isNull() || igual(util.ValorATexto(tipo), m_ajustes.UnidadNegocio))
                return;
            if (controlUnidad == 0) {
                ui::MsgBox(QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                           ui::vbOKOnly, QString());
                encontrado = false;
            } else if (controlUnidad == 1) {
                controlUnidad = 2;
            }
        },
        [&] {
            // Runs only when a label was analysed; the unit is the base unit of the last row found
            // and the sign is the label's.
            if (analisis)
                EtiquetaBalanza::CorregirPorUnidad(m_ajustes.MascarasCodigoBarra, unidad, m_ajustes.UnidadMedidaKg,
                                                   etiqueta.signo, cantidad);
        },
    };
    const StepsOutcome fin = runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ExisteArticulo")), pasos);
    // A found article still answers false when a step failed and the error answer left the run.
    return fin.completed && encontrado;
}
