// Recording a weighed output piece of the run: "Confirma Pesada".
#include "frmCuartDesp.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr short kSecuenciaMaxima = 32767; // the sequence is a 16-bit number

} // namespace

QString frmCuartDesp::textoPeso(Money peso)
{
    QString texto = peso.toPlainString();
    return texto.replace(QLatin1Char('.'), Regional::current().decimal);
}

bool frmCuartDesp::pesoFueraDeLimites(Money peso)
{
    const bool menor = peso < Money::fromDouble(PesoMinimo);
    const bool mayor = peso > Money::fromDouble(PesoMaximo);
    // With the minimum above the maximum a weight between them breaks both.
    if (menor)
        ui::MsgBox(QStringLiteral("El kilaje ingresado es menor al minimo permitido!"), ui::vbOKOnly | ui::vbCritical,
                   QStringLiteral("Aviso"));
    if (mayor)
        ui::MsgBox(QStringLiteral("El kilaje ingresado es mayor al maximo permitido!"), ui::vbOKOnly | ui::vbCritical,
                   QStringLiteral("Aviso"));
    return menor || mayor;
}

short frmCuartDesp::UltimaSecuencia()
{
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("Select max(secuencia) as secuencia from V_MV_TROPA_CUARTEODESP where IDPREPARACION = ")
                             + gDB().SQLValue(Variant(campo(QStringLiteral("IdPreparacion"))->text()), QStringLiteral("@"))
                             + QStringLiteral(" "),
                         rs);
    qint64 siguiente = 1;
    if (!rs.EOF_()) {
        const Variant mayor = rs.Fields(QStringLiteral("secuencia")).Value();
        if (!mayor.isNull())
            siguiente = mayor.toLong() + 1;
    }
    gDB().CierraRecordset(rs);
    // A run full to the last number must not wrap round to negative sequences.
    if (siguiente > kSecuenciaMaxima)
        throw RuntimeError(6, QStringLiteral("Desbordamiento: la orden de produccion ya tiene ")
                                  + QString::number(kSecuenciaMaxima) + QStringLiteral(" piezas"),
                           objectName());
    return short(siguiente);
}

void frmCuartDesp::CmdAgregar_Click()
{
    // The connection lets window events run while it waits, so the button or the
    // weight field's Enter could start a second confirmation of the same weight.
    ui::ReentryGuard guardia(m_confirmando);
    if (!guardia.entered())
        return;

    QLineEdit* secuencia = txtfields[1];
    QLineEdit* kilos = txtfields[2];
    QLineEdit* producto = nullptr;
    QString codigo;
    QString fechaElaboracion;
    Money peso;
    QString pesoTexto;
    qint64 preparacion = 0;
    qint64 tropa = 0;
    qint64 planilla = 0;
    short numero = 0;
    qint64 identidad = 0;
    int fila = 0;
    ado::Recordset respuesta;
    // Every way out that did not commit rolls back: a refusal, the operator
    // leaving the error dialog, an unexpected failure.
    TransaccionGuardada transaccion(gDB());

    auto confirmar = [&] {
        transaccion.Confirmar();
        ExigirAceptada(gDB(), &transaccion);
    };

    std::vector<Step> pasos = {
        [&] { secuencia->setText(QString::number(UltimaSecuencia())); },
        [&] {
            producto = campo(QStringLiteral("Categoria"));
            codigo = producto->text();
        },
        [&] { fechaElaboracion = Format(Variant(ModGlobal::FechaServidor()), QStringLiteral("dd/mm/yyyy")); },
        [&] {
            if (!codigo.trimmed().isEmpty())
                return;
            ui::MsgBox(QStringLiteral("Debe informar el articulo!"), ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"));
            enfocar(producto);
            throw LeaveProcedure{};
        },
        // An unknown product is refused as the product field refuses it, before
        // anything is written.
        [&] {
            CampoValida(producto);
            if (CampoInvalido)
                throw LeaveProcedure{};
        },
        [&] {
            peso = gUtilidades().TextoAMoneda(kilos->text());
            pesoTexto = textoPeso(peso);
        },
        [&] {
            if (pesoFueraDeLimites(peso)) {
                enfocar(kilos);
                throw LeaveProcedure{};
            }
        },
        [&] { PesadaRegistrada = true; },
    };

    const std::vector<Step> nueva = {
        // The run, the lot and the sheet go into the statement as numbers.
        [&] {
            if (!numeroPreparacion(&preparacion)) {
                ui::MsgBox(QStringLiteral("La orden de produccion '") + campo(QStringLiteral("IdPreparacion"))->text()
                               + QStringLiteral("' no es un numero valido"),
                           ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
                throw LeaveProcedure{};
            }
        },
        [&] {
            if (!parseWholeNumber(lbltropa->text(), &tropa) || !parseWholeNumber(lblplanilla->text(), &planilla)) {
                ui::MsgBox(QStringLiteral("debe informar la pieza"), ui::vbOKOnly | ui::vbInformation);
                enfocar(txtfields[0]);
                throw LeaveProcedure{};
            }
        },
        [&] {
            transaccion.Iniciar();
            ExigirAceptada(gDB(), &transaccion);
        },
        // Taken inside the transaction, which holds the database's write lock, so
        // two stations recording in one run never share a number.
        [&] {
            numero = UltimaSecuencia();
            secuencia->setText(QString::number(numero));
        },
        [&] { enviarUsuarioSesion(); },
        [&] {
            DB_Dll& db = gDB();
            const QString insert =
                QStringLiteral(" INSERT INTO V_MV_TROPA_CUARTEODESP (IDPLANILLA,IDTROPA,ORDEN,KG,idArticulo,SECUENCIA, "
                               "FechaElaboracion, FechaAlta, ClaveRomaneo, idpreparacion) ")
                + QStringLiteral(" VALUES (") + QString::number(planilla) + QStringLiteral(",") + QString::number(tropa)
                + QStringLiteral(",0,") + db.SQLValue(Variant(pesoTexto), QStringLiteral("@")) + QStringLiteral(",")
                + db.SQLValue(Variant(gUtilidades().AlinearDerecha(codigo.trimmed(), Variant(25)))) + QStringLiteral(",")
                + db.SQLValue(Variant(numero), QStringLiteral("@")) + QStringLiteral(",")
                + db.SQLValue(Variant(fechaElaboracion)) + QStringLiteral(",")
                + db.SQLValue(Variant(ModGlobal::FechaServidor())) + QStringLiteral(",")
                + db.SQLValue(Variant(campo(QStringLiteral("pieza"))->text())) + QStringLiteral(",")
                + db.SQLValue(Variant(QString::number(preparacion))) + QStringLiteral(")");
            // The identity is asked in the insert's own batch: a server answers
            // SCOPE_IDENTITY() only for the batch that inserted the row.
            db.EjecutaConsultaSQL(insert + QStringLiteral("\r\nSELECT SCOPE_IDENTITY()"), nullptr, &respuesta);
            ExigirAceptada(db, &transaccion);
        },
        [&] {
            const bool conFila = respuesta.State() != 0 && !respuesta.EOF_();
            const Variant valor = conFila ? respuesta.Fields(0).Value() : Variant::null();
            if (!valor.isNull())
                identidad = valor.toLong();
            if (identidad > 0)
                return;
            const std::optional<ado::Error> error = PrimerError(gDB());
            const QString descripcion = error ? error->Description() : QString();
            transaccion.Deshacer();
            ui::MsgBox(QStringLiteral("No se pudo obtener el ID \r\n") + descripcion);
            throw LeaveProcedure{};
        },
        confirmar,
        [&] { AsignarDatos(long(identidad)); },
    };

    // Edit mode corrects the weight of the grid's current row.
    const std::vector<Step> correccion = {
        [&] {
            fila = MSFlexGrid5->Row();
            if (filaEmpacada(fila)) {
                avisarPiezaEmpacada(fila, QStringLiteral("modificar"));
                throw LeaveProcedure{};
            }
        },
        [&] {
            if (!idDeFila(fila, &identidad)) {
                ui::MsgBox(QStringLiteral("No hay ningún registro seleccionado"), ui::vbOKOnly | ui::vbExclamation);
                throw LeaveProcedure{};
            }
        },
        [&] {
            transaccion.Iniciar();
            ExigirAceptada(gDB(), &transaccion);
        },
        [&] { enviarUsuarioSesion(); },
        [&] {
            long afectadas = 0;
            gDB().EjecutaConsultaSQL(QStringLiteral(" update V_MV_TROPA_CUARTEODESP set kg = ")
                                         + gDB().SQLValue(Variant(pesoTexto), QStringLiteral("@"))
                                         + QStringLiteral(" where id = ") + QString::number(identidad)
                                         + condicionSinEmpacar(),
                                     &afectadas);
            ExigirAceptada(gDB(), &transaccion);
            // The packing station took the piece since the grid was loaded.
            if (afectadas < 1) {
                transaccion.Deshacer();
                avisarPiezaEmpacada(fila, QStringLiteral("modificar"));
                throw LeaveProcedure{};
            }
        },
        confirmar,
        [&] { MSFlexGrid5->setTextMatrix(fila, 2, pesoTexto); },
    };

    const std::vector<Step>& modo = Edita ? correccion : nueva;
    pasos.insert(pasos.end(), modo.begin(), modo.end());
    pasos.push_back([&] { Imprimir(qint32(identidad)); });
    pasos.push_back([&] { enfocar(kilos); });
    runSteps(ErrorMode::Dialog, &frmCuartDesp::dialogoError, pasos);
}

void frmCuartDesp::CmdAgregar_KeyPress(int KeyAscii)
{
    (void)KeyAscii;
    runSteps(ErrorMode::Skip, {}, {[&] { enfocar(txtfields[2]); }});
}
