// The packing window on a real X display (run through tests/support/en-xvfb): after
// every way an order is loaded, cleared or closed, what the screen shows of the
// window is what the window draws of its state now, and what it shows has
// changed where the state did; typing afterwards shows. Offscreen the window
// system never drops a repaint, so these run on xcb only and skip elsewhere.
#include "EmpaqueEnPrueba.h"
#include "PantallaX.h"
#include "TestPaths.h"
#include "startup/Dll_Display.h"
#include "startup/widgets/Lbf_CtrlDisplay.h"
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

namespace {

class VentanaEmpaque : public EmpaqueEnPrueba {
protected:
    void SetUp() override
    {
        if (const std::string motivo = SinPantallaX(); !motivo.empty())
            GTEST_SKIP() << motivo;
        EmpaqueEnPrueba::SetUp();
        // A caret that blinks would change the screen between two looks at it.
        m_parpadeo = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override
    {
        if (m_parpadeo >= 0)
            QApplication::setCursorFlashTime(m_parpadeo);
        Dll_Display::instalarVentana(nullptr);
        EmpaqueEnPrueba::TearDown();
    }

    // The primary screen on order 1, at the screen's top left, settled.
    frmEmpaque2024& abrirEnPantalla()
    {
        frmEmpaque2024& p = abrir();
        p.move(p.screen()->geometry().topLeft());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&p));
        EXPECT_TRUE(alDia(&p, QStringLiteral("al abrir")));
        return p;
    }

    // The part of `zona` (in w's coordinates; empty: all of w) that lies on the screen.
    static QRect visible(const QWidget* w, QRect zona = {})
    {
        if (zona.isEmpty())
            zona = w->rect();
        const QPoint origen = w->mapToGlobal(QPoint(0, 0));
        return (zona.translated(origen) & w->screen()->geometry()).translated(-origen);
    }
    // What the screen shows there: the pixels of the display, not the widget's model.
    static QImage enPantalla(QWidget* w, QRect zona = {})
    {
        const QRect r = visible(w, zona).translated(w->mapToGlobal(QPoint(0, 0)));
        return w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What the window draws there of its state now (drawn whole, as the screen
    // shows it: a control's edges blend with what lies behind it).
    static QImage dibujo(QWidget* w, QRect zona = {})
    {
        const QRect enVentana = visible(w, zona).translated(w->mapTo(w->window(), QPoint(0, 0)));
        return w->window()->grab(enVentana).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The screen shows the drawing: a stale picture differs in hundreds of
    // pixels (rows, a banner, a caption's colour); a repaint of part of the
    // window may leave a few edge pixels blended otherwise, and a gradient a
    // shade off.
    static bool iguales(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return false;
        int distintos = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* fa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* fb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (std::abs(qRed(fa[x]) - qRed(fb[x])) > 24 || std::abs(qGreen(fa[x]) - qGreen(fb[x])) > 24
                    || std::abs(qBlue(fa[x]) - qBlue(fb[x])) > 24)
                    ++distintos;
        }
        return distintos <= 8;
    }

    // Waits until the screen shows what `w` draws (at most `espera` ms); when it
    // never does, both pictures are kept for whoever looks into it.
    bool alDia(QWidget* w, const QString& momento, int espera = 5000)
    {
        if (QTest::qWaitFor([&] { return iguales(enPantalla(w), dibujo(w)); }, espera))
            return true;
        const QString nombre = QStringLiteral("ventana-empaque/%1-%2").arg(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()), momento);
        enPantalla(w).save(testpaths::screenshotFile(nombre + QStringLiteral("-pantalla.png")));
        dibujo(w).save(testpaths::screenshotFile(nombre + QStringLiteral("-dibujo.png")));
        ADD_FAILURE() << qPrintable(momento) << ": the screen does not show what " << qPrintable(w->objectName())
                      << " draws; pictures in " << qPrintable(testpaths::screenshotFile(nombre));
        return false;
    }

    // A part of the window whose picture the action must change: a control, or
    // the place of one in its parent (a banner that goes).
    struct Zona {
        Zona(QWidget* control) : w(control) {}
        Zona(QWidget* padre, QRect lugar) : w(padre), r(lugar) {}
        QWidget* w;
        QRect r;
    };

    // Runs `accion` (a way of loading, clearing or closing an order) and checks
    // that afterwards the window shows its state, that what the screen shows of
    // each of `cambian` has changed, and that the window still shows typing.
    void comprobar(const std::function<void()>& accion, std::initializer_list<Zona> cambian)
    {
        frmEmpaque2024& p = *pantalla;
        ASSERT_TRUE(alDia(&p, QStringLiteral("antes")));
        std::vector<QImage> antes;
        for (const Zona& z : cambian)
            antes.push_back(enPantalla(z.w, z.r));
        accion();
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_TRUE(respuestas.empty());
        EXPECT_TRUE(alDia(&p, QStringLiteral("despues")));
        // The controls the operator saw stale, one by one (the window had its time).
        for (QWidget* w : std::initializer_list<QWidget*>{p.ListVTropas, p.MSFlexGrid5, p.CMdPesar, p.CmdAgregar, p.CmdBorrar,
                                                         p.cmdReimprimirUno, p.CmdCargar, p.CmdFinalizar})
            EXPECT_TRUE(alDia(w, QStringLiteral("despues-") + w->objectName(), 0));
        std::size_t i = 0;
        for (const Zona& z : cambian)
            EXPECT_FALSE(iguales(enPantalla(z.w, z.r), antes[i++]))
                << qPrintable(z.w->objectName()) << " shows what it showed before";
        // Typing after the load shows in the field.
        campo(0)->setFocus();
        QTest::keyClicks(campo(0), QStringLiteral("C10"));
        EXPECT_TRUE(alDia(campo(0), QStringLiteral("tecleado")));
        EXPECT_TRUE(alDia(&p, QStringLiteral("tecleado-ventana")));
        campo(0)->clear();
    }

    int m_parpadeo = -1;
};

// "Nueva " on the open order 1 (asked, since order 1 holds pieces): the new order
// 2, empty. Then the finished order 1 on the screen (its banner, its work switched
// off) and "Nueva " again (order 2 taken again without asking): the banner goes
// and the buttons show enabled.
TEST_F(VentanaEmpaque, NuevaShowsTheNewOrderWhateverWasOnShow)
{
    frmEmpaque2024& p = abrirEnPantalla();
    ASSERT_EQ(p.ListVTropas->topLevelItemCount(), 2);
    comprobar(
        [&] {
            dialogos.expectMessage(ui::vbYes, QStringLiteral("Inicia un nuevo proceso"));
            respuestas = {QStringLiteral("BOVINO")};
            QTest::mouseClick(p.CmdNueva, Qt::LeftButton);
            ASSERT_EQ(campo(6)->text(), QStringLiteral("2"));
            ASSERT_EQ(p.ListVTropas->topLevelItemCount(), 0);
        },
        {p.ListVTropas, p.MSFlexGrid5});

    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE_CAB SET FECHA_FINALIZACION = '2025-03-06 10:00:00' WHERE IDPREPARACION = 1"));
    cargarOrden(QStringLiteral("1"));
    ASSERT_TRUE(p.LblFinalizada->isVisible());
    ASSERT_FALSE(p.CmdBorrarCuarteo->isEnabled());
    comprobar(
        [&] {
            respuestas = {QStringLiteral("BOVINO")};
            QTest::mouseClick(p.CmdNueva, Qt::LeftButton);
            ASSERT_EQ(campo(6)->text(), QStringLiteral("2"));
            ASSERT_FALSE(p.LblFinalizada->isVisible());
            ASSERT_TRUE(p.CmdBorrarCuarteo->isEnabled());
        },
        {{p.LblFinalizada->parentWidget(), p.LblFinalizada->geometry()}, p.CmdBorrarCuarteo, p.CmdCargar, p.ListVTropas});
}

// "Finalizar", "Sí": the order is closed, the screen reset and the next order
// loaded through "Nueva ".
TEST_F(VentanaEmpaque, FinalizarShowsTheNextOrder)
{
    frmEmpaque2024& p = abrirEnPantalla();
    comprobar(
        [&] {
            dialogos.expectMessage(ui::vbYes, QStringLiteral("marca como finalizado la preparacion 1"));
            dialogos.expectMessage(ui::vbOK, QStringLiteral("Finalizado correctamente!"));
            dialogos.expectMessage(ui::vbYes, QStringLiteral("Inicia un nuevo proceso"));
            respuestas = {QStringLiteral("BOVINO")};
            QTest::mouseClick(p.CmdFinalizar, Qt::LeftButton);
            ASSERT_EQ(campo(6)->text(), QStringLiteral("2"));
        },
        {p.ListVTropas, p.MSFlexGrid5});
}

// The order's number and Enter in "Preparacion", the most common way: an empty
// order, then order 1 again with its pieces.
TEST_F(VentanaEmpaque, TheOrderTypedAndEnterShowsIt)
{
    frmEmpaque2024& p = abrirEnPantalla();
    comprobar([&] { cargarOrden(QStringLiteral("5")); }, {p.ListVTropas, p.MSFlexGrid5});
    comprobar(
        [&] {
            cargarOrden(QStringLiteral("1"));
            ASSERT_EQ(p.ListVTropas->topLevelItemCount(), 2);
        },
        {p.ListVTropas, p.MSFlexGrid5});
}

// "Cargar" with another order's number in the field, and "Cancelar".
TEST_F(VentanaEmpaque, CargarAndCancelarShowWhatTheyLeave)
{
    frmEmpaque2024& p = abrirEnPantalla();
    comprobar(
        [&] {
            campo(6)->setText(QStringLiteral("5"));
            QTest::mouseClick(p.CmdIniciar, Qt::LeftButton);
        },
        {p.ListVTropas});
    cargarOrden(QStringLiteral("1"));
    comprobar([&] { QTest::mouseClick(p.CmdInicializa, Qt::LeftButton); }, {p.MSFlexGrid5});
}

// A long load shows the progress sign on the screen while its pieces come back,
// and the window afterwards. The sign is painted once the window system shows
// it, and again while the pieces' lines join the list after the last piece (in
// batches, with window events between two): a sign put on the screen meanwhile
// never stays a black box. With STATION_CAPTURAS set, the screen as the listing
// showed it is saved there (cartel-listando.png).
TEST_F(VentanaEmpaque, ALongLoadShowsTheProgressSign)
{
    Dll_Display::instalarVentana([] { return std::make_unique<Lbf_CtrlDisplay>(); });
    cn.BeginTrans();
    piezasDeLaOrden(7, 2500);
    cn.CommitTrans();
    frmEmpaque2024& p = abrirEnPantalla();
    QStringList lineas;
    bool vistoListando = false;
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        if (!gCartel().tieneVentana())
            return;
        auto* cartel = dynamic_cast<Lbf_CtrlDisplay*>(&gCartel().ventana());
        if (!cartel || !cartel->isVisible() || !iguales(enPantalla(cartel), dibujo(cartel)))
            return;
        if (lineas.isEmpty() && !cartel->linea(0).isEmpty())
            for (int i = 0; i < 3; ++i)
                lineas << cartel->linea(i);
        // The last piece is past: its lines are joining the list, still hidden,
        // some of them in already.
        const int listadas = p.ListVTropas->topLevelItemCount();
        if (!vistoListando && p.ListVTropas->isHidden() && listadas > 0 && listadas < 2500) {
            vistoListando = true;
            if (const QString carpeta = qEnvironmentVariable("STATION_CAPTURAS"); !carpeta.isEmpty())
                cartel->screen()->grabWindow(0).save(QDir(carpeta).filePath(QStringLiteral("cartel-listando.png")));
        }
    });
    mirar.start(0);
    comprobar([&] { cargarOrden(QStringLiteral("7")); }, {p.ListVTropas});
    mirar.stop();
    EXPECT_EQ(p.ListVTropas->topLevelItemCount(), 2500);
    ASSERT_EQ(lineas.size(), 3) << "no sign while the pieces came back";
    EXPECT_EQ(lineas[0], QStringLiteral("Cargando la preparacion 7"));
    EXPECT_TRUE(lineas[1].endsWith(QStringLiteral(" de 2500"))) << qPrintable(lineas[1]);
    EXPECT_TRUE(vistoListando) << "the sign was not on the screen as drawn while the lines joined the list";
    EXPECT_FALSE(gCartel().tieneVentana()) << "the sign stays after the load";
}

} // namespace
