#pragma once
// The common appearance every form of the suite gets when it is set up: a form
// not yet shown is fitted into the screen's free area and centred on it, so a
// form designed for a large monitor still opens whole on a small station screen.
// Works on any QObject through its properties, so the data layer can call it
// without linking widgets.
class QObject;

void aplicarAparienciaSuite(QObject* formulario);
