#pragma once
// The SOAP 1.1 envelope both services of the tax agency are called with: the
// login (WSAA) and the registry (WSSrPadronA5).
#include <QByteArray>

namespace ModCuitAFIP {

// `cuerpo` (the operation's element, written with the prefix `prefijo`) inside the
// envelope's Body, with `prefijo` bound to the service's namespace `espacio`.
QByteArray SobreSoap(const QByteArray& prefijo, const QByteArray& espacio, const QByteArray& cuerpo);

} // namespace ModCuitAFIP
