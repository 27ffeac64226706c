#include "ModCuitAFIP.h"
#include "startup/Configuracion.h"

namespace ModCuitAFIP {

QString CondicionIva(const QString& imp_iva, const QString& Monotributo)
{
    const auto es = [](const QString& v, std::initializer_list<const char*> valores) {
        for (const char* x : valores)
            if (v.compare(QLatin1String(x), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (es(imp_iva, {"AC", "S"}))
        return QStringLiteral("1");
    if (es(imp_iva, {"NI", "N"}))
        return es(Monotributo, {"NI", "N"}) ? QStringLiteral("2") : QStringLiteral("5");
    if (es(imp_iva, {"EX"}))
        return QStringLiteral("4");
    return QStringLiteral("1");
}

DatosPadron consultaPadronContribuyentesAFIP(const QString& cuit)
{
    DatosPadron d;
    d.Error = true;
    d.TextoError = QStringLiteral("El servicio de padron de AFIP no esta configurado (ServidorWSAA, ServidorPadronAFIP)");
    return d;
}

} // namespace ModCuitAFIP
