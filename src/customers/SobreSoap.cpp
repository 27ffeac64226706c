/*
 * Wraps an operation element in a SOAP envelope, binding its prefix to the service's namespace.
 */
#include "SobreSoap.h"

namespace ModCuitAFIP {

QByteArray SobreSoap(const QByteArray& prefijo, const QByteArray& espacio, const QByteArray& cuerpo)
{
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:" + prefijo + "=\""
           + espacio + "\"><soapenv:Header/><soapenv:Body>" + cuerpo + "</soapenv:Body></soapenv:Envelope>";
}

} // namespace ModCuitAFIP
