#include "ControlesBalanza.h"
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int kAncho = 318;
constexpr int kAlto = 84;

// A coloured band with a plug, joined when the port is open and parted when it
// is closed, and the word ON or OFF: readable from across the cutting room.
QPixmap imagenEstado(bool encendida)
{
    QPixmap imagen(kAncho, kAlto);
    imagen.fill(encendida ? QColor(0x2e, 0x9d, 0x3a) : QColor(0xc6, 0x28, 0x28));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const int medio = kAlto / 2;
    const int separacion = encendida ? 0 : 18;
    // The plug: body and pins on the left, socket on the right.
    p.drawRoundedRect(QRect(20, medio - 16, 44, 32), 6, 6);
    p.drawRect(QRect(64, medio - 11, 14, 6));
    p.drawRect(QRect(64, medio + 5, 14, 6));
    p.drawRoundedRect(QRect(78 + separacion, medio - 16, 44, 32), 6, 6);
    p.drawRect(QRect(0, medio - 3, 20, 6));
    p.drawRect(QRect(122 + separacion, medio - 3, 30 - separacion, 6));
    QFont letra;
    letra.setBold(true);
    letra.setPixelSize(44);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRect(160, 0, kAncho - 170, kAlto), Qt::AlignCenter, encendida ? QStringLiteral("ON") : QStringLiteral("OFF"));
    return imagen;
}

QLabel* imagen(const char* nombre, bool encendida, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setPixmap(imagenEstado(encendida));
    l->setScaledContents(true);
    l->setFixedSize(kAncho, kAlto);
    return l;
}

template <typename Control>
Control* control(const char* nombre, const QString& texto, QWidget* padre)
{
    auto* c = new Control(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    return c;
}

} // namespace

ControlesBalanza ControlesBalanza::crear(QWidget* padre)
{
    ControlesBalanza c;
    c.CMdPesar = control<QPushButton>("CMdPesar", QStringLiteral("&PESAR"), padre);
    c.ChkBalanza = control<QCheckBox>("ChkBalanza", QStringLiteral("Usa Balanza"), padre);
    c.Chkautomatica = control<QCheckBox>("Chkautomatica", QStringLiteral("lectura automatica"), padre);
    c.TxtSegundos = control<QLineEdit>("TxtSegundos", QStringLiteral("3"), padre);
    c.TxtSegundos->setToolTip(QStringLiteral("Segundos para lecura automatica"));
    c.CmdConfig = control<QPushButton>("CmdConfig", QStringLiteral("Conf. Balanza"), padre);
    c.ImgOn = imagen("ImgOn", true, padre);
    c.iMGoFF = imagen("iMGoFF", false, padre);
    c.lblDesc = control<QLabel>("lblDesc", QString(), padre);
    // A port's event can take three lines beside the scale's buttons: the status
    // wraps inside the place each screen gives it instead of running off its edge.
    c.lblDesc->setWordWrap(true);
    c.lblDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return c;
}
