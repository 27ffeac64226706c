/*
 * Fills the piece controls from a validation detail; the slaughter date and stock identity change
 * only when the detail carries stock.
 */
#include "ControlesPieza.h"
#include <QLabel>
#include <QLineEdit>

void ControlesPieza::mostrar(const ValidacionPieza::Detalle& d) const
{
    tropa->setText(d.tropa);
    planilla->setText(d.planilla);
    lado->setText(d.lado);
    secuencia->setText(d.secuencia);
    kg->setText(d.kg);
    // A lot already in the field is kept; only an empty one takes the piece's lot.
    if (lote->text().isEmpty())
        lote->setText(d.tropa);
    kilos->setText(d.pesoPieza());
    kgTotal->setText(d.kg);
    categoria->setText(d.categoria);
    especie->setText(d.especie);
    descripcion->setText(d.descripcion);
    if (d.conStock) {
        fechaFaena->setText(d.fechaFaena);
        idStock->setText(d.idStock);
    }
}
