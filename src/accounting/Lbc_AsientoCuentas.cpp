// Accounts (MA_CUENTAS, MA_CUENTASADIC), fixed assets (MA_BIENES and their
// changes) and the two small calculations.
#include "Lbc_Asiento.h"
#include "data/DB_Dll.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Numbers.h"

namespace {

// A flag that is set: true, or the number 1 (a Null is not set).
bool Marcado(const Variant& valor)
{
    // Null and Empty both count as not set.
    if (valor.isNull() || valor.isEmpty())
        return false;
    // A Boolean is taken as it is. Any other value is set only when it equals 1, so 2 or -1 is not
    // set.
    return valor.type() == Variant::Boolean ? valor.toBool() : valor.toDouble() == 1;
}

} // namespace

// True only for an account that exists and is neither retired nor blocked (both filtered in the
// SQL), and whose Titulo is not set.
bool Lbc_Asiento::CuentaImputable(const QString& Cuenta)
{
    bool resultado = false;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("CuentaImputable")), {[&] {
                 // NUL characters are removed along with surrounding blanks before the code is
                 // looked up.
                 const QString codigo = Cuenta.trimmed().remove(QChar(0));
                 ado::Recordset rs = Abrir(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO =") + TextoSQL(codigo)
                                               + QStringLiteral(" AND DADA_DE_BAJA=0 AND BLOQUEO = 0"),
                                           0, 1);
                 resultado = !rs.EOF_() && !Verdadero(rs.Fields("Titulo").Value());
                 rs.Close();
             }});
    return resultado;
}

bool Lbc_Asiento::ExisteCuentas(const QString& Valor_Buscado, Variant* Tipo, Variant* NombreLeido, Variant* BiendeUso,
                                Variant* Ajustable)
{
    bool resultado = false;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ExisteCuentas")), {[&] {
                 ado::Recordset rs = Abrir(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Codigo = ")
                                               + TextoSQL(Valor_Buscado.trimmed()),
                                           0, 1);
                 // Here the retired and blocked flags are checked with Marcado after the read. A
                 // missing or flagged account leaves every output untouched.
                 if (rs.EOF_() || Marcado(rs.Fields("DADA_DE_BAJA").Value()) || Marcado(rs.Fields("BLOQUEO").Value()))
                     return;
                 resultado = true;
                 if (Tipo)
                     *Tipo = rs.Fields("Titulo").Value();
                 if (NombreLeido)
                     *NombreLeido = rs.Fields("Descripcion").Value();
                 if (BiendeUso)
                     *BiendeUso = rs.Fields("BIENES").Value();
                 if (Ajustable)
                     *Ajustable = rs.Fields("Ajuste").Value();
                 m_db.CierraRecordset(rs);
             }});
    return resultado;
}

// The recordset is closed before and after the query, so the caller gets only the yes/no answer
// and LRsTmp comes back closed.
bool Lbc_Asiento::ExisteDatosAdicionales(const QString& Valor_Buscado, ado::Recordset& LRsTmp)
{
    bool resultado = false;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ExisteDatosAdicionales")),
             {
                 [&] { m_db.CierraRecordset(LRsTmp); },
                 [&] {
                     m_db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTASADIC WHERE Codigo = ")
                                             + TextoSQL(Valor_Buscado.trimmed()),
                                         LRsTmp, &m_db.gCnn, 0, 1, -1, true);
                     resultado = !LRsTmp.EOF_();
                 },
                 [&] { m_db.CierraRecordset(LRsTmp); },
             });
    return resultado;
}

QString Lbc_Asiento::UltimoIDBienDeUso()
{
    QString resultado;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("UltimoIdBienDeUso")), {[&] {
                 ado::Recordset rs = Abrir(QStringLiteral("SELECT MAX(CODIGO) AS [ELCODIGO] FROM MA_BIENES"), 0, 1);
                 const Variant ultimo = rs.EOF_() ? Variant::null() : rs.Fields(0).Value();
                 // The next code is the highest plus one, for example 41 gives "42". An empty
                 // table yields a Null maximum, which gives "1".
                 resultado = ultimo.isNull() ? QStringLiteral("1") : NumberText(ultimo.toDouble() + 1);
                 rs.Close();
             }});
    return resultado;
}

QString Lbc_Asiento::UltimoIDNovedadBienDeUso(const QString& CodigoBien)
{
    QString resultado;
    QString sql;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("UltimoIdNovedadBienDeUso")),
             {
                 [&] {
                     sql = QStringLiteral("SELECT MAX(ID) AS [ELID] FROM MA_BIENES_novedades WHERE CODIGO = ")
                           + Entero(CodigoBien);
                 },
                 [&] {
                     if (sql.isEmpty())
                         throw LeaveProcedure{};
                     ado::Recordset rs = Abrir(sql, 0, 1);
                     const Variant ultimo = rs.EOF_() ? Variant::null() : rs.Fields("ElId").Value();
                     // The count runs per asset, so each asset's changes restart at "1".
                     resultado = ultimo.isNull() ? QStringLiteral("1") : NumberText(ultimo.toDouble() + 1);
                     rs.Close();
                 },
             });
    return resultado;
}

qint16 Lbc_Asiento::UltimoDiaMes(const QString& Mes, const QString& Anio)
{
    qint64 mes = 0, anio = 0;
    // A month outside 1 to 12, a year outside 1 to 9999, or text that is not a whole number gives
    // 0.
    if (!parseWholeNumber(Mes, &mes) || !parseWholeNumber(Anio, &anio) || mes < 1 || mes > 12 || anio < 1 || anio > 9999)
        return 0;
    // For example, month "2" of year "2024" gives 29.
    return qint16(QDate(int(anio), int(mes), 1).daysInMonth());
}

// The check digit weights the code's characters 9, 7, 5, 3, 1, repeating from the first character.
// For example, "123" gives 9 + 14 + 15 = 38.
qint16 Lbc_Asiento::CalculoDV(const Variant& Cuenta)
{
    static const int kPesos[] = {9, 7, 5, 3, 1};
    const QString codigo = NoNulo(Cuenta).toString();
    qint16 suma = 0;
    for (int i = 0; i < codigo.size(); ++i)
        suma = CInt(double(suma) + kPesos[i % 5] * Val(QString(codigo[i]))); // the running sum is held in 16 bits
    // A sum of three or more digits is cut down to its leading two, for example 245 becomes 24.
    while (suma >= 100)
        suma = qint16(suma / 10);
    return suma;
}
