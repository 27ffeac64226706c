/*
 * Queries the registry for one person with a login ticket. Consultar clears the previous result,
 * posts a getPersona request with the escaped token, sign, requesting tax id and queried id, and
 * hands the reply to LeerRespuesta. LeerRespuesta fills the name, fiscal address and the VAT and
 * simplified-regime marks that CondicionIva reads. When the fault text speaks of expiry, Vencido
 * is set so the caller can log in again.
 */
#include "WSSrPadronA5.h"
#include "NodoXml.h"
#include "SobreSoap.h"
#include "platform/net/HttpClient.h"
#include <QSslCertificate>

namespace ModCuitAFIP {

namespace {

const QByteArray kEspacioA5 = "http://a5.soap.ws.server.puc.sr/";

// The registry's codes of the VAT tax and of the VAT exemption.
const QString kImpuestoIva = QStringLiteral("30");
const QString kImpuestoIvaExento = QStringLiteral("32");

// Case-insensitive substring test: "ticket vencido" and "Token expirado" both count as expired.
bool esVencido(const QString& texto)
{
    return texto.contains(QStringLiteral("expir"), Qt::CaseInsensitive)
           || texto.contains(QStringLiteral("vencid"), Qt::CaseInsensitive);
}

} // namespace

WSSrPadronA5::WSSrPadronA5(net::HttpClient& http, QString rutaCA) : m_http(http), m_rutaCA(std::move(rutaCA)) {}

bool WSSrPadronA5::Consultar(const QString& idPersona)
{
    // Cleared first, so a failed query leaves no data of an earlier person.
    Denominacion = Direccion = Localidad = Provincia = cod_postal = imp_iva = Monotributo = QString();
    Error.clear();
    Vencido = false;
    net::HttpRequest pedido;
    pedido.url = QUrl(QStringLiteral("https://") + m_servidor + QStringLiteral("/sr-padron/webservices/personaServiceA5"));
    pedido.method = "POST";
    pedido.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"\""}};
    pedido.caCertificates = QSslCertificate::fromPath(m_rutaCA);
    const QString operacion = QStringLiteral("<a5:getPersona><token>%1</token><sign>%2</sign>"
                                             "<cuitRepresentada>%3</cuitRepresentada><idPersona>%4</idPersona>"
                                             "</a5:getPersona>")
                                  .arg(EscaparXml(m_ticket.token), EscaparXml(m_ticket.sign), EscaparXml(Cuit),
                                       EscaparXml(idPersona));
    pedido.body = SobreSoap("a5", kEspacioA5, operacion.toUtf8());
    const net::HttpReply r = m_http.send(pedido);
    if (!r.answered()) {
        Error = TextoFalla(QStringLiteral("Padron AFIP: ") + r.error);
        return false;
    }
    return LeerRespuesta(r.body, r.status);
}

bool WSSrPadronA5::LeerRespuesta(const QByteArray& cuerpo, int estado)
{
    QString fallaXml;
    const NodoXml sobre = NodoXml::Leer(cuerpo, &fallaXml);
    if (const NodoXml* falla = sobre.Buscar(QStringLiteral("Fault"))) {
        const QString texto = falla->Texto(QStringLiteral("faultstring"));
        // Vencido is set only from a fault's text; other failures leave it false.
        Vencido = esVencido(texto);
        Error = TextoFalla(QStringLiteral("Padron AFIP: ") + texto);
        return false;
    }
    const NodoXml* persona = sobre.Buscar(QStringLiteral("personaReturn"));
    const NodoXml* generales = persona ? persona->Buscar(QStringLiteral("datosGenerales")) : nullptr;
    if (!generales) {
        // When personaReturn lacks datosGenerales, its own error element is reported if present;
        // otherwise a generic text with the HTTP status is used.
        QString texto = persona ? persona->Texto(QStringLiteral("error")) : QString();
        if (texto.isEmpty())
            texto = QStringLiteral("la respuesta no trae datos de la persona (estado HTTP %1)").arg(estado);
        if (!fallaXml.isEmpty())
            texto += QStringLiteral(": ") + fallaXml;
        Error = TextoFalla(QStringLiteral("Padron AFIP: ") + texto);
        return false;
    }
    Denominacion = generales->Texto(QStringLiteral("razonSocial"));
    // With no legal name the surname and name are joined and trimmed, so a surname alone gives no
    // trailing space.
    if (Denominacion.isEmpty())
        Denominacion = (generales->Texto(QStringLiteral("apellido")) + QLatin1Char(' ')
                        + generales->Texto(QStringLiteral("nombre")))
                           .trimmed();
    if (const NodoXml* domicilio = generales->Buscar(QStringLiteral("domicilioFiscal"))) {
        Direccion = domicilio->Texto(QStringLiteral("direccion"));
        Localidad = domicilio->Texto(QStringLiteral("localidad"));
        cod_postal = domicilio->Texto(QStringLiteral("codPostal"));
        Provincia = domicilio->Texto(QStringLiteral("descripcionProvincia"));
        // Falls back to the numeric province id when no description comes.
        if (Provincia.isEmpty())
            Provincia = domicilio->Texto(QStringLiteral("idProvincia"));
    }
    std::vector<const NodoXml*> impuestos;
    // Searched under personaReturn, not datosGenerales. persona is non-null here because generales
    // was found inside it.
    if (const NodoXml* general = persona->Buscar(QStringLiteral("datosRegimenGeneral")))
        general->Todos(QStringLiteral("idImpuesto"), impuestos);
    imp_iva = QStringLiteral("NI");
    // "30" always ends as "AC" whatever the order; "32" gives "EX" only while no "30" has been
    // seen. So [32, 30] and [30, 32] both give "AC", and neither code leaves "NI".
    for (const NodoXml* i : impuestos) {
        if (i->texto.trimmed() == kImpuestoIva)
            imp_iva = QStringLiteral("AC");
        else if (i->texto.trimmed() == kImpuestoIvaExento && imp_iva != QLatin1String("AC"))
            imp_iva = QStringLiteral("EX");
    }
    // "S" whenever a datosMonotributo element exists anywhere under personaReturn, whatever its
    // content.
    Monotributo = persona->Buscar(QStringLiteral("datosMonotributo")) ? QStringLiteral("S") : QStringLiteral("N");
    return true;
}

} // namespace ModCuitAFIP
