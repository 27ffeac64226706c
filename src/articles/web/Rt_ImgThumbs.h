#pragma once
// An article's picture and its five thumbnails. The picture is kept in the image
// folder under the article's code (normally "<code>.jpg"); each thumbnail is a
// 24-bit bitmap "<code>.bmp" in the subfolders thumbs0 to thumbs4, fitted into its
// box with the picture's proportions and never enlarged. Relative folders are
// taken under the program folder.
#include <QString>
#include <array>

namespace Rt_ImgThumbs {

struct Miniatura {
    const char* carpeta;
    int ancho;
    int alto;
};
inline constexpr std::array<Miniatura, 5> kMiniaturas{{
    {"thumbs0", 20, 24}, {"thumbs1", 60, 80}, {"thumbs2", 100, 120}, {"thumbs3", 200, 240}, {"thumbs4", 300, 360}}};

// Copies the picture to folder + code (+ "_ n" for a number other than 0) + "." +
// the source's extension ("jpg" with `comoJpg`) and makes the thumbnails from one
// decoding. `carpeta` comes back with a trailing separator and `destino` with the
// picture's name relative to it as stored in the article. Creates the folders the
// files go to. Only a failed copy is reported (message, false); thumbnails that
// cannot be made are skipped.
bool GenerarMiniaturas(QString& carpeta, const QString& origen, const QString& codigo, int numero,
                       QString& destino, bool comoJpg = false);
// Deletes the picture (jpg, jpeg, bmp, gif, png) and the five thumbnails; failures are skipped.
void BorrarImagenes(const QString& carpeta, const QString& codigo, int numero);

// The full path of a folder (with a trailing separator) or a file: relative paths
// go under the program folder; "" for a path of two characters or fewer. A path
// is a file when its last component has a "." after its first character.
QString RutaCompleta(const QString& ruta);
// Every "." replaced by "_", except the one of a final ".jpeg", ".bmp", ".jpg",
// ".png" or ".gif" (letter case counts).
QString NormalizarNombreImagen(const QString& nombre);

// The fitting rule in single precision: w x h reduced into the box by its larger
// excess, keeping the proportion; a size inside the box is kept.
void AjustarProporcion(float ancho, float alto, float maxAncho, float maxAlto, float& anchoFinal, float& altoFinal);
void ReducirProporcional(float& a, float& b, float exceso);

bool ExisteCarpeta(const QString& ruta);
QString CrearCarpeta(const QString& ruta);

} // namespace Rt_ImgThumbs
