// The cut list (the order's cut: two fixed ovine cuts, or the deboning articles
// of rubro B) and the article list (rubro O) from which the box's product is
// chosen.
#include "frmEmpaque2024.h"
#include "CortesEmpaque.h"
#include "data/DB_Dll.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// " WHERE IDTIPO='type' AND IDRUBRO='rubro'", both right-aligned in 4.
QString filtroArticulos(const QString& tipo, const QString& rubro)
{
    return QStringLiteral(" WHERE IDTIPO=") + gDB().SQLValue(Variant(gUtilidades().AlinearDerecha(tipo, Variant(4))))
           + QStringLiteral(" AND IDRUBRO=") + gDB().SQLValue(Variant(gUtilidades().AlinearDerecha(rubro, Variant(4))));
}

} // namespace

void frmEmpaque2024::CargarProductos()
{
    cmbCortes->clear();
    if (EsOvino) {
        cmbCortes->addItem(cortes::Entrada(QStringLiteral("CARCASA OVINA CONGELADA EN 6 CORTES"), QStringLiteral("6C")));
        cmbCortes->addItem(cortes::Entrada(
            QStringLiteral("CORTE EN CUARTOS (3 PARTES) CUARTO DELANTERO/TRASERO/CENTRAL - CORTES OVINOS CON HUESO"),
            QStringLiteral("3C")));
    } else {
        ado::Recordset rs;
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS ")
                                 + filtroArticulos(ModGlobal::Cfg(QStringLiteral("TipoDesposte")), QStringLiteral("B")),
                             rs);
        for (; rs.State() != 0 && !rs.EOF_(); rs.MoveNext())
            cmbCortes->addItem(cortes::Entrada(gUtilidades().ValorATexto(rs.Fields(QStringLiteral("Descripcion")).Value()),
                                               gUtilidades().ValorATexto(rs.Fields(QStringLiteral("IdArticulo")).Value())));
    }
    cmbCortes->setCurrentIndex(-1);
    if (cmbCortes->count() == 0)
        return;
    LstProductos->clear();
    for (int i = 0; i < cmbCortes->count(); ++i)
        LstProductos->addItem(cmbCortes->itemText(i));
}

QVariant frmEmpaque2024::cargarArticulos()
{
    if (lblCategoriaTropa->text() == QLatin1String("."))
        return {};
    const QString tipo = ModGlobal::Cfg(QStringLiteral("TipoDesposte"));
    setWindowTitle(lblTitulo->text());
    QString filtro;
    if (tipo.trimmed().isEmpty()) {
        lblArticulos->setText(QStringLiteral("Mostrando Todos los Articulos"));
    } else {
        filtro = filtroArticulos(tipo, QStringLiteral("O"));
        lblArticulos->setText(QStringLiteral("Mostrando ")
                              + gDB().DatosTabla(QStringLiteral("V_TA_TIPOARTICULO"), tipo, QStringLiteral("Descripcion"),
                                                 QStringLiteral("idTIPO"))
                                    .toString());
    }
    lblArticulos->repaint();
    LstProductos->clear();
    if (tipo.trimmed().compare(QStringLiteral("MND"), Qt::CaseInsensitive) == 0)
        return {};
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS ") + filtro, rs);
    for (; rs.State() != 0 && !rs.EOF_(); rs.MoveNext())
        LstProductos->addItem(gUtilidades().ValorATexto(rs.Fields(QStringLiteral("IdArticulo")).Value()).trimmed()
                              + QStringLiteral(" - ")
                              + gUtilidades().ValorATexto(rs.Fields(QStringLiteral("Descripcion")).Value()).trimmed());
    return {};
}

void frmEmpaque2024::cmbCortes_Change()
{
    const QString texto = cmbCortes->currentText().trimmed();
    if (texto.size() <= 10)
        return;
    campo(QStringLiteral("Categoria"))->setText(cortes::Codigo(texto));
    lblCategoria->setText(texto);
}

void frmEmpaque2024::cmbCortes_Click()
{
    const QString texto = cmbCortes->currentText().trimmed();
    if (texto.size() <= 10)
        return;
    if (!texto.contains(lblCategoria->text(), Qt::CaseInsensitive))
        enfocar(campo(QStringLiteral("Piezas")));
    campo(QStringLiteral("Categoria"))->setText(cortes::Codigo(texto));
    lblCategoria->setText(texto);
}

void frmEmpaque2024::LstProductos_Click()
{
    QListWidgetItem* item = LstProductos->currentItem();
    if (!item)
        return;
    const QString s = item->text().left(50).trimmed();
    const qsizetype i = s.indexOf(QStringLiteral(" - "));
    if (i < 0)
        return;
    campo(QStringLiteral("Categoria"))->setText(s.left(i));
    CampoValida(campo(QStringLiteral("Categoria")));
    enfocar(campo(QStringLiteral("kilos")));
}
