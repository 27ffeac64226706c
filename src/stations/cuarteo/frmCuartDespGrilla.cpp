// The grid of recorded output pieces: the row appended after a confirmation, the
// highlighted row, what a click copies into the entry fields, and deleting a
// recorded piece.
#include "stations/comun/TotalesPesada.h"
#include "frmCuartDesp.h"
#include "stations/comun/TotalesPesada.h"
#include "controls/CeldasGrilla.h"
#include "controls/ColorVB.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QLabel>
#include <array>
#include <QLineEdit>

namespace {

constexpr quint32 kColorResaltado = 0x00FFFF; // yellow

// The output row's columns shown in grid columns 3 to 10.
const char* const kColumnasDesde3[] = {"idtropa",  "IdPLanilla", "TC", "IdComprobante", "FechaElaboracion",
                                       "fechaalta", "ID",         "observaciones"};

} // namespace

bool frmCuartDesp::filaEmpacada(int fila) const
{
    return fila >= 1 && CorreccionEstacion::Tomada(MSFlexGrid5->TextMatrix(fila, 6)); // row 0 holds the headings
}

Rechazo frmCuartDesp::avisoPiezaEmpacada(int fila, const QString& accion) const
{
    return correcciones().AvisoTomada(MSFlexGrid5->TextMatrix(fila, 1), accion);
}

void frmCuartDesp::avisarPiezaEmpacada(int fila, const QString& accion)
{
    avisoPiezaEmpacada(fila, accion).Mostrar();
}

bool frmCuartDesp::idDeFila(int fila, qint64* id) const
{
    return fila >= 1 && CorreccionEstacion::IdDe(MSFlexGrid5->TextMatrix(fila, 9), id);
}

std::optional<LineaMostrada> frmCuartDesp::lineaDeFila(int fila) const
{
    if (fila < 1 || fila >= MSFlexGrid5->Rows())
        return std::nullopt;
    return LineaMostrada::De(MSFlexGrid5->TextMatrix(fila, 9), MSFlexGrid5->TextMatrix(fila, 0),
                             MSFlexGrid5->TextMatrix(fila, 2));
}

void frmCuartDesp::AsignarDatos(long Identificacion)
{
    ado::Recordset rs;
    runSteps(ErrorMode::Skip, {}, {
        [&] { txtfields[1]->setText(QString::number(UltimaSecuencia())); },
        [&] {
            txtfields[2]->clear();
            m_pesoCopiado = false;
        },
        [&] { enfocar(txtfields[2]); },
        // After a run load only the fields are prepared; the grid stays as the
        // load wrote it.
        [&] {
            if (!PesadaRegistrada)
                throw LeaveProcedure{};
        },
        [&] {
            gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE id  = ")
                                     + QString::number(Identificacion),
                                 rs);
        },
        [&] {
            if (rs.EOF_())
                throw LeaveProcedure{};
        },
        [&] {
            GrillaFlex* g = MSFlexGrid5;
            auto texto = [&](const char* columna) { return OperatorText(rs.Fields(QString::fromLatin1(columna)).Value()); };
            (void)g;
            while (!rs.EOF_()) {
                // Trimmed as a reload writes it, so appended rows look alike.
                const QString codigo = texto("IdArticulo").trimmed();
                std::array<QString, 11> celdas;
                celdas[0] = texto("secuencia");
                celdas[1] = codigo + QStringLiteral(" - ")
                            + gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), codigo, QStringLiteral("Descripcion"),
                                               QStringLiteral("IDARTICULO"))
                                  .toString();
                celdas[2] = texto("kg");
                for (int c = 3; c < 11; ++c)
                    celdas[std::size_t(c)] = texto(kColumnasDesde3[c - 3]);
                agregarFila(celdas);
                rs.MoveNext();
            }
        },
    });
}

void frmCuartDesp::agregarFila(const std::array<QString, 11>& celdas)
{
    GrillaFlex* g = MSFlexGrid5;
    short r = short(g->Rows() - 1); // the empty last row
    if (r >= 1 && g->Cols() <= int(celdas.size())) {
        // Every cell of the row written at once: the views hear of it once.
        std::array<QStringView, 11> vistas;
        for (std::size_t c = 0; c < celdas.size(); ++c)
            vistas[c] = celdas[c];
        g->celdas().setTextosFila(r - 1, vistas.data(), int(vistas.size()));
    } else {
        for (int c = 0; c < 11; ++c)
            g->setTextMatrix(r, c, celdas[std::size_t(c)]);
    }
    // One move of the current cell to the new row's article.
    g->setCeldaActual(r, 1);
    g->setCellAlignment(1);
    g->setRows(g->Rows() + 1);
    g->MostrarCeldaCortada();
    if (prevRow != -1)
        DesmarcarFila(prevRow);
    ResaltarFila(r);
    prevRow = r;
}

void frmCuartDesp::mostrarRegistrada(const RegistroPesada::Resultado& r, const RegistroPesada::Pesada& pesada)
{
    // The fields ready for the next piece, as AsignarDatos leaves them, and the
    // row built from what was just inserted: nothing is read back.
    runSteps(ErrorMode::Skip, {}, {
        [&] { txtfields[1]->setText(QString::number(r.secuencia + 1)); },
        [&] {
            txtfields[2]->clear();
            m_pesoCopiado = false;
        },
        [&] { enfocar(txtfields[2]); },
        [&] {
            // Moving a local time costs a time-zone lookup: only when there is a
            // fraction (the server's time comes in whole seconds).
            const int fraccion = r.fechaAlta.time().msec();
            const QDateTime alta = fraccion == 0 ? r.fechaAlta : r.fechaAlta.addMSecs(-fraccion);
            std::array<QString, 11> celdas;
            celdas[0] = QString::number(r.secuencia);
            celdas[1] = pesada.producto.trimmed() + QStringLiteral(" - ") + r.descripcionProducto.value_or(QString());
            celdas[2] = r.pesoTexto.value_or(QString());
            celdas[3] = pesada.tropa.trimmed();
            celdas[4] = pesada.planilla.trimmed();
            celdas[7] = OperatorText(Variant(QDateTime(alta.date(), QTime(0, 0))));
            celdas[8] = OperatorText(Variant(alta));
            celdas[9] = QString::number(r.id);
            agregarFila(celdas);
        },
    });
}

void frmCuartDesp::ResaltarFila(short& row)
{
    // The whole row painted at once; the current cell ends on its last cell, as
    // when each cell was painted through it.
    GrillaFlex* g = MSFlexGrid5;
    g->setColorFila(row, kColorResaltado);
    g->RecorrerFila(row);
    // The highlighted row's article description, once the row is painted.
    if (g->Cols() > 0) {
        const QString articulo = g->TextMatrix(g->Row(), 1);
        const int guion = articulo.indexOf(QLatin1Char('-'));
        lblCategoria->setText(guion < 0 ? QString() : articulo.mid(guion + 1).trimmed());
    }
}

void frmCuartDesp::DesmarcarFila(short& row)
{
    GrillaFlex* g = MSFlexGrid5;
    runSteps(ErrorMode::Skip, {}, {[&] {
        g->setColorFila(row, ColorFilaNormal);
        g->RecorrerFila(row);
    }});
}

void frmCuartDesp::MSFlexGrid5_Click()
{
    GrillaFlex* g = MSFlexGrid5;
    short r = short(g->Row());
    const int columna = g->Col();
    if (prevRow != -1)
        DesmarcarFila(prevRow);
    if (prevRow != r) {
        g->setRow(r);
        g->setCol(0);
        ColorFilaNormal = g->CellBackColor();
    }
    ResaltarFila(r);
    prevRow = r;
    // Painting walks the row's cells; the cell clicked stays the current one, the
    // one the cell editor opens on.
    g->setRow(r);
    g->setCol(columna);

    const QString articulo = g->TextMatrix(r, 1);
    if (articulo.trimmed().isEmpty())
        return; // the empty last row only moves the highlight
    const int guion = articulo.indexOf(QLatin1Char('-'));
    campo(QStringLiteral("categoria"))->setText(guion < 0 ? articulo : articulo.left(guion));
    campo(QStringLiteral("kilos"))->setText(g->TextMatrix(r, 2));
    m_pesoCopiado = true; // until the scale or the operator gives a weight
    campo(QStringLiteral("idtropa"))->setText(g->TextMatrix(r, 3));
    campo(QStringLiteral("fecha"))->setText(g->TextMatrix(r, 7));
    lblplanilla->setText(g->TextMatrix(r, 4));
}

void frmCuartDesp::CmdBorrarCuarteo_Click()
{
    const int r = MSFlexGrid5->Row();
    if (filaEmpacada(r)) {
        avisarPiezaEmpacada(r, QStringLiteral("eliminar"));
        return;
    }
    const std::optional<LineaMostrada> linea = lineaDeFila(r);
    if (!linea) {
        // The empty last row, or a row already deleted.
        ui::MsgBox(QStringLiteral("No hay ningún registro seleccionado"), ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    qint64 preparacion = 0;
    if (!numeroPreparacion(&preparacion)) {
        CabeceraEstacion::NoEsNumero(campo(QStringLiteral("IdPreparacion"))->text()).Mostrar();
        return;
    }
    if (!ConfirmarBorrado())
        return;
    // The piece the row showed when the operator chose it, as the file holds it.
    if (const std::optional<Rechazo> aviso =
            correcciones().Borrar(*linea, preparacion, avisoPiezaEmpacada(r, QStringLiteral("eliminar")))) {
        VigenciaLista::MostrarRechazo(*aviso, [this] { CmdIniciar_Click(); });
        return;
    }
    // The row goes, leaving no blank line; the highlight follows the rows that move up.
    if (prevRow == r)
        prevRow = -1;
    else if (prevRow > r)
        --prevRow;
    MSFlexGrid5->removeRow(r - 1);
}

void frmCuartDesp::Totalizar()
{
    QStringList pesos;
    for (int fila = 1; fila < MSFlexGrid5->Rows(); ++fila)
        pesos << MSFlexGrid5->TextMatrix(fila, 2);
    const TotalesPesada t = TotalesPesada::Calcular(lblKg->text(), pesos);
    const QString textos[] = {t.pieza, t.suma, t.diferencia};
    // The screen has fewer elements than totals: the missing ones are skipped.
    for (std::size_t i = 0; i < 3 && i < lblKGTot.size(); ++i)
        lblKGTot[i]->setText(textos[i]);
    if (lblKGTot.size() > 2)
        lblKGTot[2]->setStyleSheet(!t.negativa ? QStringLiteral("QLabel { color: #00ff00; background-color: #000000; }")
                                               : QStringLiteral("QLabel { color: #ffffff; background-color: #ff0000; }"));
}
