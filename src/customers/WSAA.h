#pragma once
// The login client of the tax agency's authentication service: a login ticket
// request for one service, signed as CMS with the company's certificate and key,
// sent to "/ws/services/LoginCms"; the reply's token, sign and expiry are the
// access ticket. Tickets are kept in memory and in a file beside the key (owner
// only) and used again until five minutes before they expire.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace net { class HttpClient; }

namespace ModCuitAFIP {

struct TicketAcceso {
    QString token;
    QString sign;
    QDateTime expira;
    bool valido() const { return !token.isEmpty() && !sign.isEmpty(); }
};

class WSAA {
public:
    WSAA(net::HttpClient& http, QString rutaCA);

    // The ticket of the service for that certificate and host: a kept one while
    // it is good, else a new login. On failure the ticket is empty and Error says why.
    TicketAcceso Autenticar(const QString& servicio, const QString& rutaCertificado, const QString& rutaClave,
                            const QString& servidor);
    QString Error;
    // Whether the last Autenticar sent a login request.
    bool Conecto = false;

    // The access ticket in the reply body of a login (HTTP status `estado`); an
    // empty ticket with `error` saying why when it brings none.
    static TicketAcceso TicketDeRespuesta(const QByteArray& cuerpo, int estado, QString& error);

    // Forgets the kept ticket (the service said it expired).
    static void Olvidar(const QString& servicio, const QString& rutaCertificado, const QString& rutaClave,
                        const QString& servidor);
    // Forgets every ticket kept in memory (tests: a new process).
    static void OlvidarMemoria();

private:
    net::HttpClient& m_http;
    QString m_rutaCA;
};

// A service's fault or failure text as shown: at most 300 characters.
QString TextoFalla(const QString& texto);

} // namespace ModCuitAFIP
