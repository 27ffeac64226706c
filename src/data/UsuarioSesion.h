#pragma once
// The session user: every writer names the operator in the database's session
// ("usuario_logueado") before a change, so the database's audit records who
// changed what. The one place that writes the statement.
//
//   EnviarUsuarioSesion(db, usuario);
//   db.EjecutaConsultaSQL(cambio);
//   // or, ahead of a change in one batch:
//   lote += SentenciaUsuarioSesion(db, usuario);
#include <QString>

class DB_Dll;

// "EXEC sp_set_session_context 'usuario_logueado', " and the user as a quoted literal.
QString SentenciaUsuarioSesion(DB_Dll& db, const QString& usuario);
// Sends it as a statement of its own.
void EnviarUsuarioSesion(DB_Dll& db, const QString& usuario);
