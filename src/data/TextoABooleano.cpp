#include "TextoABooleano.h"
#include <QStringList>

namespace ModGlobal {

bool TextoABooleano(QString& texto, const Variant& inclinacion)
{
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    const QString t = texto.toUpper();
    if (inclinacion.toBool()) {
        static const QStringList falsas{QStringLiteral("FALSE"), QStringLiteral("FALSO"), QStringLiteral("0"),
                                        QStringLiteral("NO"), QStringLiteral("N")};
        return !falsas.contains(t);
    }
    static const QStringList verdaderas{QStringLiteral("TRUE"), QStringLiteral("VERDADERO"), QStringLiteral("-1"),
                                        QStringLiteral("1"), QStringLiteral("SI"), QStringLiteral("S")};
    return verdaderas.contains(t);
}

} // namespace ModGlobal
