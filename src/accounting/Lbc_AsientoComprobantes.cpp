// Vouchers and subsidiary journals: voucher types (TA_COMPROBANTES), their books
// (V_TA_CPTE), the journals they belong to (MA_SUBDIARIOSCOMPROBANTES), the
// summarised ranges (MV_CONTROL_AS_RES) and the vouchers already in MV_ASIENTOS.
#include "Lbc_Asiento.h"
#include "ast.h"
#include "data/DB_Dll.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include <QStringList>

namespace {

// The number after a duplicate: one more, keeping the width in zeros of a number
// typed with them ("00000125" -> "00000126").
QString Siguiente(const QString& numero)
{
    // The number is rebuilt from its value, so a number typed with leading zeros would lose them
    // without the padding below. For example "0099" gives 100 and then "0100", while "999" gives
    // "1000", because rightJustified only pads and never cuts.
    const QString siguiente = NumberText(Val(numero) + 1);
    // An empty number counts as not all digits, so its successor is returned without padding.
    bool soloDigitos = !numero.isEmpty();
    for (const QChar c : numero)
        soloDigitos = soloDigitos && c.isDigit() && c.unicode() < 128;
    // Only numbers made entirely of ASCII digits are padded back to their original width. Any
    // other text gets the plain successor.
    return soloDigitos ? siguiente.rightJustified(int(numero.size()), QLatin1Char('0')) : siguiente;
}

} // namespace

// Returns false when the date falls inside a summarised range of this journal in the current
// period mPeriodo. Returns true when no range covers it.
bool Lbc_Asiento::ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario)
{
    ado::Recordset rs = Abrir(QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE RTRIM(LTRIM(SUBDIARIO)) = ")
                                  + TextoSQL(Subdiario.trimmed()) + QStringLiteral(" AND PERIODO = ")
                                  + QString::number(mPeriodo),
                              2, 3);
    // Every row is checked. The first range that covers the date ends the search.
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QDate dia = Fecha(fecha).date();
        const Variant desde = rs.Fields("Fecha_Desde").Value();
        const Variant hasta = rs.Fields("Fecha_Hasta").Value();
        const Variant anulado = rs.Fields("Anulado").Value();
        if (desde.isNull() || hasta.isNull() || anulado.isNull() || anulado.toBool())
            continue; // a reversed range, or one without limits, blocks nothing
        // Both ends are inclusive, and only the calendar day is compared, so a date equal to
        // Fecha_Desde or Fecha_Hasta is already blocked.
        if (dia >= desde.toDateTime().date() && dia <= hasta.toDateTime().date())
            return false;
    }
    return true;
}

// Tells whether voucher type TC belongs to the journal. The comparison ignores case and
// surrounding blanks.
bool Lbc_Asiento::ValidaSubdiarioTC(const QString& Subdiario, const QString& TC)
{
    bool resultado = false;
    // If a step fails, the error goes to the dialog handler and the result stays false.
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ValidaSubdiarioTC")), {[&] {
                 ado::Recordset rs = Abrir(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES WHERE RTRIM(LTRIM(SUBDIARIO)) = ")
                                               + TextoSQL(Subdiario.trimmed()),
                                           2, 3);
                 for (; !rs.EOF_(); rs.MoveNext()) {
                     // Every row of the journal is compared in turn. For example, " fcc " matches
                     // "FCC".
                     if (Texto(rs.Fields("TC").Value()).trimmed().compare(TC.trimmed(), Qt::CaseInsensitive) == 0) {
                         resultado = true;
                         // Leaves the step at the first match. The loop and the close below are
                         // not reached.
                         return;
                     }
                 }
                 m_db.CierraRecordset(rs);
             }});
    return resultado;
}

// Fills the default branch, the last number and the book of voucher type TC for letter L. When a
// business unit is given, its own book is preferred.
void Lbc_Asiento::DatosComprobante(QString TC, QString& Suc, QString& Nro, QString& L, const QString& Uneg)
{
    // An empty letter returns with the outputs untouched. So does a letter that is not found
    // inside "ABCXEMR" (case-insensitive).
    if (L.isEmpty() || !QStringLiteral("ABCXEMR").contains(L, Qt::CaseInsensitive))
        return;
    const QString deTipo = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ") + TextoSQL(TC4(TC));
    const QString orden = QStringLiteral(" ORDER BY TALONARIO ASC");
    ado::Recordset rs;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("DatosComprobante")),
             {
                 [&] {
                     // The business unit is passed through AlinearDerecha with width 4 before it
                     // is compared with UNEGOCIO.
                     rs = Uneg.isEmpty() ? Abrir(deTipo + orden, 2, 3)
                                         : Abrir(deTipo + QStringLiteral(" AND UNEGOCIO = ")
                                                     + TextoSQL(gUtilidades().AlinearDerecha(Uneg.trimmed(), 4)) + orden,
                                                 2, 3);
                 },
                 [&] {
                     // A business unit without a book of the type takes any book of it.
                     if (!Uneg.isEmpty() && rs.EOF_())
                         rs = Abrir(deTipo + orden, 2, 3);
                 },
                 [&] {
                     // When the type has no book at all, the branch, number and letter are cleared
                     // and ast::gTalonario is set to 0. A caller can tell this case by the empty
                     // L.
                     if (rs.EOF_()) {
                         Suc.clear();
                         Nro.clear();
                         L.clear();
                         ast::gTalonario = 0;
                         return;
                     }
                     // Only the first row is read, which is the book with the lowest TALONARIO
                     // because of the ORDER BY.
                     const QString letra = L.trimmed();
                     // The columns are named after the letter, for example A_SUC_DEFAULT and
                     // A_ULTIMO_NRO. A stored 3 becomes "0003", and 125 becomes "00000125".
                     Suc = Format(Variant(Val(Texto(rs.Fields(letra + QStringLiteral("_SUC_DEFAULT")).Value()))),
                                  QStringLiteral("0000"));
                     Nro = Format(Variant(Val(Texto(rs.Fields(letra + QStringLiteral("_ULTIMO_NRO")).Value()))),
                                  QStringLiteral("00000000"));
                     // L is written back trimmed.
                     L = letra;
                     // The chosen book is published in ast::gTalonario as well as in the outputs.
                     ast::gTalonario = CInt(Val(Texto(rs.Fields("talonario").Value())));
                 },
             });
}

// Picks the invoice letter from the configured VAT condition CONDIVA and the client's condition.
QString Lbc_Asiento::DeterminaLetra(const QString& COND_IVA_CLIEN)
{
    QString aux;
    const QString condicion = ModGlobal::Cfg(QStringLiteral("CONDIVA"), aux, QStringLiteral("DATOS"));
    // With condition 1, a client condition above 2 gives "B" and any other gives "A". For example,
    // client "4" gives "B" and client "1" gives "A".
    if (Val(condicion) == 1)
        return Val(COND_IVA_CLIEN) > 2 ? QStringLiteral("B") : QStringLiteral("A");
    // Any other configured value gives "C". A blank setting gives "Z".
    return condicion.trimmed().isEmpty() ? QStringLiteral("Z") : QStringLiteral("C");
}

// Returns true when the voucher is not yet in MV_ASIENTOS. When it is already there, it either
// offers the next number (only types whose ModificaNumeracion flag reads false) or reports the
// entry that holds it through Mensaje and the optional pointers.
bool Lbc_Asiento::ValidaComprobante(QString TC, QString Sucursal, QString& Numero, QString letra, QString& Mensaje,
                                    QString* MesOP, QString* NroAsiento, QString* FechaAsto, const QString& Cuenta,
                                    QString* PeriodoModif)
{
    // Each offered number is checked like the first one, without the account and
    // the date; the voucher type, and with it the numbering flag, stays the same.
    bool primera = true;
    try {
        for (;;) {
            // Kept so that a refused offer can put the caller's number back.
            const QString recordado = Numero;
            const QString condicionCuenta = primera && !Cuenta.trimmed().isEmpty()
                                                ? QStringLiteral(" AND CUENTA = ") + TextoSQL(Cuenta)
                                                : QString();
            // FechaAsto is both input and output. On the first pass it narrows the search to that
            // day, and on a reported duplicate it receives the entry's date.
            const QString fechaAsto = primera && FechaAsto ? FechaAsto->trimmed() : QString();
            const QString subdiario =
                Texto(m_db.DatosTabla(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), TC, QStringLiteral("SUBDIARIO"),
                                      QStringLiteral("TC"), Variant(8), QString(), true, false));
            // The condition starts with " AND " so that it can follow TIPO_REG. The last query
            // strips those five characters again with mid(5).
            const QString voucher = QStringLiteral(" AND ") + CondicionTC(TC) + QStringLiteral(" AND SUCURSAL = ")
                                    + TextoSQL(Sucursal) + QStringLiteral(" AND NUMERO = ") + TextoSQL(Numero)
                                    + QStringLiteral(" AND LETRA = ") + TextoSQL(letra.trimmed());
            const QString deSubdiario = QStringLiteral("SELECT TOP 1 *  FROM MV_ASIENTOS WHERE TIPO_REG = ")
                                        + TextoSQL(subdiario) + voucher;
            QStringList consultas;
            // The entry of the voucher's own date first (when it has one), then any of its journal, then any.
            if (!fechaAsto.isEmpty()) {
                const QDateTime dia = Fecha(fechaAsto);
                // The window runs from midnight of that day to midnight of the next, so any time
                // on that day matches.
                consultas << deSubdiario + QStringLiteral(" AND Fecha >= ") + FechaSQL(dia)
                                 + QStringLiteral(" AND Fecha < ") + FechaSQL(dia.addDays(1)) + condicionCuenta;
            }
            consultas << deSubdiario + condicionCuenta
                      << QStringLiteral("SELECT TOP 1 *  FROM MV_ASIENTOS WHERE ") + voucher.mid(5) + condicionCuenta;
            ado::Recordset rs;
            bool duplicado = false;
            // The queries run from the narrowest to the widest, and the first one that finds a row
            // wins. rs keeps that row for the report below.
            for (const QString& consulta : consultas) {
                rs = Abrir(consulta, 0, 1);
                if ((duplicado = !rs.EOF_()))
                    break;
            }
            // Numero keeps the value that passed, which may be a number the user accepted earlier.
            if (!duplicado) {
                m_db.CierraRecordset(rs);
                return true;
            }
            const QString flag = Texto(m_db.DatosTabla(QStringLiteral("TA_COMPROBANTES"), TC,
                                                       QStringLiteral("ModificaNumeracion"), QStringLiteral("Codigo"),
                                                       Variant(8), QString(), true, false))
                                     .toUpper();
            // The flag is compared upper-cased. Any other value, including an empty one, leads to
            // reporting the existing entry instead of renumbering.
            if (flag == QLatin1String("FALSO") || flag == QLatin1String("FALSE") || flag == QLatin1String("0")) {
                // For example, "00000125" becomes "00000126". The new number is checked again on
                // the next pass.
                Numero = Siguiente(Numero);
                const int respuesta =
                    ui::MsgBox(QStringLiteral("El Comprobante Duplicado, el nuevo numero es: ")
                                   + ast::FormatoNroComprobante(Sucursal, Numero, letra),
                               ui::vbYesNo + ui::vbExclamation, QStringLiteral("Atencion"));
                // Any answer but Yes restores the original number and fails with "Comprobante
                // duplicado".
                if (respuesta != ui::vbYes) {
                    Numero = recordado;
                    Mensaje = QStringLiteral("Comprobante duplicado");
                    return false;
                }
                // Later passes drop the account and date filters, so the new number is checked in
                // every journal and on every date.
                primera = false;
                continue;
            }
            // The duplicate found is described through the optional outputs. Null pointers are
            // skipped.
            const QString mes = Texto(rs.Fields("Mes_Operativo").Value());
            const QString asiento = Texto(rs.Fields("NUMERO ASIENTO").Value());
            if (MesOP)
                *MesOP = mes;
            if (NroAsiento)
                *NroAsiento = asiento;
            if (PeriodoModif)
                *PeriodoModif = Texto(rs.Fields("PERIODO").Value());
            if (FechaAsto)
                *FechaAsto = Texto(rs.Fields("fecha").Value());
            // The message names the entry as month-number, for example "3-15".
            Mensaje = QStringLiteral("Comprobante registrado en el Asiento ") + mes + QLatin1Char('-') + asiento;
            const QString tipoReg = Texto(rs.Fields("Tipo_Reg").Value()).trimmed();
            if (!tipoReg.isEmpty())
                Mensaje += QStringLiteral("\r\n Para el subdiario: ") + Texto(rs.Fields("Tipo_Reg").Value());
            m_db.CierraRecordset(rs);
            return false;
        }
    } catch (const std::exception& e) {
        ui::MsgBox(RuntimeError::from(e).Description(), ui::vbOKOnly);
        return false;
    }
}

// Tells whether a voucher type is incoming. Known codes are answered from the two lists, ignoring
// case, and any other code is looked up in TA_COMPROBANTES.
bool Lbc_Asiento::ComprobanteEntrada(const QString& TC)
{
    static const QStringList kEntrada = {QStringLiteral("FCC"), QStringLiteral("NDC"), QStringLiteral("NCC"),
                                         QStringLiteral("FPC"), QStringLiteral("NCCP")};
    static const QStringList kSalida = {QStringLiteral("FC"),   QStringLiteral("ND"),   QStringLiteral("NC"),
                                        QStringLiteral("FP"),   QStringLiteral("NCFP"), QStringLiteral("CBFP"),
                                        QStringLiteral("PGFP")};
    if (kEntrada.contains(TC, Qt::CaseInsensitive))
        return true;
    if (kSalida.contains(TC, Qt::CaseInsensitive))
        return false;
    bool resultado = false;
    ado::Recordset rs;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ComprobanteEntrada")),
             {
                 [&] { rs = Abrir(QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE CODIGO = ") + TextoSQL(TC4(TC)), 0, 1); },
                 [&] {
                     // A type that is not found answers false, as does a type with no letters.
                     if (rs.EOF_())
                         return;
                     // The type numbers a letter of its own when any of the letter's
                     // three numbering columns is above 0; the last letter answers.
                     for (const QChar x : Texto(rs.Fields("Letras").Value()).trimmed()) {
                         bool sinNumeracion = true;
                         for (const char* columna : {"_ULTIMO_NRO", "_NRO_DESDE", "_NRO_HASTA"})
                             if (Val(NoNulo(rs.Fields(QString(x) + QLatin1String(columna)).Value()).toString()) > 0)
                                 sinNumeracion = false;
                         // For example, with Letras "AB", where A has A_ULTIMO_NRO 10 and every B
                         // column is 0, the result is true because B comes last.
                         resultado = sinNumeracion;
                     }
                 },
                 [&] { m_db.CierraRecordset(rs); },
             });
    return resultado;
}

// Checks whether the summary entry written as "month-number" in the journal, for the current
// period, is marked reversed. If it is, the user is warned and true is returned.
bool Lbc_Asiento::AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato)
{
    bool resultado = false;
    QString mes, numero;
    ado::Recordset rs;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("AsientoResumenAnulado")),
             {
                 [&] {
                     // For example, "3-15" splits into month "3" and entry "15", both passed
                     // through Entero. Text without a dash raises an invalid argument error, and
                     // the result stays false.
                     const int guion = int(NroAsiento_ConFomato.indexOf(QLatin1Char('-')));
                     if (guion < 0)
                         throw RuntimeError(ErrorEstandar::ArgumentoNoValido);
                     mes = Entero(NroAsiento_ConFomato.left(guion));
                     numero = Entero(NroAsiento_ConFomato.mid(guion + 1));
                 },
                 [&] {
                     // An empty month ends the procedure without querying, and the result stays
                     // false.
                     if (mes.isEmpty())
                         throw LeaveProcedure{};
                     // The entry number is matched against ID, and the month against the month of
                     // FECHA_DESDE.
                     rs = Abrir(QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE SUBDIARIO=") + TextoSQL(Subdiario.trimmed())
                                    + QStringLiteral(" AND ID=") + numero + QStringLiteral(" AND MONTH(FECHA_DESDE) = ") + mes
                                    + QStringLiteral(" AND PERIODO = ") + QString::number(mPeriodo),
                                2, 3);
                 },
                 [&] {
                     // A row that is missing or not reversed leaves the result false and shows
                     // nothing.
                     if (!rs.EOF_() && Verdadero(rs.Fields("Anulado").Value())) {
                         ui::MsgBox(QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!"), ui::vbOKOnly + ui::vbCritical);
                         resultado = true;
                     }
                 },
             });
    return resultado;
}

// True when the type has at least one journal in MA_SUBDIARIOSCOMPROBANTES.
bool Lbc_Asiento::ValidaTCRegistraciones(const QString& Tipo)
{
    bool resultado = false;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ValidaTCRegistraciones")), {[&] {
                 ado::Recordset rs;
                 m_db.AbrirRecordset(QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE TC=") + TextoSQL(Tipo.trimmed()),
                                     rs, nullptr, 0, 1, -1, true);
                 resultado = !rs.EOF_();
                 if (!resultado)
                     m_db.CierraRecordset(rs);
             }});
    return resultado;
}

bool Lbc_Asiento::ExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                      const Variant& TipoReg, const QString& NroAsiento, const QString& MesOP,
                                      const QString& Periodo, const std::optional<Variant>& Proveedor,
                                      ado::Recordset* lrcsaux)
{
    bool resultado = false;
    ado::Recordset propio;
    // When the caller passes a recordset, it is opened in place and left open with the matching
    // rows. Otherwise a local one is used.
    ado::Recordset& rs = lrcsaux ? *lrcsaux : propio;
    QString sql;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ValidaTCRegistraciones")),
             {
                 [&] {
                     // Entry, month and fiscal year are numbers, never display forms.
                     sql = QStringLiteral("SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE ") + CondicionTC(TC)
                           + QStringLiteral(" AND SUCURSAL = ") + TextoSQL(Suc) + QStringLiteral(" AND NUMERO = ")
                           + TextoSQL(Nro) + QStringLiteral(" AND LETRA = ") + TextoSQL(L.trimmed())
                           + QStringLiteral(" AND [NUMERO ASIENTO] = ") + Entero(NroAsiento);
                     // The fiscal year and supplier filters are added only when Proveedor is
                     // given. ESRESUMEN = 0 keeps summary entries out of the match.
                     if (Proveedor)
                         sql += QStringLiteral(" AND Periodo = ") + Entero(Periodo);
                     sql += QStringLiteral(" AND MES_OPERATIVO = ") + Entero(MesOP) + QStringLiteral("  AND (ESRESUMEN = 0)");
                     if (Proveedor)
                         sql += QStringLiteral(" AND CABCUENTA = ") + TextoSQL(Texto(*Proveedor).trimmed());
                 },
                 [&] {
                     if (sql.isEmpty())
                         throw LeaveProcedure{};
                     // The query runs on m_db.gCnn. The result is true when at least one row
                     // matches.
                     m_db.AbrirRecordset(sql, rs, &m_db.gCnn, 2, 3, -1, true);
                     resultado = !rs.EOF_();
                 },
             });
    return resultado;
}

// Looks for the voucher in any entry, regardless of entry number, month or year. When Proveedor is
// given, only that supplier's header account CABCUENTA is matched.
bool Lbc_Asiento::ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                     const std::optional<Variant>& Proveedor, ado::Recordset* lrcsaux)
{
    bool resultado = false;
    ado::Recordset propio;
    ado::Recordset& rs = lrcsaux ? *lrcsaux : propio;
    QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS  WITH(NOLOCK) WHERE ") + CondicionTC(TC)
                  + QStringLiteral(" AND SUCURSAL = ") + TextoSQL(Suc) + QStringLiteral(" AND NUMERO = ") + TextoSQL(Nro)
                  + QStringLiteral(" AND LETRA = ") + TextoSQL(L.trimmed());
    if (Proveedor)
        sql += QStringLiteral(" AND CABCUENTA = ") + TextoSQL(Texto(*Proveedor).trimmed());
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ValidaTCRegistraciones")), {[&] {
                 m_db.AbrirRecordset(sql, rs, &m_db.gCnn, 2, 3, -1, true);
                 resultado = !rs.EOF_();
             }});
    return resultado;
}
