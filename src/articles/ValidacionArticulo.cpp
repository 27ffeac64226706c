/*
 * Checks one article-screen field at a time. Validar first applies the shared typed-number rule to
 * every field. It then sends the field, matched by name in any case, to one private check that
 * builds a Respuesta. The checks read the database through m_db and the global utilities, and
 * close each record set they open themselves; a row the screen wants kept goes into the record set
 * it passes in Estado.
 */
#include "ValidacionArticulo.h"
#include "NumerosArticulo.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "platform/suite/UtilidadesComunes.h"

namespace {

// Codes are compared in their stored form, trimmed and right-aligned to a fixed width: 25 for bar
// codes and supplier article codes, 4 for a rubro.
QString alineado(const QString& texto, int ancho)
{
    return gUtilidades().AlinearDerecha(texto.trimmed(), Variant(qint64(ancho)));
}

bool esCampo(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A failed check: the message in the critical box of the field checks.
Rechazo rechazoCampo(const char* mensaje)
{
    return {QString::fromUtf8(mensaje), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso al operador...")};
}

} // namespace

ValidacionArticulo::ValidacionArticulo(DB_Dll& db, std::function<bool(float)> esAlicuotaIva)
    : m_db(db), m_esAlicuotaIva(std::move(esAlicuotaIva))
{
}

ValidacionArticulo::Respuesta ValidacionArticulo::Validar(const QString& campo, const QString& texto, const Estado& estado) const
{
    // A typed number that is none: neither the prices nor the remembered values
    // take it.
    if (std::optional<Rechazo> no = Articulos::NumeroNoValido(campo, texto)) {
        Respuesta r;
        r.rechazo = std::move(no);
        return r;
    }
    if (esCampo(campo, "Codigo"))
        return barra(texto, estado);
    if (esCampo(campo, "Utl_P1")) {
        Respuesta r;
        // While saving, the margin gives an empty answer; otherwise "30" is read as an amount and
        // passed back as its plain text.
        if (!estado.grabando) {
            r.recalcular = gUtilidades().TextoAMoneda(texto).toPlainString();
            r.recalcularTodo = true;
        }
        return r;
    }
    if (esCampo(campo, "TasaIVA"))
        return tasaIva(texto);
    if (esCampo(campo, "Costo") || esCampo(campo, "Precio"))
        return importe(campo, texto, estado);
    if (esCampo(campo, "IdUnidad") || esCampo(campo, "IdTipo") || esCampo(campo, "IdRubro"))
        return clasificacion(campo, texto, estado);
    if (esCampo(campo, "CuentaProveedor"))
        return cuentaProveedor(texto);
    if (esCampo(campo, "CodigoArtProveedor"))
        return codigoProveedor(texto, estado);
    return {};
}

Rechazo ValidacionArticulo::AvisoSinDescripcion()
{
    return {QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"), ui::vbInformation,
            QStringLiteral("Atenciòn")};
}

ValidacionArticulo::Respuesta ValidacionArticulo::tasaIva(const QString& texto) const
{
    Respuesta r;
    const Money v = gUtilidades().TextoAMoneda(texto);
    // A blank or zero rate passes without the range and configuration checks; text that is no
    // number never gets here, because Validar refuses it first.
    if (texto.trimmed().isEmpty() || v.toDouble() == 0)
        return r;
    // The range is checked first, so the configuration is only asked about rates above 0 and up to
    // 100; 100 passes, 100.5 is refused.
    if (v.toDouble() > 100 || v.toDouble() < 0)
        r.rechazo = rechazoCampo("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
    else if (!m_esAlicuotaIva(float(v.toDouble())))
        r.rechazo = rechazoCampo("Alicuota de IVA no habilitada en configuración");
    return r;
}

ValidacionArticulo::Respuesta ValidacionArticulo::importe(const QString& campo, const QString& texto, const Estado& estado) const
{
    Respuesta r;
    const bool costo = esCampo(campo, "Costo");
    // Too long is an error; the prices still follow the value while not saving.
    if (texto.size() > 10)
        r.rechazo = rechazoCampo(costo ? "Verifique el campo COSTO, limite 10 caracteres"
                                       : "Verifique el campo precio, limite 10 caracteres");
    if (estado.grabando)
        return r;
    const Money valor = gUtilidades().TextoAMoneda(texto);
    // If the amount equals the one the prices were last computed from, as when leaving an
    // unchanged cost, there is no recomputation and no new cost or price.
    if (valor.toDouble() == (costo ? estado.ultimoCosto : estado.ultimoPrecio).toDouble())
        return r;
    // The recomputation gets the text as typed; the parsed amount goes into costo or precio.
    r.recalcular = texto;
    (costo ? r.costo : r.precio) = valor;
    return r;
}

ValidacionArticulo::Respuesta ValidacionArticulo::barra(const QString& texto, const Estado& estado) const
{
    Respuesta r;
    // A non-blank code is looked up right-aligned in 25 among the bar codes of V_MA_ARTICULOS; a
    // row found goes to filaArticulo.
    if (texto.trimmed().isEmpty())
        r.barra = Barra::Vacia;
    else if (m_db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), alineado(texto, 25), QStringLiteral("codigobarra"),
                                estado.filaArticulo, Variant(8), QString(), true))
        r.barra = Barra::Hallada;
    else
        r.barra = Barra::Nueva;
    return r;
}

ValidacionArticulo::Respuesta ValidacionArticulo::clasificacion(const QString& campo, const QString& texto,
                                                                const Estado& estado) const
{
    Respuesta r;
    // An empty code is nothing typed yet, not a new code.
    if (texto.trimmed().isEmpty())
        return r;
    const bool rubro = esCampo(campo, "IdRubro");
    // Validar sends only IdUnidad, IdTipo and IdRubro here, so whatever is neither unit nor rubro
    // is the article type.
    const QString tabla = esCampo(campo, "IdUnidad") ? QStringLiteral("v_ta_unidad")
                          : rubro                    ? QStringLiteral("v_ta_rubros")
                                                     : QStringLiteral("v_ta_tipoarticulo");
    ado::Recordset propia;
    ado::Recordset& fila = estado.filaClasificacion ? *estado.filaClasificacion : propia;
    if (m_db.ExisteEnTabla(tabla, texto, campo, &fila, Variant(8), QString(), true))
        r.descripcion = gUtilidades().ValorATexto(fila.Fields(QStringLiteral("Descripcion")).Value());
    else
        r.codigoNuevo = true;
    // Only a rubro looks up its weighed flag, and it does so whether or not the code was found;
    // pesable stays empty when the query brings no row.
    if (!rubro)
        return r;
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("select * from v_ta_rubros where idrubro = ") + m_db.SQLValue(Variant(alineado(texto, 4))),
                        rs);
    // A closed record set means the query did not open; EOF means no rubro has that code.
    if (rs.State() != ado::adStateClosed && !rs.EOF_())
        r.pesable = rs.Fields(QStringLiteral("pesable")).Value().toBool();
    m_db.CierraRecordset(rs);
    return r;
}

ValidacionArticulo::Respuesta ValidacionArticulo::cuentaProveedor(const QString& texto) const
{
    Respuesta r;
    if (texto.trimmed().isEmpty())
        return r;
    QString cuenta = texto;
    ado::Recordset rs;
    bool porOpcional = false;
    // The account's row comes back in rs, which is read below for its main code and view type.
    if (!ModGlobal::ExisteCuenta(cuenta, rs, true, porOpcional)) {
        r.rechazo = rechazoCampo("El Codigo Ingresado es inexistente!!!");
        return r;
    }
    // An account typed by its optional code is written by its main code.
    r.cuenta = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("Codigo")).Value());
    const QString vista = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("TipoVista")).Value()).trimmed();
    m_db.CierraRecordset(rs);
    // Accounts viewed as PR or CL, in any case, count as suppliers; any other view is refused but
    // still returns its main code.
    r.proveedor = esCampo(vista, "PR") || esCampo(vista, "CL");
    if (!r.proveedor)
        r.rechazo = rechazoCampo("El Codigo Ingresado no Corresponde a un Proveedor ");
    return r;
}

ValidacionArticulo::Respuesta ValidacionArticulo::codigoProveedor(const QString& texto, const Estado& estado) const
{
    Respuesta r;
    if (texto.trimmed().isEmpty())
        return r;
    ado::Recordset rs;
    // The supplier account goes in as the field's text, unaligned, next to the code right-aligned
    // in 25.
    m_db.AbrirRecordset(QStringLiteral("select idarticulo from v_ma_articulos where cuentaproveedor= ")
                            + m_db.SQLValue(Variant(estado.cuentaProveedor)) + QStringLiteral(" and codigoartproveedor=")
                            + m_db.SQLValue(Variant(alineado(texto, 25))),
                        rs);
    const bool usado = rs.State() != ado::adStateClosed && !rs.EOF_();
    m_db.CierraRecordset(rs);
    // Only a warning, and only while a new article is entered.
    if (usado && !estado.existente)
        r.aviso = Rechazo(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!\r\nEs solo un aviso, puede continuar"),
                          ui::vbInformation, QStringLiteral("Atencion"));
    return r;
}
