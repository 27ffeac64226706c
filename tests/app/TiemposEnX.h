#pragma once
// The X server's times a box's second is judged on, read on the program's own
// connection as the program reads them: when each window came on screen (the
// notice the program asks the server for once it has a box exposed,
// platform/suite/widgets/MomentoEnPantalla.h) and when each key was pressed onto
// each window. What a key sent near the box's second did is judged by these
// times, never by when the test sent it: on a loaded machine a key sent 0.7 s
// after the box showed can reach the server past its second.
#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QWindow>
#include <optional>

class TiemposEnX final : public QAbstractNativeEventFilter {
public:
    // Reading from now: ahead of the program's own filters, which take the
    // program's notices for themselves.
    TiemposEnX();
    ~TiemposEnX() override;
    TiemposEnX(const TiemposEnX&) = delete;
    TiemposEnX& operator=(const TiemposEnX&) = delete;

    // When `ventana` came on screen, as the program was told (none yet: the
    // program cannot count its second either).
    std::optional<quint32> EnPantalla(WId ventana) const;
    // The times of the keys pressed onto `ventana`, in order.
    QList<quint32> Pulsaciones(WId ventana) const;
    // Milliseconds from `antes` to `despues` on the server's clock, which wraps.
    static qint64 Entre(quint32 antes, quint32 despues) { return qint32(despues - antes); }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr* resultado) override;

private:
    quint32 m_aviso = 0; // the X atom of the program's notice
    QHash<WId, quint32> m_enPantalla;
    QHash<WId, QList<quint32>> m_pulsaciones;
};
