#pragma once
// The workstation's regional profile: how dates and numbers are written for the
// operator. The plant's default is day-first dates with "/" and a decimal comma.
// The environment variable STATION_REGIONAL ("es" or "en") or a call to set()
// chooses another profile.
#include <QChar>
#include <QString>

struct Regional {
    QChar decimal = QLatin1Char(',');
    QChar grouping = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    bool dayFirst = true;

    static Regional spanish();
    static Regional english();
    static Regional fromName(const QString& name); // unknown names give the default

    static const Regional& current();
    static void set(const Regional& profile);

    // "dd/MM/yyyy" or "MM/dd/yyyy" with the profile's separator (Qt pattern).
    QString shortDatePattern() const;
};
