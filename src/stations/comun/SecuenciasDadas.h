#pragma once
// The sequences a station gave in each run while the program runs: the highest
// one of each run, and the connection it was recorded on. A piece's label carries
// its sequence once printed. When the connection was opened again after a lost
// link since the station gave a run's highest sequence, the file may have lost
// the pieces that carried it (a copy put in its place under the station; their
// rows are then in a journal set aside, and may come back): the run's next
// sequence stays above every one this station gave, so two labels of one run
// never carry one sequence for different pieces. On an unbroken connection the
// file's own highest sequence rules alone, as it always has (a piece the operator
// deleted gives its sequence again).
#include <QHash>
#include <QtGlobal>

class SecuenciasDadas {
public:
    // `secuencia` was given to a piece of `corrida` recorded on the connection
    // opened `reconexiones` times again (DB_Dll::Reconexiones).
    void Anotar(qint64 corrida, qint64 secuencia, long reconexiones);
    // The lowest sequence the station may give in `corrida` now that the
    // connection was opened again `reconexiones` times: one past the highest it
    // gave there on an earlier connection; 0 when no sequence of the run stands
    // above the file's.
    qint64 Minima(qint64 corrida, long reconexiones) const;

private:
    struct Dada {
        qint64 mayor = 0;
        long reconexiones = 0;
    };
    QHash<qint64, Dada> m_dadas;
};
