#pragma once
// The suite's utility component: the text, number and path routines every screen
// and the connection object use, the suite's error dialog and the busy indication.
// Control arrays and their "Index" / "DataField" properties: ArregloControles.h.
#include "platform/runtime/Money.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Variant.h"
#include <QString>
#include <QStringList>

class QObject;

class UtilidadesComunes {
public:
    // Width that AlinearDerecha uses when the caller gives none: the width of the
    // suite's short codes (business unit, rubro, type, unit, point of sale).
    static constexpr int kAnchoPredeterminado = 4;

    // The value as text; Null and Empty give "" so callers can compare and
    // concatenate without a separate Null test.
    QString ValorATexto(const Variant& valor) const;
    // The number written in the text (operator's "," or "." as decimal point);
    // 0 for a text that holds no number, dates and times included.
    Money TextoAMoneda(const QString& texto) const;
    // As TextoAMoneda, but as a double and without the amount's size limit, so a
    // long code of digits ("0000000000000000000123") still reads as its number.
    double TextoADoble(const QString& texto) const;

    // At most the first n characters (n <= 0 gives "").
    QString CortarTexto(const QString& texto, int n) const;
    // Right-aligned with blanks on the left in `ancho` characters; a text already
    // as long as the width or longer comes back unchanged. A width left out (Empty,
    // Null or not a number) is kAnchoPredeterminado.
    QString AlinearDerecha(const QString& texto, const Variant& ancho = Variant()) const;
    // Exactly `ancho` characters for column display: cut when longer, blanks on
    // the left when shorter, so numbers line up at the right and sort as text.
    QString AjustarAncho(const QString& texto, int ancho) const;
    // Exactly `ancho` characters: cut when longer, blanks on the right when shorter
    // (list entries whose code follows the description at a fixed column).
    QString AnchoFijo(const QString& texto, int ancho) const;

    // Number of blank-separated words.
    long ContarPalabras(const QString& texto) const;
    // Every occurrence of each given character (or text) removed. The overload on
    // a variable also stores the result there, as the callers expect.
    QString QuitarCaracteres(QString& texto, const QString& c1, const QString& c2 = QString(),
                             const QString& c3 = QString()) const;
    QString QuitarCaracteres(const QString& texto, const QString& c1, const QString& c2 = QString(),
                             const QString& c3 = QString()) const;
    // Every occurrence replaced (letter case counts; an empty search text changes nothing).
    QString ReemplazarTexto(const QString& texto, const QString& buscar, const QString& reemplazo) const;
    // The table name replaced in a statement wherever it stands as a whole name,
    // in any letter case, outside quoted literals ("dbo.V_MA_ARTICULOS" and
    // "[V_MA_ARTICULOS]" are replaced, "V_MA_ARTICULOS_2" and 'V_MA_ARTICULOS' are not).
    QString ReemplazarTabla(const QString& sentencia, const QString& tablaVieja, const QString& tablaNueva) const;

    // The folder ending in exactly one "/", so a file name can be appended; "\" is
    // taken as a separator too and written as "/". An empty folder stays "".
    QString CarpetaConBarra(const QString& carpeta) const;
    // Splits a path written with "/" or "\": the folder with its last separator
    // ("" when none), the file name, its extension without the point ("" when
    // none) and the file name without the extension.
    void SepararRuta(const QString& ruta, QString& carpeta, QString& archivo, QString& extension,
                     QString& nombre) const;

    // Reversible transform of stored passwords. Same text, same result; different
    // texts, different results; the stored form is never a number and holds only
    // letters and digits, so it fits a comma-separated line, an INI value or a key.
    // Decoding a text that is not in stored form gives it back unchanged.
    QString CodificarClave(const QString& texto) const;
    QString DecodificarClave(const QString& almacenado) const;

    // The scale's whole reply reduced to the text of a signed number: a "-" before
    // the first digit is kept, the digits are kept, everything else is dropped.
    // A reply without digits gives "" (the caller then leaves the weight alone).
    QString LimpiarRespuestaBalanza(const QString& respuesta) const;

    // True when the control is a member of a control array (it has an "Index").
    bool EsArregloDeControles(const QObject* control) const;
    // True when the value's text equals one of the list's texts exactly.
    bool ValorEnLista(const Variant& valor, const QStringList& lista) const;

    // The suite's error dialog: shows the error (and the routine, when given) and
    // returns the operator's answer. With no buttons given it offers Abort, Retry
    // and Ignore: 4 (Retry) runs the failed step again, 5 (Ignore) goes on.
    int DialogoError(const RuntimeError& error, const Variant& botones = Variant(),
                     const QString& rutina = QString()) const;

    // Asks for a date and returns it in the regional short form; "" when the
    // operator cancels or leaves it empty. A date that cannot be read is refused
    // with a message and asked again with the typed text.
    QString ValorCampoFecha() const;

    // The suite's common appearance for a form (the same as EntornoSistema's).
    void PrepararFormulario(QObject* formulario, const Variant& modo = Variant()) const;
    // Busy indication on (wait cursor) or off. The second form reports in `valor`
    // whether it was on before.
    void IndicarEspera(bool activar) const;
    void IndicarEspera(bool activar, Variant& valor) const;
};

// The program-wide instance, created on first use.
UtilidadesComunes& gUtilidades();
