#pragma once
// The primary label run of a packing order, without widgets: what the run writes
// before anything is printed. In one transaction it closes the order with its cut
// (creating a missing header first), marks the quartering pieces of a bovine
// order as packed (frozen, vacuum, packing date, the label items printed), and
// for an ordinary cut writes one label row per piece. A read that fails ends the
// run with nothing written. Nothing is printed unless it committed.
#include "data/Rechazo.h"
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class DB_Dll;

class EtiquetasEmpaque {
public:
    struct Corrida {
        qint64 orden = 0;
        std::optional<qint64> tropa; // the lot field; an ordinary cut labels pieces only with one
        QString corte;               // the cut entry (CortesEmpaque.h form)
        bool ovino = false;
        bool finalizada = false;     // the order shows finished: its header is left alone
        bool congelado = false;
        bool alvacio = false;
        QDate fecha;                 // the date field's day
        std::vector<qint64> piezas;  // the pieces the screen lists (their rows' ID)
        QString maquina;             // the workstation's machine name
        // How many pieces the operator was told would be labelled (PiezasAEtiquetar):
        // a run that would label another number writes nothing. Unset: not checked.
        std::optional<int> anunciadas;
    };

    EtiquetasEmpaque(DB_Dll& db, QString usuario);

    // The cut's code: "6C", "3C", an article code, or "*" for a typed text.
    static bool Corte6(const QString& codigo) { return codigo.compare(QStringLiteral("6C"), Qt::CaseInsensitive) == 0; }
    static bool Corte3(const QString& codigo) { return codigo.compare(QStringLiteral("3C"), Qt::CaseInsensitive) == 0; }
    // A typed cut in the entry form: the article whose description it is, else "*".
    QString EntradaDeTexto(const QString& texto) const;
    // The list of label items with `item` added unless it is already there.
    static QString AgregarItem(const QString& lista, const QString& item);

    // How many of the listed pieces the order holds now: what the run would mark
    // and label (a piece another order took, or one released, since the list was
    // loaded is neither). nullopt when the read failed (the connection object
    // showed why).
    std::optional<int> PiezasAEtiquetar(const Corrida& c) const;

    // The writes of the run; nullopt when committed, else the refusal (rolled back).
    // Only the listed pieces the order still holds when the run writes are marked,
    // and an ordinary cut writes one label row for each (`etiquetas` receives how
    // many): a piece another order took since the list was loaded is neither. An
    // ordinary cut without a lot is refused when the order holds pieces; an order
    // that holds none is closed all the same.
    std::optional<Rechazo> Grabar(const Corrida& c, int* etiquetas = nullptr) const;

    // The label text of an ordinary cut: the article's short text, after its "/"
    // when vacuum-packed; its supplier code when frozen.
    QString TextoEtiqueta(const QString& articulo, bool congelado, bool alvacio) const;

private:
    // The listed pieces the order holds, as a condition on the pieces' table.
    static QString Tomadas(const Corrida& c);

    DB_Dll& m_db;
    QString m_usuario;
};
