/*
 * Builds the period list and the two date boxes, fills the date variables from the chosen period,
 * and checks a typed date when Enter confirms it. Every choice of a list entry, from the combo or
 * by name through elegir, goes through CmbComboFH_Click. That method asks PeriodosFecha for the
 * range around the clock's today, shows it and records the period name. Fh_Desde and Fh_Hasta
 * follow the boxes only on a focus loss or an accepted Enter. The boxes' focus and key events
 * arrive through the event filter installed on each box.
 */
#include "FhOcx.h"
#include "ColorVB.h"
#include "PeriodosFecha.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include "platform/ui/Dialogs.h"
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

const QString FhOcx::kTitulo = QStringLiteral("Aviso al Operador");

FhOcx::FhOcx(QWidget* parent, Reloj hoy)
    : QWidget(parent)
    , m_hoy(hoy ? std::move(hoy) : Reloj([] { return QDate::currentDate(); }))
{
    setObjectName(QStringLiteral("FhOcx"));
    auto* marco = new QHBoxLayout(this);
    marco->setContentsMargins(0, 0, 0, 0);
    PicFondo = new QFrame(this);
    PicFondo->setObjectName(QStringLiteral("PicFondo"));
    PicFondo->setAutoFillBackground(true);
    marco->addWidget(PicFondo);

    auto* fila = new QHBoxLayout(PicFondo);
    fila->setContentsMargins(3, 3, 3, 3);
    fila->setSpacing(4);
    CmbComboFH = new QComboBox(PicFondo);
    CmbComboFH->setObjectName(QStringLiteral("CmbComboFH"));
    CmbComboFH->setEditable(false); // only list entries can be chosen
    fila->addWidget(CmbComboFH);
    const char* campos[] = {"FECHA_DESDE", "FECHA_HASTA"};
    for (int i = 0; i < 2; ++i) {
        auto* caja = new QLineEdit(PicFondo);
        caja->setObjectName(QStringLiteral("txtFechas"));
        // Both boxes share one object name; the index property tells them apart, 0 for the
        // from-date and 1 for the to-date.
        caja->setProperty(arreglo::kIndice, i);
        caja->setProperty(arreglo::kCampoDatos, QLatin1String(campos[i]));
        caja->setMaxLength(10);
        caja->setMinimumWidth(caja->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 10);
        caja->installEventFilter(this);
        txtFechas.push_back(caja);
        if (i == 0) {
            fila->addWidget(caja);
            Label2 = new QLabel(QStringLiteral("Hasta"), PicFondo);
            Label2->setObjectName(QStringLiteral("Label2"));
            fila->addWidget(Label2);
        } else {
            fila->addWidget(caja);
        }
    }
    fila->addStretch();
    connect(CmbComboFH, &QComboBox::activated, this, [this] { CmbComboFH_Click(); });

    // Creation: the list filled, "Fecha" applied, then both boxes emptied.
    CmbComboFH->clear();
    CmbComboFH->addItems(PeriodosFecha::Nombres());
    // If no entry is named "Fecha", elegir returns false and nothing is applied. The boxes are
    // cleared next either way, so the control starts with empty boxes and empty date variables.
    elegir(QStringLiteral("Fecha"));
    for (QLineEdit* caja : txtFechas)
        caja->clear();
    Fh_Desde = txtFechas[0]->text();
    Fh_Hasta = txtFechas[1]->text();
}

bool FhOcx::elegir(const QString& Periodo)
{
    // MatchFixedString compares without regard to case, so "fecha" finds "Fecha". A miss leaves
    // the current entry and the dates untouched.
    const int indice = CmbComboFH->findText(Periodo, Qt::MatchFixedString);
    if (indice < 0)
        return false;
    CmbComboFH->setCurrentIndex(indice);
    CmbComboFH_Click();
    return true;
}

void FhOcx::setComboText(const QString& Periodo) { elegir(Periodo); }

Variant FhOcx::MostrarFechas()
{
    txtFechas[0]->setText(Fh_Desde);
    txtFechas[1]->setText(Fh_Hasta);
    return Variant();
}

QString FhOcx::fDiaSem(const Variant& fecha) const { return PeriodosFecha::DiaSemana(fecha); }

int FhOcx::fUltimoDiaDelMes(const QString& Mes, const QString& Anio) const
{
    return PeriodosFecha::UltimoDiaDelMes(Mes, Anio);
}

void FhOcx::CmbComboFH_Click()
{
    const QString nombre = CmbComboFH->currentText().trimmed();
    PeriodosFecha::Fechas(nombre, m_hoy(), Fh_Desde, Fh_Hasta);
    MostrarFechas();
    PeriodoSeleccionado = nombre;
}

void FhOcx::CargarPeriodo(const QString& Periodo, const QString& FechaD, const QString& FechaH)
{
    if (!Periodo.isEmpty())
        elegir(Periodo);
    QDate fecha;
    // A date that does not parse leaves its box as it was. Fh_Desde and Fh_Hasta are not updated
    // here.
    if (PeriodosFecha::LeerFecha(FechaD, &fecha))
        txtFechas[0]->setText(FechaD);
    if (PeriodosFecha::LeerFecha(FechaH, &fecha))
        txtFechas[1]->setText(FechaH);
}

void FhOcx::DefineColorFondo(quint32& Color)
{
    if (Color == 0)
        Color = kCaraBoton;
    QPalette paleta = PicFondo->palette();
    paleta.setColor(QPalette::Window, colorVB(Color));
    PicFondo->setPalette(paleta);
}

void FhOcx::txtFechas_LostFocus(int)
{
    Fh_Desde = txtFechas[0]->text();
    Fh_Hasta = txtFechas[1]->text();
}

void FhOcx::txtFechas_GotFocus(int Index) { gAyudanteCampos().PrepararCampo(txtFechas[size_t(Index)]); }

void FhOcx::txtFechas_KeyPress(int Index, int& KeyAscii)
{
    gAyudanteCampos().FiltrarTecla(txtFechas[size_t(Index)], KeyAscii);
}

void FhOcx::txtFechas_KeyDown(int Index, int KeyCode, int)
{
    // Only Enter is checked; every other key goes on to the normal handling.
    if (KeyCode != teclas::vbKeyReturn)
        return;
    const QString texto = txtFechas[size_t(Index)]->text().trimmed();
    const int estilo = ui::vbOKOnly | ui::vbCritical;
    if (texto.isEmpty()) {
        ui::MsgBox(QStringLiteral("Debe ingresar una fecha!!!"), estilo, kTitulo);
        return;
    }
    QDate fecha;
    if (!PeriodosFecha::LeerFecha(texto, &fecha)) {
        ui::MsgBox(QStringLiteral("Debe ingresar un formato de fecha válido!!!"), estilo, kTitulo);
        return;
    }
    // Box 0 holding no valid date is checked on its own Enter; the order needs both.
    QDate desde;
    // A to-date equal to the from-date passes; only a strictly earlier one is refused.
    if (Index == 1 && PeriodosFecha::LeerFecha(txtFechas[0]->text(), &desde) && desde > fecha) {
        ui::MsgBox(QStringLiteral("La fecha hasta no puede ser menor a la fecha desde"), estilo, kTitulo);
        return;
    }
    // Only an accepted date moves on to the next field and copies both boxes into the variables.
    // Each refusal above returns with the variables unchanged.
    gAyudanteCampos().SiguienteCampo(Variant(KeyCode));
    Fh_Desde = txtFechas[0]->text();
    Fh_Hasta = txtFechas[1]->text();
}

bool FhOcx::eventFilter(QObject* o, QEvent* e)
{
    const auto it = std::find(txtFechas.begin(), txtFechas.end(), o);
    if (it == txtFechas.end())
        return QWidget::eventFilter(o, e);
    const int indice = int(it - txtFechas.begin());
    switch (e->type()) {
    case QEvent::FocusIn:
        if (kit::FocoDelOperador(e))
            txtFechas_GotFocus(indice);
        break;
    case QEvent::FocusOut:
        if (kit::FocoDelOperador(e))
            txtFechas_LostFocus(indice);
        break;
    case QEvent::KeyPress:
        // When EntregarTecla returns true, the key is consumed and never reaches the box.
        if (kit::EntregarTecla(
                static_cast<QKeyEvent*>(e), *it, [&](int codigo, int shift) { txtFechas_KeyDown(indice, codigo, shift); },
                [&](int& caracter) { txtFechas_KeyPress(indice, caracter); }))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}
