#pragma once
// Resolving what an operator typed or scanned in place of an article code to the
// article row of V_MA_ARTICULOS: by article code, main bar code, packaging bar
// code, the four alternative bar codes, a supplier's own code, or a scale label
// taken apart; besides the code the text may carry a quantity ("3*1234") or a batch
// number ("15A1234").
#include "platform/ado/Recordset.h"
#include "platform/runtime/Money.h"
#include <QString>
#include <QStringList>

class DB_Dll;

// What the resolution reads besides the database.
struct AjustesArticulo {
    bool AsignaLoteIng = false;      // batch form allowed ("AsignacionAutomaticaDeLoteING")
    bool AsignaLoteIngOP = false;    // ... ("AsignacionAutomaticaDeLoteINGOP")
    bool RazonSocialPorUneg = false; // business-unit check allowed
    QString UnidadNegocio = QStringLiteral("   1"); // the user's business unit
    QString UnidadMedidaKg;          // unit code of the kilogram
    // The scale-label mask in force and its decimal count. The suite assigns them
    // nowhere, so they stay empty: no mask applies and the factor is 1.
    QString MascarasCodigoBarra;
    QString DecimalesCodigoBarra;
    // The running program's executable name (no folder, no extension), compared
    // without regard to case with the two lists below, which are empty by default:
    // inside an article-maintenance program the quantity and batch forms are not
    // taken apart; only inside a sales program does the business-unit check run.
    QString Programa;
    QStringList ProgramasMantenimiento;
    QStringList ProgramasVentas;

    // The values loaded at start-up and the running executable's name.
    static AjustesArticulo DelPrograma();
};

class ResolucionArticulo {
public:
    explicit ResolucionArticulo(DB_Dll& db, AjustesArticulo ajustes = AjustesArticulo::DelPrograma());

    // True when an article row was found (and, in a sales program, its business
    // unit passed). Codigo receives the article's IdArticulo; the outputs a step
    // does not reach keep the caller's values, except Unidad, cleared at the start
    // (the base unit of the last query that found a row). Rs receives the recordset
    // of the last query: every article column plus UDBASE, and for a packaging or
    // alternative bar code a last column IDUNIDAD with that code's unit (IDUNIDAD by
    // name stays the base unit).
    // ControlUnidadNegocio: 0 shows the business-unit message and answers false, 1
    // answers true and becomes 2, anything else does nothing.
    // Failures go to TratarError ("ExisteArticulo"): Retry repeats the step, Ignore
    // goes on, any other answer leaves with false.
    bool ExisteArticulo(QString& Codigo, ado::Recordset* Rs = nullptr, bool SoloLectura = true,
                        bool* BuscaDirecto = nullptr, QString* Descripcion = nullptr,
                        const QString& CuentaProveedor = QString(), QString* Unidad = nullptr,
                        const QString& Lista = QString(), double* Cantidad = nullptr, Money* Importe = nullptr,
                        QString* Lote = nullptr, const QString& TipoComprobante = QString(),
                        short* ControlUnidadNegocio = nullptr);

    const AjustesArticulo& Ajustes() const { return m_ajustes; }

private:
    bool enLista(const QStringList& lista) const;

    DB_Dll& m_db;
    AjustesArticulo m_ajustes;
};
