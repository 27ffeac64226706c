#pragma once
// The date-period control: a list of named periods and two date boxes, from and
// to. Choosing a period fills both dates; typed dates are checked when Enter
// confirms them. The host presets it with CargarPeriodo or ComboText and reads
// Fh_Desde, Fh_Hasta and PeriodoSeleccionado; the control raises no events and
// touches no database. Today comes from the clock given to the constructor.
#include "platform/runtime/Variant.h"
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class FhOcx : public QWidget {
    Q_OBJECT
public:
    using Reloj = std::function<QDate()>;
    // Without a clock, today is the PC's date.
    explicit FhOcx(QWidget* parent = nullptr, Reloj hoy = {});

    // ---- Public variables ----
    QString Fh_Desde;
    QString Fh_Hasta;
    QString PeriodoSeleccionado; // the period last applied from the list, trimmed

    // ---- Members ----
    // ComboText (write-only): chooses and applies the list entry of that name
    // (any letter case); a name not in the list chooses nothing.
    void setComboText(const QString& Periodo);
    // Box 0 shows Fh_Desde, box 1 Fh_Hasta.
    Variant MostrarFechas();
    QString fDiaSem(const Variant& fecha) const;
    int fUltimoDiaDelMes(const QString& Mes, const QString& Anio) const;
    // Applies the chosen period to the variables and both boxes.
    void CmbComboFH_Click();
    // Chooses `Periodo` when it is not "", then puts each valid date into its box;
    // the variables take the boxes' texts when a box loses the focus or Enter
    // confirms it.
    void CargarPeriodo(const QString& Periodo, const QString& FechaD, const QString& FechaH);
    // 0 stands for the button-face colour (the caller's variable receives it).
    void DefineColorFondo(quint32& Color);
    // Fh_Desde and Fh_Hasta take the boxes' texts, whatever the index.
    void txtFechas_LostFocus(int Index);

    // ---- Constituent controls ----
    QFrame* PicFondo;
    QComboBox* CmbComboFH;
    std::vector<QLineEdit*> txtFechas; // 0 "FECHA_DESDE", 1 "FECHA_HASTA"
    QLabel* Label2;

    static const QString kTitulo; // "Aviso al Operador"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void txtFechas_GotFocus(int Index);
    void txtFechas_KeyPress(int Index, int& KeyAscii);
    void txtFechas_KeyDown(int Index, int KeyCode, int Shift);
    bool elegir(const QString& Periodo);

    Reloj m_hoy;
};
