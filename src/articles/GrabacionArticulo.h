#pragma once
// Saving the article screen's data: an article found by its bar code, or without
// one by its description (after the operator agrees), is updated; otherwise a new
// code is settled and the article created. Each save is one transaction on the
// connection: classification rows, the article row, its price-list row, unit
// equivalences and the scale or automatic bar code. A statement the database
// refuses ends the save: nothing of it stays, and the result carries the refusal
// for the screen to show. After the commit the picture is stored and the row
// replicated to the group's companies.
//
// The save asks the operator only outside its transaction (an existing article
// found by its description, a stored description of a unit, rubro or brand the
// operator changed); while the transaction holds the database's write lock no box
// waits on the operator (CajasRetenidas).
#include "CajasRetenidas.h"
#include "DatosArticulo.h"
#include "ServiciosArticulo.h"
#include "data/Rechazo.h"
#include "platform/runtime/Variant.h"
#include <QString>
#include <array>
#include <functional>
#include <optional>

class DB_Dll;
class SentenciaSQL;

class GrabacionArticulo {
public:
    using LectorCfg = std::function<QString(const QString& clave)>;

    GrabacionArticulo(DB_Dll& db, LectorCfg cfg, ServiciosArticulo servicios);

    // Creates or updates the article on the screen. The fields IdArticulo, Codigo,
    // IdRubro, IdTipo, IdUnidad and the screen state are written back into `d`.
    ResultadoGrabacion AltaArticulos(DatosArticulo& d);
    // Writes an article the screen shows as existing (ArticuloExiste) or as
    // validated new (ArticuloNuevo).
    ResultadoGrabacion ActualizarDatos(DatosArticulo& d);
    // The first free numeric code: the first gap between codes, else the highest
    // plus one; a result that already resolves to an article gives the highest
    // code of the table plus one. Digits only; `CodigoNuevo` keeps the caller's
    // value when there is nothing to walk (or the walk's query fails).
    void BuscarCodigoLibre(QString& CodigoNuevo);

    // The free-code search reads the codes this many at a time.
    static constexpr int kCodigosPorPagina = 4096;

    // A save is running (the code search lets window events run meanwhile).
    bool Grabando() const { return m_grabando; }

    // New codes tried for one new article when other stations keep taking them
    // between its search and its insert (where the engine's transaction does not
    // keep them out while it searches).
    static constexpr int kIntentosCodigoNuevo = 10;

    // Run as the purchases program (purchase list, no sale-list row).
    bool EsCompras = false;
    // The status line's text while a code is searched.
    std::function<void(const QString&)> MostrarProceso;
    // The article-code field during the searches.
    std::function<void(const QString&)> MostrarCodigo;

private:
    struct Clases {
        QString venta;     // sale price class
        QString proveedor; // supplier class, only in retail mode
    };
    // By classification (rubro, type, unit, in the order of the statements): the
    // operator agreed to write the description typed beside an existing code.
    using Renombres = std::array<bool, 3>;

    // A save: one at a time, on the stored form of the texts, with valid price classes.
    ResultadoGrabacion Grabar(DatosArticulo& d, const std::function<void(const Clases&, bool, ResultadoGrabacion&)>& grabar);
    void Alta(DatosArticulo& d, const Clases& c, bool esRetail, ResultadoGrabacion& r);
    std::optional<Rechazo> LeerClases(Clases& c, bool& esRetail) const;
    // Runs `cuerpo` as one transaction, committed when it answers true (false: rolled
    // back, nothing to tell), with the boxes held back while it runs. The refusal
    // when it was not committed: a statement refused, or the first box held back.
    // A run-time error without a box held back reaches the caller, rolled back.
    std::optional<Rechazo> EnTransaccion(const std::function<bool()>& cuerpo);
    // Inside the transaction: a box held back ends the save with it as its refusal.
    void SinCajasRetenidas() const;

    // The new article's code, right-aligned in 25; a refusal when there is no free one.
    QString BuscarNuevoCodigo(DatosArticulo& d);
    QString SiguienteCodigo(const QString& mayor) const;
    bool CodigoTomado(const QString& codigo) const;
    ResultadoGrabacion Crear(DatosArticulo& d, const Clases& c, bool esRetail);
    // False when the code was taken meanwhile (a duplicate key) and may be tried anew.
    bool InsertarArticulo(DatosArticulo& d, const Clases& c, bool esRetail, const QString& codigo25, bool reintentable);
    // Asked before the transaction: which changed descriptions of existing codes to write.
    Renombres DescripcionesCambiadas(const DatosArticulo& d) const;
    void Clasificacion(DatosArticulo& d, bool actualizacion, const Renombres& renombres);
    void ListaPrecios(DatosArticulo& d, const Clases& c, const QString& codigo25);
    void Actualizar(DatosArticulo& d, const Clases& c, bool esRetail, ResultadoGrabacion& r);
    void EscribirActualizacion(DatosArticulo& d, const Clases& c, bool esRetail, const Renombres& renombres);
    void DespuesDeGrabar(DatosArticulo& d, ResultadoGrabacion& r);

    // Statement helpers: a refused statement throws its refusal (the first error's
    // description in an OK box titled with the program's name).
    void Ejecutar(const SentenciaSQL& sentencia);
    void Informar() const; // the same for the statement just sent
    std::optional<Variant> Valor(const QString& sql) const;
    QString Texto(const QString& valor) const; // quoted literal
    QString Cfg(const QString& clave) const;

    DB_Dll& m_db;
    LectorCfg m_cfg;
    ServiciosArticulo m_servicios;
    bool m_grabando = false;
    std::optional<CajasRetenidas> m_cajas; // while a transaction runs
};
