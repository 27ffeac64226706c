// The article screen's field validation, its F5 lookup and the descriptions of
// the related codes.
#include "FrmArtAlta.h"
#include "NumerosArticulo.h"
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

QString Alinear(const QString& texto, int ancho)
{
    return gUtilidades().AlinearDerecha(texto.trimmed(), Variant(qint64(ancho)));
}

bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

void FrmArtAlta::CampoValida(QLineEdit* Texto)
{
    HayError = false;
    QString mensaje;
    DB_Dll& db = gDB();
    // One event pump for the field's lookups, not a repaint after each of them.
    EventosDiferidos eventos(db);
    UtilidadesComunes& u = gUtilidades();
    const QString campo = Texto->property(arreglo::kCampoDatos).toString();
    const QString texto = Texto->text();
    std::vector<Step> pasos;
    const auto fallo = [&](const char* m) {
        mensaje = QString::fromUtf8(m);
        HayError = true;
    };

    // After a bar code: the price, or the description of a bar code no article has.
    QLineEdit* siguiente = Campo(QStringLiteral("Precio"));

    if (const std::optional<Rechazo> no = Articulos::NumeroNoValido(campo, texto)) {
        // A typed number that is none: neither the prices nor the remembered
        // values take it.
        mensaje = no->texto;
        HayError = true;
    } else if (Es(campo, "Codigo")) {
        pasos = {[&] {
                     if (texto.trimmed().isEmpty()) {
                         ArticuloNuevo = true;
                         ArticuloExiste = false;
                         return;
                     }
                     if (db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), Alinear(texto, 25),
                                          QStringLiteral("codigobarra"), &lrcsArticulo, Variant(8), QString(), true)) {
                         LecturaConjunta juntos(*this);
                         MostrarArticuloExistente();
                         return;
                     }
                     const QString descripcion = ObtenerDescMaestra(texto);
                     if (!descripcion.isEmpty())
                         Campo(QStringLiteral("Descripcion"))->setText(descripcion);
                     else if (!ChkLimpiar->isChecked())
                         Campo(QStringLiteral("Descripcion"))->clear();
                     else {
                         Campo(QStringLiteral("IdArticulo"))->clear();
                         ui::MsgBox(QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"),
                                    ui::vbInformation, QStringLiteral("Atenciòn"));
                     }
                     ArticuloNuevo = true;
                     ArticuloExiste = false;
                     siguiente = Campo(QStringLiteral("Descripcion"));
                 },
                 [&] {
                     if (PicLogo->pixmap().isNull() && ChkBuscarImagen->isChecked())
                         DescargarImagen();
                 },
                 [&] { enfocar(siguiente); }};
    } else if (Es(campo, "Utl_P1")) {
        pasos = {[&] {
            if (!Grabando)
                CalcularPrecios(campo, u.TextoAMoneda(texto).toPlainString(), true);
        }};
    } else if (Es(campo, "TasaIVA")) {
        pasos = {[&] {
            const Money v = u.TextoAMoneda(texto);
            if (texto.trimmed().isEmpty() || v.toDouble() == 0)
                return;
            if (v.toDouble() > 100 || v.toDouble() < 0)
                fallo("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
            else if (!ModGlobal::EsAlicuotaIVA(float(v.toDouble())))
                fallo("Alicuota de IVA no habilitada en configuración");
        }};
    } else if (Es(campo, "Costo") || Es(campo, "Precio")) {
        const bool costo = Es(campo, "Costo");
        pasos = {[&, costo] {
            if (texto.size() > 10)
                fallo(costo ? "Verifique el campo COSTO, limite 10 caracteres"
                            : "Verifique el campo precio, limite 10 caracteres");
            if (Grabando)
                return;
            Money& ultimo = costo ? CostoActual : PrecioActual;
            const Money valor = u.TextoAMoneda(texto);
            if (valor.toDouble() != ultimo.toDouble()) {
                CalcularPrecios(campo, texto, false);
                ultimo = valor;
            }
        }};
    } else if (Es(campo, "IdUnidad") || Es(campo, "IdTipo") || Es(campo, "IdRubro")) {
        const bool rubro = Es(campo, "IdRubro");
        const QString tabla = Es(campo, "IdUnidad") ? QStringLiteral("v_ta_unidad")
                              : rubro               ? QStringLiteral("v_ta_rubros")
                                                    : QStringLiteral("v_ta_tipoarticulo");
        pasos = {[&, tabla] {
                     // An empty code is nothing typed yet, not a new code: the focus
                     // stays where the operator takes it.
                     if (texto.trimmed().isEmpty())
                         return;
                     QLineEdit* caja = Descripcion(campo);
                     const int l = gAyudanteCampos().CampoPorNombre(campo, lblDesc);
                     if (db.ExisteEnTabla(tabla, texto, campo, &rsTabla, Variant(8), QString(), true)) {
                         const QString d = u.ValorATexto(rsTabla.Fields(QStringLiteral("Descripcion")).Value());
                         if (l >= 0)
                             lblDesc[l]->setText(d);
                         if (caja)
                             caja->setText(d);
                     } else if (caja) {
                         enfocar(caja);
                     }
                 },
                 [&, rubro] {
                     if (!rubro || texto.trimmed().isEmpty())
                         return;
                     ado::Recordset rs;
                     db.AbrirRecordset(QStringLiteral("select * from v_ta_rubros where idrubro = ")
                                           + db.SQLValue(Variant(Alinear(texto, 4))),
                                       rs);
                     if (rs.State() != ado::adStateClosed && !rs.EOF_())
                         if (QCheckBox* pesable = Casilla(QStringLiteral("pesable")))
                             pesable->setChecked(rs.Fields(QStringLiteral("pesable")).Value().toBool());
                     db.CierraRecordset(rs);
                 }};
    } else if (Es(campo, "CuentaProveedor")) {
        pasos = {[&] {
            if (texto.trimmed().isEmpty())
                return;
            QString cuenta = texto;
            ado::Recordset rs;
            bool porOpcional = false;
            if (!ModGlobal::ExisteCuenta(cuenta, rs, true, porOpcional)) {
                fallo("El Codigo Ingresado es inexistente!!!");
                return;
            }
            cuenta = u.ValorATexto(rs.Fields(QStringLiteral("Codigo")).Value());
            Texto->setText(cuenta);
            const QString vista = u.ValorATexto(rs.Fields(QStringLiteral("TipoVista")).Value()).trimmed();
            db.CierraRecordset(rs);
            if (!Es(vista, "PR") && !Es(vista, "CL")) {
                fallo("El Codigo Ingresado no Corresponde a un Proveedor ");
                return;
            }
            VerRelacion();
            Texto->setText(cuenta);
            EnfocaProveedor();
        }};
    } else if (Es(campo, "CodigoArtProveedor")) {
        pasos = {[&] {
            if (texto.trimmed().isEmpty())
                return;
            ado::Recordset rs;
            db.AbrirRecordset(QStringLiteral("select idarticulo from v_ma_articulos where cuentaproveedor= ")
                                  + db.SQLValue(Variant(Campo(QStringLiteral("cuentaproveedor"))->text()))
                                  + QStringLiteral(" and codigoartproveedor=") + db.SQLValue(Variant(Alinear(texto, 25))),
                              rs);
            const bool usado = rs.State() != ado::adStateClosed && !rs.EOF_();
            db.CierraRecordset(rs);
            if (usado && !ArticuloExiste)
                ui::MsgBox(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!\r\nEs solo un aviso, puede continuar"),
                           ui::vbInformation, QStringLiteral("Atencion"));
        }};
    }
    const StepsOutcome r = runSteps(ErrorMode::Dialog, db.ManejadorTratamientoErrores(QStringLiteral("CAMPO_VALIDA")), pasos);
    if (!r.completed) {
        HayError = true; // the operator left the validation: the field is not confirmed
        return;
    }
    if (HayError)
        ui::MsgBox(mensaje, ui::vbCritical, QStringLiteral("Aviso al operador..."));
}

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
    for (const RelacionCampo& r : RelacionesCampos()) {
        if (r.valor.isEmpty()) {
            r.etiqueta->setText(QStringLiteral("..."));
            continue;
        }
        const QString valor = DescripcionRelacionada(r);
        r.etiqueta->setText(valor);
        r.etiqueta->setToolTip(valor);
    }
}

void FrmArtAlta::EnfocaProveedor()
{
    runSteps(ErrorMode::Skip, {}, {[this] { enfocar(Campo(QStringLiteral("cuentaproveedor"))); }});
}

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
                  if (!seguir || valor.trimmed().isEmpty() || Es(tag, "COMPROBANTES") || actual->isReadOnly())
                      return;
                  actual->setText(Es(tag, "Fecha") ? valor : valor.trimmed());
                  txtfields_KeyDown(CampoActual, 13, 0);
              }});
}
