#pragma once
// Tests that judge what a real display shows run through tests/support/en-xvfb on
// an X display of their own; anywhere else (offscreen, or where no X server could
// start) they skip, saying why (a reason the suite lists, MotivosDeSalto.h).
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QWindow>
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

// On an X display with a window manager (en-xvfb with STATION_XVFB_GESTOR=1):
// what the X server itself shows, so a window Qt keeps for itself (its selection
// owner, its client leader) that shows is seen too, the window the window manager
// gave the keyboard, and the window manager driven as the operator drives it.
struct EnX {
    static bool hay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    static QString salida(const char* programa, const QStringList& argumentos)
    {
        QProcess p;
        p.start(QString::fromLatin1(programa), argumentos);
        p.waitForFinished(30000);
        return QString::fromLatin1(p.readAllStandardOutput());
    }
    // The program's own hidden windows that show: Qt keeps them unmapped, with
    // no class, titled "Qt ..." or with the program's name.
    static QStringList ajenasVisibles()
    {
        QStringList visibles;
        static const QRegularExpression ventana(QStringLiteral("^\\s*(0x[0-9a-f]+) \"([^\"]*)\": \\(\\)"),
                                                QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& m : ventana.globalMatch(salida("xwininfo", {QStringLiteral("-root"), QStringLiteral("-tree")}))) {
            const QString nombre = m.captured(2);
            if (!nombre.startsWith(QLatin1String("Qt ")) && nombre != QGuiApplication::applicationDisplayName())
                continue;
            if (salida("xwininfo", {QStringLiteral("-id"), m.captured(1)}).contains(QStringLiteral("IsViewable")))
                visibles << nombre;
        }
        return visibles;
    }
    // The window the window manager made active.
    static WId activa()
    {
        const QString s = salida("xprop", {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        return s.mid(s.lastIndexOf(u'#') + 1).trimmed().toULongLong(nullptr, 16);
    }
    // The window manager (or the X server, for keys) told through xdotool:
    // "windowminimize ID", "windowactivate ID", "type TEXT"... True when it ran.
    static bool xdotool(const QStringList& argumentos)
    {
        QProcess p;
        p.start(QStringLiteral("xdotool"), argumentos);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    static QString id(WId ventana) { return QString::number(ventana); }
};
