#pragma once
// The one set of widget factories of the screens: each control gets its given
// name as its objectName (tests and the code find it by that name) and, when a
// geometry is given, its fixed place. Buttons never press themselves on Enter
// (no auto-default): Enter belongs to the screen's field handling.
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kit {

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar = {});
// A label that shows a value: sunken, so an empty value still shows its place.
QLabel* Dato(QWidget* padre, const char* nombre, const QRect& lugar = {});
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar = {});
QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar = {});
QLineEdit* Caja(QWidget* padre, const char* nombre, const QRect& lugar = {});
// A list to choose from (not editable).
QComboBox* Lista(QWidget* padre, const char* nombre);
// A control array of option buttons in `marco`, one per text, stacked, each
// carrying its index (platform/suite/ArregloControles.h).
std::vector<QRadioButton*> Opciones(QGroupBox* marco, const char* nombre, const QStringList& textos);

// The widget's font in another size and weight.
QFont Fuente(const QWidget* w, int puntos, bool negrita);

} // namespace kit
