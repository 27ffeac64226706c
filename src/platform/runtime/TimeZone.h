#pragma once
// Pins the process to the machine's local time zone file. Without TZ set, the C
// library looks at /etc/localtime again for every distinct local time it converts,
// which dominated reloading a run with thousands of timestamps. A change of the
// machine's time zone then takes effect at the next start of the program.
#include <QByteArray>
#include <QtGlobal>

inline void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}
