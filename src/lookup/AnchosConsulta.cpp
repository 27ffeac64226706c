#include "AnchosConsulta.h"
#include "data/CarpetaPrograma.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/TextoSinMayusculas.h"
#include "startup/MascarasConsultas.h"
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <utility>

namespace AnchosConsulta {

namespace {

// One line: two quoted items separated by a comma. nullopt for a line of another shape.
std::optional<std::pair<QString, QString>> partirLinea(const QString& linea)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(QLatin1Char('"')))
        return std::nullopt;
    const int cierre = int(t.indexOf(QLatin1Char('"'), 1));
    if (cierre < 0)
        return std::nullopt;
    const QString clave = t.mid(1, cierre - 1);
    QString resto = t.mid(cierre + 1).trimmed();
    if (!resto.startsWith(QLatin1Char(',')))
        return std::nullopt;
    resto = resto.mid(1).trimmed();
    if (resto.startsWith(QLatin1Char('"')))
        resto = resto.mid(1);
    if (resto.endsWith(QLatin1Char('"')))
        resto.chop(1);
    return std::make_pair(clave, resto);
}

QStringList lineas(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
}

} // namespace

QString Ruta()
{
    return RutaSinDistinguirMayusculas(CarpetaPrograma() + QStringLiteral("CONSULTASLEN.CVL"));
}

QString Clave(const QString& tabla)
{
    if (IgualRecortadoSinMayusculas(tabla, "Stk_ma_articulos"))
        return QStringLiteral("VT_MA_ARTICULOS");
    return tabla;
}

QList<double> Leer(const QString& tabla)
{
    QList<double> anchos;
    for (const QString& linea : lineas(Ruta())) {
        const auto partes = partirLinea(linea);
        if (!partes || partes->first.compare(tabla, Qt::CaseInsensitive) != 0)
            continue;
        anchos.clear();
        const QStringList textos = partes->second.split(QLatin1Char('|'));
        for (int i = 0; i + 1 < textos.size(); ++i) { // the text after the last "|" is no width
            Money m;
            if (!parseAmount(textos[i], &m))
                break;
            anchos << m.toDouble();
        }
    }
    return anchos;
}

bool Grabar(const QString& tabla, const QString& anchos)
{
    const QString ruta = Ruta();
    QLockFile cerrojo(ruta + QStringLiteral(".lock"));
    cerrojo.setStaleLockTime(30000);
    if (!cerrojo.tryLock(10000))
        return false;
    QByteArray salida;
    for (const QString& linea : lineas(ruta)) {
        const auto partes = partirLinea(linea);
        if (partes && partes->first.compare(tabla, Qt::CaseInsensitive) == 0)
            continue;
        salida += linea.trimmed().toLatin1() + "\r\n";
    }
    salida += QStringLiteral("\"%1\",\"%2\"\r\n").arg(tabla, anchos).toLatin1();
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return false;
    archivo.write(salida);
    return archivo.commit();
}

QString Texto(const QList<double>& anchos)
{
    QString t;
    for (double a : anchos)
        t += QString::number(a, 'f', 3).remove(QRegularExpression(QStringLiteral("\\.?0+$"))) + QLatin1Char('|');
    return t;
}

} // namespace AnchosConsulta

namespace ModGlobal {

void GrabarAnchosConsulta(const QString& consulta, const QString& anchos)
{
    AnchosConsulta::Grabar(consulta, anchos);
}

} // namespace ModGlobal
