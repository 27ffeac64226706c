/*
 * Builds the two regional profiles and keeps the process's current one in a single function-local
 * static. That static is first read from STATION_REGIONAL on the first call to current() or set().
 * set() overwrites that one copy, so a reference from current() sees later changes.
 */
#include "Regional.h"
#include <QtGlobal>

Regional Regional::spanish() { return Regional{}; }

Regional Regional::english()
{
    Regional r;
    r.decimal = QLatin1Char('.');
    r.grouping = QLatin1Char(',');
    r.dayFirst = false;
    return r;
}

Regional Regional::fromName(const QString& name)
{
    // Any name beginning "en" after trimming and lowering, such as " EN-us", gives English;
    // anything else, empty included, gives Spanish.
    const QString n = name.trimmed().toLower();
    if (n.startsWith(QLatin1String("en")))
        return english();
    return spanish();
}

namespace {
Regional& storage()
{
    static Regional profile = Regional::fromName(qEnvironmentVariable("STATION_REGIONAL"));
    return profile;
}
}

const Regional& Regional::current() { return storage(); }
void Regional::set(const Regional& profile) { storage() = profile; }

QString Regional::shortDatePattern() const
{
    const QString s(dateSeparator);
    return dayFirst ? QStringLiteral("dd") + s + QStringLiteral("MM") + s + QStringLiteral("yyyy")
                    : QStringLiteral("MM") + s + QStringLiteral("dd") + s + QStringLiteral("yyyy");
}
