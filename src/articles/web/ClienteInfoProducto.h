#pragma once
// The client of the product-information web API: by bar code (EAN) it fetches the
// product's description, brand, unit, picture name and shop prices, and it
// downloads the product's picture and a shop's icon as files. It talks HTTP and
// JSON only and touches no database; the article screen owns it, sets its address
// and key and moves its results into its fields.
//
// Addresses are built from parts (the EAN and the shop name each one encoded path
// segment, the key and the format encoded query values), so a scanned "/", "?",
// "#" or "&" cannot change the request. Without an address or a key nothing is
// sent. The key never appears in an error text.
#include "platform/net/HttpClient.h"
#include "platform/runtime/Money.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

struct PriceInfo {
    QDate priceDate;
    QString commerce;
    Money currentPrice;
    bool isAvailable = false;
    qint32 availableQuantity = 0;
    QString url;
};

// Where the service is when the settings table names none: keys of the suite INI
// file "LANZADOR.INI", section "Credenciales", empty unless the plant sets them.
struct ConfiguracionInfoProducto {
    QString url;           // "URLProductInfo": the API's base address
    QString clave;         // "ClaveProductInfo": the key, in the suite's stored form in the file
    QString urlImagenes;   // "URLImagenesUPC": the host of pictures by bar code
    static ConfiguracionInfoProducto Predeterminada();
};

// The same keys for a caller that asks for them often (the product lookup of
// every article put on the screen): read again only when the configuration
// folder (a file added, removed or renamed) or the file (its time or size) has
// changed since the last read.
class PredeterminadosInfoProducto {
public:
    const ConfiguracionInfoProducto& Leer();

private:
    struct Marca {
        QString ruta;
        bool existe = false;
        std::filesystem::file_time_type cambio; // as the file system gives it: no time-zone work
        qint64 tamano = -1;                     // -1: not a regular file
        bool operator==(const Marca&) const = default;
    };
    static Marca marca(const QString& ruta);
    std::optional<ConfiguracionInfoProducto> m_leida;
    Marca m_carpeta;
    Marca m_archivo;
};

class ClienteInfoProducto {
public:
    static constexpr qint64 kMaxRespuesta = 2 * net::kMiB;
    static constexpr qint64 kMaxImagen = 10 * net::kMiB;
    static constexpr qint64 kMaxIcono = 1 * net::kMiB;
    static constexpr int kMaxDireccion = 2048;
    static constexpr int kMaxTextoError = 500;

    explicit ClienteInfoProducto(net::HttpClient& http) : m_http(http) {}

    // Configuration (inputs) and the results of the last product request (outputs).
    QString URL_SERVICE;
    QString API_KEY;
    QString Description;
    QString ImageLinkToDownload;
    QString ImageName;
    QString DescriptionBrand;
    QString DescriptionUnitOfMeasurement;
    QString ErrMessage;
    // The prices of the last successful reply, in reply order (empty for none).
    std::vector<PriceInfo> Prices;

    // True when the address and the key are set (a request can be sent).
    bool Configurado() const
    {
        QString error;
        return configurado(error);
    }
    bool GetProductInfo(const QString& EAN);
    // Writes the file only for status 200 with a body that decodes as a picture.
    // `conFormato` asks the service for JPEG (ICO for icons).
    bool DownloadProductImage(const QString& EAN, const QString& Filename, QString& ErrMessage, bool conFormato = false);
    bool DownloadCommerceFavIcon(const QString& commerce, const QString& Filename, QString& ErrMessage,
                                 bool conFormato = false);
    // True at once when the icon file exists; otherwise its download.
    bool TryGetFavIconCommerce(const QString& commerce, const QString& iconFile);

    static const QString kNoConfigurado;
    static const QString kCodigoNoEncontrado;

private:
    bool configurado(QString& error) const;
    QUrl direccion(const QString& recurso, const QString& segmento, const char* formato) const;
    bool descargar(const QUrl& url, qint64 limite, const QString& archivo, QString& error);
    QString sinClave(QString texto) const;

    net::HttpClient& m_http;
};
