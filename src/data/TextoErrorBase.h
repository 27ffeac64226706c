#pragma once
// What the operator reads of a statement the database refused or could not run:
// the server's own description, except where the program says it in its own
// language, which is what the operator sees on either route (the embedded engine
// or a driver), whichever English text the engine or driver gave:
//  - a statement that waited for another program's write lock until its time ran
//    out (the server's 1222; a thrown failure with the time-out number and the
//    lock's text) reads kBaseOcupada;
//  - a statement the command time-out stopped ("Query timeout expired") reads
//    kTiempoAgotado: the database did not answer in time, no other program is
//    blamed;
//  - a change refused because the database is read-only (3906) reads
//    kSoloLectura, which says whom to call;
//  - a change of a table that is a view in this database (4406) says so;
//  - a statement of a transaction the database has already rolled back (3930)
//    reads kTransaccionDeshecha; a commit that finds none open (3902),
//    kTransaccionTerminada;
//  - a database found damaged (824), a file that could not be read or written
//    (823), a full disk (1105), a database file deleted, moved or replaced
//    under the program, and one that changed while the station could not tell
//    who wrote it, each say so (TextoBaseDanada and the others below), with
//    whom to call;
//  - a database the embedded engine cannot open says why in the file's terms
//    (in use by another program, TextoBaseEnUso; no such database; a file that
//    is not a database or cannot be used; a file another program is writing
//    anew, empty or incomplete; a file reached under a second name, both
//    named), never as a failed login;
//  - a function that does not exist or that the station never runs (195), and
//    one that a view, trigger or default of the database calls and the engine
//    refuses ("unsafe use of"), name the function and whom to call.
#include "platform/ado/Error.h"
#include "platform/runtime/RuntimeError.h"
#include <QString>

inline const QString kBaseOcupada =
    QStringLiteral("Se agoto el tiempo de espera: la base de datos esta en uso por otro programa. Intente nuevamente.");
inline const QString kTiempoAgotado =
    QStringLiteral("La base de datos no termino la operacion en el tiempo de espera de la conexion: se detuvo sin "
                   "completarse. Intente nuevamente; si vuelve a ocurrir, avise al administrador del sistema.");
inline const QString kSoloLectura =
    QStringLiteral("La base de datos es de solo lectura (el archivo o su carpeta no admiten cambios): se puede consultar, "
                   "pero no se graba nada. Avise al administrador del sistema para que habilite la escritura.");
inline const QString kTransaccionDeshecha =
    QStringLiteral("La base de datos deshizo la operacion cuando fallo una de sus sentencias: no se grabo nada de ella. "
                   "Intente nuevamente.");

// What a statement inside a transaction reads when the link to the database was
// lost during that transaction: the server dropped the transaction with the link.
inline const QString kTransaccionPerdida =
    QStringLiteral("Se perdio la conexion con la base de datos durante la operacion: no se grabo nada de ella. "
                   "Intente nuevamente; si la conexion no vuelve, avise al administrador del sistema.");

// A commit that found no transaction open (the server's 3902: the database, or a
// statement of the operation, ended it before): what it wrote may or may not
// have been kept.
inline const QString kTransaccionTerminada =
    QStringLiteral("La base de datos ya habia terminado la operacion antes de confirmarla: no se confirmo. Revise lo "
                   "grabado e intente nuevamente; si vuelve a ocurrir, avise al administrador del sistema.");

// What the operator reads of a commit the database refused with a text of its own
// (none of the above): the guard has rolled the transaction back.
inline const QString kConfirmacionRechazada =
    QStringLiteral("La base de datos no acepto confirmar la operacion: se deshizo y no se grabo nada de ella. Intente "
                   "nuevamente; si vuelve a ocurrir, avise al administrador del sistema.");

// The one notice of a database opened for reading only, named `base`.
inline QString AvisoSoloLectura(const QString& base)
{
    return QStringLiteral("La base de datos ") + base
           + QStringLiteral(" se abrio solo para consulta: el archivo o su carpeta no admiten cambios. Se puede consultar, "
                            "pero no se graba nada. Avise al administrador del sistema para que habilite la escritura.");
}

// The database `base` ("" when the failure does not name it) ...
QString TextoBaseEnUso(const QString& base);        // ... could not be opened: another program holds it
QString TextoBaseDanada(const QString& base);       // ... was found damaged
QString TextoBaseIlegible(const QString& base);     // ... could not be read or written
QString TextoDiscoLleno(const QString& base);       // ... has no room left on its disk
QString TextoArchivoReemplazado(const QString& archivo); // the file was deleted, moved, emptied or replaced
// The file changed under the program and the station could not tell whether
// another program wrote it: nothing was written, nothing set aside.
QString TextoArchivoSinComprobar(const QString& archivo);

QString TextoErrorBase(const ado::Error& error);
QString TextoErrorBase(const RuntimeError& error);
// Whether the operator reads `error` in the program's own words (a text above,
// or one the connection object wrote itself), not in the engine's or a driver's.
bool EnPalabrasDelPrograma(const ado::Error& error);
// Whether a connection that did not open may have failed for its login, server
// or database name (what the connection box advises to check): a database that
// does not exist or a failure the program does not word itself; never a
// database in use by another program or a file that cannot be used.
bool FallaDelAcceso(const ado::Error& error);
