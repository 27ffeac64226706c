// New article codes: the highest numeric code plus one, keeping its width; a code
// of eight digits or more comes from the first gap instead.
#include "CodigosArticulo.h"
#include "GrabacionArticulo.h"
#include "data/DB_Dll.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"

using namespace Articulos;

namespace {

// Numeric codes: right-aligned (first character a blank) and never written with an
// exponent, so a code holding "e" or "E" does not count.
const QString kCodigosNumericos = QStringLiteral(
    " SUBSTRING(IDARTICULO,1,1) = ' ' AND CHARINDEX('e',IDARTICULO,1) = 0 AND CHARINDEX('E',IDARTICULO,1) = 0");

// The walk lets the window's events run every so many rows: often enough for the
// screen to stay responsive, rarely enough not to cost more than the walk itself.
constexpr int kFilasEntreEventos = 256;

} // namespace

QString GrabacionArticulo::SiguienteCodigo(const QString& mayor) const
{
    // The number the highest code reads as, plus one, as wide as that code.
    const QString t = mayor.trimmed();
    QString siguiente = EsCodigoNumerico(t) ? MasUno(t) : PrimerNumeroMasUno(t);
    if (t.size() > siguiente.size())
        siguiente = siguiente.rightJustified(int(t.size()), QLatin1Char('0'));
    return siguiente;
}

bool GrabacionArticulo::CodigoTomado(const QString& codigo) const
{
    return Valor(QStringLiteral("SELECT TOP 1 IDARTICULO FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(IDARTICULO)) = ")
                 + Texto(codigo.trimmed()))
        .has_value();
}

QString GrabacionArticulo::BuscarNuevoCodigo(DatosArticulo& d)
{
    const auto mayor = Valor(QStringLiteral("SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE")
                             + kCodigosNumericos);
    QString candidato = mayor ? SiguienteCodigo(mayor->toString()) : QStringLiteral("1");
    if (candidato.size() > 7)
        BuscarCodigoLibre(candidato);
    candidato = Alinear25(candidato);

    while (CodigoTomado(candidato)) {
        const auto arriba = Valor(QStringLiteral("SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE IDARTICULO > ")
                                  + Texto(candidato) + QStringLiteral(" AND") + kCodigosNumericos);
        QString siguiente;
        if (arriba) {
            siguiente = Alinear25(SiguienteCodigo(arriba->toString()));
        } else {
            // Nothing numeric above the taken code: the first free one.
            QString libre = candidato.trimmed();
            BuscarCodigoLibre(libre);
            siguiente = Alinear25(libre);
            if (siguiente == candidato || CodigoTomado(siguiente))
                throw Rechazo(QStringLiteral("No se encontro un codigo libre para el nuevo articulo (el codigo ")
                                  + candidato.trimmed()
                                  + QStringLiteral(" ya existe).\r\nNo se pudo dar de alta automaticamente"),
                              ui::vbCritical, QStringLiteral("Atención"));
        }
        candidato = siguiente;
        if (MostrarProceso)
            MostrarProceso(QStringLiteral("Buscando Codigo ") + candidato);
        ui::DoEvents();
    }
    d.IdArticulo = candidato.trimmed();
    if (MostrarCodigo)
        MostrarCodigo(d.IdArticulo);
    return candidato;
}

void GrabacionArticulo::BuscarCodigoLibre(QString& CodigoNuevo)
{
    // The codes are read a page at a time, each page from the code after the last
    // one read (the code is the table's key, so no row is read twice or missed):
    // a walk that meets a gap early reads no further, and a walk over the whole
    // table keeps only one page of rows in memory at a time.
    // Only right-aligned codes (first character a blank) are walked; the others are
    // passed over here rather than filtered by the statement, which would cost the
    // engine a function call on every row of a large table.
    QString desde = Alinear25(QStringLiteral("1")); // the walk goes on above this code
    QString previo;          // the code walked before, as read (trimmed where used)
    bool previoNumerico = false;
    quint64 valorPrevio = 0; // its number while it fits (codes of up to 18 digits)
    bool previoCorto = true;
    long fila = 0;
    for (bool terminada = false; !terminada;) {
        ado::Recordset rs;
        m_db.AbrirRecordset(QStringLiteral("SELECT TOP %1 IDARTICULO FROM V_MA_ARTICULOS where idarticulo > ")
                                    .arg(kCodigosPorPagina)
                                + Texto(desde) + QStringLiteral(" ORDER BY IDARTICULO ASC"),
                            rs);
        if (rs.State() == ado::adStateClosed)
            break; // a failed query ends the walk with what it has walked
        const ado::Field campo = rs.Fields(0);
        int leidas = 0;
        for (; !rs.EOF_(); rs.MoveNext()) {
            ++leidas;
            if (++fila % kFilasEntreEventos == 0)
                ui::DoEvents();
            const QString leido = campo.Value().toString();
            desde = leido;
            if (!leido.startsWith(QLatin1Char(' ')))
                continue;
            const QStringView codigo = QStringView(leido).trimmed();
            bool numerico = !codigo.isEmpty();
            quint64 valor = 0;
            for (const QChar ch : codigo) {
                if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
                    numerico = false;
                    break;
                }
                valor = valor * 10 + (ch.unicode() - '0');
            }
            const bool corto = codigo.size() <= 18;
            if (numerico) {
                // A code that is no number counts as 0 before the next one.
                bool sigue;
                if (corto && previoCorto)
                    sigue = (previoNumerico ? valorPrevio : 0) + 1 == valor;
                else
                    sigue = MismoNumero(MasUno(previoNumerico ? previo.trimmed() : QString()), codigo.toString());
                if (!sigue) {
                    if (MostrarCodigo)
                        MostrarCodigo(SinCerosIzquierda(MasUno(previoNumerico ? previo.trimmed() : QString())));
                    if (!previo.trimmed().isEmpty()) {
                        terminada = true;
                        break;
                    }
                }
            }
            previo = leido;
            previoNumerico = numerico;
            valorPrevio = valor;
            previoCorto = corto || !numerico;
        }
        m_db.CierraRecordset(rs);
        terminada = terminada || leidas < kCodigosPorPagina;
    }
    if (previoNumerico) {
        CodigoNuevo = SinCerosIzquierda(MasUno(previo.trimmed()));
    }
    if (CodigoNuevo.isEmpty())
        return;
    if (m_servicios.existeArticulo(Alinear25(CodigoNuevo))) {
        // Taken in another way (a bar code, a supplier code): past the highest code.
        const auto mayor = Valor(QStringLiteral("SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS"));
        CodigoNuevo = PrimerNumeroMasUno(mayor ? mayor->toString() : QString());
    }
}
