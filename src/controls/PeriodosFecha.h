#pragma once
// The named date periods of the date-period control, without widgets: which
// dates each name gives for a day, the weekday number and the last day of a
// month. A week runs from Sunday (1) to Saturday (7). Week periods and "Fecha"
// write their dates in the regional short-date form; months and years write
// day, month and year joined by slashes, whatever the region.
#include "platform/runtime/Variant.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace PeriodosFecha {

// The list, in the order the control shows it.
const QStringList& Nombres();

// "1" (Sunday) to "7" (Saturday) for a date or a text that reads as one; "" otherwise.
QString DiaSemana(const Variant& fecha);

// The last day of month `Mes` of year `Anio` (the first day of the next month
// minus one day); months past 12 or below 1 run into the neighbouring years.
// Texts that hold no whole number throw error 13.
int UltimoDiaDelMes(const QString& Mes, const QString& Anio);

// The dates of the period `nombre` (trimmed, any letter case) on day `hoy`; false
// and both texts untouched for a name that is not a period.
bool Fechas(const QString& nombre, const QDate& hoy, QString& desde, QString& hasta);

// A text the operator typed that reads as a date.
bool LeerFecha(const QString& texto, QDate* fecha);

} // namespace PeriodosFecha
