#pragma once
// The port's line parameters as one text, the form the INI store and the settings
// dialog keep them in: speed, parity letter, data bits and stop bits separated by
// commas ("9600,N,8,1", "9600,N,8,1.5").
#include <QString>
#include <optional>

struct ParametrosPuerto {
    qint32 velocidad = 9600;
    QChar paridad = QLatin1Char('N'); // E, O, N, M or S
    int bitsDatos = 8;                // 5 to 8: what the serial driver can frame
    QString bitsParada = QStringLiteral("1"); // "1", "1.5" or "2"

    // nullopt for a text the port cannot take. Blanks around each part and the
    // parity letter's case do not matter.
    static std::optional<ParametrosPuerto> leer(const QString& texto);
    // The canonical text, parity in upper case.
    QString texto() const;

    bool operator==(const ParametrosPuerto&) const = default;
};
