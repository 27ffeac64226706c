/*
 * Copies an article's picture into the image folder under the article's code, decodes that copy
 * once and writes each kMiniaturas size as a 24-bit bitmap in its own subfolder; BorrarImagenes
 * deletes the same names. Folders go through RutaCompleta or carpetaCompleta, so relative ones
 * land under the program folder. The box fitting is AjustarProporcion, which applies
 * ReducirProporcional to one side at a time.
 */
#include "Rt_ImgThumbs.h"
#include "data/CarpetaPrograma.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "startup/UtilidadesCompartidas.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cmath>

namespace Rt_ImgThumbs {
namespace {

// "_ 2" for 2, "_-2" for -2, "" for 0: the suffix of a picture number.
QString sufijo(int numero)
{
    if (numero == 0)
        return QString();
    return numero > 0 ? QStringLiteral("_ %1").arg(numero) : QStringLiteral("_%1").arg(numero);
}

// The image folder in full; an empty or very short one is taken under the
// program folder rather than the working folder.
QString carpetaCompleta(const QString& carpeta)
{
    const QString r = RutaCompleta(carpeta);
    return r.isEmpty() ? gUtilidades().CarpetaConBarra(CarpetaPrograma() + carpeta) : r;
}

// Never below 1, so QImage::scaled always gets a positive side: a fitted width of 0.4 becomes 1.
int redondear(float v) { return std::max(1, int(std::nearbyint(v))); } // half to even

} // namespace

void ReducirProporcional(float& a, float& b, float exceso)
{
    // b is kept as a percentage of a and reapplied after a shrinks: a 400, b 300 and exceso 100
    // give p 75, a 300, b 225; when a is not positive, b becomes 0.
    const float p = a > 0 ? b * 100 / a : 0;
    a = a - exceso;
    b = a * p / 100;
}

void AjustarProporcion(float ancho, float alto, float maxAncho, float maxAlto, float& anchoFinal, float& altoFinal)
{
    // At most four rounds, because fitting one side can leave the other too big. For 230 x 240
    // into 20 x 24, both sides exceed and the height is larger, so the height drops to 24 and the
    // width to 23. The second round cuts the width to 20 and the height to about 20.87.
    for (int vuelta = 0; vuelta < 4 && (ancho > maxAncho || alto > maxAlto); ++vuelta) {
        const bool porAlto = ancho > maxAncho && alto > maxAlto ? alto > ancho : alto > maxAlto;
        if (porAlto)
            ReducirProporcional(alto, ancho, alto - maxAlto);
        else
            ReducirProporcional(ancho, alto, ancho - maxAncho);
    }
    anchoFinal = ancho;
    altoFinal = alto;
}

bool ExisteCarpeta(const QString& ruta) { return QDir(ruta).exists(); }

QString CrearCarpeta(const QString& ruta)
{
    QDir().mkpath(ruta);
    return ruta;
}

QString RutaCompleta(const QString& ruta)
{
    if (ruta.size() <= 2)
        return QString();
    const qsizetype corte = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    const bool esArchivo = ruta.indexOf(u'.', corte + 1) > corte + 1;
    // ruta[1] exists because the size is above 2; a leading double backslash, a leading slash or a
    // colon as second character marks an absolute path.
    const bool relativa = !ruta.startsWith(u"\\\\") && !ruta.startsWith(u'/') && ruta[1] != u':';
    const QString completa = relativa ? CarpetaPrograma() + ruta : ruta;
    return esArchivo ? completa : gUtilidades().CarpetaConBarra(completa);
}

QString NormalizarNombreImagen(const QString& nombre)
{
    QString base = nombre, extension;
    // Only the dot before a listed extension survives: "foto.v2.jpg" becomes "foto_v2.jpg",
    // "a.b.txt" becomes "a_b_txt".
    if (nombre.right(5).trimmed() == u".jpeg") {
        base = nombre.left(nombre.size() - 5);
        extension = QStringLiteral(".jpeg");
    } else {
        const QString cuatro = nombre.right(4).trimmed();
        if (cuatro == u".bmp" || cuatro == u".jpg" || cuatro == u".png" || cuatro == u".gif") {
            base = nombre.left(nombre.size() - 4);
            extension = nombre.right(4);
        }
    }
    return base.replace(u'.', u'_') + extension;
}

bool GenerarMiniaturas(QString& carpeta, const QString& origen, const QString& codigo, int numero,
                       QString& destino, bool comoJpg)
{
    QString dir, archivo, extension, nombre;
    gUtilidades().SepararRuta(origen, dir, archivo, extension, nombre);
    if (comoJpg)
        extension = QStringLiteral("jpg");
    carpeta = gUtilidades().CarpetaConBarra(carpeta);
    destino = carpeta + codigo.trimmed() + sufijo(numero) + u'.' + extension;
    const QString rutaDestino = RutaCompleta(destino);
    // A source that already is the destination, exactly or by trimmed upper-case full path, is not
    // copied onto itself.
    const bool esElMismo = destino == origen || origen.trimmed().toUpper() == rutaDestino.trimmed().toUpper();

    // The folders are made before the copy, so they remain even when the copy then fails.
    const QString base = carpetaCompleta(carpeta);
    if (!ExisteCarpeta(base))
        CrearCarpeta(base);
    for (const Miniatura& m : kMiniaturas)
        if (!ExisteCarpeta(base + QLatin1String(m.carpeta)))
            CrearCarpeta(base + QLatin1String(m.carpeta));

    if (!esElMismo && !ModGlobal::CopiarArchivo(origen, rutaDestino)) {
        ui::MsgBox(QStringLiteral("No se pudo cargar la imagen ") + origen + QStringLiteral("\r\nen ") + destino,
                   ui::vbOKOnly, QCoreApplication::applicationName());
        return false;
    }

    // One decoding for the five sizes.
    QImageReader lector(rutaDestino);
    // The copy at rutaDestino is decoded, not the source.
    const QImage imagen = lector.read();
    if (imagen.isNull())
        return true; // a picture the loader cannot read gets no thumbnails
    for (const Miniatura& m : kMiniaturas) {
        float ancho = 0, alto = 0;
        AjustarProporcion(float(imagen.width()), float(imagen.height()), float(m.ancho), float(m.alto), ancho, alto);
        // AjustarProporcion already kept the proportion, so scaling ignores it; RGB888 gives the
        // 24-bit bitmap. Thumbnail names carry the code alone, without the number suffix.
        const QImage chica = imagen.scaled(redondear(ancho), redondear(alto), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB888);
        // The trimmed code, as the picture and the deletion use it.
        chica.save(base + QString::fromLatin1(m.carpeta) + u'/' + codigo.trimmed() + QStringLiteral(".bmp"), "BMP");
    }
    return true;
}

void BorrarImagenes(const QString& carpeta, const QString& codigo, int numero)
{
    const QString base = carpetaCompleta(carpeta);
    // The name ends in a dot so each extension is appended to it; a file is removed only when
    // ModGlobal::PuedeAbrirArchivo accepts it.
    const QString nombre = base + codigo.trimmed() + sufijo(numero) + u'.';
    for (const char* ext : {"jpg", "jpeg", "bmp", "gif", "png"})
        if (ModGlobal::PuedeAbrirArchivo(nombre + QLatin1String(ext)))
            QFile::remove(nombre + QLatin1String(ext));
    for (int i = int(kMiniaturas.size()) - 1; i >= 0; --i) {
        const QString m = base + QString::fromLatin1(kMiniaturas[i].carpeta) + u'/' + codigo.trimmed() + QStringLiteral(".bmp");
        if (ModGlobal::PuedeAbrirArchivo(m))
            QFile::remove(m);
    }
}

} // namespace Rt_ImgThumbs
