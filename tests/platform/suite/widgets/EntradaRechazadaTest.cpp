// An entry the operator types across a wait is taken whole or not at all: keys
// sent to the windows as the window system sends them, each with its own time,
// before, during and after a wait of the form kit.
#include "platform/suite/widgets/EntradaRechazada.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/qt/QtDialogs.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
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

// Each case on a screen of its own, active, its keys' times apart from the
// other cases' (`origen`: the window system's time of its first key).
template <typename Casos, typename Probar>
void EnSuPantalla(const Casos& casos, quint64 origen, Probar probar)
{
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Pantalla p;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.ventana));
        origen += 100'000;
        probar(c, p, origen);
        // Whatever this case left, the next one starts a new entry: Esc ends a
        // refused one, a click one that was not.
        p.caja.hide();
        QTest::qWait(0);
        QTest::keyClick(p.codigo, Qt::Key_Escape);
        QTest::mouseClick(p.codigo, Qt::LeftButton);
    }
}

// A key pressed (`tipo` KeyPress) or let go at `ms`, sent to `ventana` as the
// window system sends it; `repite`: one of the key's auto-repeats, which Qt
// hands on flagged so.
void Golpe(QWindow* ventana, QEvent::Type tipo, int codigo, const QString& texto, quint64 ms, bool repite = false)
{
    QKeyEvent evento(tipo, codigo, Qt::NoModifier, texto, repite);
    evento.setTimestamp(ms);
    QApplication::sendEvent(ventana, &evento);
}

// A key pressed and let go at `ms`, sent to `ventana` as the window system sends it.
void Tecla(QWindow* ventana, int codigo, const QString& texto, quint64 ms)
{
    Golpe(ventana, QEvent::KeyPress, codigo, texto, ms);
    Golpe(ventana, QEvent::KeyRelease, codigo, texto, ms + 2);
}

// The mouse's left button pressed (or let go) on the middle of `boton` at `ms`,
// as the window system hands it to the window.
void Boton(QPushButton* boton, QEvent::Type tipo, quint64 ms)
{
    QWidget* ventana = boton->window();
    const QPointF donde = boton->mapTo(ventana, boton->rect().center());
    QMouseEvent evento(tipo, donde, donde, ventana->mapToGlobal(donde), Qt::LeftButton,
                       tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    evento.setTimestamp(ms);
    QApplication::sendEvent(ventana->windowHandle(), &evento);
}

// `texto` typed onto `ventana` from `desde`, a step every `cada` ms. Each
// character is a key pressed and let go ('\n' is Enter, ' ' Space, '\x1b' Esc);
// "+k" is k pressed and held, "-k" k let go, "*k" an auto-repeat of k held (the
// repeat's release and press, flagged), "~k" one Qt did not flag (a release and
// a press at the same time); "[" and "]" the mouse's button pressed on, and let
// go from, the window's default button.
void Teclear(QWidget* ventana, const char* texto, quint64 desde, quint64 cada)
{
    QWindow* w = ventana->windowHandle();
    quint64 ms = desde;
    for (const char* c = texto; *c; ++c, ms += cada) {
        if (*c == '[' || *c == ']') {
            auto* boton = ventana->findChild<QPushButton*>();
            if (auto* caja = qobject_cast<QMessageBox*>(ventana); caja && caja->defaultButton())
                boton = caja->defaultButton();
            ASSERT_NE(boton, nullptr) << "no button to press";
            Boton(boton, *c == '[' ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, ms);
            continue;
        }
        const char como = (*c == '+' || *c == '-' || *c == '*' || *c == '~') ? *c++ : 0;
        const int codigo = *c == '\n' ? int(Qt::Key_Return) : *c == '\x1b' ? int(Qt::Key_Escape) : QChar(*c).toUpper().unicode();
        const QString letra = *c == '\n' ? QStringLiteral("\r") : QString(QLatin1Char(*c));
        switch (como) {
        case '+': Golpe(w, QEvent::KeyPress, codigo, letra, ms); break;
        case '-': Golpe(w, QEvent::KeyRelease, codigo, letra, ms); break;
        case '*':
        case '~':
            Golpe(w, QEvent::KeyRelease, codigo, letra, ms, como == '*');
            Golpe(w, QEvent::KeyPress, codigo, letra, ms, como == '*');
            break;
        default: Tecla(w, codigo, letra, ms);
        }
    }
}

enum Donde { kPantalla, kCaja };

struct Prueba {
    Pantalla& p;
    quint64 origen; // the window system's time of the case's first key
    std::optional<kit::Espera> espera;

    QWidget* ventana(Donde donde) { return donde == kPantalla ? &p.ventana : &p.caja; }
};

using Paso = std::function<void(Prueba&)>;

// `texto` typed from `desde`, a key every `cada` ms ('\n' is Enter).
Paso Teclea(const char* texto, quint64 desde, quint64 cada = 10, Donde donde = kPantalla)
{
    return [=](Prueba& t) { Teclear(t.ventana(donde), texto, t.origen + desde, cada); };
}
Paso Pulsa(Qt::Key codigo, quint64 ms)
{
    return [=](Prueba& t) { Tecla(t.ventana(kPantalla)->windowHandle(), codigo, QString(), t.origen + ms); };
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
// ... a click the window system stamped at `ms`, handed to the window after
// the keys before it (the window manager held it while it looked at it).
Paso ClicEnKilosEn(quint64 ms)
{
    return [=](Prueba& t) {
        const QPointF donde = t.p.kilos->mapTo(&t.p.ventana, t.p.kilos->rect().center());
        const QPointF global = t.p.ventana.mapToGlobal(donde);
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent evento(tipo, donde, donde, global, Qt::LeftButton,
                               tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            evento.setTimestamp(t.origen + ms);
            QApplication::sendEvent(t.p.ventana.windowHandle(), &evento);
        }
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
// Enter in the weight field records (and empties it, as a station does), and
// the recording waits: `texto` comes meanwhile (from `desde`); the field then
// leaves the Enter to its window.
Paso EnterEnKilosEspera(const char* texto, quint64 desde)
{
    return [=](Prueba& t) {
        QObject::connect(t.p.kilos, &QLineEdit::returnPressed, t.p.kilos, [&t, texto, desde] {
            kit::Espera espera;
            t.p.kilos->clear();
            Teclea(texto, desde)(t);
        }, Qt::SingleShotConnection);
    };
}
// The program has something for the weight field (a scale's reading) once no
// entry is being typed there.
Paso LecturaParaKilos()
{
    return [](Prueba& t) { kit::Espera::TrasEntrada(t.p.kilos, [&t] { t.p.kilos->setText(QStringLiteral("52,9")); }); };
}
Paso KilosDice(const char* texto)
{
    return [=](Prueba& t) { EXPECT_EQ(t.p.kilos->text().toStdString(), texto); };
}
// The program's state comes, however long a busy machine takes for it.
Paso HastaQueKilosDiga(const char* texto)
{
    return [=](Prueba& t) {
        QElapsedTimer limite;
        limite.start();
        while (t.p.kilos->text() != QLatin1String(texto) && limite.elapsed() < 60000)
            QTest::qWait(10);
        EXPECT_EQ(t.p.kilos->text().toStdString(), texto);
    };
}
// The program puts a text into a field (a reading, a lookup's answer).
Paso PoneEnKilos(const char* texto)
{
    return [=](Prueba& t) { t.p.kilos->setText(QString::fromUtf8(texto)); };
}
Paso SeleccionaKilos()
{
    return [](Prueba& t) { t.p.kilos->selectAll(); };
}
Paso PoneEnCodigo(const char* texto)
{
    return [=](Prueba& t) { t.p.codigo->setText(QString::fromUtf8(texto)); };
}
// The program closes the screen (one that closes after its save, and may be the
// program's last window): what was held for its fields is refused as it closes,
// not once the event loop's next turn comes.
Paso CierraLaPantalla()
{
    return [](Prueba& t) {
        const quint64 antes = kit::Espera::EntradasRechazadas();
        t.p.ventana.hide();
        EXPECT_EQ(kit::Espera::EntradasRechazadas(), antes + 1) << "not refused as the window closed";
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
        {"keys typed during a wait go to the field that has the keyboard again after it, before the keys typed after",
         {EmpiezaEspera(), ClicEnKilos(), Teclea("20", 0), CodigoDice(""), TerminaEspera(), Teclea("108", 30)},
         "20108", "20108", "", "", "", false},
        {"weights typed one after another: the one typed while the one before records follows it whole",
         {TecladoEnKilos(), EnterEnKilosEspera("32", 50), Teclea("21,4\n", 0), Teclea(",5\n", 70)},
         "", "", "32,5", "21,4⏎32,5⏎", "", false},
        {"an Enter alone during a wait is the wait's, never given after it",
         {TecladoEnKilos(), PoneEnKilos("44,4"), EmpiezaEspera(), Teclea("\n", 0), TerminaEspera()},
         "", "", "44,4", "", "", false},
        {"keys held for a field the program filled meanwhile are refused, never run together with its text",
         {TecladoEnKilos(), EmpiezaEspera(), Teclea("5", 0), PoneEnKilos("44,4"), TerminaEspera(), Teclea("\n", 20)},
         "", "", "44,4", "", "", true},
        {"... but given when the program put it selected whole",
         {TecladoEnKilos(), EmpiezaEspera(), Teclea("5", 0), PoneEnKilos("44,4"), SeleccionaKilos(), TerminaEspera()},
         "", "", "5", "5", "", false},
        {"a head typed before the wait, emptied by the program meanwhile: the tail is refused with it",
         {Teclea("201", 0), EmpiezaEspera(), Teclea("08", 30), PoneEnCodigo(""), TerminaEspera()},
         "", "201", "", "", "", true},
        {"a key held for a field that lost the keyboard refuses its entry: the head goes, the tail is refused",
         {Teclea("201", 0), EmpiezaEspera(), Teclea("0", 30), CodigoDice("201"), TecladoEnKilos(), TerminaEspera(),
          Teclea("8\n", 40)},
         "", "201", "", "", "", true},
        {"the entry after the refused one's Enter is taken",
         {EmpiezaEspera(), Teclea("20", 0), TecladoEnKilos(), TerminaEspera(), Teclea("108\n30", 20)},
         "", "", "30", "30", "", false},
        {"no pause ends a refused entry",
         {EmpiezaEspera(), Teclea("20", 0), TecladoEnKilos(), TerminaEspera(), Teclea("108", 500), Teclea("5", 1600),
          Teclea("7", 6000)},
         "", "", "", "", "", true},
        {"arrows, Home, End and Backspace inside a refused entry are refused with it",
         {EmpiezaEspera(), Teclea("20", 0), TecladoEnKilos(), TerminaEspera(), Pulsa(Qt::Key_Left, 30), Pulsa(Qt::Key_Home, 40),
          Pulsa(Qt::Key_End, 50), Pulsa(Qt::Key_Backspace, 60), Teclea("108", 70)},
         "", "", "", "", "", true},
        {"a click does not end a refused entry",
         {EmpiezaEspera(), Teclea("20", 0), TecladoEnKilos(), TerminaEspera(), ClicEnKilos(), Teclea("7", 30)},
         "", "", "", "", "", true},
        {"a box shown after the wait does not take the refused entry's Enter",
         {EmpiezaEspera(), Teclea("201", 0), MuestraCaja(), TerminaEspera(), Teclea("08\n", 30, 10, kCaja),
          Teclea("\n", 1100, 10, kCaja)},
         "", "", "", "", "⏎", true},
        {"the Enter that ends keys held for a field is theirs, not a box's that showed meanwhile",
         {EmpiezaEspera(), Teclea("5", 0), MuestraCaja(), Teclea("\n", 20, 10, kCaja), Teclea("\n", 1100, 10, kCaja),
          TerminaEspera()},
         "", "", "", "", "⏎", true},
        {"keys held for a field whose window the program closes are refused as it closes",
         {EmpiezaEspera(), Teclea("2011\n", 0), CierraLaPantalla(), TerminaEspera()},
         "", "", "", "", "", false},
        {"a box shown during the wait takes what is typed into it",
         {EmpiezaEspera(), MuestraCaja(), Teclea("12\n", 0, 10, kCaja), TerminaEspera()},
         "", "", "", "", "12⏎", false},
        {"a function key ends the refusal and is taken",
         {EmpiezaEspera(), Teclea("20", 0), TecladoEnKilos(), TerminaEspera(), Pulsa(Qt::Key_F5, 30), Teclea("1", 40)},
         "", "", "1", "<F5>1", "", false},
        {"Esc ends the refusal and is refused with it",
         {EmpiezaEspera(), Teclea("20", 0), TecladoEnKilos(), TerminaEspera(), Pulsa(Qt::Key_Escape, 30), Teclea("1", 40)},
         "", "", "1", "1", "", false},
        {"Esc during the wait refuses what was held for the field",
         {EmpiezaEspera(), Teclea("20", 0), Pulsa(Qt::Key_Escape, 30), TerminaEspera(), Teclea("5", 40)},
         "5", "5", "", "", "", false},
        {"the entry's Enter held for a field that lost the keyboard: its head goes too",
         {Teclea("201", 0), EmpiezaEspera(), Teclea("\n", 30), TecladoEnKilos(), TerminaEspera(), Teclea("5", 40)},
         "", "201", "5", "5", "", false},
        {"a head typed before a pause is no part of the entry a wait refuses",
         {Teclea("201", 0), EmpiezaEspera(), Teclea("3", 1500), TecladoEnKilos(), TerminaEspera()},
         "201", "201", "", "", "", true},
        {"the pause before a wait is on the keys' own times, not when the program reads them",
         {Teclea("201", 0), PasaTiempo(1200), EmpiezaEspera(), Teclea("3", 30), TecladoEnKilos(), TerminaEspera()},
         "", "201", "", "", "", true},
        {"keys stamped after a click but handed before it: their entry goes whole, its rest too",
         {TecladoEnKilos(), PoneEnKilos("10110"), SeleccionaKilos(), Teclea("10", 100), ClicEnKilosEn(50), Teclea("120\n", 120)},
         "", "", "", "10", "", true},
        {"... keys stamped before the click are typing before it, as ever",
         {TecladoEnKilos(), Teclea("10", 100), ClicEnKilosEn(150), Teclea("5", 160)},
         "", "", "105", "105", "", false},
        {"what waits for the entry in a field comes after its Enter was handled",
         {TecladoEnKilos(), Teclea("5", 0), LecturaParaKilos(), KilosDice("5"), Teclea("\n", 20), KilosDice("5"),
          HastaQueKilosDiga("52,9")},
         "", "", "52,9", "5⏎", "", false},
        {"... at a click",
         {TecladoEnKilos(), Teclea("5", 0), LecturaParaKilos(), KilosDice("5"), ClicEnKilos(), KilosDice("52,9")},
         "", "", "52,9", "5", "", false},
        {"... at its pause",
         {TecladoEnKilos(), Teclea("5", 0), LecturaParaKilos(), KilosDice("5"), HastaQueKilosDiga("52,9")},
         "", "", "52,9", "5", "", false},
        {"... at once when no entry is typed there",
         {Teclea("5", 0), LecturaParaKilos(), KilosDice("52,9")},
         "5", "5", "52,9", "", "", false},
    };
    EnSuPantalla(casos, 5'000'000, [](const Caso& c, Pantalla& p, quint64 origen) {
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
    });
}

// ---------------------------------------------------------------------------
// A message box over the screen, put up as the stations put theirs: a weight
// out of range and its Enter in KILOS. Once the box is answered KILOS holds that
// weight selected whole, for the next one to replace; a weight KILOS takes with
// its Enter is recorded. The operator's keys reach the box's window, each with its
// time, once it is on screen, all in one go (keys the program reads together);
// then the screen's, once the code that showed the box went on.

// `texto` (' ' is Space, '\n' Enter) from `desde` ms after the Enter that put the
// box up, `cada` ms a key.
struct Rafaga {
    const char* texto;
    quint64 desde;
    quint64 cada = 8;
};

struct CasoCaja {
    const char* que;
    std::vector<Rafaga> enCaja;
    std::vector<Rafaga> despues;
    bool contestada;     // the operator's keys answered the box (else it stayed)
    const char* pesos;   // recorded
    quint64 rechazadas;  // entries refused
    const QString* aviso; // what the panel says at the end (nullptr: what it said)
};

TEST(EntradaRechazada, UnaCajaLaContestaUnaTeclaSolaYLoQueLaSigueNoSeTomaEnParte)
{
    const QString& trasCaja = kit::EntradaRechazada::kAvisoTrasCaja;
    const CasoCaja casos[] = {
        {"a lone Enter past the box's second answers it", {{"\n", 60000}}, {}, true, "", 0, nullptr},
        {"a lone Space past the second answers it", {{" ", 60000}}, {}, true, "", 0, nullptr},
        {"a Space too soon is refused; the next lone Enter past the second answers the box",
         {{" ", 300}, {"\n", 60000}}, {}, true, "", 1, nullptr},
        {"... an Enter right behind that Space is refused by itself, with its own beep",
         {{" ", 300}, {"\n", 600}, {"\n", 60000}}, {}, true, "", 2, nullptr},
        {"a key typed onto the box, then a lone Enter after a pause: it answers the box",
         {{"5", 60000}, {"\n", 62000}}, {}, true, "", 1, &trasCaja},
        {"Esc right after a key typed onto the box answers it",
         {{"a", 300}, {"\x1b", 700}}, {}, true, "", 1, &trasCaja},
        {"a Space held on the box answers it as it is pressed: its repeats are no keys",
         {{"+ * * - ", 60000, 300}}, {}, true, "", 0, nullptr},
        {"... its repeats unflagged, onto the station", {{"+ ", 60000}}, {{"~ ~ - ", 60300, 300}}, true, "", 0, nullptr},
        {"a Space pressed too soon and held: its repeats never answer the box", {{"+ ", 300}, {"~ ~ * - ", 60000, 300}},
         {}, false, "", 1, nullptr},
        {"an Enter pressed too soon and held: its repeats past the second never answer the box",
         {{"+\n", 300}, {"*\n*\n-\n", 60000, 40}}, {}, false, "", 1, nullptr},
        {"... its repeats unflagged", {{"+\n", 300}, {"~\n~\n-\n", 60000, 40}}, {}, false, "", 1, nullptr},
        {"the Enter that answered the box, held: its repeats never put the box up again",
         {{"+\n", 60000}}, {{"*\n*\n*\n-\n", 60040, 40}}, true, "", 0, nullptr},
        {"... its repeats unflagged", {{"+\n", 60000}}, {{"~\n~\n~\n-\n", 60040, 40}}, true, "", 0, nullptr},
        {"a code scanned onto the box is refused whole, its Enter too: the box stays",
         {{"125\n", 60000}}, {}, false, "", 1, &trasCaja},
        {"a Space answers the box with a weight typed on behind it: the weight is refused whole",
         {{" 125\n", 60000}}, {}, true, "", 1, &trasCaja},
        {"... the weight typed at a person's pace once the program is back from the box",
         {{" ", 60000}}, {{"125\n", 60060, 60}}, true, "", 1, &trasCaja},
        {"an Enter answers the box with a weight behind it, all read together: the weight is refused whole",
         {{"\n125\n", 60000}}, {}, true, "", 1, &trasCaja},
        {"... its head read onto the box as it closed, its tail once the program is back",
         {{"\n1", 60000}}, {{"25\n", 60016}}, true, "", 1, &trasCaja},
        {"a weight typed once the program is back from the box is taken as typed",
         {{"\n", 60000}}, {{"125\n", 60008}}, true, "125", 0, nullptr},
        {"a Space let go after the weight's first key was pressed: the weight is refused whole",
         {{"+ +1- ", 60000, 30}}, {{"-125\n", 60100, 50}}, true, "", 1, &trasCaja},
        {"... the button held with the mouse while the weight's head is typed",
         {{"[12]", 60000, 30}}, {{"5\n", 60130, 40}}, true, "", 1, &trasCaja},
    };
    ui::QtDialogs qt;
    ui::Dialogs* antes = ui::installDialogs(&qt);
    EnSuPantalla(casos, 90'000'000, [](const CasoCaja& c, Pantalla& p, quint64 origen) {
        QStringList pesos;
        bool seQuedo = false;
        quint64 rechazadasAntes = 0;
        QObject::connect(p.kilos, &QLineEdit::returnPressed, p.kilos, [&] {
            if (p.kilos->text() != QLatin1String("350")) {
                pesos << p.kilos->text();
                p.kilos->clear();
                return;
            }
            ui::MsgBox(QStringLiteral("El kilaje ingresado es mayor al maximo permitido!"), ui::vbOKOnly | ui::vbCritical);
            p.kilos->setFocus();
            p.kilos->selectAll();
        });
        // The operator, once the box is on screen with the keyboard; a box that
        // comes again is counted and closed.
        int cajas = 0;
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !caja->windowHandle() || !caja->windowHandle()->isExposed() || !caja->isActiveWindow())
                return;
            if (cajas++ > 0) {
                caja->done(0);
                return;
            }
            rechazadasAntes = kit::Espera::EntradasRechazadas();
            for (const Rafaga& r : c.enCaja)
                Teclear(caja, r.texto, origen + 30 + r.desde, r.cada);
            if (caja->isVisible()) {
                seQuedo = true;
                caja->done(0);
            }
        });
        operador.start(5);
        p.kilos->setFocus();
        // Its Enter let go before the box showed (sent here, it would come once
        // the box's own loop is over).
        Teclear(&p.ventana, "350+\n", origen, 10);
        ASSERT_EQ(cajas, 1) << "no box showed";
        for (const Rafaga& r : c.despues)
            Teclear(&p.ventana, r.texto, origen + 30 + r.desde, r.cada);
        QCoreApplication::processEvents();
        operador.stop();
        EXPECT_EQ(cajas, 1) << "the box came again";
        EXPECT_EQ(!seQuedo, c.contestada);
        EXPECT_EQ(pesos.join(u' ').toStdString(), c.pesos);
        EXPECT_EQ(kit::Espera::EntradasRechazadas() - rechazadasAntes, c.rechazadas);
        if (c.rechazadas > 0 || *c.pesos == '\0') {
            EXPECT_EQ(p.kilos->text().toStdString(), "350") << "the weight refused by the box, to be replaced";
        }
        EXPECT_EQ(p.panel->text().toStdString(), (c.aviso ? *c.aviso : QStringLiteral("Listo")).toStdString());
    });
    ui::installDialogs(antes);
}

} // namespace
