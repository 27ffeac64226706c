// The entry fields' validation, keyed by data-field name, and the piece key: the
// gate through which a half carcass of the slaughter list enters a run.
#include "frmCuartDesp.h"
#include "stations/comun/ClaveRomaneo.h"
#include "stations/comun/MarcasStock.h"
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
        enfocar(Texto);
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
    const Money peso = gUtilidades().TextoAMoneda(Texto->text().trimmed());
    if (peso < Money::fromDouble(PesoMinimo))
        rechazar(QStringLiteral("El kilaje ingresado es menor al minimo permitido!"));
    if (peso > Money::fromDouble(PesoMaximo))
        rechazar(QStringLiteral("El kilaje ingresado es mayor al maximo permitido!"));
}

void frmCuartDesp::validarPieza()
{
    // The key is always read from the piece field, whichever field was confirmed.
    QLineEdit* pieza = txtfields[0];
    QLineEdit* kilosAnimal = txtfields[5];
    ClaveRomaneo clave;
    ado::Recordset romaneo;
    ado::Recordset stock;
    QString tropa;
    QString planilla;

    // A refused key leaves the detail area as it was: the next confirmation then
    // still records from the piece that was shown.
    const DetallePieza antes = detallePieza();
    m_unionRechazada = false;
    bool conservarDetalle = false;

    validar({
        [&] {
            // A mistyped key gets its own message, not a conversion error.
            const QString escrita = pieza->text().trimmed();
            if (escrita.isEmpty())
                rechazar(QStringLiteral("debe informar la pieza"));
            try {
                clave = ClaveRomaneo::leer(escrita, objectName());
            } catch (const RuntimeError&) {
                rechazar(QStringLiteral("La identificacion de pieza '") + escrita
                         + QStringLiteral("' no es valida: una letra (D o I) seguida del numero de la pieza"));
            }
            gDB().AbrirRecordset(QStringLiteral("select * from v_mv_tropa_romaneo where id = ") + clave.idTexto(), romaneo);
        },
        [&] {
            if (romaneo.EOF_())
                rechazar(QStringLiteral("Pieza inexistente!"));
        },
        [&] {
            tropa = texto(romaneo, "idtropa");
            planilla = texto(romaneo, "IdPLanilla");
            lbltropa->setText(tropa);
            lblplanilla->setText(planilla);
            lblLado->setText(clave.lado);
            lblSecuencia->setText(texto(romaneo, "secuencia"));
            lblKg->setText(texto(romaneo, clave.esDerecho() ? "kgd" : "kgi"));
        },
        [&] {
            QLineEdit* lote = campo(QStringLiteral("IDTROPA"));
            if (lote->text().isEmpty())
                lote->setText(tropa);
        },
        [&] {
            kilosAnimal->setText(lblKg->text());
            lblKGTot[0]->setText(lblKg->text());
        },
        [&] {
            lblCategoriaTropa->setText(texto(romaneo, "Categoria"));
            const QString categoria = lblCategoriaTropa->text();
            auto articulo = [&](const char* columna) {
                return gDB()
                    .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), categoria, QString::fromLatin1(columna),
                                QStringLiteral("IDARTICULO"))
                    .toString();
            };
            LblEspecie->setText(articulo("IDRUBRO"));
            lblDetalle->setText(articulo("DESCRIPCION"));
        },
        [&] {
            gDB().AbrirRecordset(
                QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK WHERE IDTROPA = ")
                    + gDB().SQLValue(Variant(lbltropa->text()), QStringLiteral("@")) + QStringLiteral(" AND IDPLANILLA = ")
                    + gDB().SQLValue(Variant(lblplanilla->text()), QStringLiteral("@")) + QStringLiteral(" AND CATEGORIA = ")
                    + gDB().SQLValue(Variant(lblCategoriaTropa->text())) + QStringLiteral(" AND LADO = ")
                    + gDB().SQLValue(Variant(lblLado->text())) + QStringLiteral("  AND SECUENCIA = ")
                    + gDB().SQLValue(Variant(lblSecuencia->text()), QStringLiteral("@")),
                stock);
        },
        [&] {
            // This refusal keeps the piece on show: its lot is the one whose
            // slaughter list is still to be closed.
            conservarDetalle = stock.EOF_();
            if (stock.EOF_())
                rechazar(QStringLiteral("LA FAENA AUN NO ESTA FINALIZADA O NO EXISTE, DEBE FINALIZAR EL ROMANEO ANTES "
                                        "DE PROCESAR ESTA PIEZA"));
        },
        [&] {
            // A piece is taken while free or already in this run; a packing
            // order's mark, even under the same number, is someone else's.
            const QString remito = texto(stock, "NROREMITO");
            const QString tc = texto(stock, "TC");
            const QString preparacion = campo(QStringLiteral("IdPreparacion"))->text().trimmed();
            if (!MarcasStock::EsLibre(remito)
                && !MarcasStock::LaTiene(MarcasStock::Estacion::Cuarteo, remito, tc, preparacion))
                rechazar(MarcasStock::AvisoProcesada(MarcasStock::Tenedor(remito, tc)).texto);
        },
        [&] {
            lbltropa->setText(tropa.trimmed());
            lblplanilla->setText(planilla.trimmed());
            LblFhFaena->setText(texto(stock, "fecha").trimmed());
            lblIdSTock->setText(texto(stock, "ID").trimmed());
        },
        [&] {
            // An entry weight recorded earlier replaces the slaughter weight.
            const QString ingreso = texto(stock, "KgCuarteoIngreso");
            if (gUtilidades().TextoAMoneda(ingreso) > Money())
                kilosAnimal->setText(ingreso);
        },
        [&] { CmdOtro_Click(); },
        [&] { Diferencia(); },
        [&] {
            pieza->clear();
            enfocar(pieza);
        },
    });
    if ((CampoInvalido && !conservarDetalle) || m_unionRechazada)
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
