// Journal-entry numbers: the next number of a month, and the display form
// MM-NNNNNNN (month in two digits, number in at least seven) to and from its parts.
#include "Lbc_Asiento.h"
#include "data/DB_Dll.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"

namespace {

const QString kSieteDigitos = QStringLiteral("0000000");

qint32 Entero32(const Variant& valor)
{
    if (valor.isNull())
        throw RuntimeError(ErrorEstandar::UsoNoValidoDeNull);
    return valor.isNumeric() ? CLng(valor.toDouble()) : CLng(valor.toString());
}

QString SinBlancos(QString texto) { return texto.remove(QLatin1Char(' ')); }

} // namespace

Variant Lbc_Asiento::EliminaCarNroAsiento(const QString& QueAsiento, const std::optional<Variant>& Tipo,
                                          const std::optional<Variant>& Char)
{
    const QString separador = Char ? Char->toString() : QStringLiteral("-");
    QString texto = QueAsiento;
    const int donde = int(QueAsiento.indexOf(separador));
    if (!QueAsiento.isEmpty() && donde >= 0)
        texto = NumberText(Val(QueAsiento.left(donde))) + NumberText(Val(QueAsiento.mid(donde + separador.size())));
    const double tipo = !Tipo ? 8 : Tipo->isNumeric() ? Tipo->toDouble() : Val(Tipo->toString());
    if (tipo == 2 || tipo == 3)
        return Variant(qint64(CLng(texto)));
    return Variant(texto);
}

qint32 Lbc_Asiento::UltimoNumeroAsiento(const Variant& Mes, const std::optional<Variant>& Tipo_Reg,
                                        const std::optional<Variant>& Periodo)
{
    qint32 resultado = 0;
    QString sql;
    ado::Recordset rs;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("ValidaTCRegistraciones")),
             {
                 [&] {
                     const QString periodo = Periodo ? Entero(Periodo->toString()) : QString::number(mPeriodo);
                     const QString tipo = Tipo_Reg ? Texto(*Tipo_Reg).trimmed() : QString();
                     // The lock hints make a host that numbers and writes inside one
                     // transaction the only one numbering that month until it ends;
                     // "@ADMIN_" numbers against the whole table, whoever asks.
                     sql = QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS "
                                          "WITH (UPDLOCK, HOLDLOCK) WHERE MES_OPERATIVO = ")
                           + Entero(Mes.toString()) + QStringLiteral(" AND PERIODO = ") + periodo;
                     if (!tipo.isEmpty())
                         sql += QStringLiteral(" AND TIPO_REG = ") + TextoSQL(tipo) + QLatin1Char(' ');
                     else
                         sql += QStringLiteral(" AND (TIPO_REG = ") + TextoSQL(QChar(255) + QStringLiteral("RS"))
                                + QStringLiteral(" OR TIPO_REG = '') ");
                 },
                 [&] {
                     if (sql.isEmpty())
                         throw LeaveProcedure{};
                     rs = Abrir(sql, 0, 1);
                 },
                 [&] {
                     const Variant ultimo = rs.EOF_() ? Variant::null() : rs.Fields("Nro_Asiento").Value();
                     resultado = ultimo.isNull() ? 1 : Entero32(ultimo) + 1;
                 },
             });
    return resultado;
}

QString Lbc_Asiento::FormatDisplayNroAsiento(const Variant& NroAsiento, const QDateTime& fecha)
{
    return QString::number(fecha.date().month()).rightJustified(2, QLatin1Char('0')) + QLatin1Char('-')
           + Format(Variant(qint64(Entero32(NroAsiento))), kSieteDigitos);
}

QString Lbc_Asiento::FormatNroAsiento(const QString& Nro_Con_Formato)
{
    const int guion = int(Nro_Con_Formato.indexOf(QLatin1Char('-')));
    return NumberText(Val(guion < 0 ? Nro_Con_Formato : Nro_Con_Formato.mid(guion + 1)));
}

QString Lbc_Asiento::FMTNroAsiento(const QString& NroAsiento)
{
    const QString sinGuiones = gUtilidades().QuitarCaracteres(NroAsiento, QStringLiteral("-")).trimmed();
    if (sinGuiones.size() < 3)
        return NroAsiento;
    QString mes, numero;
    const int guion = int(NroAsiento.indexOf(QLatin1Char('-')));
    if (guion >= 0) {
        // Typed with its separator: the month is what stands before it ("3-125").
        mes = SinBlancos(NroAsiento.left(guion)).rightJustified(2, QLatin1Char('0'));
        numero = SinBlancos(gUtilidades().QuitarCaracteres(NroAsiento.mid(guion + 1), QStringLiteral("-")));
    } else {
        mes = SinBlancos(sinGuiones.left(2));
        numero = SinBlancos(sinGuiones.mid(2));
    }
    return mes + QLatin1Char('-') + Format(Variant(Val(numero)), kSieteDigitos);
}
