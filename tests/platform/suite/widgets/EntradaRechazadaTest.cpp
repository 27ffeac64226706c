// An entry the operator types across a wait is taken whole or not at all: keys
// sent to the windows as the window system sends them, each with its own time,
// before, during and after a wait of the form kit.
#include "platform/suite/widgets/EntradaRechazada.h"
#include "platform/suite/widgets/Espera.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// What reaches a field, as typed: characters, "⏎" for Enter, "<F5>", "<Esc>";
// and its releases, which must match its presses.
class Bitacora : public QObject {
public:
    explicit Bitacora(QLineEdit* campo) { campo->installEventFilter(this); }
    QString teclas;
    int pulsadas = 0, soltadas = 0;

    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyRelease)
            ++soltadas;
        if (evento->type() != QEvent::KeyPress)
            return false;
        ++pulsadas;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        switch (tecla->key()) {
        case Qt::Key_Return: teclas += u'⏎'; break;
        case Qt::Key_F5: teclas += QStringLiteral("<F5>"); break;
        case Qt::Key_Escape: teclas += QStringLiteral("<Esc>"); break;
        default: teclas += tecla->text();
        }
        return false;
    }
};

// The screen: a code field and the weight field, a status bar whose panel says
// what the screen does; and a box that may show over it.
struct Pantalla {
    QWidget ventana;
    QLineEdit* codigo = new QLineEdit(&ventana);
    QLineEdit* kilos = new QLineEdit(&ventana);
    QLabel* panel = nullptr;
    Bitacora enCodigo{codigo}, enKilos{kilos};
    QWidget caja;
    QLineEdit* respuesta = new QLineEdit(&caja);
    Bitacora enCaja{respuesta};

    Pantalla()
    {
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(codigo);
        capa->addWidget(kilos);
        auto* barra = new QStatusBar(&ventana);
        panel = new QLabel(QStringLiteral("Listo"), barra);
        panel->setObjectName(QStringLiteral("MENSAJE"));
        barra->addWidget(panel);
        capa->addWidget(barra);
        ventana.show();
        ventana.activateWindow();
        codigo->setFocus();
    }
};

enum Donde { kPantalla, kCaja };

struct Prueba {
    Pantalla& p;
    quint64 origen; // the window system's time of the case's first key
    std::optional<kit::Espera> espera;

    QWindow* ventana(Donde donde) { return (donde == kPantalla ? p.ventana : p.caja).windowHandle(); }
    // A key pressed and let go at `ms`, sent to the window as the window system sends it.
    void tecla(Donde donde, int codigo, const QString& texto, quint64 ms)
    {
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent evento(tipo, codigo, Qt::NoModifier, texto);
            evento.setTimestamp(origen + ms + (tipo == QEvent::KeyRelease ? 2 : 0));
            QApplication::sendEvent(ventana(donde), &evento);
        }
    }
};

using Paso = std::function<void(Prueba&)>;

// `texto` typed from `desde`, a key every `cada` ms ('\n' is Enter).
Paso Teclea(const char* texto, quint64 desde, quint64 cada = 10, Donde donde = kPantalla)
{
    return [=](Prueba& t) {
        quint64 ms = desde;
        for (const char* c = texto; *c; ++c, ms += cada) {
            if (*c == '\n')
                t.tecla(donde, Qt::Key_Return, QStringLiteral("\r"), ms);
            else
                t.tecla(donde, *c, QString(QLatin1Char(*c)), ms);
        }
    };
}
Paso Pulsa(Qt::Key codigo, quint64 ms)
{
    return [=](Prueba& t) { t.tecla(kPantalla, codigo, QString(), ms); };
}
Paso EmpiezaEspera()
{
    return [](Prueba& t) { t.espera.emplace(); };
}
// The wait ends, and what waited for it runs.
Paso TerminaEspera()
{
    return [](Prueba& t) {
        t.espera.reset();
        QCoreApplication::processEvents();
    };
}
// The program puts the keyboard in the weight field (as the station does after recording).
Paso TecladoEnKilos()
{
    return [](Prueba& t) { t.p.kilos->setFocus(); };
}
// A click on the weight field as the window system hands it to the window.
Paso ClicEnKilos()
{
    return [](Prueba& t) {
        QTest::mouseClick(t.p.ventana.windowHandle(), Qt::LeftButton, {},
                          t.p.kilos->mapTo(&t.p.ventana, t.p.kilos->rect().center()));
    };
}
Paso MuestraCaja()
{
    return [](Prueba& t) {
        t.p.caja.show();
        t.p.caja.activateWindow();
        t.p.respuesta->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t.p.caja));
    };
}
Paso CodigoDice(const char* texto)
{
    return [=](Prueba& t) { EXPECT_EQ(t.p.codigo->text().toStdString(), texto) << "inside the wait"; };
}
// Enter in the weight field records, and the recording waits: `texto` comes
// meanwhile (from `desde`); the field then leaves the Enter to its window.
Paso EnterEnKilosEspera(const char* texto, quint64 desde)
{
    return [=](Prueba& t) {
        QObject::connect(t.p.kilos, &QLineEdit::returnPressed, t.p.kilos, [&t, texto, desde] {
            kit::Espera espera;
            Teclea(texto, desde)(t);
        }, Qt::SingleShotConnection);
    };
}
// Real time passes (the keys keep their own).
Paso PasaTiempo(int ms)
{
    return [=](Prueba&) { QTest::qWait(ms); };
}

struct Caso {
    const char* que;
    std::vector<Paso> pasos;
    // What each field holds, and the keys that reached it.
    const char* codigo;
    const char* tomadasCodigo;
    const char* kilos;
    const char* tomadasKilos;
    const char* tomadasCaja;
    bool aviso; // the panel tells the entry was refused
};

TEST(EntradaRechazada, UnaEntradaSeTomaEnteraONoSeToma)
{
    const Caso casos[] = {
        {"typing between waits is taken as typed",
         {Teclea("43,6\n54,7\n", 0, 5)},
         "43,654,7", "43,6⏎54,7⏎", "", "", "", false},
        {"a wait refuses the middle of a code: its head goes after the wait, its tail is refused",
         {Teclea("201", 0), EmpiezaEspera(), Teclea("0", 30), CodigoDice("201"), TecladoEnKilos(), TerminaEspera(),
          Teclea("8\n", 40)},
         "", "201", "", "", "", true},
        {"the entry after the refused one's Enter is taken",
         {EmpiezaEspera(), Teclea("20", 0), TerminaEspera(), TecladoEnKilos(), Teclea("108\n30", 20)},
         "", "", "30", "30", "", false},
        {"a pause of a second ends the refusal",
         {EmpiezaEspera(), Teclea("20", 0), TerminaEspera(), Teclea("108", 20), Teclea("5", 1040)},
         "5", "5", "", "", "", false},
        {"the pause is on the keys' own times, not when the program reads them",
         {EmpiezaEspera(), Teclea("20", 0), TerminaEspera(), PasaTiempo(1200), Teclea("108\n", 20)},
         "", "", "", "", "", true},
        {"a click the program takes ends the refusal",
         {EmpiezaEspera(), Teclea("20", 0), TerminaEspera(), ClicEnKilos(), Teclea("7", 30)},
         "", "", "7", "7", "", false},
        {"a click the wait refused does not",
         {EmpiezaEspera(), ClicEnKilos(), Teclea("20", 0), TerminaEspera(), Teclea("108", 30)},
         "", "", "", "", "", true},
        {"a box shown after the wait does not take the refused entry's Enter",
         {EmpiezaEspera(), Teclea("201", 0), TerminaEspera(), MuestraCaja(), Teclea("08\n", 30, 10, kCaja),
          Teclea("\n", 1100, 10, kCaja)},
         "", "", "", "", "⏎", true},
        {"a box shown during the wait takes what is typed into it",
         {EmpiezaEspera(), MuestraCaja(), Teclea("12\n", 0, 10, kCaja), TerminaEspera()},
         "", "", "", "", "12⏎", false},
        {"a function key ends the refusal and is taken",
         {EmpiezaEspera(), Teclea("20", 0), TerminaEspera(), Pulsa(Qt::Key_F5, 30), Teclea("1", 40)},
         "1", "<F5>1", "", "", "", false},
        {"Esc ends the refusal and is taken",
         {EmpiezaEspera(), Teclea("20", 0), TerminaEspera(), Pulsa(Qt::Key_Escape, 30), Teclea("1", 40)},
         "1", "<Esc>1", "", "", "", false},
        {"the Enter whose handling waits does not end the entry refused during that wait",
         {TecladoEnKilos(), EnterEnKilosEspera("32", 50), Teclea("21,4\n", 0), Teclea(",5\n", 70)},
         "", "", "21,4", "21,4⏎", "", true},
        {"the wait refuses the entry's Enter: its head goes too",
         {Teclea("201", 0), EmpiezaEspera(), Teclea("\n", 30), TerminaEspera(), Teclea("5", 40)},
         "5", "2015", "", "", "", false},
        {"a head typed before a pause is no part of the entry a wait refuses",
         {Teclea("201", 0), EmpiezaEspera(), Teclea("3", 1500), TerminaEspera()},
         "201", "201", "", "", "", true},
    };
    quint64 origen = 5'000'000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Pantalla p;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.ventana));
        origen += 100'000;
        {
            Prueba prueba{p, origen, std::nullopt};
            for (const Paso& paso : c.pasos)
                paso(prueba);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(p.codigo->text().toStdString(), c.codigo);
        EXPECT_EQ(p.enCodigo.teclas.toStdString(), c.tomadasCodigo);
        EXPECT_EQ(p.kilos->text().toStdString(), c.kilos);
        EXPECT_EQ(p.enKilos.teclas.toStdString(), c.tomadasKilos);
        EXPECT_EQ(p.enCaja.teclas.toStdString(), c.tomadasCaja);
        EXPECT_EQ(p.panel->text().toStdString(), (c.aviso ? kit::EntradaRechazada::kAviso : QStringLiteral("Listo")).toStdString());
        for (const Bitacora* b : {&p.enCodigo, &p.enKilos, &p.enCaja})
            EXPECT_EQ(b->soltadas, b->pulsadas) << "a key let go that was not taken, or the other way";
        // Whatever this case left, the next one starts a new entry.
        p.caja.hide();
        QTest::qWait(0);
        QTest::mouseClick(p.codigo, Qt::LeftButton);
    }
}

} // namespace
