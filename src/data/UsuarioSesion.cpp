#include "UsuarioSesion.h"
#include "DB_Dll.h"
#include <QStringBuilder>

QString SentenciaUsuarioSesion(DB_Dll& db, const QString& usuario)
{
    return QStringLiteral("EXEC sp_set_session_context 'usuario_logueado', ") % db.SQLValue(Variant(usuario));
}

void EnviarUsuarioSesion(DB_Dll& db, const QString& usuario)
{
    db.EjecutaConsultaSQL(SentenciaUsuarioSesion(db, usuario));
}
