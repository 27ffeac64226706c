/*
 * Loads a lookup's statement into column descriptions and row texts for the list dialog. Cargar
 * reads settings through the LectorAjuste callback and opens the recordset. It scans the fields
 * once for sizes, titles and the indexes of special fields, then reads every row: it adds a
 * thumbnail path, a stock colour and a tick, then formats each cell. TablaDeSentencia, NivelStock
 * and EnValoresDefault are static helpers that Cargar uses.
 */
#include "CargaConsulta.h"
#include "ClausulasSql.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "platform/ado/Enums.h"
#include "platform/runtime/Numbers.h"
#include "startup/UtilidadesCompartidas.h"
#include "platform/runtime/TextoSinMayusculas.h"
#include <QRegularExpression>
#include <cmath>

namespace {

bool esNumerica(long tipo)
{
    // A column of these types gets width 12 and is formatted as a number.
    return tipo == ado::adCurrency || tipo == ado::adNumeric || tipo == ado::adDecimal || tipo == ado::adInteger;
}

std::optional<quint32> comoColor(const Variant& v)
{
    if (v.toString().trimmed().isEmpty())
        return std::nullopt;
    // A value no 64-bit number holds is no colour (never a conversion beyond the type).
    const double n = Val(v.toString());
    // Written as a negated "<" so that NaN is refused too.
    if (!(std::fabs(n) < 9.2e18))
        return std::nullopt;
    // The value is truncated to 64 bits and then keeps its low 32 bits.
    return quint32(qint64(n));
}

// A thumbnail is looked up only for ids that cannot leave the thumbnail folder.
bool idSeguro(const QString& id)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return valido.match(id).hasMatch();
}

} // namespace

CargaConsulta::CargaConsulta(DB_Dll& db, LectorAjuste cfg) : m_db(db), m_cfg(std::move(cfg)) {}

QString CargaConsulta::TablaDeSentencia(const QString& Sql)
{
    int p = BuscarClausulas(Sql).from;
    if (p < 0)
        p = int(Sql.indexOf(QStringLiteral("from"), 0, Qt::CaseInsensitive));
    if (p < 0)
        return QString();
    // Example: in "select a from t1 where x", p is at "from", the search starts past the blank
    // that follows it, q stops at the blank after "t1", and the cut " t1" trims to "t1".
    int q = int(Sql.indexOf(QLatin1Char(' '), p + 5));
    if (q < 0)
        q = int(Sql.size());
    return Sql.mid(p + 4, q - p - 4).trimmed();
}

const Variant& CargaConsulta::NivelStock(double puntoPedido, double stock, const ParametrosCarga& p)
{
    // Example: reorder point 10 with stock exactly 10 fits none of the tests and gets level 4, as
    // does point 0 with stock 0.
    if (puntoPedido == 0 && stock > 0)
        return p.StkNivel1;
    if (puntoPedido > 0 && stock > puntoPedido)
        return p.StkNivel2;
    if (puntoPedido > 0 && stock < puntoPedido)
        return p.StkNivel3;
    return p.StkNivel4;
}

bool CargaConsulta::EnValoresDefault(const QString& valor, const QString& ValoresDefault)
{
    static const QRegularExpression separadores(QStringLiteral("[,;|'\\s]+"));
    const QString v = valor.trimmed();
    if (v.isEmpty())
        return false;
    // Example: "A01, b02;'c03'" splits into A01, b02 and c03, so the value "b02 " matches after
    // trimming, letter case ignored.
    const QStringList tokens = ValoresDefault.split(separadores, Qt::SkipEmptyParts);
    return std::any_of(tokens.begin(), tokens.end(), [&](const QString& t) { return t.compare(v, Qt::CaseInsensitive) == 0; });
}

ResultadoCarga CargaConsulta::Cargar(const ParametrosCarga& p)
{
    ResultadoCarga r;
    QString aux;
    const bool imagenes = IgualRecortadoSinMayusculas(m_cfg(QStringLiteral("ConsultaArticuloConImagen"), aux), "SI");
    // The same setting's second output names the suffix of the thumbnail folder; "0" when it is
    // blank.
    const QString carpetaThumbs = aux.trimmed().isEmpty() ? QStringLiteral("0") : aux.trimmed();
    r.EsConsultaArticulos = p.Sql.contains(QStringLiteral("articulos"), Qt::CaseInsensitive);
    r.ConImagenes = imagenes && r.EsConsultaArticulos;
    // The flags are set before this test, so an empty statement still reports them.
    if (p.Sql.trimmed().isEmpty())
        return r;
    const QString& sql = p.Sql;
    r.TablaConsulta = TablaDeSentencia(sql);

    ado::Recordset rs;
    m_db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    if (rs.State() == 0)
        return r;

    // Columns.
    const ado::Fields campos = rs.Fields();
    const int cuenta = int(campos.Count());
    const bool deArticulos = sql.contains(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive)
                             || sql.contains(QStringLiteral("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
    std::vector<int> indices; // the field of each column
    std::vector<bool> numerica(size_t(cuenta), false);
    // An index stays -1 when no field has the name; for the id, reorder point and stock fields the
    // last match wins.
    int indiceId = -1, indiceDevuelto = -1, indicePunto = -1, indiceStock = -1;
    for (int i = 0; i < cuenta; ++i) {
        const ado::Field f = campos[i];
        const QString nombre = f.Name();
        numerica[size_t(i)] = esNumerica(f.Type()) || IgualSinMayusculas(nombre, "idPlanillaMatanza");
        if (IgualSinMayusculas(nombre, "IdArticulo"))
            indiceId = i;
        // The returned field takes the first matching field only.
        if (nombre.compare(p.CampoDevuelto.trimmed(), Qt::CaseInsensitive) == 0 && indiceDevuelto < 0)
            indiceDevuelto = i;
        if (IgualSinMayusculas(nombre, "PUNTOPEDIDO"))
            indicePunto = i;
        if (IgualSinMayusculas(nombre, "Stock"))
            indiceStock = i;
        if (r.ConImagenes && IgualSinMayusculas(nombre, "RutaImagen"))
            continue;
        int n = int(f.DefinedSize());
        if (esNumerica(f.Type()) || IgualSinMayusculas(nombre, "idtropa") || IgualSinMayusculas(nombre, "idPlanillaMatanza"))
            n = 12;
        // Example: a text field of defined size 80 gets 60; with "@10" a size 55 gets 65 under a
        // cap of 70.
        n = std::min(n, 60);
        QString titulo = nombre;
        int tope = 60;
        if (deArticulos) {
            static const QRegularExpression precio(QStringLiteral("^PRECIO([1-8])$"), QRegularExpression::CaseInsensitiveOption);
            const auto m = precio.match(nombre);
            if (m.hasMatch()) {
                QString ignorado;
                // PRECIO1 to PRECIO8 take their title from the NOM_PCLASE setting of the same
                // digit.
                titulo = m_cfg(QStringLiteral("NOM_PCLASE") + m.captured(1), ignorado);
            }
        } else if (p.ValoresDefault == QLatin1String("@10")) {
            n += 10;
            tope += 10;
        }
        indices.push_back(i);
        r.Columnas.push_back({nombre, titulo, n, tope});
    }

    // Rows.
    const UtilidadesComunes& u = gUtilidades();
    QString carpetaImagenes;
    if (r.ConImagenes) {
        QString ignorado;
        carpetaImagenes = CarpetaPrograma() + m_cfg(QStringLiteral("RUTAIMAGENES"), ignorado).trimmed();
        // Example: with suffix "0" the thumbnails are read from
        // "<program><RUTAIMAGENES>/thumbs0/<id>.bmp".
        carpetaImagenes = u.CarpetaConBarra(carpetaImagenes) + QStringLiteral("thumbs") + carpetaThumbs + QLatin1Char('/');
    }
    const bool colores = IgualRecortadoSinMayusculas(p.MuestraStock, "SI") && r.EsConsultaArticulos;
    // Each value is read in place: a long lookup reads many.
    const auto texto = [&](int i) { return u.ValorATexto(rs.ValueAt(i)); };
    for (; !rs.EOF_(); rs.MoveNext()) {
        FilaConsulta fila;
        if (r.ConImagenes && indiceId >= 0) {
            fila.IdArticulo = texto(indiceId).trimmed();
            // When images are shown, a row with a blank id is left out of the result.
            if (fila.IdArticulo.isEmpty())
                continue;
            const QString ruta = carpetaImagenes + fila.IdArticulo + QStringLiteral(".bmp");
            if (idSeguro(fila.IdArticulo) && ModGlobal::ExisteArchivo(ruta))
                fila.RutaMiniatura = ruta;
        }
        // Colours need both stock fields and more than one shown column.
        if (colores && indicePunto >= 0 && indiceStock >= 0 && indices.size() > 1) {
            // A stock or reorder point never counted (NULL) counts 0.
            const double punto = TextToMoney(texto(indicePunto)).toDouble();
            const double stock = TextToMoney(texto(indiceStock)).toDouble();
            fila.Color = comoColor(NivelStock(punto, stock, p));
        }
        // A tick needs check boxes and the returned field, and its value must be one of
        // ValoresDefault.
        fila.Marcada = p.CheckBoxes && indiceDevuelto >= 0 && EnValoresDefault(texto(indiceDevuelto), p.ValoresDefault);
        fila.Celdas.reserve(indices.size());
        for (size_t c = 0; c < indices.size(); ++c) {
            const int i = indices[c];
            QString t = texto(i);
            // Numeric fields are fitted to 12; the first column is trimmed; other texts shorter
            // than kAnchoPredeterminado are right-aligned, and longer ones are kept as read.
            if (numerica[size_t(i)])
                fila.Celdas.push_back(u.AjustarAncho(t, 12));
            else if (c == 0)
                fila.Celdas.push_back(std::move(t).trimmed());
            else
                fila.Celdas.push_back(t.size() >= UtilidadesComunes::kAnchoPredeterminado ? std::move(t) : u.AlinearDerecha(t));
        }
        r.Filas.push_back(std::move(fila));
    }
    m_db.CierraRecordset(rs);
    return r;
}
