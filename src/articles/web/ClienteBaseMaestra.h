#pragma once
// The older services of the article screen, without widgets: the master catalogue
// (a description, rubro, brand, family and unit by bar code) and the picture host
// (a picture by bar code). The bar code is one encoded part of the address, so a
// scanned "/", "?", "#" or "&" cannot change the request.
#include "platform/net/HttpClient.h"
#include <QString>

struct RespuestaBaseMaestra {
    enum Estado {
        Encontrado,     // a description came back
        SinDescripcion, // the catalogue answered without one
        Recurrir        // no usable answer (no reply, a status other than 200, no JSON object):
                        // the caller falls back to the product-information lookup
    };
    Estado estado = Recurrir;
    QString descripcion;
    QString descRubro;
    QString descMarca;
    QString descFamilia;
    QString descUnidad;
    QString error; // why it fell back (may carry the address; not for the operator)
};

class ClienteBaseMaestra {
public:
    static constexpr qint64 kMaxRespuesta = 2 * net::kMiB;
    static constexpr qint64 kMaxImagen = 10 * net::kMiB;

    // `prefijo`: the catalogue's address up to where the bar code goes (setting
    // "WSArticulos"); `hostImagenes`: the picture host (suite INI "URLImagenesUPC").
    ClienteBaseMaestra(net::HttpClient& http, QString prefijo, QString hostImagenes = QString())
        : m_http(http), m_prefijo(std::move(prefijo)), m_hostImagenes(std::move(hostImagenes)) {}

    bool Configurado() const { return !m_prefijo.trimmed().isEmpty(); }
    // GET prefix + the trimmed, encoded code. An object, or one object inside an
    // outer list, is read; its text members joined to an empty text.
    RespuestaBaseMaestra Consultar(const QString& codigo) const;

    bool ImagenesConfigurado() const { return !m_hostImagenes.trimmed().isEmpty(); }
    // The picture "<host>/UPC/<code>.png" into `archivo` (written only when it
    // decodes as a picture); false with `error` otherwise.
    bool DescargarImagenUPC(const QString& codigo, const QString& archivo, QString& error) const;

private:
    net::HttpClient& m_http;
    QString m_prefijo;
    QString m_hostImagenes;
};
