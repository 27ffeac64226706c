// The article screen's field validation (the checks themselves are
// ValidacionArticulo's: the screen shows what they answer), its F5 lookup and
// the descriptions of the related codes.
#include "FrmArtAlta.h"
#include "ValidacionArticulo.h"
#include "data/DB_Dll.h"
#include "data/EventosDiferidos.h"
#include "data/ModGlobal_Datos.h"
#include "data/TratarError.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/SubConsultaLike.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/ui/Dialogs.h"
#include "startup/ConfiguracionGlobal.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Right-aligns the trimmed text to the given width through AlinearDerecha; the article lookup
// below uses a width of 25, the width its code is compared at in V_MA_ARTICULOS.
QString Alinear(const QString& texto, int ancho)
{
    return gUtilidades().AlinearDerecha(texto.trimmed(), Variant(qint64(ancho)));
}

// Case-insensitive, so a field tagged "FECHA" matches "Fecha".
bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

// Runs ValidacionArticulo's checks on one field, shows the answer, and leaves HayError set on
// failure so callers such as txtfields_KeyDown and CmdMaestro_Click stop before moving the focus
// on.
void FrmArtAlta::CampoValida(QLineEdit* Texto)
{
    // Cleared first, so an earlier field's failure does not block this one.
    HayError = false;
    DB_Dll& db = gDB();
    // One event pump for the field's lookups, not a repaint after each of them.
    EventosDiferidos eventos(db);
    const QString campo = Texto->property(arreglo::kCampoDatos).toString();
    const QString texto = Texto->text();
    ValidacionArticulo::Respuesta r;
    // After a bar code: the price, or the description of a bar code no article has.
    QLineEdit* siguiente = Campo(QStringLiteral("Precio"));
    // The steps run in order under one error handler: a step that throws skips the rest, so a
    // failed validation neither downloads a picture nor moves the focus.
    const std::vector<Step> pasos = {
        [&] {
            const ValidacionArticulo::Estado estado{Grabando,       ArticuloExiste, CostoActual, PrecioActual,
                                                    Campo(QStringLiteral("cuentaproveedor"))->text(), &lrcsArticulo,
                                                    &rsTabla};
            r = ValidacionArticulo(db, ModGlobal::EsAlicuotaIVA).Validar(campo, texto, estado);
            // May point siguiente at the description box (a bar code no article has), which the
            // third step then focuses instead of the price.
            MostrarValidacion(Texto, r, siguiente);
        },
        [&] {
            // A picture is fetched only after a bar-code answer, while the box shows none and the
            // download option is ticked.
            if (r.barra && PicLogo->pixmap().isNull() && ChkBuscarImagen->isChecked())
                DescargarImagen();
        },
        [&] {
            if (r.barra)
                enfocar(siguiente);
        },
    };
    const StepsOutcome salida = runSteps(ErrorMode::Dialog, db.ManejadorTratamientoErrores(QStringLiteral("CAMPO_VALIDA")), pasos);
    if (!salida.completed) {
        HayError = true; // the operator left the validation: the field is not confirmed
        return;
    }
    // A refusal is shown after the steps, so its message follows anything the validation
    // displayed.
    if (r.rechazo) {
        HayError = true;
        r.rechazo->Mostrar();
        // The operator stays in the field refused, its text selected whole: a
        // code scanned again replaces it instead of running on from it.
        enfocarRechazado(Texto);
    }
}

// Applies each optional part of the answer in turn; a bar code that finds an article loads it and
// returns at once, so the answer's other parts are not applied.
void FrmArtAlta::MostrarValidacion(QLineEdit* Texto, const ValidacionArticulo::Respuesta& r, QLineEdit*& siguiente)
{
    using Barra = ValidacionArticulo::Barra;
    const QString campo = Texto->property(arreglo::kCampoDatos).toString();
    if (r.barra == Barra::Hallada) {
        // While this object lives, reads are joined and Proceso texts are held; its destructor
        // clears m_leido and shows the last held text.
        LecturaConjunta juntos(*this);
        MostrarArticuloExistente();
        return;
    }
    if (r.barra == Barra::Nueva) {
        // The master catalogue may know the bar code.
        const QString descripcion = ObtenerDescMaestra(Texto->text());
        if (!descripcion.isEmpty())
            Campo(QStringLiteral("Descripcion"))->setText(descripcion);
        else if (!ChkLimpiar->isChecked())
            Campo(QStringLiteral("Descripcion"))->clear();
        else {
            Campo(QStringLiteral("IdArticulo"))->clear();
            ValidacionArticulo::AvisoSinDescripcion().Mostrar();
        }
        siguiente = Campo(QStringLiteral("Descripcion"));
    }
    // Reached only for a bar-code answer other than Hallada: the article is treated as new.
    if (r.barra) {
        ArticuloNuevo = true;
        ArticuloExiste = false;
    }
    if (r.recalcular)
        CalcularPrecios(campo, *r.recalcular, r.recalcularTodo);
    if (r.costo)
        CostoActual = *r.costo;
    if (r.precio)
        PrecioActual = *r.precio;
    // A found description goes to both the label and the box; a new code without one sends the
    // focus into the box so its description can be typed.
    if (r.descripcion || r.codigoNuevo) {
        QLineEdit* caja = Descripcion(campo);
        const int l = gAyudanteCampos().CampoPorNombre(campo, lblDesc);
        if (r.descripcion && l >= 0)
            lblDesc[l]->setText(*r.descripcion);
        if (r.descripcion && caja)
            caja->setText(*r.descripcion);
        else if (caja)
            enfocar(caja); // a new code: its description is typed there
    }
    if (r.pesable)
        if (QCheckBox* pesable = Casilla(QStringLiteral("pesable")))
            pesable->setChecked(*r.pesable);
    // The account is written back after VerRelacion and the focus is sent to the supplier field.
    if (r.cuenta) {
        Texto->setText(*r.cuenta);
        if (r.proveedor) {
            VerRelacion();
            Texto->setText(*r.cuenta);
            EnfocaProveedor();
        }
    }
    if (r.aviso)
        r.aviso->Mostrar();
}

// Copies the row into the fields, refreshes the related descriptions, then puts the first three
// labels' text into their description boxes.
void FrmArtAlta::MostrarArticuloExistente()
{
    AsignarDatos();
    VerRelacion();
    for (int i = 0; i < 3; ++i)
        PonerTexto(TxtDesc[i], lblDesc[i]->text());
    ArticuloNuevo = false;
    ArticuloExiste = true;
}

void FrmArtAlta::VerRelacion()
{
    // Called without a row, each relation's value is its field's current text; an empty value
    // shows "..." and no lookup runs.
    for (const RelacionCampo& r : RelacionesCampos()) {
        if (r.valor.isEmpty()) {
            r.etiqueta->setText(QStringLiteral("..."));
            continue;
        }
        // Taken from the joint reading when it holds the value, otherwise read from the table.
        const QString valor = DescripcionRelacionada(r);
        r.etiqueta->setText(valor);
        r.etiqueta->setToolTip(valor);
    }
}

void FrmArtAlta::EnfocaProveedor()
{
    runSteps(ErrorMode::Skip, {}, {[this] { enfocar(Campo(QStringLiteral("cuentaproveedor"))); }});
}

// F5 on the field last focused (CampoActual); a field without a Tag has no lookup.
void FrmArtAlta::ConsultarCampo()
{
    if (CampoActual < 0 || CampoActual >= int(txtfields.size()))
        return;
    QLineEdit* actual = txtfields[CampoActual];
    QString tag = actual->property("Tag").toString();
    if (tag.isEmpty())
        return;
    QString valor;
    bool seguir = true;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("Consultar")),
             {[&] {
                  // An article chosen in the lookup is read back by its code; when found, the
                  // article is loaded in one joint reading and seguir stops the second step from
                  // validating it again.
                  if (Es(tag, "V_MA_ARTICULOS")) {
                      QString entidad = QStringLiteral("V_MA_Articulos");
                      QString texto;
                      ModGlobal::SubConsultaLike(entidad, texto, valor);
                      valor = valor.trimmed();
                      if (!valor.isEmpty()
                          && gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), Alinear(valor, 25),
                                                 QStringLiteral("IDARTICULO"), &lrcsArticulo, Variant(8), QString(), true)) {
                          LecturaConjunta juntos(*this);
                          const QString barra =
                              gUtilidades().ValorATexto(lrcsArticulo.Fields(QStringLiteral("codigobarra")).Value());
                          Campo(QStringLiteral("Codigo"))->setText(barra);
                          MostrarArticuloExistente();
                          if (!actual->isReadOnly()) // the article's own code is never overwritten
                              actual->setText(barra.trimmed());
                          seguir = false;
                          return;
                      }
                      // The article code field is read-only, and a chosen article that
                      // no longer exists is a cancelled lookup.
                      valor.clear();
                  } else {
                      QString descripcion, extra, filtro;
                      Def_QConsulta::ConsultaTabla(tag, descripcion, valor, extra, true, filtro);
                  }
              },
              [&] {
                  // Nothing is written for an empty answer, a COMPROBANTES tag or a read-only
                  // field; otherwise the value (trimmed except for dates) is set and a key code 13
                  // is passed, so the field validates and moves on as if confirmed by hand.
                  if (!seguir || valor.trimmed().isEmpty() || Es(tag, "COMPROBANTES") || actual->isReadOnly())
                      return;
                  actual->setText(Es(tag, "Fecha") ? valor : valor.trimmed());
                  txtfields_KeyDown(CampoActual, 13, 0);
              }});
}
