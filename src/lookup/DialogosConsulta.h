#pragma once
// What the lookup service hands its list and tree dialogs and reads back from them.
// The service has no widgets: the dialogs' layer installs how they are shown, and a
// lookup asked before that (or in a program without screens) chooses nothing.
#include "platform/runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The list dialog's public fields, in the order the service sets them.
struct ConsultaLista {
    Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    bool CfgUsaConsultaLIKE = false;
    bool OrdenarPorLwv = false;
    QString FiltroInicial;
    QString CampoBusqueda;
    QString Sql;
    QString gConnString;
    QString CampoDevuelto;
    bool CheckBoxes = false;
    bool UsaCantidades = false;
    QString ValoresDefault;
    std::optional<QStringList> CmpsDevueltos;

    // A chooser over given texts instead of a statement (option menus, file lines):
    // one column captioned Titulo, no new-search button.
    struct Opcion {
        QString Texto;
        bool Marcada = false;
    };
    struct Opciones {
        QString Titulo;
        std::vector<Opcion> Filas;
        int Medida = 0; // characters of the widest text, for the dialog's width
    };
    std::optional<Opciones> Elegir;

    // Results
    QString ValorDevuelto;
    std::optional<QStringList> Valores;    // nothing after a cancel
    std::optional<QStringList> Cantidades; // the empty collection of the last load
};

struct ConsultaArbol {
    QString Sql;
    QString CampoDevuelto;
    bool CheckBoxes = false;
    // Results
    QString ValorDevuelto;
    std::optional<QStringList> Valores;
};

using MostrarConsultaLista = std::function<void(ConsultaLista&)>;
using MostrarConsultaArbol = std::function<void(ConsultaArbol&)>;

// Installed by the dialogs' layer (nullptr removes them).
void InstalarDialogosConsulta(MostrarConsultaLista lista, MostrarConsultaArbol arbol);
// Shows the dialog modally and returns when the operator accepted or cancelled.
void MostrarLista(ConsultaLista& consulta);
void MostrarArbol(ConsultaArbol& consulta);
