#pragma once
// What the operator reads of a statement the database refused or could not run:
// the server's own description, except where the program says it in its own
// language. A statement that waited for another program's write lock until its
// time ran out (the server's 1222; a thrown failure with the time-out number)
// reads kBaseOcupada, whichever engine or driver gave the English text.
#include "platform/ado/Error.h"
#include "platform/runtime/RuntimeError.h"
#include <QString>

inline const QString kBaseOcupada =
    QStringLiteral("Se agoto el tiempo de espera: la base de datos esta en uso por otro programa. Intente nuevamente.");

// What a statement inside a transaction reads when the link to the database was
// lost during that transaction: the server dropped the transaction with the link.
inline const QString kTransaccionPerdida =
    QStringLiteral("Se perdio la conexion con la base de datos durante la operacion: no se grabo nada de ella. "
                   "Intente nuevamente; si la conexion no vuelve, avise al administrador del sistema.");

QString TextoErrorBase(const ado::Error& error);
QString TextoErrorBase(const RuntimeError& error);
