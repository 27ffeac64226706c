#pragma once
// What the article save calls of other modules of the suite, as one table of
// functions filled by the screen that owns the save. Each entry stays empty until
// the module that provides it exists; an empty entry finds nothing, replicates
// nothing and stores no picture.
#include <QString>
#include <functional>

struct ServiciosArticulo {
    // True when the code (right-aligned in 25) already resolves to an article in
    // any way: article code, bar codes, unit bar codes, supplier codes.
    std::function<bool(const QString& codigo)> ExisteArticulo;
    // The code of the classification row of the table ("v_ta_rubros",
    // "V_TA_TipoArticulo", "v_ta_unidad") whose description is the one given,
    // creating the row when there is none; "" when it cannot give one. The
    // description comes back cleaned, as it is stored.
    std::function<QString(const QString& tabla, QString& descripcion)> ElCodigo;
    // Copies the rows of the table selected by the key value to the other
    // companies of the group.
    std::function<void(const QString& tabla, int tipo, const QString& clave)> ActualizaGEmpresas;
    // The full path of a picture folder or file ("" for a path of 2 characters or fewer).
    std::function<QString(const QString& ruta)> RutaCompleta;
    // Stores the picture file in the pictures folder under the code (and number when
    // not 0), as .jpg when asked, and makes its thumbnails; `carpeta` comes back with
    // its separator, `guardado` receives the stored file's name.
    std::function<bool(QString& carpeta, const QString& archivo, const QString& codigo, int numero, QString& guardado,
                       bool jpg)>
        GenerarMiniaturas;
    // Deletes the stored pictures of the code and their thumbnails.
    std::function<void(const QString& carpeta, const QString& codigo, int numero)> BorrarImagenes;

    bool existeArticulo(const QString& codigo) const { return ExisteArticulo && ExisteArticulo(codigo); }
    QString elCodigo(const QString& tabla, QString& descripcion) const
    {
        return ElCodigo ? ElCodigo(tabla, descripcion) : QString();
    }
    void actualizaGEmpresas(const QString& tabla, int tipo, const QString& clave) const
    {
        if (ActualizaGEmpresas)
            ActualizaGEmpresas(tabla, tipo, clave);
    }
    QString rutaCompleta(const QString& ruta) const { return RutaCompleta ? RutaCompleta(ruta) : QString(); }
    bool generarMiniaturas(QString& carpeta, const QString& archivo, const QString& codigo, int numero,
                           QString& guardado, bool jpg) const
    {
        return GenerarMiniaturas && GenerarMiniaturas(carpeta, archivo, codigo, numero, guardado, jpg);
    }
    void borrarImagenes(const QString& carpeta, const QString& codigo, int numero) const
    {
        if (BorrarImagenes)
            BorrarImagenes(carpeta, codigo, numero);
    }
};
