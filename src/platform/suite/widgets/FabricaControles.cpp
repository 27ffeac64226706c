#include "FabricaControles.h"
#include "platform/suite/ArregloControles.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kit {

namespace {

template <typename T>
T* nombrar(T* w, const char* nombre, const QRect& lugar)
{
    w->setObjectName(QString::fromLatin1(nombre));
    if (lugar != QRect()) // a place given, even an empty one
        w->setGeometry(lugar);
    return w;
}

} // namespace

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar)
{
    return nombrar(new QLabel(texto, padre), nombre, lugar);
}

QLabel* Dato(QWidget* padre, const char* nombre, const QRect& lugar)
{
    QLabel* l = Etiqueta(padre, nombre, QString(), lugar);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar)
{
    auto* b = nombrar(new QPushButton(texto, padre), nombre, lugar);
    b->setAutoDefault(false);
    return b;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar)
{
    return nombrar(new QCheckBox(texto, padre), nombre, lugar);
}

QLineEdit* Caja(QWidget* padre, const char* nombre, const QRect& lugar)
{
    return nombrar(new QLineEdit(padre), nombre, lugar);
}

QComboBox* Lista(QWidget* padre, const char* nombre)
{
    auto* c = nombrar(new QComboBox(padre), nombre, {});
    c->setEditable(false);
    return c;
}

std::vector<QRadioButton*> Opciones(QGroupBox* marco, const char* nombre, const QStringList& textos)
{
    std::vector<QRadioButton*> r;
    auto* capa = new QVBoxLayout(marco);
    for (const QString& texto : textos) {
        auto* b = nombrar(new QRadioButton(texto, marco), nombre, {});
        capa->addWidget(b);
        r.push_back(b);
    }
    arreglo::numerar(r);
    return r;
}

QFont Fuente(const QWidget* w, int puntos, bool negrita)
{
    QFont f = w->font();
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

} // namespace kit
