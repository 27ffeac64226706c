/*
 * Talks to the product-information service and reads its replies into the client's public members.
 * The address and key come from the credentials section of the suite INI, with the key decoded;
 * PredeterminadosInfoProducto rereads them only when the configuration folder or the store file
 * changes. GetProductInfo sorts a body into a data reply, an error reply or plain text, and the
 * value readers throw runtime errors that its catch turns into ErrMessage. Error texts that can
 * carry an address pass through sinClave, which masks the key.
 */
#include "ClienteInfoProducto.h"
#include "DescargaImagen.h"
#include "JSON.h"
#include "ErroresWeb.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Credenciales.h"
#include <QFile>
#include <QRegularExpression>
#include <limits>

const QString ClienteInfoProducto::kNoConfigurado =
    QStringLiteral("El servicio de información de productos no está configurado");
const QString ClienteInfoProducto::kCodigoNoEncontrado =
    QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service");

namespace {

// A value joined to an empty text: absent or null give "".
QString textoUnido(const JsonValue& v)
{
    // Lists and objects throw the wrong-type error instead of being joined to a text.
    switch (v.kind()) {
    case JsonValue::Empty:
    case JsonValue::Null: return QString();
    case JsonValue::Boolean: return v.boolean() ? QStringLiteral("True") : QStringLiteral("False");
    case JsonValue::Number: return v.number().toString();
    case JsonValue::Text: return v.text();
    default: throw ErroresWeb::kInfoProducto.TipoIncorrecto();
    }
}

// A value stored into a text field: null is refused.
QString textoDe(const JsonValue& v)
{
    // Description, commerce and url go through here, so a null in one of them fails the reply,
    // while a null image name or brand just gives "".
    if (v.kind() == JsonValue::Null)
        throw ErroresWeb::kInfoProducto.UsoDeNulo();
    return textoUnido(v);
}

Decimal numeroDe(const JsonValue& v)
{
    // Absent reads as 0, and a boolean as -1 for true and 0 for false. Text is trimmed and parsed:
    // "12.50" gives 12.50, a number too large overflows, and "abc" is the wrong type.
    switch (v.kind()) {
    case JsonValue::Empty: return Decimal();
    case JsonValue::Null: throw ErroresWeb::kInfoProducto.UsoDeNulo();
    case JsonValue::Boolean: return Decimal::fromInt(v.boolean() ? -1 : 0);
    case JsonValue::Number: return v.number();
    case JsonValue::Text: {
        Decimal d;
        switch (Decimal::parse(v.text().trimmed(), &d)) {
        case Decimal::Reading::Ok: return d;
        case Decimal::Reading::Overflow: throw ErroresWeb::kInfoProducto.Desborde();
        case Decimal::Reading::NotANumber: break;
        }
        throw ErroresWeb::kInfoProducto.TipoIncorrecto();
    }
    default: throw ErroresWeb::kInfoProducto.TipoIncorrecto();
    }
}

bool verdadDe(const JsonValue& v)
{
    // Booleans and the texts "true" and "false", in any case, are read directly. Anything else is
    // true when its number is not 0, so "1" is true, absent is false and null is an error.
    if (v.kind() == JsonValue::Boolean)
        return v.boolean();
    if (v.kind() == JsonValue::Text) {
        const QString t = v.text().trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
    }
    return !(numeroDe(v) == Decimal());
}

qint32 enteroDe(const JsonValue& v)
{
    std::int64_t n = 0;
    // A value toInt64 cannot give, or one outside 32 bits such as 3000000000, is an overflow.
    if (!numeroDe(v).toInt64(&n) || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw ErroresWeb::kInfoProducto.Desborde();
    return qint32(n);
}

Money montoDe(const JsonValue& v)
{
    Money m;
    if (!numeroDe(v).toMoney(&m))
        throw ErroresWeb::kInfoProducto.Desborde();
    return m;
}

// "2024-12-31T10:15:00" is 31 December 2024: year, month and day by position.
QDate fechaDe(const JsonValue& v)
{
    const QString t = textoDe(v);
    bool a = false, m = false, d = false;
    // Only positions are read, not separators. A null or absent date, a part that is not a number,
    // or 2024-02-30 is the wrong type.
    const QDate fecha(t.mid(0, 4).toInt(&a), t.mid(5, 2).toInt(&m), t.mid(8, 2).toInt(&d));
    if (!a || !m || !d || !fecha.isValid())
        throw ErroresWeb::kInfoProducto.TipoIncorrecto();
    return fecha;
}

// A reply body shown as an error: its text, cut.
QString textoDeRespuesta(const QByteArray& cuerpo)
{
    return QString::fromUtf8(cuerpo).left(ClienteInfoProducto::kMaxTextoError);
}

} // namespace

ConfiguracionInfoProducto ConfiguracionInfoProducto::Predeterminada()
{
    auto leer = [](const char* clave) {
        // Each key is read trimmed from the credentials section; a missing key gives "".
        return gArchivoIni().LeerValor(Credenciales::kAlmacen, Credenciales::kSeccion, QString::fromLatin1(clave), QString()).trimmed();
    };
    ConfiguracionInfoProducto c;
    c.url = leer("URLProductInfo");
    const QString almacenada = leer("ClaveProductInfo");
    // The key is decoded only when one is stored; with none stored it stays empty.
    c.clave = almacenada.isEmpty() ? QString() : gUtilidades().DecodificarClave(almacenada);
    c.urlImagenes = leer("URLImagenesUPC");
    return c;
}

PredeterminadosInfoProducto::Marca PredeterminadosInfoProducto::marca(const QString& ruta)
{
    // Asked for every article put on the screen: the file system's own time, not a
    // local QDateTime (whose time-zone conversion cost more than the look itself).
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path camino(ruta.toStdU16String());
    Marca m;
    m.ruta = ruta;
    // Failures land in the error code instead of throwing. A missing path gives existe false and
    // leaves the other marks at their defaults; anything but a regular file gets size -1.
    const fs::file_status estado = fs::status(camino, error);
    m.existe = fs::exists(estado);
    if (m.existe) {
        m.cambio = fs::last_write_time(camino, error);
        m.tamano = fs::is_regular_file(estado) ? qint64(fs::file_size(camino, error)) : -1;
    }
    return m;
}

const ConfiguracionInfoProducto& PredeterminadosInfoProducto::Leer()
{
    const QString carpeta = ArchivoIni::CarpetaConfiguracion();
    // The settings read last stand while both the configuration folder and the store file keep the
    // marks they had then.
    if (m_leida && marca(carpeta) == m_carpeta && marca(m_archivo.ruta) == m_archivo)
        return *m_leida;
    // Marked before reading: a change made meanwhile is seen by the next call.
    m_carpeta = marca(carpeta);
    m_archivo = marca(gArchivoIni().RutaAlmacen(Credenciales::kAlmacen));
    // The settings are emptied first, so if the read throws, the next call reads again instead of
    // returning old settings.
    m_leida.reset();
    m_leida = ConfiguracionInfoProducto::Predeterminada();
    return *m_leida;
}

bool ClienteInfoProducto::configurado(QString& error) const
{
    if (URL_SERVICE.trimmed().isEmpty() || API_KEY.isEmpty()) {
        error = kNoConfigurado;
        return false;
    }
    return true;
}

QUrl ClienteInfoProducto::direccion(const QString& recurso, const QString& segmento, const char* formato) const
{
    // With service "<service>/", EAN "779 1" and no format, this gives
    // "<service>/ProductInfo/779%201?ApiKey=<encoded key>". The segment is encoded whole, so a "/"
    // or "?" in it cannot change the path or the query.
    QByteArray texto = URL_SERVICE.trimmed().toUtf8();
    while (texto.endsWith('/'))
        texto.chop(1);
    texto += '/' + recurso.toUtf8() + '/' + QUrl::toPercentEncoding(segmento);
    texto += "?ApiKey=" + QUrl::toPercentEncoding(API_KEY);
    if (formato)
        texto += QByteArray("&format=") + formato;
    return QUrl::fromEncoded(texto, QUrl::StrictMode);
}

QString ClienteInfoProducto::sinClave(QString texto) const
{
    // Any ApiKey= value up to &, #, a space, an angle bracket or a quote is masked. Then the key
    // itself, and its encoded form, are masked wherever else they appear, as in a body that echoes
    // it.
    static const QRegularExpression consulta(QStringLiteral("ApiKey=[^&#\\s<>\"']*"), QRegularExpression::CaseInsensitiveOption);
    texto.replace(consulta, QStringLiteral("ApiKey=..."));
    if (!API_KEY.isEmpty()) {
        for (const QString& forma : {API_KEY, QString::fromLatin1(QUrl::toPercentEncoding(API_KEY))})
            texto.replace(forma, QStringLiteral("..."));
    }
    return texto;
}

bool ClienteInfoProducto::GetProductInfo(const QString& EAN)
{
    // ErrMessage is cleared so a successful call leaves no earlier error behind.
    ErrMessage.clear();
    if (!configurado(ErrMessage))
        return false;
    const net::HttpReply r = m_http.get(direccion(QStringLiteral("ProductInfo"), EAN, nullptr), kMaxRespuesta);
    if (!r.answered()) {
        ErrMessage = sinClave(r.error);
        return false;
    }
    if (r.status != 200) {
        ErrMessage = QStringLiteral("HTTP Status = %1").arg(r.status);
        return false;
    }
    const QString texto = QString::fromUtf8(r.body);
    try {
        // The body is sorted by substring before parsing: a data object first, then an error
        // object, and otherwise the body itself is the error. The match ignores case but must
        // match spacing exactly.
        if (texto.contains(u"{\"data\":", Qt::CaseInsensitive)) {
            const JsonValue raiz = JSON::Parse(texto);
            if (raiz.kind() == JsonValue::Empty) {
                ErrMessage = QStringLiteral("Error parsing JSON");
                return false;
            }
            const JsonValue data = raiz.member(QStringLiteral("data"));
            Description = textoDe(data.member(QStringLiteral("description")));
            ImageLinkToDownload = textoUnido(data.member(QStringLiteral("imageLinkToDownload")));
            ImageName = textoUnido(data.member(QStringLiteral("imageName")));
            DescriptionBrand = textoUnido(data.member(QStringLiteral("descriptionBrand")));
            DescriptionUnitOfMeasurement = textoUnido(data.member(QStringLiteral("descriptionUnitOfMeasurement")));
            // Prices is emptied before the list is read; a missing or non-list prices member fails
            // the reply with object-required.
            Prices.clear();
            const JsonValue precios = data.member(QStringLiteral("prices"));
            if (precios.kind() != JsonValue::List)
                throw ErroresWeb::kInfoProducto.ObjetoRequerido();
            for (int k = 1; k <= precios.count(); ++k) {
                const JsonValue& e = precios.item(k);
                PriceInfo p;
                p.commerce = textoDe(e.member(QStringLiteral("commerce")));
                p.priceDate = fechaDe(e.member(QStringLiteral("priceDate")));
                p.isAvailable = verdadDe(e.member(QStringLiteral("isAvailable")));
                p.availableQuantity = enteroDe(e.member(QStringLiteral("availableQuantity")));
                p.currentPrice = montoDe(e.member(QStringLiteral("currentPrice")));
                p.url = textoDe(e.member(QStringLiteral("url")));
                Prices.push_back(p);
            }
            return true;
        }
        if (texto.contains(u"{\"error\":", Qt::CaseInsensitive)) {
            const JsonValue raiz = JSON::Parse(texto);
            const QString mensaje = textoUnido(raiz.member(QStringLiteral("error")).member(QStringLiteral("message")));
            // The service's not-found message, in any case, becomes the fixed operator text. A
            // blank message falls back to the cut body, and any other message is cut too.
            if (mensaje.compare(u"BARCODE NOT FOUND", Qt::CaseInsensitive) == 0)
                ErrMessage = kCodigoNoEncontrado;
            else
                ErrMessage = mensaje.trimmed().isEmpty() ? textoDeRespuesta(r.body) : mensaje.left(kMaxTextoError);
            ErrMessage = sinClave(ErrMessage);
            return false;
        }
        ErrMessage = sinClave(textoDeRespuesta(r.body));
        return false;
    } catch (const RuntimeError& e) {
        ErrMessage = sinClave(e.Description());
        return false;
    }
}

bool ClienteInfoProducto::descargar(const QUrl& url, qint64 limite, const QString& archivo, QString& error)
{
    // A download error can quote the address, key included, so it is masked before returning.
    const bool ok = DescargaImagen::Descargar(m_http, url, limite, archivo, error);
    error = sinClave(error);
    return ok;
}

bool ClienteInfoProducto::DownloadProductImage(const QString& EAN, const QString& Filename, QString& ErrMessage,
                                               bool conFormato)
{
    ErrMessage.clear();
    if (!configurado(ErrMessage))
        return false;
    // With conFormato the address asks for format=JPG; the picture is capped at kMaxImagen.
    return descargar(direccion(QStringLiteral("ProductImage"), EAN, conFormato ? "JPG" : nullptr), kMaxImagen,
                     Filename, ErrMessage);
}

bool ClienteInfoProducto::DownloadCommerceFavIcon(const QString& commerce, const QString& Filename, QString& ErrMessage,
                                                  bool conFormato)
{
    ErrMessage.clear();
    if (!configurado(ErrMessage))
        return false;
    // The length the service has always refused: the whole address as written.
    const qsizetype largo = URL_SERVICE.size() + QStringLiteral("/CommerceFavIcon/").size() + commerce.size()
                          + QStringLiteral("?ApiKey=").size() + API_KEY.size() + (conFormato ? 11 : 0);
    if (largo > kMaxDireccion) {
        ErrMessage = QStringLiteral("URL parameter too long");
        return false;
    }
    return descargar(direccion(QStringLiteral("CommerceFavIcon"), commerce, conFormato ? "ICO" : nullptr), kMaxIcono,
                     Filename, ErrMessage);
}

bool ClienteInfoProducto::TryGetFavIconCommerce(const QString& commerce, const QString& iconFile)
{
    // Any existing file counts as the icon and nothing is downloaded; a failed download's error is
    // dropped.
    if (QFile::exists(iconFile))
        return true;
    QString error;
    return DownloadCommerceFavIcon(commerce, iconFile, error, true);
}
