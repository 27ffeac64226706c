#pragma once
// Where the scale's port settings are kept on the workstation: the suite's INI
// store "Lumerio", section "PROPIEDADES". The settings dialog writes them; every
// opening of a scale's port reads them.
#include <QString>

namespace AlmacenPuerto {

inline const QString kSettings = QStringLiteral("Settings");       // "9600,N,8,1"
inline const QString kCommPort = QStringLiteral("CommPort");       // "1" or a device path
inline const QString kHandshaking = QStringLiteral("Handshaking"); // " 0" to " 3"
inline const QString kEcho = QStringLiteral("Echo");               // "Verdadero" / "Falso"

// Read failures of the store reach the caller as RuntimeError.
QString leer(const QString& clave, const QString& porDefecto = QString());
void escribir(const QString& clave, const QString& valor);

// The echo choice as stored; texts written by earlier stations ("True", "-1") read as well.
QString textoEco(bool eco);
bool ecoDe(const QString& texto);

} // namespace AlmacenPuerto
