// SQL literals, ADO field type classes, and the name and path operations.
#include "DB_Dll.h"
#include "platform/runtime/TextoSinMayusculas.h"
#include "platform/ado/Enums.h"
#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

bool EnConjunto(const Variant& tipo, std::initializer_list<long> codigos)
{
    const long t = tipo.toLong();
    return std::find(codigos.begin(), codigos.end(), t) != codigos.end();
}

RuntimeError LlamadaInvalida(const QString& rutina)
{
    return RuntimeError(ErrorEstandar::ArgumentoNoValido, rutina);
}

// A whole number's literal without the amount round trip below, which gives the
// same digits back for these: a whole number of at most 14 digits (well inside
// what an amount holds), or a text that is already such a number's plain form
// (digits only, no leading zero). Every confirmation writes a few of them.
std::optional<QString> EnteroLiteral(const Variant& valor)
{
    constexpr qint64 kLimite = 100000000000000; // 10^14
    if (valor.type() == Variant::Long) {
        const qint64 n = valor.toLong();
        if (n > -kLimite && n < kLimite)
            return valor.toString(); // the digits QString::number writes, without the locale
        return std::nullopt;
    }
    if (valor.type() != Variant::String)
        return std::nullopt;
    const QString texto = valor.toString();
    if (texto.isEmpty() || texto.size() > 14 || (texto.size() > 1 && texto[0] == QLatin1Char('0')))
        return std::nullopt;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return texto;
}

} // namespace

QString DB_Dll::SQLValue(const Variant& Valor, const QString& Tipo)
{
    // The kind is one character in every call but a few: test it without a text
    // comparison.
    const auto es = [&Tipo](char16_t c) { return Tipo.size() == 1 && Tipo.front().unicode() == c; };
    if (es(u'@')) {
        // Numbers always go in with "." and at most four decimals, whatever the
        // regional settings write.
        if (std::optional<QString> entero = EnteroLiteral(Valor))
            return *entero;
        if (Valor.isNull())
            return QStringLiteral("0");
        // An amount of at most 14 whole digits reads back from its plain form as
        // itself: its plain form is its literal (a weight on every confirmation).
        if (Valor.type() == Variant::Currency) {
            const Money m = Valor.toMoney();
            constexpr qint64 kTope = Money::kScale * 100000000000000; // 10^14 whole
            if (m.scaled() > -kTope && m.scaled() < kTope)
                return m.toPlainString();
        }
        return m_util.TextoAMoneda(Valor.toString()).toPlainString();
    }
    if (Valor.isNull())
        return QStringLiteral("NULL");
    const QString cuerpo = Valor.toString();
    if (!es(u'\''))
        return cuerpo;
    // The quoted literal written into one buffer of its final size, quotes doubled.
    const qsizetype comillas = cuerpo.count(QLatin1Char('\''));
    QString literal(cuerpo.size() + comillas + 2, Qt::Uninitialized);
    QChar* p = literal.data();
    *p++ = QLatin1Char('\'');
    for (const QChar c : cuerpo) {
        if (c == QLatin1Char('\''))
            *p++ = c;
        *p++ = c;
    }
    *p = QLatin1Char('\'');
    return literal;
}

QString DB_Dll::SQLLike(const QString& Texto)
{
    QString r;
    r.reserve(Texto.size() + 8);
    for (const QChar c : Texto) {
        if (c == QLatin1Char('\''))
            r += QStringLiteral("''");
        else if (c == QLatin1Char('[') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else
            r += c;
    }
    return r;
}

QString DB_Dll::SQLFecha(const QDateTime& Fecha, bool ConHora) const
{
    if (ContieneSinMayusculas(gConnString, u"ORACLE")) {
        return ConHora ? QStringLiteral("TO_DATE('%1', 'YYYY-MM-DD HH24:MI:SS')")
                             .arg(Fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                       : QStringLiteral("TO_DATE('%1', 'YYYY-MM-DD')").arg(Fecha.toString(QStringLiteral("yyyy-MM-dd")));
    }
    int anio = 0, mes = 0, dia = 0;
    Fecha.date().getDate(&anio, &mes, &dia);
    if (!Fecha.isValid() || anio < 1 || anio > 9999)
        return QLatin1Char('\'')
               + Fecha.toString(ConHora ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy"))
               + QLatin1Char('\'');
    // Written digit by digit: a recorded piece's statement carries one, and the
    // general pattern formatter costs many times more.
    char16_t texto[21];
    int n = 0;
    const auto dos = [&](int v) {
        texto[n++] = char16_t(u'0' + v / 10);
        texto[n++] = char16_t(u'0' + v % 10);
    };
    texto[n++] = u'\'';
    dos(dia);
    texto[n++] = u'/';
    dos(mes);
    texto[n++] = u'/';
    dos(anio / 100);
    dos(anio % 100);
    if (ConHora) {
        const QTime hora = Fecha.time();
        texto[n++] = u' ';
        dos(hora.hour());
        texto[n++] = u':';
        dos(hora.minute());
        texto[n++] = u':';
        dos(hora.second());
    }
    texto[n++] = u'\'';
    return QString(reinterpret_cast<const QChar*>(texto), n);
}

QString DB_Dll::SQLValue2(const Variant& Valor, const QString& Tipo) { return SQLValue(Valor, Tipo); }

bool DB_Dll::adodate(const Variant& Qtype)
{
    using namespace ado;
    return EnConjunto(Qtype, {adDate, adDBDate, 137, adDBTime, adDBTimeStamp, 64});
}

bool DB_Dll::ADOText(const Variant& Qtype)
{
    using namespace ado;
    return EnConjunto(Qtype, {adBSTR, adLongVarChar, adLongVarWChar, adVarChar, adVarWChar, adWChar, adChar});
}

bool DB_Dll::ADONumeric(const Variant& Qtype)
{
    using namespace ado;
    return EnConjunto(Qtype, {adBigInt, adDecimal, adDouble, adInteger, adNumeric, adSingle, adSmallInt, adTinyInt, 21, 19,
                              18, adUnsignedTinyInt});
}

bool DB_Dll::ADOCurrency(const Variant& Qtype) { return EnConjunto(Qtype, {ado::adCurrency}); }

bool DB_Dll::ADOBoolean(const Variant& Qtype) { return EnConjunto(Qtype, {ado::adBoolean}); }

QString DB_Dll::ADOComilla(const Variant& Qtype)
{
    return (adodate(Qtype) || ADOText(Qtype)) ? QStringLiteral("'") : QString();
}

void DB_Dll::QConsulta(const QString&, double, const QString&, const QString&, const QString&, const Variant&) {}

void DB_Dll::QGridConsulta(const QString&, const QString&, const QString&, const Variant&, const Variant&) {}

QString DB_Dll::stSTF(QString& rsName, short rnPart)
{
    const int puntos = rsName.count(QLatin1Char('.'));
    if (puntos == 0)
        return rsName;
    if (puntos == 1) {
        const int p = rsName.indexOf(QLatin1Char('.'));
        return rnPart != 0 ? rsName.mid(p + 1) : rsName.left(p);
    }
    return StripOwner(rsName);
}

QString DB_Dll::AddBrackets(const QString& rObjName)
{
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + rObjName + QLatin1Char(']');
    return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName)
{
    const int p = rsTblName.indexOf(QStringLiteral("->"));
    if (p < 0)
        return rsTblName;
    // The name ends one character before the arrow (a blank separates them).
    if (p == 0)
        throw LlamadaInvalida(QStringLiteral("StripConnect"));
    return rsTblName.left(p - 1);
}

QString DB_Dll::StripBrackets(const QString& rsObjName)
{
    if (!rsObjName.startsWith(QLatin1Char('[')))
        return rsObjName;
    if (rsObjName.size() < 2)
        throw LlamadaInvalida(QStringLiteral("StripBrackets"));
    return rsObjName.mid(1, rsObjName.size() - 2);
}

QString DB_Dll::StripOwner(QString& rsTblName)
{
    const int p = rsTblName.indexOf(QLatin1Char('.'));
    if (p >= 0)
        rsTblName = rsTblName.mid(p + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName)
{
    const int p = std::max(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/')));
    return p < 0 ? QString() : rsFileName.left(p);
}
