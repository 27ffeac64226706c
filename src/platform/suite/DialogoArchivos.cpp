/*
 * Fills a file request from the public fields, shows it through the dialog seam, and writes the
 * outcome back into the fields.
 */
#include "DialogoArchivos.h"
#include "platform/ui/Dialogs.h"
#include <QStringList>

QString DialogoArchivos::filtroOrdenado() const
{
    const QStringList partes = Filtro.split(QLatin1Char('|'));
    const int pares = int(partes.size() / 2);
    // For "A|*.a|B|*.b" with index 2: i is 2, and both takeAt calls use 2 because the list shrinks
    // after the first. The result is "B|*.b|A|*.a".
    if (IndiceFiltro <= 1 || IndiceFiltro > pares)
        return Filtro;
    QStringList ordenadas = partes;
    const int i = (IndiceFiltro - 1) * 2;
    const QString descripcion = ordenadas.takeAt(i), patron = ordenadas.takeAt(i);
    ordenadas.insert(0, patron);
    ordenadas.insert(0, descripcion);
    return ordenadas.join(QLatin1Char('|'));
}

void DialogoArchivos::MostrarAbrir()
{
    ui::FileRequest pedido;
    pedido.title = TituloDialogo;
    pedido.filter = filtroOrdenado();
    pedido.folder = CarpetaInicial;
    NombreArchivo = ui::dialogs().openFile(pedido);
    // Any empty result counts as cancelled.
    FueCancelado = NombreArchivo.isEmpty();
}
