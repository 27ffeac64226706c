#pragma once
// Which table the data sheet opens from the command line: the name given (else
// V_MV_TROPA_CUARTEODESP) as the schema list spells it, and its key: its
// one-column primary key, else "ID". A name the schema does not list is refused,
// so the command line never writes SQL.
#include <QString>

class DB_Dll;

struct TablaPlanilla {
    QString tabla;   // empty when refused
    QString clave;
    QString Sentencia() const { return QStringLiteral("SELECT * FROM ") + tabla; }
};

TablaPlanilla ElegirTablaPlanilla(DB_Dll& db, const QString& parametro);
