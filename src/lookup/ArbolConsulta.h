#pragma once
// The rows of a tree lookup as nodes under one root, and what accepting a node
// returns. The first column of a row is its code, the second its description; a
// row hangs under the node whose code is the longest beginning of its own (letter
// case ignored), else under the root. The tree dialog only draws the nodes.
#include "platform/runtime/ErrorRunner.h"
#include <QString>
#include <optional>
#include <vector>

class DB_Dll;

struct NodoArbol {
    QString Clave;  // "A" + the code ("A" for the root)
    QString Texto;  // code + " - " + description ("Consulta..." for the root)
    int Padre = -1; // index of the parent node; -1 for the root
};

class ArbolConsulta {
public:
    explicit ArbolConsulta(DB_Dll& db);

    // The families of articles in code order (non-administrators read the
    // restricted view the connection puts in its place).
    static QString SentenciaFamilias();
    static bool EsDeFamilias(const QString& Sql);

    // The nodes of a statement, root first. Families compare their codes trimmed.
    // A row that cannot become a node (a repeated code, a Null code, a single
    // column) asks `manejador` under `rutina`: Retry tries it again, Ignore skips
    // it, anything else ends the build with the nodes made so far.
    std::vector<NodoArbol> Armar(const QString& Sql, bool familias, const ErrorHandler& manejador);

    // The code of a node: its key without the leading "A".
    static QString Codigo(const NodoArbol& nodo) { return nodo.Clave.mid(1); }

    // Single choice: the value `CampoDevuelto` ("IDFAMILIA", "IDPOSICION", "CODIGO")
    // gives for the code, looked up as the database stores it ("" when not found);
    // nullopt for any other field (the dialog's value stays as it was).
    std::optional<QString> ValorElegido(const QString& CampoDevuelto, const QString& codigo);
    // A ticked node: what it adds to Valores (nullopt: nothing).
    std::optional<QString> ValorMarcado(const QString& CampoDevuelto, const QString& codigo);

private:
    std::optional<QString> buscar(const QString& tabla, const QString& campo, const QString& codigo,
                                  const QString& CampoDevuelto);
    DB_Dll& m_db;
};
