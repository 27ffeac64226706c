// The entry fields of the occasional-customer screen: validation by data-field
// name, focus and key handling, the F5 lookup and the as-you-type list.
#include "FrmCliEventual.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/TratarError.h"
#include "lookup/BusquedaCodigo.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Rt_BusquedaCodigo.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "startup/Dll_Display.h"
#include "startup/DocumentoCUIT.h"
#include "platform/runtime/TextoSinMayusculas.h"
#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace {

// The row of `tabla` whose trimmed `campo` equals the trimmed value: the columns
// asked for, as text; nullopt when there is none.
std::optional<QStringList> fila(const QString& tabla, const QString& campo, const QString& valor, const QStringList& columnas)
{
    ado::Recordset rs;
    DB_Dll& db = gDB();
    if (!db.ExisteEnTabla(tabla, valor, campo, &rs, Variant(8), QString(), true))
        return std::nullopt;
    QStringList r;
    for (const QString& c : columnas)
        r << gUtilidades().ValorATexto(rs.Fields(c).Value());
    db.CierraRecordset(rs);
    return r;
}

} // namespace

void FrmCliEventual::CampoValida(QLineEdit* Texto)
{
    const QString valor = Texto->text().trimmed();
    m_fallo = false;
    const QString nombre = arreglo::campoDeDatos(Texto);
    const QStringList descripcion = {QStringLiteral("Descripcion")};
    QString mensaje;
    const auto detalle = [this](int i, const QString& texto) { lblDetalle[std::size_t(i)]->setText(texto); };

    if (IgualSinMayusculas(nombre, "PROVINCIA")) {
        if (valor.isEmpty())
            return;
        if (const auto f = fila(QStringLiteral("TA_ESTADOS"), QStringLiteral("Codigo"), valor, descripcion)) {
            detalle(1, f->at(0));
        } else {
            detalle(1, QStringLiteral("..."));
            m_fallo = true;
            mensaje = QStringLiteral("La Provincia ingresada no existe");
        }
    } else if (IgualSinMayusculas(nombre, "IVA")) {
        if (valor.isEmpty()) {
            detalle(3, QStringLiteral("..."));
            return;
        }
        if (const auto f = fila(QStringLiteral("TA_CONDIVA"), QStringLiteral("Codigo"), valor, descripcion)) {
            detalle(3, f->at(0));
            Campo(QStringLiteral("DOCUMENTOTIPO"))
                ->setText(valor == QLatin1String("3") ? QStringLiteral("3") : ModGlobal::CodigoTipoDocCUIT().trimmed());
        } else {
            m_fallo = true;
            detalle(3, QStringLiteral("..."));
            mensaje = QStringLiteral("La condicion de Iva ingresada no existe");
        }
    } else if (IgualSinMayusculas(nombre, "CPOSTAL")) {
        if (valor.isEmpty())
            return;
        if (const auto f = fila(QStringLiteral("ta_codigospostales"), QStringLiteral("cp"), valor,
                                {QStringLiteral("Localidad"), QStringLiteral("idProvincia")})) {
            QLineEdit* localidad = Campo(QStringLiteral("LOCALIDAD"));
            if (localidad->text().trimmed().isEmpty() && !f->at(0).isEmpty())
                localidad->setText(f->at(0));
            QLineEdit* provincia = Campo(QStringLiteral("PROVINCIA"));
            if (provincia->text().trimmed().isEmpty())
                provincia->setText(f->at(1));
        }
    } else if (IgualSinMayusculas(nombre, "DOCUMENTOTIPO")) {
        if (valor.isEmpty()) {
            detalle(0, QStringLiteral("..."));
        } else if (const auto f = fila(QStringLiteral("TA_TIPODOCUMENTO"), QStringLiteral("Codigo"), valor, descripcion)) {
            detalle(0, f->at(0));
        } else {
            m_fallo = true;
            detalle(0, QStringLiteral("..."));
            mensaje = QStringLiteral("El tipo de documento ingresado no existe");
        }
    }
    if (!mensaje.isEmpty()) {
        gCartel().CartelCerrar();
        LblProceso->setText(mensaje);
        m_campoRechazado = Texto;
        m_aceptaRechazado = nullptr;
    } else if (Texto == m_campoRechazado && valorAceptado(Texto)) {
        // The refused value was corrected: its refusal would now mislead.
        m_campoRechazado = nullptr;
        LblProceso->setText(QStringLiteral("..."));
    }
}

void FrmCliEventual::txtfields_GotFocus(int Index)
{
    QLineEdit* t = txtfields[std::size_t(Index)];
    m_actual = Index;
    m_pendiente[std::size_t(Index)] = true;
    if (!t->property("Tag").toString().trimmed().isEmpty())
        t->setSelection(0, int(t->text().trimmed().size()));
}

void FrmCliEventual::txtfields_LostFocus(int Index)
{
    QLineEdit* t = txtfields[std::size_t(Index)];
    QPalette p = t->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    t->setPalette(p);
}

void FrmCliEventual::txtfields_KeyPress(int Index, int& KeyAscii)
{
    gAyudanteCampos().FiltrarTecla(txtfields[std::size_t(Index)], KeyAscii);
}

void FrmCliEventual::txtfields_KeyDown(int Index, int KeyCode, int Shift)
{
    QLineEdit* t = txtfields[std::size_t(Index)];
    BusquedaCodigo1->TextoAnterior = t->text();
    if (!gAyudanteCampos().EsTeclaConfirmar(KeyCode))
        return;
    CampoValida(t);
    m_pendiente[std::size_t(Index)] = false;
    if (!m_fallo)
        gAyudanteCampos().SiguienteCampo(Variant(KeyCode));
    else
        enfocarRechazado(t); // the code refused stays, to be typed over
}

void FrmCliEventual::txtfields_KeyUp(int Index, int KeyCode, int Shift)
{
    // The list follows the text: a key that changed nothing (a move, Ctrl+A, the
    // release of a modifier) opens nothing, so a selection replaced by the next
    // keys is searched as they leave it.
    QLineEdit* t = txtfields[std::size_t(Index)];
    if (t->text() == BusquedaCodigo1->TextoAnterior)
        return;
    Rt_BusquedaCodigo::MostrarBusquedaCodigo(*BusquedaCodigo1, *t, KeyCode, QStringLiteral("0"));
}

void FrmCliEventual::txtfields_Validate(int Index)
{
    if (!m_pendiente[std::size_t(Index)])
        return;
    CampoValida(txtfields[std::size_t(Index)]);
    m_pendiente[std::size_t(Index)] = false;
}

void FrmCliEventual::BusquedaCodigo1_Elegido()
{
    if (m_actual < 0)
        return;
    QLineEdit* t = txtfields[std::size_t(m_actual)];
    t->setText(BusquedaCodigo1->CodigoElegido().trimmed());
    t->setFocus();
    txtfields_KeyDown(m_actual, 13, 0);
    BusquedaCodigo1->hide();
}

void FrmCliEventual::Consultar()
{
    if (m_actual < 0) {
        BusquedaCodigo1->hide();
        return;
    }
    // The field takes the focus back before the list hides, so it stays the current one.
    if (BusquedaCodigo1->isVisible())
        txtfields[std::size_t(m_actual)]->setFocus();
    BusquedaCodigo1->hide();
    QLineEdit* actual = txtfields[std::size_t(m_actual)];
    QString tabla = actual->property("Tag").toString();
    if (tabla.trimmed().isEmpty())
        return;
    QString descripcion, codigo, extra, filtro;
    const int indice = m_actual;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("Consultar")),
             {
                 [&] { Def_QConsulta::ConsultaTabla(tabla, descripcion, codigo, extra, true, filtro); },
                 [&] {
                     if (!IgualSinMayusculas(tabla, "TA_CODIGOSPOSTALES") || codigo.trimmed().isEmpty())
                         return;
                     actual->setText(codigo.trimmed());
                     if (const auto f = fila(QStringLiteral("ta_codigospostales"), QStringLiteral("cp"), codigo.trimmed(),
                                             {QStringLiteral("idProvincia")})) {
                         QLineEdit* provincia = Campo(QStringLiteral("PROVINCIA"));
                         provincia->setText(f->at(0).trimmed());
                         CampoValida(provincia);
                     }
                     Campo(QStringLiteral("LOCALIDAD"))->setText(extra);
                 },
                 [&] {
                     if (codigo.trimmed().isEmpty())
                         throw LeaveProcedure{};
                     actual->setText(codigo.trimmed());
                     txtfields_KeyDown(indice, 13, 0);
                 },
             });
}
