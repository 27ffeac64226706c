#pragma once
// The controls a station screen weighs with. The screen owns and lays them out;
// the scale (Balanza) drives them. `crear` makes them with their design values so
// both station screens show the same scale; `kilos` is the screen's own weight
// entry field (its txtfields element 2) and is left for the screen to give.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

struct ControlesBalanza {
    QPushButton* CMdPesar = nullptr;   // "&PESAR": asks for a weight now
    QCheckBox* ChkBalanza = nullptr;   // "Usa Balanza"
    QCheckBox* Chkautomatica = nullptr; // "lectura automatica"
    QLineEdit* TxtSegundos = nullptr;  // seconds between automatic requests
    QPushButton* CmdConfig = nullptr;  // "Conf. Balanza": the port dialog
    QLabel* ImgOn = nullptr;           // shown while the port is open
    QLabel* iMGoFF = nullptr;          // shown while it is closed
    QLabel* lblDesc = nullptr;         // status line: the port's last event or error
    QLineEdit* kilos = nullptr;        // receives the weight

    // All but `kilos`, children of `padre`, named after themselves.
    static ControlesBalanza crear(QWidget* padre);
};
