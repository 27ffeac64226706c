#pragma once
// A stand-in screen for the scale tests: the scale controls, a weight field, the
// settings rows in memory, a fake scale on a pseudo-terminal pair, and the port
// settings store in a temporary folder pointing at that fake scale.
#include "BalanzaSimulada.h"
#include "EntregasBalanza.h"
#include "stations/devices/Balanza.h"
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <vector>

// The port settings store in a fresh temporary folder for as long as it lives.
class AlmacenTemporal {
public:
    AlmacenTemporal();
    ~AlmacenTemporal();

private:
    QTemporaryDir m_carpeta;
    QByteArray m_anterior;
};

class AnfitrionBalanza {
public:
    AnfitrionBalanza();
    ~AnfitrionBalanza();

    // The settings rows: a missing row reads as " ", as the settings reader gives it.
    QMap<QString, QString> filas;
    // Every write, in order.
    std::vector<std::pair<QString, QString>> escritas;

    AlmacenTemporal almacen;
    BalanzaSimulada balanzaSimulada;
    QWidget formulario;
    QLineEdit* kilos = nullptr;
    std::unique_ptr<Balanza> balanza;

    // Writes one key of the port settings store.
    void almacenar(const QString& clave, const QString& valor);
    QString almacenado(const QString& clave);

    // Waits (running events) until the condition holds; false on time-out.
    static bool esperar(const std::function<bool()>& condicion, int ms = 20000);
    // A request ("PESAR"), then the scale writes the pieces one after another and
    // the reply is read once the line goes quiet.
    void responder(const QByteArray& bytes) { responder(std::vector<QByteArray>{bytes}); }
    void responder(const std::vector<QByteArray>& trozos);
    // The scale writes, with no new request, for the one already waiting.
    void contestar(const QByteArray& bytes);
    // The number of requests (byte 5) the fake scale received since the last call;
    // any other byte fails the test.
    int solicitudes();
};

// Closes the port dialog the next time it shows modally, with the given button
// ("cmdOK" or "cmdCancel"), and counts how often it showed.
class CierreModal {
public:
    explicit CierreModal(const char* boton = "cmdCancel");
    ~CierreModal();
    int veces() const { return m_veces; }

private:
    QTimer m_vigia;
    int m_veces = 0;
};
