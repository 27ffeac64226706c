#pragma once
// The error dialog that both error handlers show (the connection object's
// TratamientoErrores and the program-wide TratarError) and the line each appends to
// the error log "CVERR.LOG". The handlers differ only in the title's suffix and in
// where the log lies.
#include "platform/runtime/RuntimeError.h"
#include <QDateTime>
#include <QString>

namespace RegistroErrores {

inline constexpr int kBotonesPredeterminados = 18; // Abort, Retry, Ignore with the stop icon
inline const QString kNombreRegistro = QStringLiteral("CVERR.LOG");

// "Ha ocurrido el Siguiente Error (" number ") " description (trimmed), as the
// operator reads it (TextoErrorBase.h).
QString MensajeError(const RuntimeError& error);
// The error's source, " - " and the routine when one is given, then the suffix.
QString TituloError(const RuntimeError& error, const QString& rutina, const QString& sufijo);
// The word the log writes for an answer ("Reintentar", "Ignorar" ...; "" for others).
QString PalabraRespuesta(int respuesta);
// One log line without its line end: "MM-dd-yyyy HH:mm:ss Rutina: - rutina Mensaje ... Respondió : word".
QString LineaRegistro(const QDateTime& momento, const QString& rutina, const QString& mensaje, int respuesta);
// Appends the line with CR LF in the single-byte code page; false when the file
// cannot be written (the caller goes on regardless).
bool AgregarLinea(const QString& ruta, const QString& linea);
// Creates the file empty when it does not exist (what opening for append does).
void AbrirParaAgregar(const QString& ruta);
// Connection-string passwords ("Pwd=...", "Password=...") replaced by asterisks, so a
// description that carries a connection string never shows or logs a password.
QString OcultarClaves(const QString& texto);

// The shared part of both handlers: shows the dialog, then appends the line to
// `rutaRegistro`. Error number 0 shows and writes nothing and returns 0. The mere
// consequence of a failure handled already (RuntimeError::Consecuencia) shows no
// dialog: it is written with the answer Abort, which leaves the procedure.
int MostrarYRegistrar(const RuntimeError& error, int botones, const QString& rutina, const QString& sufijo,
                      const QString& rutaRegistro);

} // namespace RegistroErrores
