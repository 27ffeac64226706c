#pragma once
// The scale port's settings dialog ("Propiedades de CommPort"). It shows the line
// settings of the port of the screen that opened it and the port stored for the
// workstation; "Aceptar" checks the choice and stores it, and that screen then
// applies it to its own port (the dialog never touches a port itself, so two
// screens never fight over one).
#include <QDialog>
#include <vector>

class MSComm;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmProps : public QDialog {
    Q_OBJECT
public:
    // `puerto` is the opening screen's port; it must outlive the dialog.
    explicit frmProps(const MSComm& puerto, QWidget* parent = nullptr);

    // The flow-control option last chosen (the port's Handshaking values 0 to 3)
    // and the echo option last chosen (true for "Activado").
    int iFlow = 0;
    bool iTempEcho = false;

    // Fills the lists and selects the current values.
    void LoadPropertySettings();

    void cmdOK_Click();
    void cmdCancel_Click();
    void optFlow_Click(int Index);
    void optEcho_Click(int Index);

    QTabWidget* tabSettings = nullptr;
    QWidget* fraSettings = nullptr;
    QComboBox* cboPort = nullptr;
    QComboBox* cboSpeed = nullptr;
    QGroupBox* fraConnection = nullptr;
    QComboBox* cboDataBits = nullptr;
    QComboBox* cboParity = nullptr;
    QComboBox* cboStopBits = nullptr;
    std::vector<QRadioButton*> optFlow; // "Ninguno", "Xon/Xoff", "RTS", "Xon/RTS"
    std::vector<QRadioButton*> optEcho; // "Desactivado", "Activado"
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void crearControles();
    void Form_Load();
    void seleccionarPuerto(const QString& almacenado);
    QString settingsElegidos() const;
    QString puertoElegido() const;

    const MSComm& m_puerto;
    // The stored port as read when the dialog opened: kept when no entry is chosen.
    QString m_puertoAlmacenado;
};
