#pragma once
// How the program marks its control arrays. A control array is a vector of
// controls (std::vector<QLineEdit*>, QList<QWidget*> ...) whose members carry
//  - their index in the dynamic property "Index" (int), and
//  - their data-field name, when they show a column, in the dynamic property
//    "DataField" (QString).
// Screens set both when they build their arrays; the suite's components read them.
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

namespace arreglo {

inline constexpr char kIndice[] = "Index";
inline constexpr char kCampoDatos[] = "DataField";

// The member's "Index", or its position in the vector when it has none.
int indiceDe(const QObject* control, int posicion);
QString campoDeDatos(const QObject* control);

// The members as plain objects, in order (null members kept as null).
template <typename Arreglo>
std::vector<QObject*> miembros(const Arreglo& controles)
{
    std::vector<QObject*> r;
    for (const auto& m : controles)
        r.push_back(static_cast<QObject*>(m));
    return r;
}

// Gives every member without an "Index" its position as index.
template <typename Arreglo>
void numerar(const Arreglo& controles)
{
    int posicion = 0;
    for (QObject* m : miembros(controles)) {
        if (m && !m->property(kIndice).isValid())
            m->setProperty(kIndice, posicion);
        ++posicion;
    }
}

} // namespace arreglo
