/*
 * Checks and creates the stored form of a password. Verificar splits the stored text into its five
 * "$" fields and rejects any field out of shape. It then derives a key of the stored length from
 * the typed password, using the stored salt and iteration count. Generar writes the same layout
 * with a new salt, so any form it makes with 1 to kIteracionesMaximas iterations verifies.
 */
#include "ClaveUsuario.h"
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace ClaveUsuario {
namespace {

// An upper bound on the work one stored row may ask for, so a damaged row cannot
// hold the login for minutes.
constexpr int kIteracionesMaximas = 5'000'000;

QByteArray derivar(const QString& clave, const QByteArray& sal, int iteraciones, int largo)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clave.toUtf8(), sal, iteraciones, largo);
}

bool desdeHex(const QString& texto, QByteArray& bytes)
{
    // QByteArray::fromHex skips invalid characters, so the text is checked first: empty,
    // odd-length or non-hex text fails.
    if (texto.isEmpty() || texto.size() % 2 != 0)
        return false;
    for (const QChar c : texto)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    bytes = QByteArray::fromHex(texto.toLatin1());
    return true;
}

// Compares without stopping at the first difference.
bool iguales(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Every byte pair is folded in, so the time taken depends only on the length.
    unsigned char diferencia = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferencia |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferencia == 0;
}

} // namespace

bool Verificar(const QString& clave, const QString& almacenada)
{
    const QStringList partes = almacenada.trimmed().split(QLatin1Char('$'));
    if (partes.size() != 5 || partes[0] != QLatin1String("pbkdf2") || partes[1] != QLatin1String("sha256"))
        return false;
    bool ok = false;
    const int iteraciones = partes[2].toInt(&ok);
    if (!ok || iteraciones < 1 || iteraciones > kIteracionesMaximas)
        return false;
    QByteArray sal, esperado;
    // The hash must be 32 bytes, that is 64 hex digits; the salt may be any non-empty whole number
    // of bytes.
    if (!desdeHex(partes[3], sal) || !desdeHex(partes[4], esperado) || esperado.size() != 32)
        return false;
    return iguales(derivar(clave, sal, iteraciones, int(esperado.size())), esperado);
}

QString Generar(const QString& clave, int iteraciones)
{
    QByteArray sal(16, '\0');
    // The 16 salt bytes are filled as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), sal.size() / 4);
    const QByteArray clave32 = derivar(clave, sal, iteraciones, 32);
    return QStringLiteral("pbkdf2$sha256$%1$%2$%3")
        .arg(iteraciones)
        .arg(QString::fromLatin1(sal.toHex()), QString::fromLatin1(clave32.toHex()));
}

} // namespace ClaveUsuario
