/*
 * Checks an application user at login and records in gModoIngreso how they got in;
 * TextoModoIngreso gives each mode's text. The database's own user passes on its login password or
 * the USUARIOBASESINCLAVE setting. Any other name needs a TA_USUARIOS row for this program's
 * system codes, then a password that ClaveUsuario accepts, unless the launcher handed the user
 * over.
 */
#include "ValidacionUsuario.h"
#include "ClaveUsuario.h"
#include "Configuracion.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"

ModoIngreso gModoIngreso = ModoIngreso::Clave;

namespace ast {

QString TextoModoIngreso(ModoIngreso modo)
{
    switch (modo) {
    case ModoIngreso::Clave:
        return QStringLiteral("CLAVE");
    case ModoIngreso::UsuarioBase:
        return QStringLiteral("USUARIO DE LA BASE");
    case ModoIngreso::EntregaLanzador:
        return QStringLiteral("ENTREGA DEL LANZADOR");
    case ModoIngreso::EntregaConfirmada:
        return QStringLiteral("ENTREGA CON CLAVE CONFIRMADA");
    case ModoIngreso::EntregaSinConfirmar:
        return QStringLiteral("ENTREGA SIN CLAVE CONFIRMADA");
    }
    return QString();
}

bool ValidaUsuario(const QString& usuario, const QString& password, bool entregaLanzador)
{
    DB_Dll& db = gDB();
    // The database's own user is judged before any table read, so it needs no row in TA_USUARIOS.
    if (usuario.compare(db.gDBName, Qt::CaseInsensitive) == 0) {
        const bool permitido = ModGlobal::Cfg(QStringLiteral("USUARIOBASESINCLAVE")).trimmed().compare(
                                   QLatin1String("SI"), Qt::CaseInsensitive)
                            == 0;
        // Without the setting, an empty password never passes, even if the stored login password
        // is empty.
        if (!permitido && (password.isEmpty() || password != db.gUserPassWord))
            return false;
        gUsuarioActual = usuario;
        gModoIngreso = ModoIngreso::UsuarioBase;
        return true;
    }

    const bool ceibo = NombreEjecutable().compare(QLatin1String("CEIBO"), Qt::CaseInsensitive) == 0;
    // The name is trimmed only in the query, while gUsuarioActual keeps it as typed.
    const QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ") + db.SQLValue(usuario.trimmed())
                      + (ceibo ? QStringLiteral(" AND SISTEMA =  'CEIBO' ")
                               : QStringLiteral(" AND (SISTEMA = 'lanzador' OR SISTEMA = 'OMBU')"));
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs, &db.gCnn, 0, 1, -1, true);
    // A failed query has been reported by the connection object; its recordset is
    // closed, and that failure reaches the caller here.
    if (rs.State() == 0)
        throw RuntimeError(3704, QStringLiteral("No se pudo leer la tabla de usuarios"), QStringLiteral("ValidaUsuario"));
    if (rs.EOF_()) {
        db.CierraRecordset(rs);
        return false;
    }
    gUsuarioActual = usuario;
    // Read before the recordset is closed, so the later steps work on this copy.
    const QString almacenada = gUtilidades().ValorATexto(rs.Fields("Password").Value());
    db.CierraRecordset(rs);
    // A hand-over skips the password check, so `password` is not looked at here.
    if (entregaLanzador) {
        gModoIngreso = ModoIngreso::EntregaLanzador;
        return true;
    }
    if (!ClaveUsuario::Verificar(password, almacenada))
        return false;
    gModoIngreso = ModoIngreso::Clave;
    return true;
}

} // namespace ast
