#pragma once
// The connection and login dialog "Control de Acceso": the operator picks a saved
// connection or types server, database and platform, and types the application
// user and password. Callers fill the boxes, show it modally (exec) and read
// Aceptar and the boxes; "Conectar" stores the typed user and password in the run's
// globals. Around it: the saved-connections file, registering a connection,
// and a desktop shortcut.
#include "startup/ConexionesGuardadas.h"
#include "platform/runtime/Variant.h"
#include <QDialog>
#include <QVector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAcceso final : public QDialog {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* parent = nullptr);

    bool Aceptar = false; // closed with "Conectar"

    void RegistrarBases();
    bool EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto);
    void llenarlist();
    void DatosBase(const QString& nombre);
    bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                           const QString& Password, const QString& Proveedor = QStringLiteral("SQLOLEDB"));
    void AsignarDatosBase();
    void MensajeInicial(QLineEdit* ObjTxt);

    // The maker's web page the link opens.
    static QString DireccionWeb();

    // Shows why the dialog asks (plain text); empty hides the line.
    void MostrarMotivo(const QString& motivo);

    QVector<QLabel*> Label1; // 0 "AUTENTICACION", 1 "Conexiones registradas", 2 the title strip
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lblMotivo = nullptr; // why the password is asked again; hidden for an ordinary login
    QFrame* framAcceso = nullptr;
    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;
    QListWidget* lstBases = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;

    void reject() override; // Escape and "Cancelar"

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void centrar();
    void bcAceptar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void Registrar();
    void lstBases_DblClick();

    QString m_rutaBases;
    ConexionGuardada m_elegida; // the chosen connection, filled by DatosBase
    Variant m_puerto;
};
