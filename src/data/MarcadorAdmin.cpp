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

// Whether `texto` may hold `buscado` in any letter case. A word that begins with
// an ASCII character other than a letter (the marker's "@") can only begin with
// that very character, as nothing folds to it: one quick search for it settles
// most statements, which have none.
bool PuedeContener(const QString& texto, const QString& buscado)
{
    const char16_t primero = buscado.isEmpty() ? char16_t(0) : buscado.front().unicode();
    if (primero != 0 && primero < 128 && !QChar::isLetter(primero) && !texto.contains(QChar(primero)))
        return false;
    return ContieneSinMayusculas(texto, buscado);
}

} // namespace

bool Contiene(const QString& sentencia)
{
    if (!PuedeContener(sentencia, kMarcador))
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
    if (!PuedeContener(sentencia, de))
        return sentencia;
    return FueraDeLiterales(sentencia, [&](QString codigo) { return codigo.replace(de, a, Qt::CaseInsensitive); });
}

} // namespace MarcadorAdmin
