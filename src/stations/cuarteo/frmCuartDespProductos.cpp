// The product list: the articles that fit the lot being cut, chosen by the rubro
// of the lot's animal category and the configured article types
// (stations/comun/ListaProductos.h).
#include "frmCuartDesp.h"
#include "data/DB_Dll.h"
#include "startup/Configuracion.h"
#include "stations/comun/ListaProductos.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

// Fills the product list for the lot on show: the rubro of the lot's category picks a selection,
// whose title, label and articles go to the screen in that order; a click on a listed article puts
// its code into the category field and validates it there.
Variant frmCuartDesp::cargarArticulos()
{
    const ListaProductos productos(gDB(), [](const QString& clave) { return ModGlobal::Cfg(clave); });
    QString rubro;
    ListaProductos::Seleccion seleccion;
    runSteps(ErrorMode::Skip, {}, {
        [&] { rubro = productos.Rubro(lblCategoriaTropa->text()); },
        [&] {
            // An empty selection title leaves the title already shown, which the window title then
            // copies.
            seleccion = productos.DeRubro(rubro);
            if (!seleccion.titulo.isEmpty())
                lblTitulo->setText(seleccion.titulo);
        },
        [&] { setWindowTitle(lblTitulo->text()); },
        [&] { lblArticulos->setText(productos.Rotulo(seleccion)); },
        [&] {
            lblArticulos->repaint();
            LstProductos->clear();
        },
        [&] {
            for (const ListaProductos::Articulo& a : productos.Articulos(seleccion))
                LstProductos->addItem(ListaProductos::Item(a));
        },
    });
    return Variant();
}

void frmCuartDesp::LstProductos_Click()
{
    QString item;
    runSteps(ErrorMode::Skip, {}, {
        [&] {
            const QListWidgetItem* actual = LstProductos->currentItem();
            // Only the first 50 characters of the line are read; with no current line the text
            // stays empty and the next step leaves.
            item = actual ? actual->text().left(50).trimmed() : QString();
        },
        [&] {
            // The code is the text before the first " - ": "12 - Media" puts "12" into the field;
            // a line without it leaves the field as it was.
            const int guion = item.indexOf(QStringLiteral(" - "));
            if (guion < 0)
                throw LeaveProcedure{};
            QLineEdit* categoria = campo(QStringLiteral("categoria"));
            categoria->setText(item.left(guion));
            CampoValida(categoria);
        },
        [&] { enfocar(txtfields[2]); },
    });
}
