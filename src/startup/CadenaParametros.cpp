#include "CadenaParametros.h"

namespace CadenaParametros {
namespace {

// Raw value of `clave`: from right after its first occurrence up to the next ";",
// with every "=" removed and trimmed. nullopt-like: `hallada` false when the key
// is absent, `cerrada` false when no ";" follows it.
struct Item {
    bool hallada = false;
    bool cerrada = false;
    QString valor;
};

Item buscar(const QString& texto, const QString& clave)
{
    Item item;
    const qsizetype p = texto.indexOf(clave, 0, Qt::CaseInsensitive);
    if (p < 0)
        return item;
    item.hallada = true;
    const qsizetype inicio = p + clave.size();
    const qsizetype q = texto.indexOf(QLatin1Char(';'), p);
    if (q >= 0) {
        item.cerrada = true;
        item.valor = texto.mid(inicio, q - inicio);
    } else if (clave.compare(QLatin1String("@ParametroAdicional"), Qt::CaseInsensitive) == 0) {
        // The mode word is short: an unclosed last item still gives it, cut to
        // as many characters as the key itself has.
        item.cerrada = true;
        item.valor = texto.mid(inicio, clave.size());
    }
    item.valor.remove(QLatin1Char('='));
    item.valor = item.valor.trimmed();
    return item;
}

// Applies one key: a closed item gives its value, an unclosed one keeps what the
// target held (cleaned the same way), an absent one gives `siFalta`.
void aplicar(const QString& texto, const char* clave, QString& destino, const QString& siFalta,
             bool* presente = nullptr)
{
    const Item item = buscar(texto, QLatin1String(clave));
    if (presente)
        *presente = item.hallada;
    if (!item.hallada)
        destino = siFalta;
    else if (item.cerrada)
        destino = item.valor;
    else
        destino = QString(destino).remove(QLatin1Char('=')).trimmed();
}

QString sinBarras(QString valor) { return valor.remove(QLatin1Char('|')); }

} // namespace

void Leer(const QString& texto, ValoresParametros& v)
{
    v.Servidor.clear();
    v.DbName.clear();
    v.Usuario.clear();
    v.Password.clear();
    aplicar(texto, "@ParametroAdicional", v.ParametroAdicional, QString());
    aplicar(texto, "@Menu", v.Menu, QString());
    aplicar(texto, "@Server", v.Servidor, QString());
    aplicar(texto, "@DbName", v.DbName, QString());
    aplicar(texto, "@Usuario", v.Usuario, QString());
    bool hayLogeado = false;
    aplicar(texto, "@UsuarioLogeado", v.UsuarioActual, v.Usuario.trimmed(), &hayLogeado);
    aplicar(texto, "@Password", v.Password, QString(), &v.hayPassword);
    aplicar(texto, "@Caja", v.Caja, QStringLiteral("1"));

    if (!hayLogeado || v.UsuarioActual.trimmed().isEmpty())
        v.UsuarioActual = v.Usuario.trimmed();
    // Two empty values are no hand-over: the launcher always names the database,
    // and an empty password must never stand for "trust this user".
    v.entregaLanzador = v.hayPassword && !v.DbName.isEmpty()
                     && v.Password.compare(v.DbName, Qt::CaseInsensitive) == 0;
    if (v.hayPassword)
        v.PasswordActual = v.entregaLanzador ? kSentinelaClave : v.Password;
}

QString FormaAccesoDirecto(const QString& servidor, const QString& base, const QString& usuario)
{
    return QStringLiteral(" ; @server=") + servidor + QStringLiteral("; @dbname=") + base
         + QStringLiteral("; @usuario=") + usuario
         + QStringLiteral("; @Password=; @ParametroAdicional=; ombu@ ; @UsuarioLogeado = ; @Caja=;");
}

QString FormaLanzamiento(const QString& servidor, const QString& base, const QString& usuario,
                         const QString& parametroAdicional, const QString& caja)
{
    return QStringLiteral(" ; @server=") + servidor + QStringLiteral("; @dbname=") + base
         + QStringLiteral("; @usuario=") + usuario + QStringLiteral("; @Password=") + base
         + QStringLiteral("; @ParametroAdicional=") + parametroAdicional
         + QStringLiteral("; ombu@ ; @UsuarioLogeado = ") + usuario + QStringLiteral("; @Caja=") + caja
         + QLatin1Char(';');
}

QString FormaDesdeIni(const QString& servidor, const QString& base, const QString& usuario,
                      const QString& password)
{
    return QStringLiteral("@server=") + sinBarras(servidor) + QStringLiteral("; @dbname= ") + sinBarras(base)
         + QStringLiteral("; @usuario= ") + sinBarras(usuario) + QStringLiteral("; @Password= ")
         + sinBarras(password) + QStringLiteral("; @ParametroAdicional=; @Caja=1;ombu@");
}

} // namespace CadenaParametros
