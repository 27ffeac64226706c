#pragma once
// The article screen's field checks, without widgets: one entry field (by its data
// field, any letter case) and its text give an answer the screen shows and acts
// on. A typed number that is none is refused naming its field
// (NumerosArticulo); the VAT rate must lie between 0 and 100 and be a configured
// rate; cost and price hold at most 10 characters and recompute the prices when
// they change; the margin always recomputes them; a bar code finds its article
// or makes a new one; the unit, type and rubro codes bring their description
// (the rubro its weighed-product flag); the supplier account must be a
// supplier's (or a customer's) and is written by its main code; a supplier
// article code that supplier already uses is a warning for a new article.
// Codes reach the statements only as quoted text.
//
//   ValidacionArticulo validacion(gDB(), ModGlobal::EsAlicuotaIVA);
//   const ValidacionArticulo::Respuesta r = validacion.Validar(campo, texto, estado);
//   if (r.rechazo) r.rechazo->Mostrar();
#include "data/Rechazo.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Money.h"
#include <QString>
#include <functional>
#include <optional>

class DB_Dll;

class ValidacionArticulo {
public:
    // What the screen holds when a field is checked.
    struct Estado {
        bool grabando = false;  // a save is under way: prices are not recomputed
        bool existente = false; // an existing article is on the screen
        Money ultimoCosto;      // the cost and price the prices were last computed from
        Money ultimoPrecio;
        QString cuentaProveedor; // the supplier account field's text
        // Where the rows found go: the article of a bar code, the row of a
        // classification code (none: not kept).
        ado::Recordset* filaArticulo = nullptr;
        ado::Recordset* filaClasificacion = nullptr;
    };

    // A bar code: empty (a new article), an article's, or none's (a new article,
    // whose description the master catalogue may give).
    enum class Barra { Vacia, Hallada, Nueva };

    // The answer for one field; empty for a field without checks.
    struct Respuesta {
        // The field is not valid: the operator reads why ("Aviso al operador...").
        std::optional<Rechazo> rechazo;
        // Told to the operator, the field stays valid.
        std::optional<Rechazo> aviso;
        // The prices are computed again from this value (cost and price as typed,
        // the margin read as an amount), with every price recomputed for the
        // margin (`recalcularTodo`).
        std::optional<QString> recalcular;
        bool recalcularTodo = false;
        // The cost or price the prices were computed from now.
        std::optional<Money> costo;
        std::optional<Money> precio;
        // A bar code: what it found.
        std::optional<Barra> barra;
        // A unit, type or rubro code: its description when found; not found, the
        // operator types the description of a new code (`codigoNuevo`).
        std::optional<QString> descripcion;
        bool codigoNuevo = false;
        // A rubro's weighed-product flag, when the rubro has a row.
        std::optional<bool> pesable;
        // A supplier account found: its main code, which the field shows, and
        // whether it is a supplier's (or customer's) account.
        std::optional<QString> cuenta;
        bool proveedor = false;
    };

    // `esAlicuotaIva` tells a configured VAT rate (ModGlobal::EsAlicuotaIVA).
    ValidacionArticulo(DB_Dll& db, std::function<bool(float)> esAlicuotaIva);

    Respuesta Validar(const QString& campo, const QString& texto, const Estado& estado) const;
    // A bar code of no article that the master catalogue does not know either,
    // while the values are kept after saving: its description is to be typed.
    static Rechazo AvisoSinDescripcion();

private:
    Respuesta tasaIva(const QString& texto) const;
    Respuesta importe(const QString& campo, const QString& texto, const Estado& estado) const;
    Respuesta barra(const QString& texto, const Estado& estado) const;
    Respuesta clasificacion(const QString& campo, const QString& texto, const Estado& estado) const;
    Respuesta cuentaProveedor(const QString& texto) const;
    Respuesta codigoProveedor(const QString& texto, const Estado& estado) const;

    DB_Dll& m_db;
    std::function<bool(float)> m_esAlicuotaIva;
};
