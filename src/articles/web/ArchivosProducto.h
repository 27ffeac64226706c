#pragma once
// Where the product lookup keeps the files it downloads: product pictures in the
// cache folder (or the temporary folder) and shop icons in the temporary folder.
// Names that come from replies are made safe and kept inside their folder.
#include <QString>

namespace ArchivosProducto {

// The environment's "Temp" (or "TEMP") folder; when empty, ".temp" under the
// program folder, created when missing. Without a trailing separator.
QString ObtenerCarpetaTemporal();

// The file of a product picture: in `carpetaCache` when it is not blank and exists
// and the lookup is a full one, else in the temporary folder. A full lookup names
// it by the reply's name cut before its first "." plus ".jpg"; a price-list-only
// lookup by the name as given. An empty name (or one that is only an extension)
// caches under the bar code. "" when no safe name remains.
QString RutaImagenProducto(const QString& carpetaCache, const QString& imageName, const QString& ean,
                           bool busquedaCompleta);

// The icon file of a shop: the temporary folder, the shop's name and "fav-icon.ico".
QString RutaIconoComercio(const QString& commerce);

} // namespace ArchivosProducto
