// The article screen's data: an existing article put on the screen, the reset for a
// new one, the picture, and the margin and price recomputed from the fields.
#include "CalculoPrecios.h"
#include "CodigosArticulo.h"
#include "FrmArtAlta.h"
#include "data/DB_Dll.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include "startup/UtilidadesCompartidas.h"
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace {


bool EsSi(const QString& valor)
{
    return valor.trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

QString Fmt(const QString& texto)
{
    Variant decimales(qint64(-1));
    bool miles = false;
    int ancho = 0;
    return ModGlobal::FmtMoneda(texto, decimales, miles, ancho).toString();
}

} // namespace

// True only when the field is in the exact state a setText with this text leaves it: same text,
// cursor at the end, nothing selected, not marked modified, and no undo or redo history. Any
// difference, such as an edit the operator can still undo, gives false, so PonerTexto writes the
// text again.
bool FrmArtAlta::MuestraYa(const QLineEdit* campo, const QString& texto)
{
    return campo->text() == texto && campo->cursorPosition() == texto.size() && !campo->hasSelectedText()
           && !campo->isModified() && !campo->isUndoAvailable() && !campo->isRedoAvailable();
}

// Writes the text only when MuestraYa says the field does not already show it that way, so a field
// that is unchanged is not rewritten or repainted.
void FrmArtAlta::PonerTexto(QLineEdit* campo, const QString& texto)
{
    if (!MuestraYa(campo, texto))
        campo->setText(texto);
}

// Clears the label only when it shows text or a picture, so a label that is already empty is left
// alone.
void FrmArtAlta::Vaciar(QLabel* etiqueta)
{
    if (!etiqueta->text().isEmpty() || !etiqueta->pixmap().isNull())
        etiqueta->clear();
}

// Each step is a separate lambda, and runSteps runs them in ErrorMode::Skip. Their order matters.
// The fields step fills tasaFila, which the rate step reads. ClasePrecio, pIdLista and CodArtNuevo
// must be set before the price step. The price and rate fields must be filled before the amounts
// are parsed and CalcularPrecios runs.
void FrmArtAlta::AsignarDatos()
{
    UtilidadesComunes& u = gUtilidades();
    const auto columna = [this](const QString& nombre) { return ColumnaArticulo(nombre); };
    // The row's VAT rate: the rate step below writes the field once from it.
    std::optional<QString> tasaFila;
    const std::vector<Step> pasos = {
        // The descriptions of the row's codes and the settings below in one
        // statement, when the caller reads them together.
        [&] { LeerJuntos(); },
        [&] {
            // An empty class setting falls back to "1", so the price step then reads the column
            // precio1.
            ClasePrecio = Ajuste(QStringLiteral("ClasePrecioVenta")).trimmed();
            if (ClasePrecio.isEmpty())
                ClasePrecio = QStringLiteral("1");
        },
        [&] { ArticuloExiste = true; },
        [&] {
            // Each field shows its column of the row (Null as ""), as the kit's
            // CargarCampos fills entry fields, a number as the operator reads it
            // (the profile's decimal separator); a field that shows it already (as
            // setText would leave it) is left alone, so it is not repainted, and the
            // VAT rate is left to the rate step, which writes it.
            const QLineEdit* tasa = Campo(QStringLiteral("TasaIVA"));
            const std::vector<QString>& datos = DatosCampos();
            // datos is indexed in step with txtfields, so DatosCampos must hold an entry for every
            // field. A field with an empty column name, or a column that Columna does not return,
            // keeps the text it has.
            for (size_t i = 0; i < txtfields.size(); ++i) {
                const std::optional<Variant> valor = datos[i].isEmpty() ? std::nullopt : Columna(lrcsArticulo, datos[i]);
                if (!valor)
                    continue;
                const QString texto = OperatorText(*valor);
                // The rate field's text is held back here and is not written, so the rate step
                // writes that field only once.
                if (txtfields[i] == tasa)
                    tasaFila = texto;
                else
                    PonerTexto(txtfields[i], texto);
            }
        },
        [&] { PonerTexto(Campo(QStringLiteral("Descripcion")), u.ValorATexto(columna(QStringLiteral("Descripcion")))); },
        [&] {
            // A box is ticked only when its column holds a Boolean true. Null, numbers or any
            // other type leave it unticked.
            for (QCheckBox* c : ChkFields) {
                const Variant v = columna(c->property(arreglo::kCampoDatos).toString());
                c->setChecked(v.type() == Variant::Boolean && v.toBool());
            }
        },
        [&] {
            // Painted by the window events at the end of the validation; the product
            // lookup that follows paints its own status before a request.
            Proceso(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
        },
        [&] { CodArtNuevo = Campo(QStringLiteral("IdArticulo"))->text(); },
        [&] { pIdLista = Ajuste(QStringLiteral("Duve_ListaPR")); },
        [&] {
            // The class names a column: anything but one or two digits shows no price.
            if (!Articulos::ClaseDePrecioValida(ClasePrecio))
                return;
            // With no price list, the row's own price column is shown. For example, class "2"
            // reads the column precio2.
            QLineEdit* precio = Campo(QStringLiteral("Precio"));
            if (pIdLista.isEmpty()) {
                PonerTexto(precio, OperatorText(columna(QStringLiteral("precio") + ClasePrecio)));
                return;
            }
            // When PrecioLeido returns true, the price is settled by it: a value is written, and
            // an empty result leaves the field as it is. Only when it returns false does the query
            // below run.
            std::optional<QString> leido;
            if (PrecioLeido(ClasePrecio, pIdLista, CodArtNuevo, leido)) {
                if (leido)
                    PonerTexto(precio, *leido);
                return;
            }
            DB_Dll& db = gDB();
            ado::Recordset rs;
            // The class is joined into the column name, and the check above limits it to one or
            // two digits. The list and article codes are padded by Alinear4 and Alinear25 and
            // quoted through SQLValue.
            db.AbrirRecordset(QStringLiteral("select precio") + ClasePrecio
                                  + QStringLiteral(" from v_ma_precios where tipolista = 'V' and idlista = ")
                                  + db.SQLValue(Variant(Articulos::Alinear4(pIdLista)))
                                  + QStringLiteral(" and idarticulo = ")
                                  + db.SQLValue(Variant(Articulos::Alinear25(CodArtNuevo))),
                              rs);
            // Only the first field of the first row is used. A recordset that is closed or empty
            // leaves the price field unchanged.
            if (rs.State() != ado::adStateClosed && !rs.EOF_())
                PonerTexto(precio, OperatorText(rs.Fields(0).Value()));
            db.CierraRecordset(rs);
        },
        [&] {
            // The rate comes from the row when the fields step saw it, otherwise from the field's
            // current text. A zero rate falls back to the PIVA setting. The field is then
            // rewritten from AlicuotaIva, so it always shows the rate in effect.
            const Money tasa = u.TextoAMoneda(tasaFila ? *tasaFila : Campo(QStringLiteral("TasaIVA"))->text());
            AlicuotaIva = tasa == Money() ? u.TextoAMoneda(Ajuste(QStringLiteral("PIVA"))) : tasa;
            PonerTexto(Campo(QStringLiteral("TasaIVA")), OperatorText(Variant(AlicuotaIva)));
        },
        [&] {
            // If an amount does not parse, PrecioActual or CostoActual keeps its previous value.
            Money m;
            if (parseAmount(Campo(QStringLiteral("Precio"))->text(), &m))
                PrecioActual = m;
            if (parseAmount(Campo(QStringLiteral("Costo"))->text(), &m))
                CostoActual = m;
        },
        [&] { CalcularPrecios(QStringLiteral("Precio"), PrecioActual.toPlainString(), false); },
        [&] { BuscarFoto(); },
        [&] { ObtenerDescMaestra2025(u.ValorATexto(columna(QStringLiteral("codigobarra"))).trimmed(), false, QString(), true); },
    };
    runSteps(ErrorMode::Skip, nullptr, pasos);
}

// The picture of the article on the screen: its thumbnail when the row names a
// picture, else the code's picture in the pictures folder.
void FrmArtAlta::BuscarFoto()
{
    UtilidadesComunes& u = gUtilidades();
    // The trimmed code from the row names the picture files. For example, code "123" looks for
    // 123.bmp and then 123.jpg.
    const QString codigo = u.ValorATexto(ColumnaArticulo(QStringLiteral("IdArticulo"))).trimmed();
    auto vaciar = [this] {
        Vaciar(imglogo);
        Vaciar(PicLogo);
    };
    // For a code that cannot name a picture, both labels are cleared and no file is searched for.
    if (!Articulos::CodigoSirveParaImagen(codigo)) {
        vaciar();
        return;
    }
    const QString carpeta = m_servicios.rutaCompleta(CarpetaImagenes);
    // When the row names a picture, the thumbnail under thumbs4 is tried first, .bmp before .jpg.
    // When it names none, only the large label is cleared here.
    if (!u.ValorATexto(ColumnaArticulo(QStringLiteral("RutaImagen"))).isEmpty()) {
        const QString miniatura = carpeta + QStringLiteral("thumbs4/") + codigo;
        for (const char* ext : {".bmp", ".jpg"}) {
            if (ModGlobal::ExisteArchivo(miniatura + QLatin1String(ext))) {
                AsignarFoto(miniatura + QLatin1String(ext));
                return;
            }
        }
    } else {
        Vaciar(imglogo);
    }
    // Otherwise, the full picture in the folder is tried. When one is found, its path is also
    // written into the RutaImagen field, so Leer carries it to the save.
    const QString archivo = u.CarpetaConBarra(carpeta) + codigo;
    for (const char* ext : {".bmp", ".jpg"}) {
        if (ModGlobal::ExisteArchivo(archivo + QLatin1String(ext))) {
            AsignarFoto(archivo + QLatin1String(ext));
            Campo(QStringLiteral("RutaImagen"))->setText(archivo + QLatin1String(ext));
            return;
        }
    }
    // When no file is found either way, both labels are cleared.
    vaciar();
}

void FrmArtAlta::AsignarFoto(const QString& Imagen)
{
    // When the file cannot be opened, both labels are cleared, and the tooltip tells the operator
    // that the file is missing.
    if (!ModGlobal::PuedeAbrirArchivo(Imagen)) {
        imglogo->setToolTip(QStringLiteral("No existe el archivo..."));
        imglogo->clear();
        PicLogo->clear();
        return;
    }
    QImageReader lector(Imagen);
    const QImage imagen = lector.read();
    // When the file cannot be decoded, the reader's error is shown and only imglogo is cleared.
    // PicLogo keeps what it showed before.
    if (imagen.isNull()) {
        ui::MsgBox(lector.errorString(), ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
        imglogo->clear();
        return;
    }
    imglogo->setPixmap(QPixmap::fromImage(imagen));
    Escalar_Imagen(imagen, PicLogo);
    imglogo->setToolTip(Imagen);
}

Variant FrmArtAlta::PonerCodigo()
{
    // Moves the pending code, trimmed, into the Codigo field and then empties CodArtNuevo, so the
    // same code is not placed twice. It always returns an empty Variant.
    Campo(QStringLiteral("Codigo"))->setText(CodArtNuevo.trimmed());
    CodArtNuevo.clear();
    return Variant();
}

void FrmArtAlta::Inicializa()
{
    UtilidadesComunes& u = gUtilidades();
    const std::vector<Step> pasos = {
        [&] {
            // Only the text "SI", in any case, turns either flag on.
            EsRetail = EsSi(ModGlobal::Cfg(QStringLiteral("RETAIL")));
            PreciosConIva = EsSi(ModGlobal::Cfg(QStringLiteral("MaestroArticuloConIva")));
        },
        [&] {
            // With ChkLimpiar ticked, the other fields keep their values for the next article and
            // only IdArticulo is cleared. Unticked, the helper clears every field.
            if (!ChkLimpiar->isChecked())
                gAyudanteCampos().LimpiarCampos(this);
            else
                Campo(QStringLiteral("IdArticulo"))->clear();
        },
        [&] {
            QLineEdit* codigo = Campo(QStringLiteral("Codigo"));
            gAyudanteCampos().PrepararCampo(codigo);
            enfocar(codigo);
        },
        [&] { PicLogo->clear(); },
        [&] { lblPreciosIva->setHidden(!PreciosConIva); },
        [&] {
            // This step must come after the step that hides the VAT label, because in retail mode
            // it shows that label whatever PreciosConIva says. It also shows the price, the margin
            // and the last rubro label.
            if (!EsRetail)
                return;
            QLineEdit* precio = Campo(QStringLiteral("Precio"));
            precio->setEnabled(true);
            precio->setHidden(false);
            Campo(QStringLiteral("Utl_P1"))->setHidden(false);
            lbRubro.back()->setHidden(false);
            lblPreciosIva->setHidden(false);
        },
        [&] { pIdLista.clear(); },
        [&] {
            // A rate kept from the previous article survives the reset. Only a zero rate is
            // reloaded from the PIVA setting.
            if (AlicuotaIva == Money())
                AlicuotaIva = u.TextoAMoneda(ModGlobal::Cfg(QStringLiteral("PIVA")));
        },
        [&] {
            // In the purchases program, no list is loaded, so pIdLista stays as the earlier step
            // cleared it.
            if (EsProgramaCompras) {
                LblLista->setText(QStringLiteral("Lista: COMPRA"));
                return;
            }
            pIdLista = ModGlobal::Cfg(QStringLiteral("Duve_ListaPR"));
            // The list's name is looked up in V_MA_PRECIOSCAB using the padded list id.
            const QString nombre = gDB()
                                       .DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), Articulos::Alinear4(pIdLista),
                                                   QStringLiteral("Nombre"), QStringLiteral("IdLista"), Variant(8),
                                                   QString(), true, false)
                                       .toString();
            LblLista->setText(QStringLiteral("Lista: ") + pIdLista + QLatin1Char(' ') + nombre);
        },
        [&] { Campo(QStringLiteral("TasaIVA"))->setText(OperatorText(Variant(AlicuotaIva))); },
        [&] {
            // Only the first three description labels are cleared.
            for (int i = 0; i < 3; ++i)
                TxtDesc[i]->clear();
        },
        [&] {
            for (QCheckBox* c : ChkFields)
                c->setChecked(false);
        },
        [&] {
            // Resets the status line and clears Grabando.
            FondoProceso(Qt::white);
            Proceso(QString());
            Grabando = false;
        },
        [&] {
            // The amounts start at zero for the new article.
            PrecioActual = Money();
            CostoActual = Money();
            UtilidadActual = Money();
        },
    };
    runSteps(ErrorMode::Skip, nullptr, pasos);
}

// Reads the cost, price, rate and margin fields into the calculation and writes back only the
// results it returns. The second parameter is not used.
void FrmArtAlta::CalcularPrecios(QString Campo_, const QString&, bool Recalcular)
{
    UtilidadesComunes& u = gUtilidades();
    Articulos::EntradaPrecios e;
    e.Campo = Campo_;
    e.Recalcular = Recalcular;
    e.Costo = u.TextoAMoneda(Campo(QStringLiteral("Costo"))->text());
    e.Precio = u.TextoAMoneda(Campo(QStringLiteral("Precio"))->text());
    e.TasaIva = u.TextoAMoneda(Campo(QStringLiteral("TasaIVA"))->text());
    e.Utilidad = u.TextoAMoneda(Campo(QStringLiteral("Utl_P1"))->text());
    // A partially checked box counts as exempt.
    e.Exento = Casilla(QStringLiteral("Exento"))->checkState() != Qt::Unchecked;
    e.PreciosConIva = PreciosConIva;
    // Piva is filled from the setting only when the field's rate is zero.
    if (e.TasaIva == Money())
        e.Piva = u.TextoAMoneda(Ajuste(QStringLiteral("PIVA")));
    const Articulos::ResultadoPrecios r = Articulos::CalcularPrecios(e, Fmt);
    // Each result is optional, and only the results that are present are written. A field or
    // amount without a result keeps what it had.
    if (r.TextoPrecio)
        PonerTexto(Campo(QStringLiteral("Precio")), *r.TextoPrecio);
    if (r.PrecioActual)
        PrecioActual = *r.PrecioActual;
    if (r.TextoUtilidad)
        PonerTexto(Campo(QStringLiteral("Utl_P1")), *r.TextoUtilidad);
    if (r.UtilidadActual)
        UtilidadActual = *r.UtilidadActual;
}
