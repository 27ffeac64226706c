#pragma once
// The accounting rules of the suite: the checks and lookups an accounting screen
// runs before it records or changes a journal entry (MV_ASIENTOS), and the one
// thing it writes, the current user's subsidiary-journal report rows
// (AUX_SUBDIARIOS). A host creates the object on its connection object (the
// program's is gDB()) and calls the members; each runs to its end on the
// caller's thread.
//
// The object keeps one value, the current fiscal year (mPeriodo): the setting
// "PERIODO" at creation (a missing setting or one that is no number throws
// RuntimeError 13 to the creator), replaced by ValidaEstadoPeriodoActual when it
// is given a period.
//
// How members report:
//  - checks answer with their result; further results come back through the
//    reference or pointer parameters (a null pointer: the caller left it out);
//  - texts for the operator come back in Mensaje, or are shown by the member in a
//    message box (EjercicioRango, AsientoResumenAnulado, ValidaComprobante, the
//    report's question whether to stop);
//  - failures: some members let them reach the caller, ValidaComprobante and
//    UltimoDiaMes handle their own, the rest ask the program's error dialog
//    (TratarError) under a routine label: Retry runs the failed step again, Ignore
//    goes on, any other answer leaves the member with the result it had.
//
// Typed numbers that go into a statement unquoted (months, entry numbers, fiscal
// years, asset codes) are read as whole numbers first; anything else is error 13,
// so no typed text changes what a statement does. Texts go in through SQLValue.
// A voucher type is compared in MV_ASIENTOS both trimmed and right-aligned in
// four characters, so either stored form is found.
//
// The conversions of entry numbers and the two small calculations use no
// database and are static.
#include "platform/ado/Recordset.h"
#include "platform/runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <optional>

class DB_Dll;

class Lbc_Asiento {
public:
    explicit Lbc_Asiento(DB_Dll& db);

    // ---- Fiscal years and periods ----------------------------------------------------
    // The adjustment entry of the current period: its date (dd/mm/yyyy), the text
    // of the date its adjustment reaches ("" when none) and its entry number; "", ""
    // and 0 when there is none. The latest one (date, then number) counts.
    void UltimoAjuste(QString& fecha, QString& Periodo, Variant& NroAsiento);
    // First and last day (dd/mm/yyyy) of the fiscal year (the current one when
    // left out); a fiscal year that does not exist shows "No se han creado
    // Ejercicios!!!" and leaves both "".
    void EjercicioRango(QString& FhDesde, QString& FhHasta, const std::optional<Variant>& Periodo = std::nullopt);

    // ---- Entry numbers ----------------------------------------------------------------------
    // Month and number joined without their separator ("03-0000125" -> "3125"); Tipo
    // 2 or 3 gives a 32-bit number, anything else the text.
    static Variant EliminaCarNroAsiento(const QString& QueAsiento, const std::optional<Variant>& Tipo = std::nullopt,
                                 const std::optional<Variant>& Char = std::nullopt);

    // ---- Vouchers and subsidiary journals ----------------------------------------------------
    // False when the date lies in a range of the journal that a summary entry of
    // the current period covers and that was not reversed.
    bool ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario);
    // The voucher type belongs to the subsidiary journal.
    bool ValidaSubdiarioTC(const QString& Subdiario, const QString& TC);
    // Default branch ("0000" form), last number used ("00000000" form) and letter of
    // the voucher type's first book (of the business unit when it has one); the book
    // goes to ast::gTalonario. Letters outside "ABCXEMR" change nothing.
    void DatosComprobante(QString TC, QString& Suc, QString& Nro, QString& L, const QString& Uneg = QString());
    // The letter of an invoice to a customer of that VAT condition.
    QString DeterminaLetra(const QString& COND_IVA_CLIEN);
    // True when the voucher is registered in no entry. A duplicate is reported in
    // Mensaje (and the entry's month, number, fiscal year and date in the outputs),
    // or, when the voucher type lets the number change, the next number is offered
    // and checked in turn.
    bool ValidaComprobante(QString TC, QString Sucursal, QString& Numero, QString letra, QString& Mensaje,
                           QString* MesOP = nullptr, QString* NroAsiento = nullptr, QString* FechaAsto = nullptr,
                           const QString& Cuenta = QString(), QString* PeriodoModif = nullptr);
    // The voucher type is an incoming one (the suite's fixed lists, else a type
    // without numbering of its own for its last letter).
    bool ComprobanteEntrada(const QString& TC);
    // The summary entry (MM-NNNNNNN) of the journal was reversed; shows so.
    bool AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato);
    // The voucher type is in some subsidiary journal.
    bool ValidaTCRegistraciones(const QString& Tipo);
    // The voucher is registered in the given ordinary entry (TipoReg is not used;
    // the fiscal year only counts with a supplier). With lrcsaux the caller gets the
    // rows, positioned on the first.
    bool ExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                             const Variant& TipoReg, const QString& NroAsiento, const QString& MesOP,
                             const QString& Periodo, const std::optional<Variant>& Proveedor = std::nullopt,
                             ado::Recordset* lrcsaux = nullptr);
    // The voucher is registered in some entry (of that supplier, when given).
    bool ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                            const std::optional<Variant>& Proveedor = std::nullopt, ado::Recordset* lrcsaux = nullptr);

    // ---- Fiscal years and periods ----------------------------------------------------
    // A typed date inside the operative range ("FECHAOPERDESDE" to "FECHAOPERHASTA",
    // both included). Findings set lhayError and Mensaje (a blank or invalid date
    // always; the range only while lhayError is False). The result is always Empty.
    Variant FechaValidada(const QString& Campo, QString& Mensaje, bool& lhayError);

    // ---- Entry numbers ----------------------------------------------------------------------
    // The number the next entry of the month takes (highest stored + 1) in the fiscal
    // year (current one when left out) and subsidiary journal (the general journal
    // when left out or blank). A host that numbers and writes inside one
    // TransaccionGuardada never shares a number with another station.
    qint32 UltimoNumeroAsiento(const Variant& Mes, const std::optional<Variant>& Tipo_Reg = std::nullopt,
                               const std::optional<Variant>& Periodo = std::nullopt);
    // 125 of a date in March -> "03-0000125".
    static QString FormatDisplayNroAsiento(const Variant& NroAsiento, const QDateTime& fecha);
    // "03-0000125" -> "125".
    static QString FormatNroAsiento(const QString& Nro_Con_Formato);
    // A typed entry number in display form: "03125", "03-125" and "3-125" -> "03-0000125".
    static QString FMTNroAsiento(const QString& NroAsiento);

    // ---- Fiscal years and periods ----------------------------------------------------
    // May entries be recorded in the current period (replaced by Periodo when it is
    // not "")? False with the reason in Mensaje.
    bool ValidaEstadoPeriodoActual(QString& Mensaje, Variant* lCierre = nullptr, Variant* lCancelacion = nullptr,
                                   Variant* lNoCreado = nullptr, const QString& Periodo = QString());
    // The last day of the last fiscal year; 30/12/1899 when there is none.
    QDateTime FechaHastaUltimoPeriodo();
    // Neither date lies in another fiscal year than lPeriodo.
    bool ValidaRangoFechaEjercicio(QString Fecha_Desde, QString Fecha_Hasta,
                                   const std::optional<Variant>& lPeriodo = std::nullopt);
    // The fiscal year before QueEjercicio (the current one when left out or "-1",
    // which then comes back as its text) is closed; True when there is none.
    bool EjercicioAnteriorCerrado(QString* QueEjercicio = nullptr);
    // Entries of the fiscal year dated before the first day or after the last.
    bool ExistenMovFueraPeriodo(const QString& Periodo, QString NFecha_Desde, QString NFecha_Hasta);

    // ---- Accounts --------------------------------------------------------------------------------
    // The account exists, is neither deleted nor blocked, and is no heading.
    bool CuentaImputable(const QString& Cuenta);

    // ---- Subsidiary-journal report -------------------------------------------------------------
    // Rebuilds the current user's rows of AUX_SUBDIARIOS for the journal TipoSub and
    // the days Fecha_Desde (blank: "01/01/1990", handed back) to Fecha_Hasta, in one
    // transaction, with progress on the sign (the operator may stop; the entries
    // done are kept). A second run while one is open is refused.
    void GeneraAuxiliarSubdiarios(QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& TipoSub,
                                  const std::optional<Variant>& EsArchivoLegal = std::nullopt);

    // ---- Small calculations -------------------------------------------------------------------
    // The length of the month; 0 for a month outside 1-12 or a year outside 1-9999.
    static qint16 UltimoDiaMes(const QString& Mes, const QString& Anio);
    // Check digits (0 to 99) of an account code: weights 9, 7, 5, 3, 1 repeating.
    static qint16 CalculoDV(const Variant& Cuenta);

    // ---- Accounts and fixed assets ---------------------------------------------------------------
    // The code of the next fixed asset ("1" for the first).
    QString UltimoIDBienDeUso();
    // The account has additional data; LRsTmp is lent by the caller and handed back closed.
    bool ExisteDatosAdicionales(const QString& Valor_Buscado, ado::Recordset& LRsTmp);
    // The number of the asset's next change ("1" for the first).
    QString UltimoIDNovedadBienDeUso(const QString& CodigoBien);
    // The account exists and is neither deleted nor blocked; the outputs the caller
    // passes get its heading flag, name, fixed-asset flag and adjustable flag.
    bool ExisteCuentas(const QString& Valor_Buscado, Variant* Tipo = nullptr, Variant* NombreLeido = nullptr,
                       Variant* BiendeUso = nullptr, Variant* Ajustable = nullptr);

private:
    // Opens the statement on the main connection (the connection object reports a
    // refused statement and leaves the recordset closed).
    ado::Recordset Abrir(const QString& sql, long CursorType, long LockType);
    QString Texto(const Variant& valor) const;
    QString TextoSQL(const QString& texto);
    // "TC IN ('FC', '  FC')": the stored voucher type in either form.
    QString CondicionTC(const QString& TC);
    static QString TC4(const QString& TC);
    static QString Entero(const QString& texto); // whole-number text, else error 13
    static QDateTime Fecha(const QString& texto);  // date conversion, else error 13
    static bool Verdadero(const Variant& valor);   // a Null counts as false
    static Variant NoNulo(const Variant& valor);   // a Null is error 94 (invalid use of Null)
    QString FechaSQL(const QDateTime& dia);        // the day's literal (no time)
    // Throws the connection's first error after the last statement, when there is one.
    void SinRechazo(const QString& rutina);

    DB_Dll& m_db;
    qint16 mPeriodo = 0; // the current fiscal year
};
