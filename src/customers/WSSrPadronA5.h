#pragma once
// The registry client: a taxpayer's data by tax id from the tax agency's
// registry service ("getPersona"), with an access ticket of the authentication
// service and the requesting taxpayer's tax id.
#include "WSAA.h"
#include <QByteArray>
#include <QString>

namespace net { class HttpClient; }

namespace ModCuitAFIP {

class WSSrPadronA5 {
public:
    WSSrPadronA5(net::HttpClient& http, QString rutaCA);

    void SetTicketAcceso(const TicketAcceso& ticket) { m_ticket = ticket; }
    QString Cuit;  // the requesting taxpayer
    // The service's host[:port].
    void Conectar(const QString& servidor) { m_servidor = servidor; }
    // Loads the taxpayer's data; false with Error (and Vencido when the service
    // refused the ticket as expired).
    bool Consultar(const QString& idPersona);
    // The fields from the service's reply body (HTTP status `estado`), as
    // Consultar takes them: false with Error when it brings no person.
    bool LeerRespuesta(const QByteArray& cuerpo, int estado);

    QString Denominacion, Direccion, Localidad, Provincia, cod_postal, imp_iva, Monotributo;
    QString Error;
    bool Vencido = false;

private:
    net::HttpClient& m_http;
    QString m_rutaCA;
    QString m_servidor;
    TicketAcceso m_ticket;
};

} // namespace ModCuitAFIP
