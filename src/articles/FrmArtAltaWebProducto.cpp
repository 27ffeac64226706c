// The product lookup: the product-information service fills the description, brand
// and unit (full lookup), the picture and the reference prices with the shops' icons.
#include "FrmArtAlta.h"
#include "ColoresPantallaArticulo.h"
#include "articles/web/ArchivosProducto.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"
#include <QCheckBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

QString FrmArtAlta::ObtenerDescMaestra2025(const QString& Codigo, bool, const QString&, bool llenarlist)
{
    const bool completa = !llenarlist;
    bool fallo = false;
    const std::vector<Step> pasos = {
        [&] {
            if (!completa)
                return;
            Inicializa();
            Campo(QStringLiteral("Codigo"))->setText(Codigo);
        },
        [&] {
            if (Label9->property("Tag") != QVariant(Codigo))
                Label9->setProperty("Tag", Codigo);
        },
        [&] {
            // The settings table first; the suite INI file's key when it names none.
            const QString url = Ajuste(QStringLiteral("WS_PRODUCTINFO_URL")).trimmed();
            const QString clave = Ajuste(QStringLiteral("WS_PRODUCTINFO_API_KEY")).trimmed();
            if (url.isEmpty() || clave.isEmpty()) {
                const ConfiguracionInfoProducto& predeterminada = m_predeterminados.Leer();
                URL_SERVICE() = url.isEmpty() ? predeterminada.url : url;
                API_KEY() = clave.isEmpty() ? predeterminada.clave : clave;
            } else {
                URL_SERVICE() = url;
                API_KEY() = clave;
            }
        },
        [&] {
            if (ListView1->topLevelItemCount() > 0) // an empty list is not reset (nor repainted)
                ListView1->clear();
            Proceso(QString());
            pDescription.clear();
            pDescriptionBrand.clear();
            pDescriptionUnitOfMeasurement.clear();
            pImageLinkToDownload.clear();
            pImageName.clear();
            // Painted at once only before a request: without the service's address
            // or key nothing waits, and the next window events paint it.
            Estado(QStringLiteral("Consultando Base Maestra..."), ColoresPantallaArticulo::kConsultando,
                   m_infoProducto.Configurado());
        },
        [&] {
            if (GetProductInfo(Codigo))
                return;
            LblProceso->setVisible(true);
            Proceso(QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el "
                                   "siguiente error: \r\n\r\n")
                    + ErrMessage());
            fallo = true;
        },
    };
    // What the service answered fills the screen. A failed lookup skips it by this
    // split rather than by LeaveProcedure: unwinding is dear, and on a station
    // without the service every validation of a bar code fails the lookup.
    const std::vector<Step> respuesta = {
        [&] {
            if (!completa)
                return;
            Campo(QStringLiteral("Descripcion"))->setText(Description().toUpper());
            Descripcion(QStringLiteral("idTipo"))->setText(DescriptionBrand().toUpper());
            Descripcion(QStringLiteral("IdUnidad"))->setText(DescriptionUnitOfMeasurement().toUpper());
            pDescription = Campo(QStringLiteral("Descripcion"))->text();
            pDescriptionBrand = Descripcion(QStringLiteral("idTipo"))->text();
            pDescriptionUnitOfMeasurement = Descripcion(QStringLiteral("IdUnidad"))->text();
            pImageLinkToDownload = ImageLinkToDownload();
            pImageName = ImageName();
        },
        [&] {
            if (!ChkBaseMaestra->isChecked())
                return;
            // A price-list-only lookup leaves the picture of an article that has one.
            QLineEdit* ruta = Campo(QStringLiteral("RutaImagen"));
            if (!completa && !ruta->text().trimmed().isEmpty())
                return;
            QString archivo = ArchivosProducto::RutaImagenProducto(
                ModGlobal::Cfg(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY")), ImageName(), Codigo, completa);
            if (!archivo.isEmpty() && !QFile::exists(archivo) && !DownloadProductImage(Codigo, archivo, ErrMessage(), true))
                archivo.clear();
            if (archivo.isEmpty())
                return;
            ruta->setText(archivo);
            const QImage imagen = QImageReader(archivo).read();
            if (imagen.isNull())
                return; // a file that is no picture keeps the box as it was
            imglogo->setPixmap(QPixmap::fromImage(imagen));
            Escalar_Imagen(imagen, PicLogo);
        },
        [&] { ImageList1.clear(); },
        [&] {
            for (const PriceInfo& p : m_infoProducto.Prices) {
                const QString clave = gUtilidades().CodificarClave(p.commerce) + u'D';
                if (ImageList1.contains(clave))
                    continue; // the same shop twice: its icon is there already
                const QString icono = ArchivosProducto::RutaIconoComercio(p.commerce);
                if (icono.isEmpty() || !TryGetFavIconCommerce(p.commerce, icono))
                    continue;
                const QImage imagen = QImageReader(icono).read();
                if (!imagen.isNull())
                    ImageList1.insert(clave, QIcon(QPixmap::fromImage(imagen.scaled(16, 16))));
            }
        },
        [&] {
            const QDate hoy = QDate::currentDate();
            int mejor = -1;
            Money menor;
            const auto& precios = m_infoProducto.Prices;
            for (int i = 0; i < int(precios.size()); ++i) {
                const PriceInfo& p = precios[i];
                AddGetPriceListItem(p);
                const qint64 dias = hoy.daysTo(p.priceDate);
                if (dias >= 0 && p.availableQuantity >= 1 && p.isAvailable && (menor == Money() || p.currentPrice < menor)) {
                    menor = p.currentPrice;
                    mejor = i;
                }
                if (dias <= -5 || p.availableQuantity == 0 || !p.isAvailable)
                    PaintListviewItem(ListView1->topLevelItem(i), ColoresPantallaArticulo::kPrecioDescartado, false);
            }
            if (mejor != -1)
                PaintListviewItem(ListView1->topLevelItem(mejor), ColoresPantallaArticulo::kPrecioMejor, true);
        },
    };
    const auto manejador = [](const RuntimeError& e) {
        return gUtilidades().DialogoError(e, Variant(), QStringLiteral("ObtenerDescMaestra2025"));
    };
    if (!runSteps(ErrorMode::Dialog, manejador, pasos).completed)
        return QString();
    if (!fallo && !runSteps(ErrorMode::Dialog, manejador, respuesta).completed)
        return QString();
    return pDescription;
}
