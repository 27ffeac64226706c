#include "PerfilIni.h"
#include <QStringDecoder>

namespace {
std::optional<QString> nombreDeSeccion(const QString& linea)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype cierre = t.indexOf(QLatin1Char(']'));
    if (cierre < 0)
        return std::nullopt;
    return t.mid(1, cierre - 1).trimmed();
}

bool esComentario(const QString& t) { return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')); }

// Key and raw value of a "key=value" line; nullopt for anything else.
std::optional<std::pair<QString, QString>> claveYValor(const QString& linea)
{
    const QString t = linea.trimmed();
    if (t.isEmpty() || esComentario(t) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype igual = t.indexOf(QLatin1Char('='));
    if (igual <= 0)
        return std::nullopt;
    const QString clave = t.left(igual).trimmed();
    if (clave.isEmpty())
        return std::nullopt;
    return std::make_pair(clave, t.mid(igual + 1));
}

QString leerValor(const QString& crudo)
{
    const QString t = crudo.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t;
}

QString escribirValor(const QString& valor)
{
    const bool protegerBlancos = valor != valor.trimmed();
    const bool protegerComillas = valor.size() >= 2 && valor.startsWith(QLatin1Char('"'))
        && valor.endsWith(QLatin1Char('"'));
    return protegerBlancos || protegerComillas ? QLatin1Char('"') + valor + QLatin1Char('"') : valor;
}
}

PerfilIni PerfilIni::desdeBytes(const QByteArray& contenido)
{
    QByteArray bytes = contenido;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);

    PerfilIni perfil;
    if (texto.contains(QLatin1String("\r\n")))
        perfil.m_finDeLinea = QStringLiteral("\r\n");
    perfil.m_lineas = texto.split(QLatin1Char('\n'));
    for (QString& l : perfil.m_lineas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!perfil.m_lineas.isEmpty() && perfil.m_lineas.last().isEmpty())
        perfil.m_lineas.removeLast(); // the final line break
    return perfil;
}

QByteArray PerfilIni::aBytes() const
{
    QString texto;
    for (const QString& l : m_lineas)
        texto += l + m_finDeLinea;
    return texto.toUtf8();
}

PerfilIni::Ubicacion PerfilIni::buscar(const QString& seccion, const QString& clave) const
{
    Ubicacion u;
    const QString buscada = seccion.trimmed(), claveBuscada = clave.trimmed();
    for (qsizetype i = 0; i < m_lineas.size(); ++i) {
        const auto nombre = nombreDeSeccion(m_lineas[i]);
        if (u.seccion < 0) {
            if (nombre && nombre->compare(buscada, Qt::CaseInsensitive) == 0)
                u.seccion = i;
            continue;
        }
        if (nombre) {
            u.fin = i;
            return u;
        }
        if (u.clave < 0)
            if (const auto kv = claveYValor(m_lineas[i]); kv && kv->first.compare(claveBuscada, Qt::CaseInsensitive) == 0)
                u.clave = i;
    }
    if (u.seccion >= 0)
        u.fin = m_lineas.size();
    return u;
}

std::optional<QString> PerfilIni::valor(const QString& seccion, const QString& clave) const
{
    const Ubicacion u = buscar(seccion, clave);
    if (u.clave < 0)
        return std::nullopt;
    return leerValor(claveYValor(m_lineas[u.clave])->second);
}

void PerfilIni::escribir(const QString& seccion, const QString& clave, const QString& valor)
{
    const Ubicacion u = buscar(seccion, clave);
    if (u.clave >= 0) {
        // Keep the key as the file spells it.
        m_lineas[u.clave] = claveYValor(m_lineas[u.clave])->first + QLatin1Char('=') + escribirValor(valor);
        return;
    }
    const QString linea = clave.trimmed() + QLatin1Char('=') + escribirValor(valor);
    if (u.seccion >= 0) {
        // After the section's last line that is not blank, so a blank line that
        // separates it from the next section stays where it is.
        qsizetype donde = u.fin;
        while (donde > u.seccion + 1 && m_lineas[donde - 1].trimmed().isEmpty())
            --donde;
        m_lineas.insert(donde, linea);
        return;
    }
    if (!m_lineas.isEmpty() && !m_lineas.last().trimmed().isEmpty())
        m_lineas.append(QString());
    m_lineas.append(QLatin1Char('[') + seccion.trimmed() + QLatin1Char(']'));
    m_lineas.append(linea);
}

bool PerfilIni::seccionValida(const QString& seccion)
{
    const QString t = seccion.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char(']')) && !t.contains(QLatin1Char('\n'))
        && !t.contains(QLatin1Char('\r'));
}

bool PerfilIni::claveValida(const QString& clave)
{
    const QString t = clave.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char('=')) && !t.contains(QLatin1Char('\n'))
        && !t.contains(QLatin1Char('\r')) && !t.startsWith(QLatin1Char('[')) && !esComentario(t);
}
