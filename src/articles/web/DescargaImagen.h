#pragma once
// A picture fetched over HTTP into a file. The file is written (replaced through a
// temporary file) only for status 200 with a body that decodes as a picture, so an
// error page never becomes a cached picture or icon.
#include "platform/net/HttpClient.h"
#include <QString>
#include <QUrl>

namespace DescargaImagen {

// Largest picture a reader may allocate for the check, in megabytes.
inline constexpr int kLimiteDecodificacionMB = 256;
inline const QString kNoEsImagen = QStringLiteral("La respuesta no es una imagen");

// False with `error` set: the client's text for a request without a reply (it may
// carry the address), "HTTP Status: <n>" for any other status, kNoEsImagen, or the
// file's error.
bool Descargar(net::HttpClient& http, const QUrl& url, qint64 limite, const QString& archivo, QString& error);

} // namespace DescargaImagen
