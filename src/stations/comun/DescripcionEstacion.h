#pragma once
// Each weighing station described once: quartering (Cuarteo) and packing
// (Empaque). Everything in which the two differ where they share an operation
// of stations/comun is written here: the tables they record into, how their
// runs hold a piece, which pieces they take, how a recorded row carries its
// piece key, what their lookups offer and the texts that name their rows. The
// shared classes ask a description, never which station it is, so what the
// packing station does differently reads in Empaque() alone.
#include "data/Rechazo.h"
#include <QString>
#include <QStringList>
#include <vector>

struct DescripcionEstacion {
    // ---- Its tables
    QString piezas;        // the weighed rows
    QString cabecera;      // the run headers
    QString fuente;        // the source named by a run-time error
    QString controladoPor; // CONTROLADOPOR of a header just created
    QString etiqueta;      // the table a row's label selection names (its templates answer to it)

    // ---- How its runs hold a piece (MarcasStock)
    // What its holds write into TC beside the run's number. Empty: nothing; its
    // holds are then the rows that carry no other station's mark.
    QString marcaTc;
    // How a refusal names one of its holds after the number ("12 (EMPAQUE)");
    // empty: by the number alone.
    QString nombreTenedor;
    // Its runs take quartering output rows (a "C" key) as well as halves, each
    // run one kind of piece; a station that does not reads every key as a half.
    bool tomaSalida = false;

    // ---- What it records (RegistroPesada)
    // The piece key of a recorded row written by the numeric rule (an empty key
    // is 0); otherwise as its text.
    bool claveNumerica = false;

    // ---- What its lookups offer (ConsultaCampoEstacion)
    // The condition the piece lookup adds for the halves it lists (none: any
    // free half).
    QString condicionMedias;
    // The products a run of halves weighs, offered as a menu with this title
    // whose options end in their code; no options: the article lookup.
    QString tituloProductosMedias;
    QStringList productosMedias;

    // ---- Its texts
    // The refusal of a recorded row another document took, naming the grid's
    // article and what was asked ("modificar", "eliminar").
    Rechazo (*avisoTomada)(const QString& articulo, const QString& accion) = nullptr;

    static const DescripcionEstacion& Cuarteo();
    static const DescripcionEstacion& Empaque();
    // Both stations: what one station's rule says about the other's rows
    // (MarcasStock: the marks a station without its own keeps off).
    static const std::vector<DescripcionEstacion>& Todas();
};
