/*
 * Gets login tickets from the authentication service. Autenticar looks first in a process-wide
 * memory cache keyed by service, lowercased host and certificate fingerprint. It then tries the
 * ticket file beside the key, and only then signs a fresh loginTicketRequest as CMS and posts it.
 * A new ticket goes into both the memory cache and the file. TicketDeRespuesta parses a reply, and
 * Olvidar removes a ticket from both stores so the next Autenticar logs in again.
 */
#include "WSAA.h"
#include "FirmaCms.h"
#include "NodoXml.h"
#include "SobreSoap.h"
#include "platform/net/HttpClient.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSslCertificate>
#include <optional>

namespace ModCuitAFIP {

namespace {

// A ticket expiring at 12:04 UTC is no longer used at 12:00 UTC, since now plus 300 seconds is
// past it.
constexpr int kMargenSegundos = 5 * 60;
const QByteArray kEspacioWsaa = "http://wsaa.view.sua.dvadac.desein.afip.gov";

struct Guardado {
    TicketAcceso ticket;
    QString servicio, servidor, huella;
};

// A function-local static shared by every WSAA object, living until the process ends.
QHash<QString, Guardado>& memoria()
{
    static QHash<QString, Guardado> m;
    return m;
}

QString claveMemoria(const QString& servicio, const QString& servidor, const QString& huella)
{
    // The host is lowercased, so hosts differing only in case share one entry, matching the
    // case-insensitive check on the file's host.
    return servicio + QLatin1Char('|') + servidor.toLower() + QLatin1Char('|') + huella;
}

QString archivoTicket(const QString& rutaClave, const QString& servicio)
{
    // One file per service in the key's folder, whatever the host or certificate; Autenticar
    // rejects a file whose host or fingerprint differs.
    return QFileInfo(rutaClave).absoluteDir().filePath(QStringLiteral("ticket_") + servicio + QStringLiteral(".txt"));
}

bool vigente(const TicketAcceso& t)
{
    return t.valido() && t.expira.isValid() && QDateTime::currentDateTimeUtc().addSecs(kMargenSegundos) < t.expira;
}

// Any read or write bit for group or others.
constexpr QFileDevice::Permissions kDeOtros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                              | QFileDevice::WriteOther;

std::optional<Guardado> leerArchivo(const QString& ruta)
{
    QFile f(ruta);
    // A ticket others may read is not ours to trust or use.
    if (!f.exists() || (f.permissions() & kDeOtros) || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    Guardado g;
    // Lines split at the first '=', so a value that itself contains '=' is kept whole; lines
    // without '=' and unknown keys are skipped.
    for (const QByteArray& linea : f.readAll().split('\n')) {
        const int igual = linea.indexOf('=');
        if (igual < 0)
            continue;
        const QByteArray k = linea.left(igual);
        const QString v = QString::fromUtf8(linea.mid(igual + 1));
        if (k == "token") g.ticket.token = v;
        else if (k == "sign") g.ticket.sign = v;
        else if (k == "expira") g.ticket.expira = QDateTime::fromString(v, Qt::ISODate);
        else if (k == "servicio") g.servicio = v;
        else if (k == "servidor") g.servidor = v;
        else if (k == "certificado") g.huella = v;
    }
    return g;
}

void grabarArchivo(const QString& ruta, const Guardado& g, QFileDevice::Permissions permisos)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return; // a folder we may not write: the ticket stays in memory only
    // The key's permissions, never any for others, before a byte is written.
    const QFileDevice::Permissions propios = (permisos & ~kDeOtros) | QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    f.setPermissions(propios);
    const QString texto = QStringLiteral("token=") + g.ticket.token + QStringLiteral("\nsign=") + g.ticket.sign
                          + QStringLiteral("\nexpira=") + g.ticket.expira.toUTC().toString(Qt::ISODate)
                          + QStringLiteral("\nservicio=") + g.servicio + QStringLiteral("\nservidor=") + g.servidor
                          + QStringLiteral("\ncertificado=") + g.huella + QLatin1Char('\n');
    f.write(texto.toUtf8());
    if (f.commit())
        QFile::setPermissions(ruta, propios);
}

QByteArray pedidoAcceso(const QString& servicio)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    // Each time is converted to a fixed offset, so the ISO text carries its offset explicitly.
    const auto hora = [](const QDateTime& t) { return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate); };
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><loginTicketRequest version=\"1.0\"><header>"
                           "<uniqueId>%1</uniqueId><generationTime>%2</generationTime><expirationTime>%3</expirationTime>"
                           "</header><service>%4</service></loginTicketRequest>")
                .arg(QString::number(ahora.toSecsSinceEpoch() & 0x7fffffff), hora(ahora.addSecs(-60)),
                     hora(ahora.addSecs(600)), EscaparXml(servicio)))
        .toUtf8();
}

} // namespace

QString TextoFalla(const QString& texto)
{
    // Collapses runs of whitespace, newlines included, into single spaces, then keeps the first
    // 300 characters.
    return texto.simplified().left(300);
}

WSAA::WSAA(net::HttpClient& http, QString rutaCA) : m_http(http), m_rutaCA(std::move(rutaCA)) {}

TicketAcceso WSAA::Autenticar(const QString& servicio, const QString& rutaCertificado, const QString& rutaClave,
                              const QString& servidor)
{
    // Both are reset per call, so they describe only the last Autenticar.
    Error.clear();
    Conecto = false;
    const QString huella = HuellaCertificado(rutaCertificado);
    const QString clave = claveMemoria(servicio, servidor, huella);
    if (const auto it = memoria().constFind(clave); it != memoria().constEnd() && vigente(it->ticket))
        return it->ticket;
    const QString archivo = archivoTicket(rutaClave, servicio);
    // A file ticket is used only when its service, host (ignoring case) and fingerprint all match
    // and it is still good; it is then also kept in memory.
    if (const auto g = leerArchivo(archivo);
        g && g->servicio == servicio && g->servidor.compare(servidor, Qt::CaseInsensitive) == 0 && g->huella == huella
        && vigente(g->ticket)) {
        memoria().insert(clave, *g);
        return g->ticket;
    }

    const Firma firma = FirmarCms(pedidoAcceso(servicio), rutaCertificado, rutaClave);
    // Signing failed; firma.error already says why.
    if (firma.cms.isEmpty()) {
        Error = firma.error;
        return {};
    }
    net::HttpRequest pedido;
    pedido.url = QUrl(QStringLiteral("https://") + servidor + QStringLiteral("/ws/services/LoginCms"));
    pedido.method = "POST";
    pedido.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"\""}};
    // The authority certificates from m_rutaCA are passed with the request.
    pedido.caCertificates = QSslCertificate::fromPath(m_rutaCA);
    pedido.body = SobreSoap("wsaa", kEspacioWsaa,
                            "<wsaa:loginCms><wsaa:in0>" + firma.cms.toBase64() + "</wsaa:in0></wsaa:loginCms>");
    // Set before sending, so it is true even when the request then gets no answer.
    Conecto = true;
    const net::HttpReply r = m_http.send(pedido);
    if (!r.answered()) {
        Error = TextoFalla(QStringLiteral("Autenticacion AFIP: ") + r.error);
        return {};
    }
    const TicketAcceso t = TicketDeRespuesta(r.body, r.status, Error);
    if (!t.valido())
        return {};
    const Guardado g{t, servicio, servidor, huella};
    memoria().insert(clave, g);
    // The file takes the key's own permissions, minus any for group or others.
    grabarArchivo(archivo, g, QFile(rutaClave).permissions());
    return t;
}

TicketAcceso WSAA::TicketDeRespuesta(const QByteArray& cuerpo, int estado, QString& error)
{
    QString fallaXml;
    const NodoXml sobre = NodoXml::Leer(cuerpo, &fallaXml);
    // A SOAP fault wins over everything else, even when parts of the reply fail to read.
    if (const NodoXml* falla = sobre.Buscar(QStringLiteral("Fault"))) {
        error = TextoFalla(QStringLiteral("Autenticacion AFIP: ") + falla->Texto(QStringLiteral("faultstring")));
        return {};
    }
    // The ticket comes as escaped XML text inside the envelope.
    QString fallaTicket;
    // The escaped text is parsed a second time, as its own XML document.
    const NodoXml respuesta = NodoXml::Leer(sobre.Texto(QStringLiteral("loginCmsReturn")).toUtf8(), &fallaTicket);
    TicketAcceso t{respuesta.Texto(QStringLiteral("token")), respuesta.Texto(QStringLiteral("sign")),
                   QDateTime::fromString(respuesta.Texto(QStringLiteral("expirationTime")), Qt::ISODate)};
    if (!t.valido() || !t.expira.isValid()) {
        QString texto = QStringLiteral("Autenticacion AFIP: respuesta sin ticket de acceso (estado HTTP %1)").arg(estado);
        // The envelope's parse error is preferred; the inner ticket's is shown only when the
        // envelope read cleanly.
        if (const QString motivo = fallaXml.isEmpty() ? fallaTicket : fallaXml; !motivo.isEmpty())
            texto += QStringLiteral(": ") + motivo;
        error = TextoFalla(texto);
        return {};
    }
    return t;
}

void WSAA::Olvidar(const QString& servicio, const QString& rutaCertificado, const QString& rutaClave,
                   const QString& servidor)
{
    // The file is removed whichever host or certificate it held, since the path depends only on
    // the key folder and the service.
    memoria().remove(claveMemoria(servicio, servidor, HuellaCertificado(rutaCertificado)));
    QFile::remove(archivoTicket(rutaClave, servicio));
}

void WSAA::OlvidarMemoria()
{
    // Files stay, so a later Autenticar can still load a good ticket from disk.
    memoria().clear();
}

} // namespace ModCuitAFIP
