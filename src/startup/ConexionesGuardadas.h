#pragma once
// The saved-connections file "BASES.TXT" in the program folder: one connection per
// line, five comma-separated fields (name, database, user, stored password,
// server). Records are only ever appended.
#include <QString>
#include <QVector>

struct ConexionGuardada {
    QString Nombre;   // "DATABASE / SERVER" in capitals, the server without its port
    QString Base;
    QString Usuario;
    QString Password; // stored form, as in the file
    QString Servidor; // as typed, optionally ":port"; a trailing "#" marks Oracle
};

namespace LBM_Common {

// The full path of the file (program folder + "BASES.TXT").
QString RutaBases();

// The key of a connection: the database trimmed and in capitals, " / ", the server
// trimmed and in capitals, cut before its first ":".
QString ClaveConexion(const QString& base, const QString& servidor);

// The records of the file in order. A line that is not five fields is skipped;
// a missing file gives none.
QVector<ConexionGuardada> LeerConexiones(const QString& ruta = RutaBases());

// The first record whose trimmed name equals `nombre` trimmed (letter case counts).
bool BuscarConexion(const QString& nombre, ConexionGuardada& hallada, const QString& ruta = RutaBases());

// Appends one record. The password is written in stored form; a field holding a
// comma or a line break is refused with an error, as it would break the file.
void GrabarBaseEnArchivo(const QString& nombre, const QString& base, const QString& usuario,
                         const QString& password, const QString& servidor, bool& esOracle,
                         const QString& ruta = RutaBases());

} // namespace LBM_Common
