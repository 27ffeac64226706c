#include "MarcadorAdmin.h"
#include "platform/runtime/TextoSinMayusculas.h"

namespace MarcadorAdmin {

namespace {

// Runs `f` on each piece of the statement outside quoted literals ('...', with a
// doubled quote inside); literals are copied as they are.
template<class F>
QString FueraDeLiterales(const QString& sentencia, F f)
{
    QString r;
    r.reserve(sentencia.size());
    qsizetype desde = 0;
    const qsizetype n = sentencia.size();
    while (desde < n) {
        const qsizetype abre = sentencia.indexOf(QLatin1Char('\''), desde);
        const qsizetype finCodigo = abre < 0 ? n : abre;
        r += f(sentencia.mid(desde, finCodigo - desde));
        if (abre < 0)
            break;
        // The literal runs to the next quote; a doubled quote is two pieces side by side.
        const qsizetype cierra = sentencia.indexOf(QLatin1Char('\''), abre + 1);
        const qsizetype finLiteral = cierra < 0 ? n : cierra + 1;
        r += QStringView(sentencia).mid(abre, finLiteral - abre);
        desde = finLiteral;
    }
    return r;
}

} // namespace

bool Contiene(const QString& sentencia)
{
    if (!ContieneSinMayusculas(sentencia, kMarcador))
        return false;
    bool hallado = false;
    FueraDeLiterales(sentencia, [&](const QString& codigo) {
        hallado = hallado || codigo.contains(kMarcador, Qt::CaseInsensitive);
        return QString();
    });
    return hallado;
}

QString Quitar(const QString& sentencia)
{
    return Reemplazar(sentencia, kMarcador, QString());
}

QString Reemplazar(const QString& sentencia, const QString& de, const QString& a)
{
    // Every statement sent passes here: without the text there is nothing to do.
    if (!ContieneSinMayusculas(sentencia, de))
        return sentencia;
    return FueraDeLiterales(sentencia, [&](QString codigo) { return codigo.replace(de, a, Qt::CaseInsensitive); });
}

} // namespace MarcadorAdmin
