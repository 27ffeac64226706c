/*
 * Builds and fills a station screen's status bar and gives screens their look. Panels are labels
 * found by object name, and each carries a 1-based "Panel" position that sets its width.
 * CargarBarraEstado fills them from the session globals and gDB() on a bar's first call and only
 * updates the message afterwards. The skin number comes from lanzador.ini into gNroSkin and
 * becomes a style sheet from the program's resources. Most work runs as runSteps in Skip mode, so
 * a failing step leaves its own part undone and the rest goes on.
 */
#include "PreparacionPantalla.h"
#include "startup/GlobalesInicio.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVersionNumber>
#include <cmath>

namespace ModGlobal {
namespace {

// Looks only at the bar's direct children; a null bar or an unknown key gives null.
QLabel* panel(QStatusBar* barra, const QString& clave)
{
    return barra ? barra->findChild<QLabel*>(clave, Qt::FindDirectChildrenOnly) : nullptr;
}

QLabel* panelExigido(QStatusBar* barra, const QString& clave)
{
    // A missing panel throws 35601, so the single CargarBarraEstado step that needs it fails and
    // is skipped.
    QLabel* p = panel(barra, clave);
    if (!p)
        throw RuntimeError(35601, QStringLiteral("No se encontro el panel ") + clave, QStringLiteral("CargarBarraEstado"));
    return p;
}

QString descripcionCaja(const QString& tabla)
{
    // The Descripcion of the current cash box gCaja in `tabla`, as text.
    return gDB()
        .DatosTabla(tabla, gCaja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), Variant(8), QString(), true,
                    true)
        .toString();
}

} // namespace

void AgregarPanelesBarraEstado(QStatusBar* barra, const QStringList& claves)
{
    int posicion = 0;
    for (const QString& clave : claves) {
        auto* etiqueta = new QLabel(barra);
        etiqueta->setObjectName(clave);
        // The 1-based position CargarBarraEstado uses to pick each panel's share of the bar's
        // width.
        etiqueta->setProperty("Panel", ++posicion);
        barra->addWidget(etiqueta);
    }
}

QStatusBar* BarraEstadoEstacion(QMainWindow* ventana)
{
    auto* barra = new QStatusBar(ventana);
    barra->setObjectName(QStringLiteral("sbStatusBar"));
    ventana->setStatusBar(barra);
    // Six panels in this order, so MENSAJE is position 1 and VERSION position 6.
    AgregarPanelesBarraEstado(barra, {QStringLiteral("MENSAJE"), QStringLiteral("SERVER"), QStringLiteral("USUARIO"),
                                      QStringLiteral("BASEDEDATOS"), QStringLiteral("CAJA"), QStringLiteral("VERSION")});
    return barra;
}

void CargarBarraEstado(QStatusBar* barra, const QString& mensaje)
{
    // The width is read in the first step group, so the widths set below use the bar's width at
    // the time of the call.
    int ancho = 0;
    bool preparada = false;
    runSteps(
        ErrorMode::Skip, nullptr,
        {
            [&] { ancho = barra->width(); },
            [&] { panelExigido(barra, QStringLiteral("MENSAJE"))->setText(mensaje); },
            [&] { preparada = !panelExigido(barra, QStringLiteral("SERVER"))->text().isEmpty(); },
        });
    // A non-empty SERVER panel marks a bar that was filled before, so later calls only change the
    // message.
    if (preparada)
        return;
    const auto fijar = [&](const char* clave, const QString& texto) {
        QLabel* p = panelExigido(barra, QLatin1String(clave));
        p->setText(texto);
        p->setToolTip(texto);
    };
    runSteps(
        ErrorMode::Skip, nullptr,
        {
            [&] {
                // Each position's minimum width is a share of the bar: on a 1000-pixel bar MENSAJE
                // gets 50, SERVER 150 and CAJA 100. The seventh share applies only to a seventh
                // panel.
                static constexpr double kFracciones[] = {0.05, 0.15, 0.15, 0.15, 0.10, 0.10, 0.30};
                for (QLabel* p : barra->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                    const int posicion = p->property("Panel").toInt();
                    if (posicion >= 1 && posicion <= 7)
                        p->setMinimumWidth(int(ancho * kFracciones[posicion - 1]));
                }
            },
            [&] { fijar("SERVER", QStringLiteral("Srv: ") + gDB().gServidor); },
            [&] {
                // The user who logged in at the dialog is shown; without one, the connection's own
                // user shows.
                fijar("USUARIO", QStringLiteral("Uid: ") + (gUsuarioActual.isEmpty() ? gDB().gUsuario : gUsuarioActual));
            },
            [&] { fijar("BASEDEDATOS", QStringLiteral("Db: ") + gDB().gDBName); },
            [&] {
                // gCaja itself is changed, so a station with no cash box set is box 1 from here
                // on.
                if (gCaja.isEmpty())
                    gCaja = QStringLiteral("1");
            },
            [&] {
                // The row is created only when the box has no description. Its key is gCaja
                // trimmed and padded by AlinearDerecha to four characters, and its description is
                // "CAJA " followed by the number.
                if (!descripcionCaja(QStringLiteral("@Admin_V_TA_Cajas")).trimmed().isEmpty())
                    return;
                DB_Dll& db = gDB();
                db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(")
                                      + db.SQLValue(gUtilidades().AlinearDerecha(gCaja.trimmed(), 4))
                                      + QLatin1Char(',') + db.SQLValue(QStringLiteral("CAJA ") + gCaja)
                                      + QLatin1Char(')'));
            },
            [&] { fijar("CAJA", gCaja + QLatin1Char(' ') + descripcionCaja(QStringLiteral("V_TA_Cajas"))); },
            [&] {
                // Segments the application version lacks read as 0: "2.5" shows as "V.2.5.0".
                const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
                panelExigido(barra, QStringLiteral("VERSION"))
                    ->setText(QStringLiteral("V.%1.%2.%3")
                                  .arg(version.majorVersion())
                                  .arg(version.minorVersion())
                                  .arg(version.microVersion()));
            },
        });
}

QString HojaEstiloSkin(int numero)
{
    QString nombre;
    // Any number outside 1 to 4 falls to the Office2007 sheet; the INI default of 4 gives iTunes.
    switch (numero) {
    case 1: nombre = QStringLiteral("Vista"); break;
    case 2: nombre = QStringLiteral("WinXP.Luna"); break;
    case 3: nombre = QStringLiteral("WinXP.Royale"); break;
    case 4: nombre = QStringLiteral("iTunes"); break;
    default: nombre = QStringLiteral("Office2007"); break;
    }
    QFile archivo(QStringLiteral(":/skins/") + nombre + QStringLiteral(".qss"));
    // A sheet missing from the resources throws error 53; AplicarHojaSkin's Skip mode absorbs it
    // and the window's style stays as it was.
    if (!archivo.open(QIODevice::ReadOnly))
        throw RuntimeError(53, QStringLiteral("No se encontro la apariencia ") + nombre, QStringLiteral("AplicarSkin"));
    return QString::fromUtf8(archivo.readAll());
}

int LeerNroSkin()
{
    QString identidad;
    runSteps(
        ErrorMode::Skip, nullptr,
        {
            [&] { identidad = gEntorno().NombreIdentidad().toUpper(); },
            [&] {
                // The section joins the upper-cased identity and database name: identity "caja1"
                // with database "ventas" reads section "CAJA1_VENTASStyles". If the identity step
                // failed, the section starts with "_".
                const QString seccion =
                    identidad + QLatin1Char('_') + gDB().gDBName.toUpper() + QStringLiteral("Styles");
                // Val, then nearbyint: "3.4" gives 3. A value outside the 16-bit range throws an
                // overflow, and Skip mode turns that into leaving gNroSkin as it was.
                const double numero = std::nearbyint(
                    Val(gArchivoIni().LeerValor(QStringLiteral("lanzador.ini"), seccion, QStringLiteral("Styles"),
                                                QStringLiteral("4"))));
                if (numero < -32768 || numero > 32767)
                    throw RuntimeError(ErrorEstandar::Desbordamiento, QStringLiteral("AplicarSkin"));
                gNroSkin = qint16(numero);
            },
        });
    return gNroSkin;
}

void AplicarHojaSkin(QWidget* formulario)
{
    runSteps(ErrorMode::Skip, nullptr, {[&] { formulario->setStyleSheet(HojaEstiloSkin(gNroSkin)); }});
}

void AplicarSkin(QWidget* formulario)
{
    LeerNroSkin();
    // Order matters: AplicarHojaSkin reads the gNroSkin that LeerNroSkin has just set.
    AplicarHojaSkin(formulario);
}

QIcon IconoPrograma()
{
    // A half carcass hook on a blue disc: drawn here so the program needs no picture file.
    QPixmap imagen(64, 64);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1c, 0x4f, 0xa0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 60, 60);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(32, 12, 32, 30);
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree; the negative span draws the lower half of the circle,
    // which is the hook's curve.
    p.drawArc(QRectF(20, 26, 24, 24), 0, -180 * 16);
    p.drawLine(20, 38, 20, 33);
    return QIcon(imagen);
}

void AsignarIconoYEstilo(QWidget* formulario)
{
    runSteps(ErrorMode::Skip, nullptr,
             {
                 [&] { formulario->setWindowIcon(IconoPrograma()); },
                 [&] {
                     // Only when the drawn icon is null does the file corvale.ico, named relative
                     // to the current directory, serve instead.
                     if (formulario->windowIcon().isNull())
                         formulario->setWindowIcon(QIcon(QStringLiteral("corvale.ico")));
                 },
             });
    // A window whose class or object name is FRMMDI, in any letter case, keeps only the icon and
    // skips the common set-up and toolbar styling.
    if (QString::fromLatin1(formulario->metaObject()->className()).compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive)
            == 0
        || formulario->objectName().compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive) == 0)
        return;
    runSteps(ErrorMode::Skip, nullptr,
             {
                 [&] { gEntorno().PrepararFormulario(formulario); },
                 [&] {
                     // A non-zero gFlatToolbars makes toolbar buttons auto-raise. The number
                     // itself is also stored as the StyleBar property of each named control,
                     // toolbar or not.
                     const bool plana = gFlatToolbars.toDouble() != 0;
                     for (const char* nombre : {"UtilNet1", "TBarRep1", "Util0011"}) {
                         QObject* control = formulario->findChild<QObject*>(QLatin1String(nombre));
                         if (!control)
                             continue;
                         control->setProperty("StyleBar", QVariant::fromValue(gFlatToolbars.toDouble()));
                         if (auto* barra = qobject_cast<QToolBar*>(control))
                             for (QToolButton* b : barra->findChildren<QToolButton*>())
                                 b->setAutoRaise(plana);
                     }
                 },
                 [] { ui::DoEvents(); },
             });
}

} // namespace ModGlobal
