#include "Lbf_CtrlDisplay.h"
#include <QCloseEvent>
#include "platform/suite/widgets/Espera.h"
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {
constexpr int kTwipsPorPixel = 15;
QRect enPixeles(int izquierda, int arriba, int ancho, int alto)
{
    return QRect(izquierda / kTwipsPorPixel, arriba / kTwipsPorPixel, ancho / kTwipsPorPixel, alto / kTwipsPorPixel);
}
const QString kCaptionCancelar = QStringLiteral("&Cancelar");
const QString kCaptionAbortado = QStringLiteral("Abortado");
// How long showing the sign waits for the window system to put it on the screen.
constexpr int kEsperaMapeoMs = 1000;
} // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    setFixedSize(enPixeles(0, 0, 7845, 2790).size());

    QFont negrita = font();
    negrita.setBold(true);
    negrita.setPointSize(12);
    const int tops[] = {120, 480, 840};
    for (int i = 0; i < 3; ++i) {
        auto* etiqueta = new QLabel(this);
        etiqueta->setObjectName(QStringLiteral("LblCtrol"));
        etiqueta->setProperty("Index", i);
        etiqueta->setGeometry(enPixeles(0, tops[i], 7815, 290).adjusted(0, 0, 0, 4));
        etiqueta->setAlignment(Qt::AlignCenter);
        etiqueta->setFont(negrita);
        LblCtrol.append(etiqueta);
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(enPixeles(3480, 1320, 1095, 975));
    Image1->setAlignment(Qt::AlignCenter);

    CmdDisplayCancelar = new QPushButton(kCaptionCancelar, this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(enPixeles(3120, 2400, 1695, 375));
    // The press is only recorded; the caller asks for it between steps of its work.
    connect(CmdDisplayCancelar, &QPushButton::clicked, this,
            [this] { CmdDisplayCancelar->setText(kCaptionAbortado); });

    m_cuadros = cuadrosGiratorios();
    mostrarCuadro(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::avanzarCuadro);
    Timer1->start();

    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    setWindowOpacity(200.0 / 255.0);
}

Lbf_CtrlDisplay::~Lbf_CtrlDisplay() = default;

void Lbf_CtrlDisplay::avanzarCuadro()
{
    ++m_contador;
    mostrarCuadro(m_contador);
    if (m_contador == 12)
        m_contador = 0;
}

void Lbf_CtrlDisplay::mostrarCuadro(int numero)
{
    if (numero >= 1 && numero <= m_cuadros.size())
        Image1->setPixmap(m_cuadros[numero - 1]);
}

QVector<QPixmap> Lbf_CtrlDisplay::cuadrosGiratorios()
{
    // Twelve spokes; each frame darkens the spoke one step further round.
    QVector<QPixmap> cuadros;
    const int lado = 48;
    for (int cuadro = 0; cuadro < 12; ++cuadro) {
        QPixmap imagen(lado, lado);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(lado / 2.0, lado / 2.0);
        for (int rayo = 0; rayo < 12; ++rayo) {
            const int distancia = (cuadro - rayo + 12) % 12;
            const int gris = 40 + distancia * 17;
            p.setPen(QPen(QColor(gris, gris, gris), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -10), QPointF(0, -20));
            p.rotate(30);
        }
        cuadros.append(imagen);
    }
    return cuadros;
}

void Lbf_CtrlDisplay::fijarTitulo(const QString& titulo) { setWindowTitle(titulo); }
void Lbf_CtrlDisplay::mostrarCancelar(bool visible) { CmdDisplayCancelar->setVisible(visible); }
void Lbf_CtrlDisplay::mostrar()
{
    show();
    raise();
    // A window manager maps the sign a moment after it is shown: a paint before
    // that draws nothing, and a sign mapped while the work runs on without
    // yielding shows as a black box. The sign waits for the window system to
    // show it (at most kEsperaMapeoMs; the operator's keys and clicks wait too)
    // and is painted then.
    QWindow* ventana = windowHandle();
    if (ventana && !ventana->isExposed()) {
        QEventLoop espera;
        QTimer tope;
        tope.setSingleShot(true);
        connect(&tope, &QTimer::timeout, &espera, &QEventLoop::quit);
        struct AlMostrarse : QObject {
            QEventLoop* espera = nullptr;
            bool eventFilter(QObject* objeto, QEvent* evento) override
            {
                if (evento->type() == QEvent::Expose && static_cast<QWindow*>(objeto)->isExposed())
                    QMetaObject::invokeMethod(espera, &QEventLoop::quit, Qt::QueuedConnection);
                return false;
            }
        } alMostrarse;
        alMostrarse.espera = &espera;
        ventana->installEventFilter(&alMostrarse);
        tope.start(kEsperaMapeoMs);
        if (!ventana->isExposed())
            espera.exec(QEventLoop::ExcludeUserInputEvents);
        ventana->removeEventFilter(&alMostrarse);
    }
    repaint();
}
void Lbf_CtrlDisplay::ocultar()
{
    Timer1->stop();
    hide();
}
void Lbf_CtrlDisplay::fijarLinea(int indice, const QString& texto)
{
    if (indice >= 0 && indice < LblCtrol.size())
        LblCtrol[indice]->setText(texto);
}
QString Lbf_CtrlDisplay::linea(int indice) const
{
    return indice >= 0 && indice < LblCtrol.size() ? LblCtrol[indice]->text() : QString();
}
void Lbf_CtrlDisplay::repintar() { repaint(); }
bool Lbf_CtrlDisplay::cancelado() const { return CmdDisplayCancelar->text() == kCaptionAbortado; }

void Lbf_CtrlDisplay::closeEvent(QCloseEvent* evento)
{
    if (!evento->spontaneous()) {
        QWidget::closeEvent(evento);
        return;
    }
    // Hidden, the sign would leave the work running with nothing on screen.
    evento->ignore();
    if (CmdDisplayCancelar->isVisible())
        CmdDisplayCancelar->click();
}

void Lbf_CtrlDisplay::siempreVisible(bool activo)
{
    const QRect lugar = geometry();
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, activo);
    setGeometry(lugar);
    if (visible)
        show();
}

void Lbf_CtrlDisplay::bloquearOtrasVentanas(bool activo)
{
    // The block is a wait of the form kit: the windows on screen now take no
    // input until it ends (a window manager's close of one comes after it), and
    // a window shown meanwhile (the sign, a question of the work) takes it.
    m_bloqueo.reset();
    if (activo)
        m_bloqueo = std::make_unique<kit::Espera>();
}
