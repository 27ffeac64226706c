#pragma once
// The article lists the weighing stations offer for a weighed row's product,
// without widgets, for both stations: the product list (the articles of a
// configured type and rubro, with the caption that says which), the packing
// station's cut list (the same articles, always of the type), and the quartering
// station's choice of type by the rubro of the animal it cuts. A screen shows
// what it answers; the type and rubro reach the statement only as quoted text.
//
//   const ListaProductos productos(gDB(), cfg);
//   const ListaProductos::Seleccion s = productos.DeRubro(productos.Rubro(categoria));
//   lblArticulos->setText(productos.Rotulo(s));
//   for (const ListaProductos::Articulo& a : productos.Articulos(s)) lista->addItem(ListaProductos::Item(a));
#include <QString>
#include <functional>
#include <vector>

class DB_Dll;

class ListaProductos {
public:
    // An article row: its code and description as the row holds them (Null is empty).
    struct Articulo {
        QString codigo;
        QString descripcion;
    };
    // Which articles a list shows.
    struct Seleccion {
        QString tipo;   // IDTIPO, as the setting gives it; blank: every article
        QString rubro;  // IDRUBRO; empty: any
        QString titulo; // the title the screen takes for it; empty: its title stays
    };

    // `cfg` reads a setting of the DATOS group (ModGlobal::Cfg).
    ListaProductos(DB_Dll& db, std::function<QString(const QString&)> cfg);

    // The rubro of the category article `categoria` (trimmed; "" when there is none).
    QString Rubro(const QString& categoria) const;
    // What a run cutting an animal of `rubro` weighs (letter case aside): "O"
    // deboning ("TipoDesposte", rubro O, "Carga de Desposte"), "B" quartering
    // ("TipoCuarteo", rubro B, "Carga de Cuarteo"), any other rubro offal
    // ("TipoMenudencias", any rubro, the title stays). The type comes trimmed.
    Seleccion DeRubro(const QString& rubro) const;
    // The deboning articles ("TipoDesposte" as stored) of `rubro`.
    Seleccion Desposte(const QString& rubro) const;

    // What the list's caption says: "Mostrando " and the type's description, or
    // "Mostrando Todos los Articulos" without a type.
    QString Rotulo(const Seleccion& s) const;
    // The list's articles, in the database's order: those of the type (and
    // rubro); every article without a type; none for the type "MND" (letter case
    // aside), whose products are not chosen from a list.
    std::vector<Articulo> Articulos(const Seleccion& s) const;
    // The articles of the type and rubro, a blank type compared as it is (the
    // cut list).
    std::vector<Articulo> DelTipo(const Seleccion& s) const;

    // " WHERE IDTIPO='type'" and, with a rubro, " AND IDRUBRO='rubro'", each
    // right-aligned in 4 characters.
    static QString Condicion(DB_Dll& db, const QString& tipo, const QString& rubro);
    // A list item: "code - description", each trimmed.
    static QString Item(const Articulo& a);

private:
    std::vector<Articulo> leer(const QString& condicion) const;

    DB_Dll& m_db;
    std::function<QString(const QString&)> m_cfg;
};
