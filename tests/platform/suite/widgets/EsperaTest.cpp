// A wait of the form kit: the windows on screen when it began refuse the
// operator's input (only what ends the wait gets through), a box shown during it
// takes keys and clicks and closes at its button (the program's own boxes, not
// scripted answers), a window the window manager closes goes once the wait is
// over, the screen says it waits, and the work handed to Despues runs after the
// last wait.
#include "CierreDelGestor.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/qt/QtDialogs.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A screen: a field, a button that counts its clicks, a cancel button, a status bar.
struct Pantalla {
    QWidget ventana;
    QLineEdit* campo = new QLineEdit(&ventana);
    QLineEdit* otroCampo = new QLineEdit(&ventana);
    QPushButton* boton = new QPushButton(QStringLiteral("Grabar"), &ventana);
    QPushButton* cancelar = new QPushButton(QStringLiteral("Cancelar"), &ventana);
    QLabel* panel = nullptr;
    int clics = 0;
    int clicsCancelar = 0;

    Pantalla()
    {
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(campo);
        capa->addWidget(otroCampo);
        capa->addWidget(boton);
        capa->addWidget(cancelar);
        auto* barra = new QStatusBar(&ventana);
        panel = new QLabel(QStringLiteral("Listo"), barra);
        panel->setObjectName(QStringLiteral("MENSAJE"));
        barra->addWidget(panel);
        capa->addWidget(barra);
        QObject::connect(boton, &QPushButton::clicked, [this] { ++clics; });
        QObject::connect(cancelar, &QPushButton::clicked, [this] { ++clicsCancelar; });
        ventana.show();
        ventana.activateWindow();
        campo->setFocus();
    }
};

// The program's own message boxes for one test.
class CajasReales {
public:
    CajasReales() : m_antes(ui::installDialogs(&m_qt)) {}
    ~CajasReales() { ui::installDialogs(m_antes); }

private:
    ui::QtDialogs m_qt;
    ui::Dialogs* m_antes;
};

QMessageBox* CajaAbierta()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

QPushButton* BotonDe(QMessageBox* caja, const QString& texto)
{
    for (QAbstractButton* b : caja->buttons())
        if (b->text() == texto)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

TEST(Espera, LaPantallaRechazaLoQueHaceElOperadorYUnaCajaNuevaLoToma)
{
    Pantalla p;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.ventana));
    CajasReales cajas;
    {
        kit::Espera espera;
        // (Esc ends the entry the wait refused: the box's Enter below is not its end.)
        QTest::keyClicks(p.campo, QStringLiteral("10120"));
        QTest::keyClick(p.boton, Qt::Key_Space);
        QTest::keyClick(p.campo, Qt::Key_Escape);
        QTest::mouseClick(p.boton, Qt::LeftButton);
        EXPECT_EQ(p.campo->text(), "");
        EXPECT_EQ(p.clics, 0);
        // A click on another field, as the window system hands it to the window,
        // does not take the keyboard there either (its focus handlers would run
        // inside the wait).
        QWidget* conElTeclado = QApplication::focusWidget();
        QTest::mouseClick(p.ventana.windowHandle(), Qt::LeftButton, {},
                          p.otroCampo->mapTo(&p.ventana, p.otroCampo->rect().center()));
        EXPECT_EQ(QApplication::focusWidget(), conElTeclado);
        EXPECT_NE(QApplication::focusWidget(), p.otroCampo);

        // A box shown during the wait: one click on its button closes it ...
        int clicsEnLaCaja = 0;
        QTimer::singleShot(0, [&] {
            QMessageBox* caja = CajaAbierta();
            ASSERT_NE(caja, nullptr);
            ++clicsEnLaCaja;
            QTest::mouseClick(BotonDe(caja, QStringLiteral("Cancelar")), Qt::LeftButton);
        });
        EXPECT_EQ(ui::MsgBox(QStringLiteral("Otra cosa"), ui::vbOKCancel), ui::vbCancel);
        EXPECT_EQ(clicsEnLaCaja, 1);
        // ... and Enter too.
        QTimer::singleShot(0, [&] {
            QMessageBox* caja = CajaAbierta();
            ASSERT_NE(caja, nullptr);
            QTest::keyClick(caja, Qt::Key_Return);
        });
        EXPECT_EQ(ui::MsgBox(QStringLiteral("Otra cosa"), ui::vbOKCancel), ui::vbOK);
        EXPECT_EQ(CajaAbierta(), nullptr);
    }
    // After the wait the screen takes the operator's input again.
    QTest::keyClicks(p.campo, QStringLiteral("7"));
    QTest::mouseClick(p.boton, Qt::LeftButton);
    EXPECT_EQ(p.campo->text(), "7");
    EXPECT_EQ(p.clics, 1);
}

TEST(Espera, EscYElBotonCancelarTerminanLaEsperaSinSuPropioManejador)
{
    Pantalla p;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.ventana));
    int canceladas = 0;
    {
        kit::Espera espera({QString(), [&] { ++canceladas; }, {p.cancelar}});
        QTest::keyClick(p.campo, Qt::Key_Escape);
        EXPECT_EQ(canceladas, 1);
        QTest::mouseClick(p.cancelar, Qt::LeftButton);
        EXPECT_EQ(canceladas, 2);
        EXPECT_EQ(p.clicsCancelar, 0) << "the cancel button's own handler ran during the wait";
        // Any other button is refused.
        QTest::mouseClick(p.boton, Qt::LeftButton);
        EXPECT_EQ(p.clics, 0);
        EXPECT_EQ(canceladas, 2);
    }
    // A wait that cannot be cut short refuses Esc like any other key.
    {
        kit::Espera espera;
        QTest::keyClick(p.campo, Qt::Key_Escape);
    }
    EXPECT_EQ(canceladas, 2);
    QTest::mouseClick(p.cancelar, Qt::LeftButton);
    EXPECT_EQ(p.clicsCancelar, 1);
}

TEST(Espera, LaVentanaQueElGestorCierraSeVaAlTerminarLaEspera)
{
    Pantalla p;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.ventana));
    int canceladas = 0;
    {
        kit::Espera espera({QString(), [&] { ++canceladas; }, {}});
        EXPECT_FALSE(CerrarComoElGestor(&p.ventana));
        EXPECT_TRUE(p.ventana.isVisible());
        EXPECT_EQ(canceladas, 1);
        // The program's own close is no operator's: it goes on.
        QWidget otra;
        otra.show();
        kit::Espera adentro;
        EXPECT_TRUE(otra.close());
    }
    EXPECT_TRUE(p.ventana.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.ventana.isVisible());
}

// A screen's "Salir" (a button that closes its window) is the window manager's
// close during a wait: it cuts the wait that can be cut short, its own handler
// does not run, and the window goes once the waits are over; outside a wait it
// is a button as any other.
TEST(Espera, ElBotonQueCierraLaVentanaEsElCierreDelGestor)
{
    Pantalla p;
    QPushButton* salir = new QPushButton(QStringLiteral("Salir"), &p.ventana);
    p.ventana.layout()->addWidget(salir);
    int salidas = 0;
    QObject::connect(salir, &QPushButton::clicked, [&] {
        ++salidas;
        p.ventana.close();
    });
    kit::Espera::CierraSuVentana(salir);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.ventana));
    int canceladas = 0;
    {
        kit::Espera afuera; // the screen's action, which cannot be cut short
        kit::Espera adentro({QString(), [&] { ++canceladas; }, {}});
        QTest::mouseClick(salir, Qt::LeftButton);
        EXPECT_EQ(canceladas, 1);
        EXPECT_EQ(salidas, 0) << "the button's own handler ran during the wait";
        EXPECT_TRUE(p.ventana.isVisible());
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.ventana.isVisible());

    // A wait that cannot be cut short keeps the window until it is over.
    p.ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.ventana));
    {
        kit::Espera espera;
        QTest::mouseClick(salir, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(p.ventana.isVisible());
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.ventana.isVisible());
    EXPECT_EQ(salidas, 0);

    p.ventana.show();
    QTest::mouseClick(salir, Qt::LeftButton);
    EXPECT_EQ(salidas, 1);
    EXPECT_FALSE(p.ventana.isVisible());
}

TEST(Espera, LaPantallaDiceQueEsperaYLuegoLoQueDecia)
{
    Pantalla p;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.ventana));
    {
        kit::Espera afuera({QStringLiteral("Esperando A"), {}, {}});
        EXPECT_EQ(p.panel->text(), "Esperando A");
        {
            kit::Espera adentro({QStringLiteral("Esperando B"), {}, {}});
            EXPECT_EQ(p.panel->text(), "Esperando B");
        }
        EXPECT_EQ(p.panel->text(), "Esperando A");
    }
    EXPECT_EQ(p.panel->text(), "Listo");
    // What the waiting work wrote there meanwhile stays.
    {
        kit::Espera espera({QStringLiteral("Esperando"), {}, {}});
        p.panel->setText(QStringLiteral("Pieza grabada"));
    }
    EXPECT_EQ(p.panel->text(), "Pieza grabada");
}

// A window's process line under a list the window shows over it (the list as you
// type of a code field): the notice is on top while the wait lasts, and the list
// is on top again after it.
TEST(Espera, ElAvisoQuedaEncimaDeLoQueLoTapaba)
{
    QWidget ventana;
    ventana.resize(300, 200);
    auto* linea = new QLabel(QStringLiteral("..."), &ventana);
    linea->setObjectName(QStringLiteral("LblProceso"));
    linea->setGeometry(10, 150, 280, 20);
    auto* lista = new QFrame(&ventana);
    lista->setGeometry(10, 20, 200, 160);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    const QPoint medio = linea->geometry().center();
    ASSERT_EQ(ventana.childAt(medio), lista);
    {
        kit::Espera espera({QStringLiteral("Esperando la base de datos..."), {}, {}});
        EXPECT_EQ(linea->text(), "Esperando la base de datos...");
        EXPECT_EQ(ventana.childAt(medio), linea) << "the notice lies under the list";
    }
    EXPECT_EQ(linea->text(), "...");
    EXPECT_EQ(ventana.childAt(medio), lista);
}

TEST(Espera, LoQueSeDejaParaDespuesCorreTrasLaUltimaEspera)
{
    QObject contexto;
    int corridas = 0;
    kit::Espera::Despues(&contexto, [&] { ++corridas; });
    EXPECT_EQ(corridas, 1) << "without a wait it runs at once";

    auto muerto = std::make_unique<QObject>();
    {
        kit::Espera afuera;
        EXPECT_TRUE(kit::Espera::EnCurso());
        {
            kit::Espera adentro;
            kit::Espera::Despues(&contexto, [&] { ++corridas; });
            kit::Espera::Despues(muerto.get(), [&] { corridas += 100; });
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(corridas, 1) << "it ran before the outer wait ended";
    }
    EXPECT_FALSE(kit::Espera::EnCurso());
    EXPECT_EQ(corridas, 1) << "it runs from the event loop, not inside the work that waited";
    muerto.reset();
    // A wait begun before its turn comes holds it again.
    {
        kit::Espera otra;
        QCoreApplication::processEvents();
        EXPECT_EQ(corridas, 1);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(corridas, 2);
}

TEST(Espera, UnaVentanaAbiertaDuranteLaEsperaHaceSuTrabajoEnSeguida)
{
    Pantalla p;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.ventana));
    int enLaPantalla = 0, enElDialogo = 0;
    {
        kit::Espera espera;
        QWidget dialogo; // a window the waiting action opens
        dialogo.show();
        kit::Espera::Despues(p.campo, [&] { ++enLaPantalla; });
        kit::Espera::Despues(&dialogo, [&] { ++enElDialogo; });
        EXPECT_EQ(enElDialogo, 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(enLaPantalla, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(enLaPantalla, 1);
}

} // namespace
