/*
 * Fetches a picture with a size limit, rejects a missing reply, any status but 200 or a body that
 * fails to decode, and only then writes the body to the file through QSaveFile, which replaces the
 * target only on commit.
 */
#include "DescargaImagen.h"
#include <QBuffer>
#include <QImageReader>
#include <QSaveFile>

namespace DescargaImagen {

bool Descargar(net::HttpClient& http, const QUrl& url, qint64 limite, const QString& archivo, QString& error)
{
    const net::HttpReply r = http.get(url, limite);
    if (!r.answered()) {
        error = r.error;
        return false;
    }
    if (r.status != 200) {
        error = QStringLiteral("HTTP Status: %1").arg(r.status);
        return false;
    }
    QBuffer cuerpo;
    cuerpo.setData(r.body);
    cuerpo.open(QIODevice::ReadOnly);
    QImageReader lector(&cuerpo);
    // Decoding is only a check: the file gets the received bytes unchanged, not a re-encoded
    // picture.
    lector.setAllocationLimit(kLimiteDecodificacionMB);
    if (lector.read().isNull()) {
        error = kNoEsImagen;
        return false;
    }
    QSaveFile destino(archivo);
    if (!destino.open(QIODevice::WriteOnly) || destino.write(r.body) != r.body.size() || !destino.commit()) {
        error = destino.errorString();
        return false;
    }
    return true;
}

} // namespace DescargaImagen
