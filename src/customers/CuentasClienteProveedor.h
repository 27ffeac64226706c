#pragma once
// Customer and supplier accounts of the chart of accounts: the next free code
// under the title account of each kind, and the creation of an account (one
// MA_CUENTAS row and its MA_CUENTASADIC details) from the data typed on the
// occasional-customer screen, or the existing account that already carries the
// typed tax id. No widgets: the screen passes the field values and shows the
// outcome.
#include "data/Rechazo.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class DB_Dll;

// The entry fields of the screen by their data-field names, as typed.
struct DatosCuenta {
    QString CONTACTO{}, FANTASIA{}, CALLE{}, CPOSTAL{}, LOCALIDAD{}, PROVINCIA{}, IVA{}, DOCUMENTOTIPO{}, NUMERO_DOCUMENTO{}, FAX{}, MAIL{};
};

// Settings of the details row of a new account (group "DATOS"), as Cfg reads them
// (a missing key is one blank).
struct AjustesDetalleCuenta {
    QString listaPrecios;      // "DUVE_LISTAPR"
    QString clasePrecio;       // "ClaseDePrecioDefault"
    QString motivoVentas;      // "MotivoVentasDefault"
    QString condicionVenta;    // "CondicionVentaDefault"
    QString motivoCompras;     // "MotivoComprasDefault"
    QString condicionCompra;   // "CondicionCompraDefault"

    static AjustesDetalleCuenta Leer();
};

// The outcome of a creation. `codigo` is the account created (after its commit)
// or the existing account found by the tax id; "" when none. `rechazo` says why
// nothing was written (the rule's reason or the database's text, in a plain OK
// box), for the screen to show.
struct ResultadoCuenta {
    QString codigo;
    bool creada = false;
    std::optional<Rechazo> rechazo;
};

// One column of a details row: its name and value, and whether the value is
// written as a bare number.
struct ColumnaDetalle {
    QString columna;
    QString valor;
    bool numero = false;
    bool operator==(const ColumnaDetalle&) const = default;
};

class CuentasClienteProveedor {
public:
    // Title codes of the two kinds (the trimmed settings "TituloClientes" and
    // "TituloProveedores").
    CuentasClienteProveedor(DB_Dll& db, QString tituloClientes, QString tituloProveedores);

    // The title followed by the next number under it, zero-padded to the account
    // structure's code length ("" after an error the operator did not retry or
    // ignore; the error dialog names the routine "UltimoClienteProveedor").
    QString UltimoClienteProveedor(const QString& Titulo, bool EsProveedor);

    // Regular mode creates the account typed; automatic mode the occasional
    // account "Consumidor Final" / "Proveedores Varios". Either returns the
    // existing account that carries the typed tax id instead.
    ResultadoCuenta AgregarCliente(const DatosCuenta& datos, bool ConsFinal);
    ResultadoCuenta AgregarProveedor(const DatosCuenta& datos, bool ProveedoresVarios);

    // The details rows, column by column in their statement order.
    static std::vector<ColumnaDetalle> DetallesCliente(const QString& codigo, const DatosCuenta& d, bool automatico,
                                                       const AjustesDetalleCuenta& a);
    static std::vector<ColumnaDetalle> DetallesProveedor(const QString& codigo, const DatosCuenta& d, bool automatico,
                                                         const AjustesDetalleCuenta& a);

private:
    ResultadoCuenta agregar(const DatosCuenta& datos, bool automatico, bool proveedor);
    // The code and the structure's code length (0: no length).
    QString siguienteCodigo(const QString& Titulo, bool EsProveedor, int* largo);
    // The view's account whose tax id equals the typed one (with or without
    // dashes); "" when none.
    QString cuentaPorDocumento(const QString& vista, const QString& documento);

    DB_Dll& m_db;
    QString m_tituloClientes;
    QString m_tituloProveedores;
};
