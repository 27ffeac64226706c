#pragma once
// Tests that judge what a real display shows run through tests/support/en-xvfb on
// an X display of their own; anywhere else (offscreen, or where no X server could
// start) they skip, saying why (a reason the suite lists, MotivosDeSalto.h).
#include <QGuiApplication>
#include <string>

// Why this test program has no X display to judge, or nothing when it has one.
inline std::string SinPantallaX()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return {};
    if (qEnvironmentVariableIsSet("STATION_SIN_PANTALLA"))
        return qgetenv("STATION_SIN_PANTALLA").toStdString();
    return "not on an X display: run through tests/support/en-xvfb";
}
