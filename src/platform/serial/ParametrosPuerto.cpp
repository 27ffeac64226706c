/*
 * Turns the comma-separated line-parameter text into a ParametrosPuerto and back into canonical
 * text. leer rejects the whole text at the first part that fails, so a caller never gets a
 * half-filled value.
 */
#include "ParametrosPuerto.h"
#include <QStringList>

std::optional<ParametrosPuerto> ParametrosPuerto::leer(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char(','));
    // Exactly four parts: "9600,N,8" is refused, and so is a trailing comma, which makes a fifth,
    // empty part.
    if (partes.size() != 4)
        return std::nullopt;

    ParametrosPuerto p;
    bool ok = false;
    const QString velocidad = partes[0].trimmed();
    p.velocidad = velocidad.toInt(&ok);
    // toInt accepts a sign; a speed is plain digits.
    if (!ok || p.velocidad <= 0 || !velocidad.front().isDigit())
        return std::nullopt;

    const QString paridad = partes[1].trimmed().toUpper();
    // The size test must come first: contains alone would accept "ON" (a substring of "EONMS") and
    // the empty string.
    if (paridad.size() != 1 || !QStringLiteral("EONMS").contains(paridad))
        return std::nullopt;
    p.paridad = paridad.front();

    const QString datos = partes[2].trimmed();
    // One character from 5 to 8, so "4" and "10" are refused and digitValue yields 5 to 8.
    if (datos.size() != 1 || datos.front() < QLatin1Char('5') || datos.front() > QLatin1Char('8'))
        return std::nullopt;
    p.bitsDatos = datos.front().digitValue();

    p.bitsParada = partes[3].trimmed();
    if (p.bitsParada != QLatin1String("1") && p.bitsParada != QLatin1String("1.5") && p.bitsParada != QLatin1String("2"))
        return std::nullopt;
    return p;
}

QString ParametrosPuerto::texto() const
{
    // For example " 9600 , n ,8, 1 " reads and comes back as "9600,N,8,1".
    return QStringLiteral("%1,%2,%3,%4").arg(velocidad).arg(paridad).arg(bitsDatos).arg(bitsParada);
}
