/*
 * Reads a bar code's master-catalogue entry and downloads its picture. Consultar builds one GET
 * address, checks that a reply came with status 200, parses the body and reads the object's text
 * members. Every early return leaves estado at its default, Recurrir. The picture goes through
 * DescargaImagen under its own size limit.
 */
#include "ClienteBaseMaestra.h"
#include "DescargaImagen.h"
#include "JSON.h"

namespace {

// Unlike the product-information readers, a list or object here gives "" instead of failing the
// whole reply.
QString textoDeMaestra(const JsonValue& v)
{
    switch (v.kind()) {
    case JsonValue::Text: return v.text();
    case JsonValue::Number: return v.number().toString();
    case JsonValue::Boolean: return v.boolean() ? QStringLiteral("True") : QStringLiteral("False");
    default: return QString(); // absent, null, or not a single value
    }
}

} // namespace

RespuestaBaseMaestra ClienteBaseMaestra::Consultar(const QString& codigo) const
{
    RespuestaBaseMaestra r;
    // The prefix is taken as already encoded; only the trimmed code is percent-encoded, so "12/34"
    // becomes "12%2F34".
    const QUrl url = QUrl::fromEncoded(m_prefijo.trimmed().toUtf8() + QUrl::toPercentEncoding(codigo.trimmed()),
                                       QUrl::StrictMode);
    const net::HttpReply respuesta = m_http.get(url, kMaxRespuesta);
    if (!respuesta.answered()) {
        r.error = respuesta.error;
        return r;
    }
    if (respuesta.status != 200) {
        r.error = QStringLiteral("HTTP Status: %1").arg(respuesta.status);
        return r;
    }
    JsonValue datos = JSON::Parse(QString::fromUtf8(respuesta.body));
    // Items count from 1, as the product-information client's prices loop reads them, so this
    // takes the first element; an empty list is refused below.
    if (datos.kind() == JsonValue::List && datos.count() > 0)
        datos = datos.item(1); // one object inside an outer list
    if (datos.kind() != JsonValue::Dictionary) {
        r.error = QStringLiteral("La respuesta no es un objeto JSON");
        return r;
    }
    r.descripcion = textoDeMaestra(datos.member(QStringLiteral("descripcion")));
    // A description of only spaces counts as none, and the other members are then left unread.
    if (r.descripcion.trimmed().isEmpty()) {
        r.estado = RespuestaBaseMaestra::SinDescripcion;
        return r;
    }
    r.estado = RespuestaBaseMaestra::Encontrado;
    r.descRubro = textoDeMaestra(datos.member(QStringLiteral("descRubro")));
    r.descMarca = textoDeMaestra(datos.member(QStringLiteral("descMarca")));
    r.descFamilia = textoDeMaestra(datos.member(QStringLiteral("descFamilia")));
    r.descUnidad = textoDeMaestra(datos.member(QStringLiteral("descUnidad")));
    return r;
}

bool ClienteBaseMaestra::DescargarImagenUPC(const QString& codigo, const QString& archivo, QString& error) const
{
    if (!ImagenesConfigurado()) {
        error = QStringLiteral("El servidor de imágenes por código de barras no está configurado");
        return false;
    }
    QByteArray host = m_hostImagenes.trimmed().toUtf8();
    // Trailing slashes are removed so a host written with one still gives ".../UPC/<code>.png"
    // without a doubled slash.
    while (host.endsWith('/'))
        host.chop(1);
    const QUrl url = QUrl::fromEncoded(host + "/UPC/" + QUrl::toPercentEncoding(codigo.trimmed()) + ".png", QUrl::StrictMode);
    return DescargaImagen::Descargar(m_http, url, kMaxImagen, archivo, error);
}
