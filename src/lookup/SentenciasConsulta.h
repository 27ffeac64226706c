#pragma once
// The statements the lookup service builds, as pure functions of their inputs.
#include "startup/MascarasConsultas.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace SentenciasConsulta {

// The row limit from the setting "TopConsArt" as read: its leading number rounded
// to a whole number (halves to the even one); 1000 when that is 0.
int LimiteFilas(const QString& TopConsArt);

// A condition longer than one character that does not begin with "(" becomes
// " (" + condition + ") ".
QString EnvolverWhere(const QString& Where);

// The statement of a table's mask record. `CampoBusqueda` comes back as the field
// that orders it (the first of the list when the caller gave none). nullopt when
// the list names a single field and no search field was given (the lookup then
// asks for the table to be configured).
std::optional<QString> DesdeMascara(const RegistroMascaraConsulta& Registro, int Limite, QString& CampoBusqueda,
                                    const QString& Where);

// The field list and search field of the automatic statement: the fixed list of
// three tables, else from the table's columns in order (`Columnas`).
struct CamposAutomaticos {
    QString Lista;
    QString CampoBusqueda;
};
CamposAutomaticos ListaAutomatica(const QString& Tabla, const QStringList& Columnas);
// True for the three tables whose list is fixed (no column read needed).
bool TieneListaFija(const QString& Tabla);

// "SELECT TOP n list FROM table[ WHERE  cond] ORDER BY field".
QString Automatica(const QString& Tabla, int Limite, const CamposAutomaticos& Campos, const QString& Where);

// A caller's complete statement: "V_MA_ARTICULOS" read as "VT_MA_ARTICULOS", and a
// non-blank condition (a leading WHERE word dropped) joined before GROUP BY /
// ORDER BY with " AND " when the statement has a WHERE of its own, else " WHERE ".
// `Where` comes back as the joined text.
QString DesdeSelect(const QString& Sql, QString& Where);

} // namespace SentenciasConsulta
