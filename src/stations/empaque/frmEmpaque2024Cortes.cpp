// The cut list (the order's cut: two fixed ovine cuts, or the deboning articles
// of rubro B) and the article list (rubro O) from which the box's product is
// chosen (stations/comun/ListaProductos.h).
#include "frmEmpaque2024.h"
#include "CortesEmpaque.h"
#include "data/DB_Dll.h"
#include "startup/Configuracion.h"
#include "stations/comun/ListaProductos.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

ListaProductos productosEmpaque()
{
    return ListaProductos(gDB(), [](const QString& clave) { return ModGlobal::Cfg(clave); });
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
        const ListaProductos productos = productosEmpaque();
        for (const ListaProductos::Articulo& a : productos.DelTipo(productos.Desposte(QStringLiteral("B"))))
            cmbCortes->addItem(cortes::Entrada(a.descripcion, a.codigo));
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
    const ListaProductos productos = productosEmpaque();
    const ListaProductos::Seleccion seleccion = productos.Desposte(QStringLiteral("O"));
    setWindowTitle(lblTitulo->text());
    lblArticulos->setText(productos.Rotulo(seleccion));
    lblArticulos->repaint();
    LstProductos->clear();
    for (const ListaProductos::Articulo& a : productos.Articulos(seleccion))
        LstProductos->addItem(ListaProductos::Item(a));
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
