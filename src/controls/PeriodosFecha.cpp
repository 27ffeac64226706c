#include "PeriodosFecha.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/RuntimeError.h"

namespace PeriodosFecha {
namespace {

QString regional(const QDate& d) { return Format(Variant(d), QStringLiteral("Short Date")); }

QString explicita(int dia, const QDate& mesDe)
{
    return QStringLiteral("%1/%2/%3")
        .arg(dia, 2, 10, QLatin1Char('0'))
        .arg(mesDe.month(), 2, 10, QLatin1Char('0'))
        .arg(mesDe.year(), 4, 10, QLatin1Char('0'));
}

int ultimoDia(const QDate& d) { return d.daysInMonth(); }

} // namespace

const QStringList& Nombres()
{
    static const QStringList nombres{
        QStringLiteral("Fecha"),      QStringLiteral("Semana Actual"), QStringLiteral("Semana Proxima"),
        QStringLiteral("Semana Pasada"), QStringLiteral("Mes Actual"), QStringLiteral("Año Actual"),
        QStringLiteral("Mes Pasado"), QStringLiteral("Año pasado"),    QStringLiteral("Todo")};
    return nombres;
}

bool LeerFecha(const QString& texto, QDate* fecha)
{
    QDateTime momento;
    if (!parseDate(texto, &momento))
        return false;
    *fecha = momento.date();
    return true;
}

QString DiaSemana(const Variant& fecha)
{
    QDate d;
    if (fecha.type() == Variant::Date)
        d = fecha.toDateTime().date();
    else if (fecha.type() == Variant::String && !LeerFecha(fecha.toString(), &d))
        return QString();
    if (!d.isValid())
        return QString();
    return QString::number(d.dayOfWeek() % 7 + 1);
}

int UltimoDiaDelMes(const QString& Mes, const QString& Anio)
{
    const qint16 mes = CInt(Mes);
    const qint16 anio = CInt(Anio);
    const QDate primeroDelSiguiente = QDate(anio, 1, 1).addMonths(mes);
    if (!primeroDelSiguiente.isValid())
        throw RuntimeError(ErrorEstandar::ArgumentoNoValido);
    return primeroDelSiguiente.addDays(-1).day();
}

bool Fechas(const QString& nombre, const QDate& hoy, QString& desde, QString& hasta)
{
    const QString n = nombre.trimmed();
    const auto es = [&](const char* periodo) { return n.compare(QLatin1String(periodo), Qt::CaseInsensitive) == 0; };
    const int diaSemana = hoy.dayOfWeek() % 7 + 1;
    const QDate domingo = hoy.addDays(-(diaSemana - 1));
    if (es("Fecha")) {
        desde = hasta = regional(hoy);
    } else if (es("Semana Actual")) {
        desde = regional(domingo);
        hasta = regional(domingo.addDays(6));
    } else if (es("Semana Proxima")) {
        desde = regional(domingo.addDays(7));
        hasta = regional(domingo.addDays(13));
    } else if (es("Semana Pasada")) {
        const QDate sabado = hoy.addDays(-diaSemana);
        desde = regional(sabado.addDays(-6));
        hasta = regional(sabado);
    } else if (es("Mes Actual")) {
        desde = explicita(1, hoy);
        hasta = explicita(ultimoDia(hoy), hoy);
    } else if (n.compare(QStringLiteral("Año Actual"), Qt::CaseInsensitive) == 0) {
        desde = QStringLiteral("01/01/%1").arg(hoy.year(), 4, 10, QLatin1Char('0'));
        hasta = QStringLiteral("31/12/%1").arg(hoy.year(), 4, 10, QLatin1Char('0'));
    } else if (es("Mes Pasado")) {
        const QDate mesPasado = hoy.addMonths(-1);
        desde = explicita(1, mesPasado);
        hasta = explicita(ultimoDia(mesPasado), mesPasado);
    } else if (n.compare(QStringLiteral("Año Pasado"), Qt::CaseInsensitive) == 0) {
        desde = QStringLiteral("01/01/%1").arg(hoy.year() - 1, 4, 10, QLatin1Char('0'));
        hasta = QStringLiteral("31/12/%1").arg(hoy.year() - 1, 4, 10, QLatin1Char('0'));
    } else if (es("Todo")) {
        desde = QStringLiteral("01/01/1980");
        hasta = QStringLiteral("31/12/2220");
    } else {
        return false;
    }
    return true;
}

} // namespace PeriodosFecha
