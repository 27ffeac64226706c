// What the operator types, at a barcode scanner's speed (5-20 ms a key) and at a
// person's (60-150 ms), sent through the X server by another process into the
// stations' own windows under a window manager, around the waits of "Confirma
// Pesada" and of recording: every row recorded holds a weight read from the scale
// or typed whole, every label prints it, no piece key is checked cut, and each
// field holds what the program put there or what was typed whole.
//
// The rows "Balanza..." are the scale's conversation around typing: a reading
// never runs together with the digits typed over it, and PESAR after a typed
// weight is answered by the scale.
//
// Run through tests/support/en-xvfb with a window manager; elsewhere it skips.
// The operator's pace is part of each case (the scale answering 0.7 s after the
// request, "Confirma Pesada" 0.1 s after PESAR, the next code typed so that the
// answer comes in its middle); what is checked waits for the program, never for
// the clock.
#include "BalanzaDePantalla.h"
#include "DemoDatabase.h"
#include "EntornoDePantalla.h"
#include "OperadorEnPantalla.h"
#include "PantallaX.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "app/Pantallas.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "platform/ado/LockWait.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportOutput.h"
#include "platform/suite/widgets/Espera.h"
#include "startup/widgets/EsperaBaseDatos.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include "stations/devices/FuenteReportes.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kParametros = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;");

enum class Estacion { Cuarteo, Empaque };

enum class Fila {
    CodigoTrasConfirmar,        // the next article typed while "Confirma Pesada" waits for the scale
    CodigoTrasConfirmarConClic, // the same after a click on Producto during the wait
    PesosSeguidos,              // weights typed back to back in KILOS, each with Enter
    PiezasSeguidas,             // piece keys scanned back to back (quartering)
    BalanzaLecturaSobreSeleccion, // the reading lands after KILOS was selected, then a weight typed over it
    BalanzaTecleadoPesarConfirmar, // a weight typed, PESAR, "Confirma Pesada" before the answer
};

struct Caso {
    Estacion estacion;
    Fila fila;
    int ms; // between keys
};

// The scale's readings and what the operator types.
const QByteArray kLectura = "   000444\r\n"; // 44,4
const QByteArray kLecturaTardia = "   000521\r\n"; // 52,1
const QString kCodigo = QStringLiteral("20108\n");
const QString kMayorAlMaximo = QStringLiteral("El kilaje ingresado es mayor al maximo permitido!");
const QString kPesos = QStringLiteral("21,4\n32,5\n43,6\n54,7\n");
const QStringList kPesosTecleados = {QStringLiteral("21.4"), QStringLiteral("32.5"), QStringLiteral("43.6"), QStringLiteral("54.7")};
// Free halves of lot 1002, the lot of the run open in the demo: their stock identities.
const QString kPiezas = QStringLiteral("D203\nI203\nD204\nI204\n");
const QStringList kPiezasEscaneadas = {QStringLiteral("45"), QStringLiteral("46"), QStringLiteral("47"), QStringLiteral("48")};

// The station's controls the operator reaches.
struct Controles {
    QWidget* ventana = nullptr;
    QLineEdit* pieza = nullptr;
    QLineEdit* kilos = nullptr;
    QLineEdit* producto = nullptr;
    QPushButton* pesar = nullptr;
    QPushButton* confirmar = nullptr;
    Balanza* balanza = nullptr;
};

template <typename E>
Controles DeEstacion(E& e)
{
    return {&e, e.txtfields[0], e.txtfields[2], e.txtfields[3], e.CMdPesar, e.CmdAgregar, &e.balanza()};
}

// Sends the operator's keys and clicks through the X server (xdotool), each
// sequence in a process of its own started at once, while the program runs.
class OperadorX {
public:
    ~OperadorX()
    {
        for (auto& p : m_procesos)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
    }
    // The arguments that click the middle of `w` (scrolled into view first).
    static QStringList clic(QWidget* w)
    {
        for (QWidget* padre = w->parentWidget(); padre; padre = padre->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(padre))
                area->ensureWidgetVisible(w);
        const QPoint donde = w->mapToGlobal(w->rect().center());
        // The server moves the pointer before it presses the button (one client's
        // requests in order); waiting for the move (--sync) would wait for ever
        // when the pointer is there already.
        return {QStringLiteral("mousemove"), QString::number(donde.x()), QString::number(donde.y()), QStringLiteral("click"),
                QStringLiteral("1")};
    }
    // The arguments that type `texto` (a new line is Enter: Return, as a scanner
    // sends it; xdotool types a new line as Linefeed), `ms` between keys.
    static QStringList teclear(QString texto, int ms)
    {
        return {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(ms), texto.replace(u'\n', u'\r')};
    }
    void enviar(const QStringList& argumentos)
    {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral("xdotool"));
        p->setArguments(argumentos);
        p->start();
        m_procesos.push_back(std::move(p));
    }
    bool terminado() const
    {
        return std::all_of(m_procesos.begin(), m_procesos.end(),
                           [](const auto& p) { return p->state() == QProcess::NotRunning; });
    }
    // Every sequence ran whole.
    QString fallas() const
    {
        QString texto;
        for (const auto& p : m_procesos)
            if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
                texto += p->arguments().join(u' ') + QStringLiteral(": ") + QString::fromLocal8Bit(p->readAllStandardError()) + u'\n';
        return texto;
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_procesos;
};

// The operator's script: each step waits for its moment (something the program
// did, or a time after the step before: the operator's own pace), then does its
// thing. The steps run from a timer, so they go on inside the program's waits.
class Guion {
public:
    struct Paso {
        std::function<bool(qint64 desdeElAnterior)> cuando;
        std::function<void()> hacer;
    };
    explicit Guion(std::vector<Paso> pasos, std::function<void()> enCadaTic) :
        m_pasos(std::move(pasos)), m_enCadaTic(std::move(enCadaTic))
    {
        QObject::connect(&m_tic, &QTimer::timeout, [this] {
            m_enCadaTic();
            if (m_siguiente < m_pasos.size() && m_pasos[m_siguiente].cuando(m_reloj.elapsed())) {
                m_pasos[m_siguiente++].hacer();
                m_reloj.restart();
            }
        });
        m_reloj.start();
        m_tic.start(5);
    }
    bool hecho() const { return m_siguiente == m_pasos.size(); }
    std::size_t dados() const { return m_siguiente; }

private:
    std::vector<Paso> m_pasos;
    std::function<void()> m_enCadaTic;
    std::size_t m_siguiente = 0;
    QTimer m_tic;
    QElapsedTimer m_reloj;
};

Guion::Paso Ya(std::function<void()> hacer)
{
    return {[](qint64) { return true; }, std::move(hacer)};
}
Guion::Paso Cuando(std::function<bool()> condicion, std::function<void()> hacer)
{
    return {[c = std::move(condicion)](qint64) { return c(); }, std::move(hacer)};
}
Guion::Paso Tras(qint64 ms, std::function<void()> hacer)
{
    return {[ms](qint64 desde) { return desde >= ms; }, std::move(hacer)};
}

// The weights printed on the labels shown (the test's presenter): "44,400 kg" is 44.4.
class Etiquetas {
public:
    Etiquetas() :
        m_antes(report::installPreviewPresenter([this](const report::LaidOutReport& r) {
            static const QRegularExpression peso(QStringLiteral("^([0-9.]+),([0-9]{3}) kg$"));
            for (const report::LaidOutPage& pagina : r.pages)
                for (const report::PageItem& item : pagina.items)
                    if (const QRegularExpressionMatch m = peso.match(item.text); m.hasMatch())
                        pesos << QString::number((m.captured(1).remove(u'.') + u'.' + m.captured(2)).toDouble());
        }))
    {
    }
    ~Etiquetas() { report::installPreviewPresenter(m_antes); }
    QStringList pesos;

private:
    report::PreviewPresenter m_antes;
};

std::string Nombre(const ::testing::TestParamInfo<Caso>& info)
{
    static const char* const filas[] = {"CodigoTrasConfirmar", "CodigoTrasConfirmarConClic", "PesosSeguidos",
                                        "PiezasSeguidas", "BalanzaLecturaSobreSeleccion", "BalanzaTecleadoPesarConfirmar"};
    return std::string(info.param.estacion == Estacion::Cuarteo ? "Cuarteo_" : "Empaque_") + filas[int(info.param.fila)]
         + "_" + std::to_string(info.param.ms) + "ms";
}

std::vector<Caso> Casos()
{
    std::vector<Caso> casos;
    for (Estacion estacion : {Estacion::Cuarteo, Estacion::Empaque})
        for (Fila fila : {Fila::CodigoTrasConfirmar, Fila::CodigoTrasConfirmarConClic, Fila::PesosSeguidos, Fila::PiezasSeguidas,
                          Fila::BalanzaLecturaSobreSeleccion, Fila::BalanzaTecleadoPesarConfirmar})
            for (int ms : {5, 10, 20, 60, 150})
                if (fila != Fila::PiezasSeguidas || estacion == Estacion::Cuarteo)
                    casos.push_back({estacion, fila, ms});
    return casos;
}

class EntradasEnX : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        if (const std::string motivo = SinPantallaX(); !motivo.empty())
            GTEST_SKIP() << motivo;
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is not installed (scripts/setup installs it)";
        ASSERT_NO_FATAL_FAILURE(entorno.Preparar());
    }
    void TearDown() override { entorno.Deshacer(); }

    // Runs `caso` on the station's window, opened as the program opens it: the
    // quartering station as main() does, packing through the program's screen table.
    void enLaEstacion(const std::function<void(Controles)>& caso)
    {
        if (GetParam().estacion == Estacion::Cuarteo) {
            frmCuartDesp estacion;
            estacion.Form_Load(kParametros);
            estacion.ChkImprimir->setChecked(true);
            estacion.chkPantalla->setChecked(true); // labels to the test's presenter
            estacion.show();
            caso(DeEstacion(estacion));
            return;
        }
        // The window once its load is done and it shows (the program's event loop runs).
        QTimer buscar;
        QElapsedTimer desde;
        desde.start();
        QObject::connect(&buscar, &QTimer::timeout, [&] {
            frmEmpaque2024* estacion = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* e = dynamic_cast<frmEmpaque2024*>(w); e && e->isVisible())
                    estacion = e;
            if (!estacion && desde.elapsed() < 60000)
                return;
            buscar.stop();
            if (estacion) {
                estacion->ChkImprimir->setChecked(true);
                estacion->chkPantalla->setChecked(true); // labels to the test's presenter
                caso(DeEstacion(*estacion));
            } else {
                ADD_FAILURE() << "the packing station did not show";
            }
            QApplication::exit(0);
        });
        buscar.start(10);
        app::LineaComandos linea;
        linea.pantalla = QStringLiteral("empaque");
        linea.parametros = kParametros;
        EXPECT_EQ(app::BuscarPantalla(linea.pantalla)->abrir(linea), 0);
    }

    EntornoDePantalla entorno;
    TestDialogs dialogos;
};

// The values of one column of the rows a query lists, as text.
QStringList Valores(DemoDatabase& demo, const QString& sql)
{
    ado::Connection cn = demo.open();
    ado::Recordset rs = cn.Execute(sql);
    QStringList valores;
    for (; !rs.EOF_(); rs.MoveNext())
        valores << QString::number(rs.Fields(0).Value().toDouble());
    return valores;
}

// `hechos` holds in order a part of `posibles` (what was typed whole, in the order typed).
bool EsParteEnOrden(const QStringList& hechos, const QStringList& posibles)
{
    qsizetype i = 0;
    for (const QString& h : hechos) {
        while (i < posibles.size() && posibles[i] != h)
            ++i;
        if (i++ >= posibles.size())
            return false;
    }
    return true;
}

TEST_P(EntradasEnX, DISABLED_LoTecleadoSeTomaEnteroONoSeToma)
{
    const Caso caso = GetParam();
    DemoDatabase demo;
    ASSERT_TRUE(demo.isValid());
    ado::Connection cn = demo.open();
    BalanzaDePantalla balanzaReal(cn);
    const bool cuarteo = caso.estacion == Estacion::Cuarteo;
    const QString tabla = cuarteo ? QStringLiteral("V_MV_TROPA_CUARTEODESP") : QStringLiteral("V_MV_TROPA_EMPAQUE");
    const QString nuevas = QStringLiteral("SELECT KG FROM %1 WHERE ID > %2 ORDER BY ID")
                               .arg(tabla)
                               .arg(cn.Execute(QStringLiteral("SELECT MAX(ID) FROM ") + tabla).Fields(0).Value().toLong());
    const QString piezasTomadas = QStringLiteral("SELECT ID FROM V_MV_TROPA_STOCK WHERE NROREMITO = '2' AND ID > 43 ORDER BY ID");
    CajasDelPrograma cajas;
    Etiquetas etiquetas;

    enLaEstacion([&](Controles c) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.ventana));
        c.ventana->activateWindow();
        ASSERT_TRUE(conduccion::esperar([&] { return EnX::activa() == c.ventana->winId(); }))
            << "the window manager did not give the station the keyboard";
        ASSERT_TRUE(c.balanza->MSComm1.PortOpen());
        // The article of the piece on the scale, and (packing) its piece count.
        c.producto->setText(cuarteo ? QStringLiteral("10110") : QStringLiteral("20101"));
        if (!cuarteo)
            static_cast<frmEmpaque2024*>(c.ventana)->txtfields[8]->setText(QStringLiteral("4"));
        const QString productoAntes = c.producto->text();

        OperadorX x;
        qint64 pedido = -1; // when the scale read the request
        QElapsedTimer reloj;
        reloj.start();
        const auto pedidoLeido = [&] {
            if (pedido < 0 && balanzaReal.simulada.acumulado().contains('\x05'))
                pedido = reloj.elapsed();
            return pedido >= 0;
        };
        // The scale answers `respuesta` `ms` after it read the request.
        const auto contestarTras = [&](const QByteArray& respuesta, int ms) {
            QTimer::singleShot(std::max<qint64>(0, pedido + ms - reloj.elapsed()), c.ventana,
                               [&, respuesta] { balanzaReal.simulada.enviar(respuesta); });
        };
        const auto confirmando = [&] { return c.balanza->ConfirmacionEnEspera(); };
        std::vector<Guion::Paso> pasos;
        QStringList pesosPosibles;
        switch (caso.fila) {
        case Fila::CodigoTrasConfirmar:
        case Fila::CodigoTrasConfirmarConClic:
            pesosPosibles = {QStringLiteral("44.4")};
            pasos = {Ya([&] { x.enviar(OperadorX::clic(c.pesar)); }),
                     Cuando(pedidoLeido, [&] { contestarTras(kLectura, 700); }),
                     Tras(100, [&] { x.enviar(OperadorX::clic(c.confirmar)); }),
                     Cuando(confirmando, [&] {
                         if (caso.fila == Fila::CodigoTrasConfirmarConClic)
                             x.enviar(OperadorX::clic(c.producto));
                     }),
                     // The operator types the next code from a key before the scale
                     // answers: the confirmation's wait ends in the code's middle.
                     Cuando([&] { return reloj.elapsed() >= pedido + 700 - caso.ms; },
                            [&] { x.enviar(OperadorX::teclear(kCodigo, caso.ms)); })};
            break;
        case Fila::PesosSeguidos:
            pesosPosibles = kPesosTecleados;
            pasos = {Ya([&] { x.enviar(OperadorX::clic(c.kilos) + OperadorX::teclear(kPesos, caso.ms)); })};
            break;
        case Fila::PiezasSeguidas:
            pasos = {Ya([&] { x.enviar(OperadorX::clic(c.pieza) + OperadorX::teclear(kPiezas, caso.ms)); })};
            break;
        case Fila::BalanzaLecturaSobreSeleccion:
            pesosPosibles = {QStringLiteral("52.1"), QStringLiteral("55")};
            c.kilos->setText(QStringLiteral("44,4")); // the reading before
            pasos = {Ya([&] { x.enviar(OperadorX::clic(c.pesar)); }),
                     Cuando(pedidoLeido, [&] { contestarTras(kLecturaTardia, 1000); }),
                     Tras(500, [&] { x.enviar(OperadorX::clic(c.kilos) + QStringList{QStringLiteral("key"), QStringLiteral("ctrl+a")}); }),
                     Cuando([&] { return c.kilos->text() == QStringLiteral("52,1"); },
                            [&] { x.enviar(OperadorX::teclear(QStringLiteral("55\n"), caso.ms)); })};
            break;
        case Fila::BalanzaTecleadoPesarConfirmar:
            pesosPosibles = {QStringLiteral("52.1")};
            pasos = {Ya([&] { x.enviar(OperadorX::clic(c.kilos) + OperadorX::teclear(QStringLiteral("55"), caso.ms)); }),
                     Cuando([&] { return x.terminado(); }, [&] { x.enviar(OperadorX::clic(c.pesar)); }),
                     Cuando(pedidoLeido, [&] { contestarTras(kLecturaTardia, 800); }),
                     Tras(100, [&] { x.enviar(OperadorX::clic(c.confirmar)); })};
            break;
        }
        Guion guion(std::move(pasos), [&] { cajas.atender(); });
        // Every key sent has been read and handled, and the program waits for nothing.
        const auto quieta = [&] { return !kit::Espera::EnCurso() && !c.balanza->ConfirmacionEnEspera() && !cajas.abierta(); };
        EXPECT_TRUE(conduccion::esperar([&] { return guion.hecho() && x.terminado(); }, 120000))
            << "the operator's steps did not run: " << guion.dados();
        EXPECT_EQ(x.fallas().toStdString(), "");
        for (int vez = 0; vez < 2; ++vez) {
            QGuiApplication::sync();
            EXPECT_TRUE(conduccion::esperar(quieta, 60000));
        }

        // What was recorded and printed.
        const QStringList registradas = Valores(demo, nuevas);
        EXPECT_TRUE(EsParteEnOrden(registradas, pesosPosibles))
            << "recorded: " << registradas.join(u' ').toStdString() << "; read or typed: " << pesosPosibles.join(u' ').toStdString();
        EXPECT_EQ(etiquetas.pesos.join(u' ').toStdString(), registradas.join(u' ').toStdString())
            << "the labels print other weights than the rows hold";
        QStringList cajasEsperadas;
        switch (caso.fila) {
        case Fila::CodigoTrasConfirmar:
        case Fila::CodigoTrasConfirmarConClic: {
            EXPECT_EQ(registradas.join(u' ').toStdString(), pesosPosibles.join(u' ').toStdString())
                << "the confirmation did not record the scale's reading";
            EXPECT_EQ(c.producto->text().toStdString(), productoAntes.toStdString()) << "the click on Producto during the wait landed";
            // The code typed whole after the wait goes where the station put the
            // keyboard, and no weight is that heavy.
            const bool codigoEnKilos = c.kilos->text() == kCodigo.trimmed();
            EXPECT_TRUE(c.kilos->text().isEmpty() || c.kilos->text() == QStringLiteral("44,4") || codigoEnKilos)
                << c.kilos->text().toStdString();
            if (codigoEnKilos)
                cajasEsperadas = {kMayorAlMaximo};
            break;
        }
        case Fila::PesosSeguidos:
            ASSERT_FALSE(registradas.isEmpty());
            EXPECT_EQ(registradas.front().toStdString(), kPesosTecleados.front().toStdString())
                << "the first weight, typed before any wait, was not recorded";
            EXPECT_TRUE(c.kilos->text().isEmpty() || kPesos.split(u'\n').contains(c.kilos->text())) << c.kilos->text().toStdString();
            break;
        case Fila::PiezasSeguidas: {
            const QStringList tomadas = Valores(demo, piezasTomadas);
            EXPECT_TRUE(EsParteEnOrden(tomadas, kPiezasEscaneadas)) << tomadas.join(u' ').toStdString();
            EXPECT_FALSE(tomadas.isEmpty() || tomadas.front() != kPiezasEscaneadas.front()) << "the first key was not taken";
            EXPECT_TRUE(c.pieza->text().isEmpty() || kPiezas.split(u'\n').contains(c.pieza->text())) << c.pieza->text().toStdString();
            break;
        }
        case Fila::BalanzaLecturaSobreSeleccion:
        case Fila::BalanzaTecleadoPesarConfirmar:
            EXPECT_LE(registradas.size(), 1);
            break;
        }
        EXPECT_EQ(cajas.vistas.join(u'|').toStdString(), cajasEsperadas.join(u'|').toStdString()) << "the boxes that showed";
        EXPECT_EQ(EnX::ajenasVisibles().join(u' ').toStdString(), "") << "a window the program did not open shows";
    });
}

INSTANTIATE_TEST_SUITE_P(Tabla, EntradasEnX, ::testing::ValuesIn(Casos()), Nombre);

} // namespace
