#pragma once
// Saving the article screen's data: an article found by its bar code, or without
// one by its description (after the operator agrees), is updated; otherwise a new
// code is settled and the article created. Each save is one transaction on the
// connection: classification rows, the article row, its price-list row, unit
// equivalences and the scale or automatic bar code. A statement the database
// refuses ends the save with its message and nothing of it stays. After the
// commit the picture is stored and the row replicated to the group's companies.
#include "DatosArticulo.h"
#include "ServiciosArticulo.h"
#include "platform/runtime/Variant.h"
#include <QString>
#include <functional>
#include <optional>

class DB_Dll;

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
    // value when there is nothing to walk.
    void BuscarCodigoLibre(QString& CodigoNuevo);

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
    // A refused step: the save rolls back, then its box is shown (none when the
    // step showed its own after the rollback). Thrown out of the transaction's
    // scope, so the box never waits on the operator while the write lock is held.
    struct Fallo {
        QString mensaje;
        int estilo = 0;
        QString titulo;
    };
    static void Mostrar(const Fallo& f);

    // A save: one at a time, on the stored form of the texts, with valid price classes.
    ResultadoGrabacion Grabar(DatosArticulo& d, const std::function<void(const Clases&, bool, ResultadoGrabacion&)>& grabar);
    void Alta(DatosArticulo& d, const Clases& c, bool esRetail, ResultadoGrabacion& r);
    bool LeerClases(Clases& c, bool& esRetail);
    // The new article's code, right-aligned in 25; Fallo when there is no free one.
    QString BuscarNuevoCodigo(DatosArticulo& d);
    QString SiguienteCodigo(const QString& mayor) const;
    bool CodigoTomado(const QString& codigo) const;
    ResultadoGrabacion Crear(DatosArticulo& d, const Clases& c, bool esRetail);
    bool InsertarArticulo(DatosArticulo& d, const Clases& c, bool esRetail, const QString& codigo25, bool reintentable);
    void Clasificacion(DatosArticulo& d, bool actualizacion);
    void ListaPrecios(DatosArticulo& d, const Clases& c, const QString& codigo25);
    void Actualizar(DatosArticulo& d, const Clases& c, bool esRetail, ResultadoGrabacion& r);
    void DespuesDeGrabar(DatosArticulo& d);

    // Statement helpers: a refused statement throws Fallo with its first error.
    void Ejecutar(const QString& sql);
    void Informar(); // the same for the statement just sent
    std::optional<Variant> Valor(const QString& sql) const;
    QString Texto(const QString& valor) const; // quoted literal
    QString Numero(const QString& valor) const;
    QString Cfg(const QString& clave) const;

    DB_Dll& m_db;
    LectorCfg m_cfg;
    ServiciosArticulo m_servicios;
    bool m_grabando = false;
    QString m_campoEnCurso; // data field the update is reading, for its error dialog
};
