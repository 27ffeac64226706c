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

    // Keeps the screen's place for the user as an earlier session left it.
    void Guardar(int arriba, int izquierda)
    {
        const QString f = QStringLiteral("FrmArtAlta");
        ModGlobal::ReemplazarConfigForm(gDB(), f, gUsuarioActual, f,
                                        {{f, f, QStringLiteral("Top"), QString(), QString::number(arriba)},
                                         {f, f, QStringLiteral("Left"), QString(), QString::number(izquierda)}});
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
