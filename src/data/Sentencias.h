#pragma once
// Writing rows: values are collected as column/literal pairs in the field list,
// the list becomes an INSERT or UPDATE appended to a line list, and the line list
// runs as one transaction on the main connection (GActualizarDatoScript), whose
// failure is rolled back, written to the error table and shown.
#include "platform/ado/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include <QString>
#include <QStringList>
#include <vector>

class DB_Dll;

struct CampoValor {
    QString Campo; // column name
    QString Valor; // the value's SQL literal exactly as it stands in the statement
};

extern std::vector<CampoValor> gCamposValores; // the program-wide field list
extern QStringList gLineasScript;              // the program-wide line list

namespace ModGlobal {

// Adds a column and its literal (SQLValue of the main connection with `Tipo`;
// a value reading NULL in any case gives Null). Single quotes are removed from
// the value, in the caller's variable too. `NuevaLista` starts the list afresh.
void AgregarCampo(const QString& Campo, QString& Valor, const QString& Tipo, bool NuevaLista);
void AgregarCampo(const QString& Campo, const QString& Valor, const QString& Tipo, bool NuevaLista);
// The same into a list of the caller's, with the literals of the given connection object.
void AgregarCampo(std::vector<CampoValor>& Campos, DB_Dll& db, const QString& Campo, QString Valor, const QString& Tipo,
                  bool NuevaLista);
// Adds a column whose literal follows the column's type in an open recordset:
// texts right-aligned to their size below 30 characters (else trimmed; blank is
// Null), numbers and amounts as numbers, booleans as '1'/'0', invalid dates as Null.
void AgregarValorCampo(const ado::Recordset& Rs, QString& Campo, QString& Valor, bool NuevaLista);

// Appends "UPDATE ... SET ... WHERE ..." (EsUpdate) or "INSERT INTO ... (...) VALUES (...)"
// and then an empty line to `Lineas`. A condition without WHERE gets " WHERE " in
// front (in the caller's variable too). Unless `Mantener`, the field list is reset.
void ArmarSentencia(std::vector<CampoValor>& Campos, QStringList& Lineas, const QString& Tabla, bool EsUpdate,
                    QString& Condicion, bool Mantener);
void ArmarSentencia(std::vector<CampoValor>& Campos, QStringList& Lineas, const QString& Tabla, bool EsUpdate,
                    const QString& Condicion, bool Mantener);
// Appends "(columns) VALUES (literals)" to `Sentencia`; `Limpiar` empties the list.
void ArmarInsert(QString& Sentencia, std::vector<CampoValor>& Campos, bool Limpiar);

// On an Oracle main connection: "LEN" -> "LENGTH" and a "top n *" query -> ROWNUM.
QString AdaptarSQL(const QString& Sql);

// Runs the non-blank lines as one batch "BEGIN TRANSACTION " ... then COMMIT, or on
// failure ROLLBACK, an error row in AUX_ERR and (with `MostrarMensaje`) a box with
// the server's errors. `ManejaDuplicado` / `ManejaReferencia`: the caller handles
// 2627 / 547 itself and gets the bare description in `Mensaje`. No transaction is
// left open on any way out.
// Inside a transaction a guard holds open on the connection object (a save made of
// several parts) the lines join it: no BEGIN or COMMIT of their own, and a failure
// rolls the whole transaction back at once (the box and the AUX_ERR row stay).
void GActualizarDatoScript(const QStringList& Lineas, bool& HayError, long& NumeroError, bool ManejaDuplicado,
                           bool ManejaReferencia, QString& TextoLote, QString& Mensaje, bool MostrarMensaje);
// The same on another connection object than the main one.
void GActualizarDatoScript(DB_Dll& db, const QStringList& Lineas, bool& HayError, long& NumeroError,
                           bool ManejaDuplicado, bool ManejaReferencia, QString& TextoLote, QString& Mensaje,
                           bool MostrarMensaje);

// The error dialog of a failed save: plain boxes for conversion errors, NULL not
// allowed and duplicate keys (answer 0), else TratarError "Actualizar Datos"
// (its 3, 4 or 5; 0 otherwise).
int TratarErrorActualizacion(const RuntimeError& Error, const QString& Campo);

} // namespace ModGlobal
