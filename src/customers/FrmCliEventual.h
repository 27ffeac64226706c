#pragma once
// The occasional-customer screen: a small modal dialog that gives a host a
// customer or supplier account. F3 the configured occasional account (created on
// first use), F2 a regular account created from the typed data (or the one that
// already carries the tax id), and in master mode only the typed data. F7 fills
// the fields from the taxpayer registry, F5 looks the current code field up, and
// the code fields open an as-you-type list.
#include "CuentasClienteProveedor.h"
#include "platform/suite/widgets/FormularioKit.h"
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class BusquedaCodigo;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmCliEventual : public QDialog, public FormularioKit {
    Q_OBJECT
public:
    explicit FrmCliEventual(QWidget* parent = nullptr);

    // Outcome and mode (Written by the screen: Aceptar, gCodigo; by the host: the rest).
    bool Aceptar = false;
    QString gCodigo;
    bool EsEventual = false;
    bool esCliente = false;
    bool EsDesdeMaestro = false;
    bool Automatico = false;

    // The executables of the suite's point-of-sale and order-taking programs, in
    // which regular accounts are not created here (none in this program).
    static const QStringList kProgramasVenta;

    void CampoValida(QLineEdit* Texto);
    // True when gCodigo holds the account created or found.
    bool AgregarProveedor(bool ProveedoresVarios = false);
    bool AgregarCliente(bool ConsFinal = false);
    QString UltimoClienteProveedor(const QString& Titulo, bool EsProveedor);
    void CmdValidaCuit_Click();
    QString CodProvincia(const QString& prov);
    void Consultar();

    // The load handler; runs once, when the screen is first shown.
    void Form_Load();

    // Controls, by their given names.
    std::vector<QLineEdit*> txtfields;      // by index; each carries DataField and Tag
    std::array<QLabel*, 4> lblDetalle{};     // 0 document type, 1 province, 3 VAT condition
    std::vector<QLabel*> lblLabels;
    QLabel* LblProceso = nullptr;
    QPushButton* CmdEventual = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdValidaCuit = nullptr;
    QPushButton* cmdConsultar = nullptr;
    QPushButton* CmdConstancia = nullptr;
    BusquedaCodigo* BusquedaCodigo1 = nullptr;

    // The field of a data-field name (any letter case); nullptr when none.
    QLineEdit* Campo(const QString& nombre) const;
    int CampoActual() const { return m_actual; }

    // The handlers of the fields, by index.
    void txtfields_GotFocus(int Index);
    void txtfields_KeyDown(int Index, int KeyCode, int Shift);
    void txtfields_KeyPress(int Index, int& KeyAscii);
    void txtfields_KeyUp(int Index, int KeyCode, int Shift);
    void txtfields_LostFocus(int Index);
    void txtfields_Validate(int Index);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    // The first show: centred and whole on its screen (ModGlobal::CentrarAlAbrir).
    void setVisible(bool visible) override;
    void changeEvent(QEvent* evento) override;
    void reject() override;
    QWidget* campoActivo() const override;

private:
    void construir();
    void CmdAceptar_Click();
    void CmdEventual_Click();
    void CmdCancelar_Click();
    void CmdConstancia_Click();
    void BusquedaCodigo1_Elegido();
    void SoloEventuales();
    // F2 outside master mode: the typed data must name someone with valid codes.
    bool datosValidos();
    void mostrarProceso(const QString& texto);
    // A refusal of one field's value in the process line: it stays until that
    // field holds a value the screen accepts (or the line shows something else);
    // `acepta`, when given, is the test of the check that refused it.
    void mostrarRechazo(QLineEdit* campo, const QString& texto, bool (*acepta)(const QString&) = nullptr);
    bool valorAceptado(QLineEdit* campo) const;
    bool agregar(bool proveedor, bool automatico);
    // Tells the operator which account the screen hands back (created now or
    // already there) before it hides: nothing else on the screen says so.
    void avisarCuenta(const QString& codigo, bool creada);
    // The field values by data-field name, as the account service takes them.
    DatosCuenta datosTipeados() const;

    bool m_cargado = false;
    int m_actual = -1;
    bool m_fallo = false;
    bool m_cuentaCreada = false; // the last account given was created, not found
    std::vector<bool> m_pendiente;
    QLineEdit* m_campoRechazado = nullptr; // the field whose refusal the process line shows
    bool (*m_aceptaRechazado)(const QString&) = nullptr; // the refusing check's own test, when not the field's
};
