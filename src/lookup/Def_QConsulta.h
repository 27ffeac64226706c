#pragma once
// The table-driven lookup launcher: looks up any table by its name alone. A field
// map derives, from the table's name, which field describes a row, which is its
// code and which further field comes back with the code.
#include <QString>

class Lib_ClsCons3;

namespace Def_QConsulta {

struct CamposTabla {
    QString Tabla; // the name, changed only by the vouchers' rule
    QString Descripcion;
    QString Codigo;
    QString Extra;
};

// The field map: the first rule that matches `Tabla` sets the three names; a name
// no rule covers keeps the caller's names (given in `Actuales`).
CamposTabla CamposDeTabla(const QString& Tabla, const CamposTabla& Actuales);

// Runs the lookup through `consulta`: with the query-mask file present, on the
// table (its mask, else the plain statement), returning the code and the extra
// field's value; else, with `UsarSelect`, on "select description,code from table
// filter". `CampoCodigo` comes back "" when nothing was chosen.
void ConsultaTabla(QString& Tabla, QString& CampoDescripcion, QString& CampoCodigo, QString& CampoExtra,
                   bool UsarSelect, QString& Filtro, Lib_ClsCons3& consulta);
void ConsultaTabla(QString& Tabla, QString& CampoDescripcion, QString& CampoCodigo, QString& CampoExtra,
                   bool UsarSelect, QString& Filtro);

} // namespace Def_QConsulta
