// The entry fields' validation, keyed by data-field name, and the piece key: the
// gate through which a half carcass of the slaughter list enters a run.
#include "frmCuartDesp.h"
#include "stations/comun/ClaveRomaneo.h"
#include "stations/comun/ValidacionPieza.h"
#include "stations/devices/ControlesPieza.h"
#include "data/DB_Dll.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QLabel>
#include <QLineEdit>

namespace {

QString texto(const ado::Recordset& rs, const char* columna)
{
    return OperatorText(rs.Fields(QString::fromLatin1(columna)).Value());
}

} // namespace

void frmCuartDesp::rechazar(const QString& mensaje)
{
    m_mensaje = mensaje;
    CampoInvalido = true;
    throw LeaveProcedure{};
}

void frmCuartDesp::CampoValida(QLineEdit* Texto)
{
    CampoInvalido = false;
    m_mensaje.clear();
    const QString nombre = arreglo::campoDeDatos(Texto).trimmed();
    auto es = [&](const char* n) { return nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };

    std::vector<Step> pasos;
    if (es("IdPreparacion")) {
        pasos = {[&] { CmdIniciar_Click(); }};
    } else if (es("Pieza")) {
        validarPieza(); // runs its own steps under the same handler
    } else if (es("kgp")) {
        pasos = {[&] { validarLimitesPeso(Texto); }};
    } else if (es("Kilos")) {
        // The recording makes its own limit test.
        pasos = {[&] { CmdAgregar_Click(); }};
    } else if (es("KilosAnimal")) {
        pasos = {
            [&] { validarLimitesPeso(Texto); },
            [&] { Diferencia(); },
            [&] { CmdOtro_Click(); },
            [&] {
                txtfields[0]->clear();
                enfocar(txtfields[0]);
            },
        };
    } else if (es("Categoria")) {
        pasos = {[&] {
            const QString codigo = Texto->text().trimmed();
            if (codigo.isEmpty())
                return;
            ado::Recordset rs;
            if (!gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), codigo, QStringLiteral("idarticulo"), &rs, Variant(8)))
                rechazar(QStringLiteral("El articulo ingresado no existe!"));
            lblCategoria->setText(texto(rs, "Descripcion"));
        }};
    }
    if (!pasos.empty())
        validar(pasos);

    if (CampoInvalido && !m_mensaje.isEmpty()) {
        ui::MsgBox(m_mensaje, ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso al operador..."));
        m_mensaje.clear();
        enfocarRechazado(Texto);
    }
}

void frmCuartDesp::validar(const std::vector<Step>& pasos)
{
    // Error 5 is passed over silently; any other failure asks the suite's error
    // dialog, and leaving it marks the field invalid without a box of its own.
    const StepsOutcome r = runSteps(ErrorMode::Dialog,
                                    [](const RuntimeError& e) { return e.Number() == 5 ? int(Answer::Ignore) : dialogoError(e); },
                                    pasos);
    if (!r.completed)
        CampoInvalido = true;
}

void frmCuartDesp::validarLimitesPeso(QLineEdit* Texto)
{
    // The same limits, and messages, as the recording of a piece.
    const std::vector<Rechazo> avisos = registroPesada().AvisosLimites(Texto->text());
    if (!avisos.empty())
        rechazar(avisos.front().texto);
}

ControlesPieza frmCuartDesp::controlesPieza()
{
    return {lbltropa,          lblplanilla, lblLado,    lblSecuencia, lblKg,       lblKGTot[0], lblCategoriaTropa,
            LblEspecie,        lblDetalle,  LblFhFaena, lblIdSTock,   campo(QStringLiteral("IDTROPA")), txtfields[5]};
}

void frmCuartDesp::validarPieza()
{
    // The key is always read from the piece field, whichever field was confirmed.
    QLineEdit* pieza = txtfields[0];
    ValidacionPieza::Resultado r;

    // A refused key leaves the detail area as it was: the next confirmation then
    // still records from the piece that was shown.
    const DetallePieza antes = detallePieza();
    m_unionRechazada = false;

    validar({
        [&] {
            r = ValidacionPieza(gDB(), DescripcionEstacion::Cuarteo())
                    .Validar(pieza->text(), campo(QStringLiteral("IdPreparacion"))->text());
        },
        [&] {
            // The piece on show: the one accepted, or one refused while its lot's
            // slaughter list is still open (that lot is the one to close).
            if (!r.detalle)
                return;
            controlesPieza().mostrar(*r.detalle);
        },
        [&] {
            if (r.rechazo)
                rechazar(r.rechazo->texto);
            // The check itself failed and the operator went on: nothing was read.
            if (!r.detalle)
                throw LeaveProcedure{};
        },
        [&] { CmdOtro_Click(); },
        [&] { Diferencia(); },
        [&] {
            pieza->clear();
            enfocar(pieza);
        },
    });
    if ((CampoInvalido && !r.detalle) || m_unionRechazada)
        restaurarDetalle(antes);
}

std::vector<QWidget*> frmCuartDesp::controlesDetalle() const
{
    return {lbltropa,  lblplanilla, lblLado,     lblSecuencia, lblKg,        lblCategoriaTropa, LblEspecie,
            lblDetalle, LblFhFaena, lblIdSTock, lblKGTot[0], lblKGTot[1], txtfields[5],      txtfields[7]};
}

frmCuartDesp::DetallePieza frmCuartDesp::detallePieza() const
{
    DetallePieza d;
    for (QWidget* w : controlesDetalle()) {
        if (auto* l = qobject_cast<QLabel*>(w))
            d.textos.push_back(l->text());
        else if (auto* t = qobject_cast<QLineEdit*>(w))
            d.textos.push_back(t->text());
    }
    return d;
}

void frmCuartDesp::restaurarDetalle(const DetallePieza& d)
{
    const std::vector<QWidget*> controles = controlesDetalle();
    for (std::size_t i = 0; i < controles.size() && i < d.textos.size(); ++i) {
        if (auto* l = qobject_cast<QLabel*>(controles[i]))
            l->setText(d.textos[i]);
        else if (auto* t = qobject_cast<QLineEdit*>(controles[i]))
            t->setText(d.textos[i]);
    }
}

QString frmCuartDesp::obtieneClaveRomaneo(double idtropa, double IdPLanilla, double secuencia, const QString& lado)
{
    return ::obtieneClaveRomaneo(gDB(), idtropa, IdPLanilla, secuencia, lado);
}

void frmCuartDesp::Diferencia()
{
    // The weights are read with the same amount rule as every other weight.
    try {
        const Money pieza = gUtilidades().TextoAMoneda(lblKGTot[0]->text());
        const Money actual = gUtilidades().TextoAMoneda(txtfields[5]->text());
        lblKGTot[1]->setText(OperatorText(Variant(pieza - actual)));
    } catch (...) {
    }
}
