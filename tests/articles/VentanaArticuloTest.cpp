// The article window's place on a real display, where a window manager frames
// the window with a border and a title bar (and beside it where the customer
// screen first opens): ctest runs these through tests/support/en-xvfb with a
// window manager at the plant's two screen sizes; they are
// disabled in the offscreen run, and skip where no X server can start.
#include "ConexionDemo.h"
#include "PantallaX.h"
#include "TestDialogs.h"
#include "articles/FrmArtAlta.h"
#include "articles/ServiciosDelPrograma.h"
#include "customers/FrmCliEventual.h"
#include "data/GlobalesSesion.h"
#include "startup/FilaConfigForm.h"
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

class ArticuloEnVentana : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string motivo = SinPantallaX(); !motivo.empty())
            GTEST_SKIP() << motivo;
    }

    // Keeps the screen's place (and size) for the user as an earlier session left it.
    void Guardar(int arriba, int izquierda, QSize tamano = QSize())
    {
        const QString f = QStringLiteral("FrmArtAlta");
        std::vector<ModGlobal::FilaConfigForm> filas = {
            {f, f, QStringLiteral("Top"), QString(), QString::number(arriba)},
            {f, f, QStringLiteral("Left"), QString(), QString::number(izquierda)}};
        if (tamano.isValid()) {
            filas.push_back({f, f, QStringLiteral("Width"), QString(), QString::number(tamano.width())});
            filas.push_back({f, f, QStringLiteral("Height"), QString(), QString::number(tamano.height())});
        }
        ModGlobal::ReemplazarConfigForm(gDB(), f, gUsuarioActual, f, filas);
    }

    struct Lugar {
        QRect cliente; // the client area
        QRect marco;   // with the window manager's frame
    };

    // One session: the screen opened as the program opens it, looked at once the
    // window manager has framed it and it is active, and closed with Esc without
    // being moved.
    Lugar AbrirYCerrar()
    {
        FrmArtAlta p(ServiciosDelPrograma());
        return AbrirYCerrar(p);
    }
    static Lugar AbrirYCerrar(QWidget& p)
    {
        p.show();
        // Only hang guards: a framed, active window ends both waits.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&p, 60000));
        QWindow* w = p.windowHandle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->frameMargins().top() > 0; }, 60000)) << "no title bar";
        const Lugar l{p.geometry(), p.geometry().marginsAdded(w->frameMargins())};
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p, Qt::Key_Escape);
        EXPECT_FALSE(p.isVisible());
        return l;
    }

    ConexionDemo demo;
    TestDialogs dlg;
};

// Opened and closed with Esc six times without moving it, the window opens where
// it was each time: its place is written and read back as the same thing. A
// place at the top of the screen (as an earlier version kept the frame's) opens
// with the title bar on the screen.
TEST_F(ArticuloEnVentana, DISABLED_SinMoverlaAbreDondeEstaba)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const int arriba : {66, 0}) {
        SCOPED_TRACE(arriba);
        Guardar(arriba, 0);
        const Lugar primero = AbrirYCerrar();
        const QRect& m = primero.marco;
        EXPECT_TRUE(area.contains(m)) << m.x() << "," << m.y() << " " << m.width() << "x" << m.height();
        if (arriba > 0) {
            EXPECT_EQ(primero.cliente.y(), arriba) << "a place the screen holds is kept";
        } else {
            EXPECT_EQ(m.top(), area.top()) << "the title bar is on the screen";
        }
        for (int vez = 2; vez <= 6; ++vez) {
            const Lugar l = AbrirYCerrar();
            EXPECT_EQ(l.marco, primero.marco) << "session " << vez;
        }
    }
}

// Where the X server shows a window's client area, as the operator sees it.
QRect EnElServidor(WId ventana)
{
    const QString info = EnX::salida("xwininfo", {QStringLiteral("-id"), EnX::id(ventana)});
    const auto valor = [&](const char* nombre) {
        const QRegularExpression r(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(nombre)));
        return r.match(info).captured(1).toInt();
    };
    return {valor("Absolute upper-left X"), valor("Absolute upper-left Y"), valor("Width"), valor("Height")};
}

std::string Texto(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Each time it becomes the active window again (restored from the task bar, picked
// on the task bar after another window, shown again after F2 hid it) the window
// goes back to the place and size kept for the user, from wherever the operator had
// moved it and whatever size he had given it.
TEST_F(ArticuloEnVentana, DISABLED_AlMostrarseDeNuevoVuelveASuLugar)
{
    Guardar(66, 40, QSize(900, 600));
    FrmArtAlta p(ServiciosDelPrograma());
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p, 60000));
    QWindow* w = p.windowHandle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->frameMargins().top() > 0; }, 60000)) << "no title bar";
    const QRect guardado = p.geometry(); // the place kept, whole on this screen
    const QString id = EnX::id(p.winId());
    // Where the window is: the X server shows it where the program put it (the
    // window manager has done what the program asked before the operator acts).
    const auto estaEn = [&](const QRect& lugar) {
        return QTest::qWaitFor([&] { return p.geometry() == lugar && EnElServidor(p.winId()) == lugar; }, 60000);
    };
    const auto dondeEsta = [&] { return Texto(p.geometry()) + " (shown at " + Texto(EnElServidor(p.winId())) + ")"; };
    ASSERT_TRUE(estaEn(guardado)) << "opened at " << dondeEsta();
    // The operator moves the window and makes it narrower, through the window manager.
    const auto mover = [&](int dx) {
        const QRect otro(guardado.topLeft() + QPoint(dx, dx), guardado.size() - QSize(2 * dx, 0));
        ASSERT_TRUE(EnX::xdotool({QStringLiteral("windowsize"), id, QString::number(otro.width()),
                                  QString::number(otro.height())}));
        ASSERT_TRUE(EnX::xdotool({QStringLiteral("windowmove"), id, QString::number(otro.x()), QString::number(otro.y())}));
        ASSERT_TRUE(estaEn(otro)) << "not moved: " << dondeEsta();
    };
    // Restored from the task bar.
    mover(30);
    ASSERT_TRUE(EnX::xdotool({QStringLiteral("windowminimize"), id}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.isMinimized(); }, 60000)) << "not minimised";
    ASSERT_TRUE(EnX::xdotool({QStringLiteral("windowactivate"), id}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.isActiveWindow() && !p.isMinimized(); }, 60000)) << "not restored";
    EXPECT_TRUE(estaEn(guardado)) << "restored at " << dondeEsta();
    // Picked on the task bar after another window had the keyboard.
    mover(25);
    QWidget otra;
    otra.setWindowTitle(QStringLiteral("Otra"));
    otra.resize(200, 100);
    otra.show();
    ASSERT_TRUE(EnX::xdotool({QStringLiteral("windowactivate"), EnX::id(otra.winId())}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return otra.isActiveWindow(); }, 60000)) << "the other window not active";
    ASSERT_TRUE(EnX::xdotool({QStringLiteral("windowactivate"), id}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.isActiveWindow(); }, 60000)) << "not active again";
    EXPECT_TRUE(estaEn(guardado)) << "active again at " << dondeEsta();
    // Hidden by F2, which saved an article, and shown again, as its host shows it.
    mover(20);
    p.Campo(QStringLiteral("Descripcion"))->setText(QStringLiteral("PRUEBA VENTANA"));
    p.Campo(QStringLiteral("IdRubro"))->setText(QStringLiteral("B"));
    p.Campo(QStringLiteral("IdUnidad"))->setText(QStringLiteral("KG"));
    p.Campo(QStringLiteral("Precio"))->setText(QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p, Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.isVisible(); }, 60000))
        << "F2 did not hide it: " << p.LblProceso->text().toStdString();
    ASSERT_TRUE(p.pAceptar);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p, 60000));
    EXPECT_TRUE(estaEn(guardado)) << "shown again at " << dondeEsta();
}

// The first opening, with no place kept for the user, shows the whole window with
// its title bar on the screen (on the small screen the window is larger than the
// screen), and the next opening puts it back where the first one left it.
TEST_F(ArticuloEnVentana, DISABLED_LaPrimeraVezSeVeEntera)
{
    const QString f = QStringLiteral("FrmArtAlta");
    ModGlobal::ReemplazarConfigForm(gDB(), f, gUsuarioActual, QString(), {});
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const Lugar primero = AbrirYCerrar();
    const QRect& m = primero.marco;
    EXPECT_TRUE(area.contains(m)) << m.x() << "," << m.y() << " " << m.width() << "x" << m.height();
    EXPECT_EQ(AbrirYCerrar().marco, m);
}

// The first opening is the program's own choice, centred and whole on the
// screen, whatever else is on it: left to the window manager the article window
// went beside the window already there (here one in the screen's middle, as a
// host's would be), its bottom past the screen; the customer screen, left to its
// dialog's own centring, opened above the middle.
TEST_F(ArticuloEnVentana, DISABLED_LaPrimeraVezSeAbreCentradaConOtraVentanaEnPantalla)
{
    const QString f = QStringLiteral("FrmArtAlta");
    ModGlobal::ReemplazarConfigForm(gDB(), f, gUsuarioActual, QString(), {});
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget otra;
    otra.setWindowTitle(QStringLiteral("Otra"));
    otra.resize(540, 460);
    otra.move(area.center() - QPoint(270, 230));
    otra.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra, 60000));
    const struct {
        const char* pantalla;
        std::function<std::unique_ptr<QWidget>()> crear;
    } casos[] = {
        {"articulos", [] { return std::make_unique<FrmArtAlta>(ServiciosDelPrograma()); }},
        {"clientes",
         [] {
             auto p = std::make_unique<FrmCliEventual>();
             p->esCliente = true;
             return p;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pantalla);
        const std::unique_ptr<QWidget> p = c.crear();
        const Lugar l = AbrirYCerrar(*p);
        const QRect& m = l.marco;
        EXPECT_TRUE(area.contains(m)) << m.x() << "," << m.y() << " " << m.width() << "x" << m.height();
        // Centred as the operator sees it: the window with its frame and title bar
        // (the client area alone sits half a title bar below the middle), within
        // the pixel an odd length leaves over.
        EXPECT_GT(l.cliente.top() - m.top(), 2) << "a title bar";
        EXPECT_LE(std::abs(m.center().x() - area.center().x()), 1) << m.x() << "," << m.y();
        EXPECT_LE(std::abs(m.center().y() - area.center().y()), 1) << m.x() << "," << m.y();
    }
}

} // namespace
