#pragma once
// A CMS SignedData message (DER) of a content, signed with a certificate and its
// private key, the content attached: how the authentication service receives a
// login ticket request. Secrets never leave: a failure says which file or step
// failed, never what the key holds.
#include <QByteArray>
#include <QString>

namespace ModCuitAFIP {

struct Firma {
    QByteArray cms;  // DER; empty on failure
    QString error;
};

Firma FirmarCms(const QByteArray& contenido, const QString& rutaCertificado, const QString& rutaClave);

// The SHA-256 of the certificate file's contents, in hex ("" when unreadable).
QString HuellaCertificado(const QString& rutaCertificado);

} // namespace ModCuitAFIP
