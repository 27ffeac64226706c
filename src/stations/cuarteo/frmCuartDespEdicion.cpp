// Correcting recorded output: one grid row at a time ("Reimprimir/Modificar"
// stores the row's corrections before reprinting its label) and, in edit mode, a
// whole run ("Confirmar Modificacion" writes the grid back and stamps the lots).
#include "frmCuartDesp.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "stations/romaneo/FinalizacionTropas.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// The article code of a grid row's "Articulo" cell ("code - description"),
// right-aligned in the 25 characters the output rows store it in.
QString codigoArticulo(const QString& articulo)
{
    const int guion = articulo.indexOf(QStringLiteral(" - "));
    const QString codigo = guion < 0 ? articulo : articulo.left(guion);
    return gUtilidades().AlinearDerecha(codigo.trimmed(), Variant(25));
}

// A cell as a text literal; a blank cell is NULL, so a value the row never had
// is not stored as an empty text.
QString textoONulo(const QString& celda)
{
    const QString t = celda.trimmed();
    return gDB().SQLValue(t.isEmpty() ? Variant::null() : Variant(t));
}

QString numero(const QString& celda)
{
    return gDB().SQLValue(Variant(celda), QStringLiteral("@"));
}

} // namespace

void frmCuartDesp::cmdConfirmar_Click()
{
    if (!Edita) {
        close();
        return;
    }
    // A value still open in the cell editor belongs to the grid being confirmed.
    if (txtEdit->isVisible()) {
        cerrarEditor(MSFlexGrid5->Row(), MSFlexGrid5->Col(), true);
        if (CampoInvalido)
            return;
    }
    // A refused write keeps the grid as corrected, so the operator can mend it
    // and confirm again; the lots are stamped only once the run is stored.
    if (!grabarGrilla())
        return;
    inicializaGrid();
    ui::MsgBox(QStringLiteral("Finalizado correctamente!"), ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"));
    ModificaFinalizacion();
    MensajeFinalizado();
    cmdConfirmar->setEnabled(false);
    Inicializa();
}

bool frmCuartDesp::grabarGrilla()
{
    qint64 preparacion = 0;
    if (!numeroPreparacion(&preparacion)) {
        ui::MsgBox(QStringLiteral("La orden de produccion '") + campo(QStringLiteral("IdPreparacion"))->text()
                       + QStringLiteral("' no es un numero valido"),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
        return false;
    }
    GrillaFlex* g = MSFlexGrid5;
    DB_Dll& db = gDB();
    TransaccionGuardada transaccion(db);
    auto rechazada = [&] { return Rechazada(db, &transaccion, AvisoRechazo::Critico()); };

    transaccion.Iniciar();
    if (rechazada())
        return false;
    enviarUsuarioSesion();

    // Rows are kept by identity: the run number, the piece key, the packing mark
    // and the registration time of a stored row are never rewritten.
    std::vector<qint64> enGrilla;
    for (int r = 1; r < g->Rows(); ++r) {
        qint64 id = 0;
        const bool guardada = idDeFila(r, &id);
        if (guardada)
            enGrilla.push_back(id);
        const bool completa = !g->TextMatrix(r, 0).trimmed().isEmpty() && !g->TextMatrix(r, 1).trimmed().isEmpty()
                              && gUtilidades().TextoAMoneda(g->TextMatrix(r, 2)) > Money();
        if (!completa)
            continue;
        const QString planilla = numero(g->TextMatrix(r, 4));
        const QString tropa = numero(g->TextMatrix(r, 3));
        const QString secuencia = QString::number(r); // renumbered by grid position
        const QString kg = numero(g->TextMatrix(r, 2));
        const QString articulo = db.SQLValue(Variant(codigoArticulo(g->TextMatrix(r, 1))));
        const QString elaboracion = textoONulo(g->TextMatrix(r, 7));
        const QString observaciones = textoONulo(g->TextMatrix(r, 10));
        if (guardada) {
            long afectadas = 0;
            db.EjecutaConsultaSQL(
                QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDPLANILLA = ") + planilla + QStringLiteral(", IDTROPA = ")
                    + tropa + QStringLiteral(", ORDEN = 0, SECUENCIA = ") + secuencia + QStringLiteral(", KG = ") + kg
                    + QStringLiteral(", IDARTICULO = ") + articulo + QStringLiteral(", FECHAELABORACION = ") + elaboracion
                    + QStringLiteral(", OBSERVACIONES = ") + observaciones + QStringLiteral(" WHERE id = ")
                    + QString::number(id)
                    // A row the grid shows as free must still be free: the packing
                    // station may have taken it since the run was loaded.
                    + (filaEmpacada(r) ? QString() : RegistroPesada::CondicionSinEmpacar()),
                &afectadas);
            if (rechazada())
                return false;
            if (afectadas < 1) {
                transaccion.Deshacer();
                avisarPiezaEmpacada(r, QStringLiteral("modificar"));
                return false;
            }
        } else {
            db.EjecutaConsultaSQL(
                QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION,IDPLANILLA,IDTROPA,ORDEN,SECUENCIA,KG,"
                               "IDARTICULO,FECHAELABORACION,FECHAALTA,ClaveRomaneo,OBSERVACIONES) VALUES (")
                + QString::number(preparacion) + QStringLiteral(",") + planilla + QStringLiteral(",") + tropa
                + QStringLiteral(",0,") + secuencia + QStringLiteral(",") + kg + QStringLiteral(",") + articulo
                + QStringLiteral(",") + elaboracion + QStringLiteral(",") + db.SQLValue(Variant(ModGlobal::FechaServidor()))
                + QStringLiteral(",''," ) + observaciones + QStringLiteral(")"));
            if (rechazada())
                return false;
        }
    }
    // Only rows the operator removed from this grid are deleted: rows recorded by
    // another station meanwhile, or never shown, are not the grid's to remove.
    for (qint64 id : m_filasQuitadas) {
        if (std::find(enGrilla.begin(), enGrilla.end(), id) != enGrilla.end())
            continue;
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MV_TROPA_CUARTEODESP WHERE id = ") + QString::number(id)
                              + RegistroPesada::CondicionSinEmpacar());
        if (rechazada())
            return false;
    }
    transaccion.Confirmar();
    if (rechazada())
        return false;
    m_filasQuitadas.clear();
    return true;
}

void frmCuartDesp::ModificaFinalizacion()
{
    // The day is the FECHA field's, today's server date: a text that is no date
    // reaches the correction as an invalid day, which it refuses.
    QDateTime fecha;
    parseDate(campo(QStringLiteral("fecha"))->text(), &fecha);
    FinalizacionTropas(gDB()).ModificaFinalizacion(fecha.date());
}

void frmCuartDesp::ModificarUno()
{
    GrillaFlex* g = MSFlexGrid5;
    const int r = g->Row();
    qint64 id = 0;
    if (!idDeFila(r, &id))
        return;
    // An empty or mistyped weight only reprints: deleting takes an explicit 0.
    Money peso;
    if (!parseAmount(campo(QStringLiteral("kilos"))->text().trimmed(), &peso))
        return;
    const bool borrar = peso == Money();
    const QString pesoTexto = RegistroPesada::TextoPeso(peso);
    const QString observaciones = g->TextMatrix(r, 10);
    // The lot and sheet of the input piece on show; without one the row keeps its own.
    qint64 planilla = 0;
    qint64 tropa = 0;
    const bool conPlanilla = parseWholeNumber(lblplanilla->text(), &planilla);
    const bool conTropa = parseWholeNumber(lbltropa->text(), &tropa);

    QString sql;
    if (borrar) {
        if (filaEmpacada(r)) {
            avisarPiezaEmpacada(r, QStringLiteral("eliminar"));
            return;
        }
        if (!ConfirmarBorrado())
            return;
        sql = QStringLiteral("\r\n delete   V_MV_TROPA_CUARTEODESP    where id = ") + QString::number(id);
    } else {
        if (pesoFueraDeLimites(peso))
            return;
        sql = QStringLiteral("\r\n update   V_MV_TROPA_CUARTEODESP set   KG = ")
              + gDB().SQLValue(Variant(pesoTexto), QStringLiteral("@")) + QStringLiteral(" , IDARTICULO = ")
              + gDB().SQLValue(Variant(codigoArticulo(g->TextMatrix(r, 1)))) + QStringLiteral(",  OBSERVACIONES =  ")
              + textoONulo(observaciones);
        if (conPlanilla)
            sql += QStringLiteral(",  idplanilla =  ") + QString::number(planilla);
        if (conTropa)
            sql += QStringLiteral(",  idtropa =  ") + QString::number(tropa);
        sql += QStringLiteral("  where id = ") + QString::number(id);
    }
    enviarUsuarioSesion();
    long afectadas = 0;
    gDB().EjecutaConsultaSQL(sql + RegistroPesada::CondicionSinEmpacar(), &afectadas);
    if (Rechazada(gDB(), nullptr, AvisoRechazo::Critico()))
        return;
    if (afectadas < 1) {
        avisarPiezaEmpacada(r, borrar ? QStringLiteral("eliminar") : QStringLiteral("modificar"));
        return;
    }
    if (borrar) {
        g->setTextMatrix(r, 9, QStringLiteral("0"));
        g->setTextMatrix(r, 1, QString());
    }
    g->setTextMatrix(r, 10, observaciones);
    g->setTextMatrix(r, 2, pesoTexto);
    if (conPlanilla)
        g->setTextMatrix(r, 4, QString::number(planilla));
    if (conTropa)
        g->setTextMatrix(r, 3, QString::number(tropa));
}
