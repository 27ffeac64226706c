#include "SentenciaSQL.h"
#include "DB_Dll.h"
#include "platform/runtime/RuntimeError.h"
#include <QStringList>

SentenciaSQL SentenciaSQL::Insertar(const QString& tabla) { return SentenciaSQL(Verbo::Insertar, tabla); }
SentenciaSQL SentenciaSQL::Actualizar(const QString& tabla) { return SentenciaSQL(Verbo::Actualizar, tabla); }
SentenciaSQL SentenciaSQL::Borrar(const QString& tabla) { return SentenciaSQL(Verbo::Borrar, tabla); }

SentenciaSQL& SentenciaSQL::numero(const QString& campo, const Variant& valor)
{
    m_valores.push_back({campo, Clase::Numero, valor});
    return *this;
}

SentenciaSQL& SentenciaSQL::texto(const QString& campo, const Variant& valor)
{
    m_valores.push_back({campo, Clase::Texto, valor});
    return *this;
}

SentenciaSQL& SentenciaSQL::fecha(const QString& campo, const QDateTime& valor, bool conHora)
{
    m_valores.push_back({campo, conHora ? Clase::FechaHora : Clase::Fecha, Variant(valor)});
    return *this;
}

SentenciaSQL& SentenciaSQL::literal(const QString& campo, const QString& sql)
{
    m_valores.push_back({campo, Clase::Literal, Variant(sql)});
    return *this;
}

SentenciaSQL& SentenciaSQL::dondeNumero(const QString& campo, const Variant& valor)
{
    m_condiciones.push_back({campo, Clase::Numero, valor});
    return *this;
}

SentenciaSQL& SentenciaSQL::dondeTexto(const QString& campo, const Variant& valor)
{
    m_condiciones.push_back({campo, Clase::Texto, valor});
    return *this;
}

SentenciaSQL& SentenciaSQL::donde(const QString& condicion)
{
    m_condiciones.push_back({QString(), Clase::Literal, Variant(condicion)});
    return *this;
}

SentenciaSQL& SentenciaSQL::siFalta(const QString& campo)
{
    m_clave = campo;
    return *this;
}

void SentenciaSQL::agregarLiteral(DB_Dll& db, const Valor& v, QString& destino)
{
    switch (v.clase) {
    case Clase::Numero: destino += db.SQLValue(v.valor, QStringLiteral("@")); return;
    case Clase::Texto: destino += db.SQLValue(v.valor); return;
    case Clase::Fecha: destino += db.SQLFecha(v.valor.toDateTime(), false); return;
    case Clase::FechaHora: destino += db.SQLFecha(v.valor.toDateTime(), true); return;
    case Clase::Literal: destino += v.valor.toString(); return;
    }
}

SentenciaSQL& SentenciaSQL::porCadaFila(const QString& tabla, const QString& condicion)
{
    m_origen = tabla;
    m_condicionOrigen = condicion;
    return *this;
}

QString SentenciaSQL::sql(DB_Dll& db) const
{
    QString texto;
    agregarA(db, texto);
    return texto;
}

void SentenciaSQL::agregarA(DB_Dll& db, QString& destino) const
{
    const auto negar = [&](const char* motivo) {
        return RuntimeError(5, QStringLiteral("Sentencia sobre ") + m_tabla + QStringLiteral(" ") + QLatin1String(motivo),
                            QStringLiteral("SentenciaSQL"));
    };
    if (m_verbo != Verbo::Borrar && m_valores.empty())
        throw negar("sin columnas");
    if (m_verbo != Verbo::Insertar && m_condiciones.empty())
        throw negar("sin condicion");
    if (!m_origen.isEmpty() && (m_verbo != Verbo::Insertar || !m_clave.isEmpty() || m_condicionOrigen.trimmed().isEmpty()))
        throw negar("con filas de origen fuera de un INSERT simple");
    const Valor* clave = nullptr;
    if (!m_clave.isEmpty()) {
        for (const Valor& v : m_valores)
            if (v.campo.compare(m_clave, Qt::CaseInsensitive) == 0)
                clave = &v;
        if (!clave)
            throw negar("sin la columna de siFalta");
    }

    // Written into the caller's buffer as it goes: no list of parts is kept (a
    // weighed piece's insert is built on every confirmation).
    destino.reserve(destino.size() + 64 + m_tabla.size() + 40 * qsizetype(m_valores.size() + m_condiciones.size()));
    const auto condiciones = [&] {
        destino += QStringLiteral(" WHERE ");
        bool primera = true;
        for (const Valor& c : m_condiciones) {
            if (!primera)
                destino += QStringLiteral(" AND ");
            primera = false;
            if (c.clase == Clase::Literal) {
                destino += c.valor.toString();
                continue;
            }
            destino += c.campo;
            destino += QStringLiteral(" = ");
            agregarLiteral(db, c, destino);
        }
    };
    // Each column, separated, written by `escribir`.
    const auto columnas = [&](QLatin1StringView separador, const auto& escribir) {
        for (std::size_t i = 0; i < m_valores.size(); ++i) {
            if (i)
                destino += separador;
            escribir(m_valores[i]);
        }
    };
    switch (m_verbo) {
    case Verbo::Insertar: {
        destino += QStringLiteral("INSERT INTO ");
        destino += m_tabla;
        destino += QStringLiteral(" (");
        columnas(QLatin1StringView(","), [&](const Valor& v) { destino += v.campo; });
        destino += clave || !m_origen.isEmpty() ? QStringLiteral(") SELECT ") : QStringLiteral(") VALUES (");
        columnas(QLatin1StringView(","), [&](const Valor& v) { agregarLiteral(db, v, destino); });
        if (!m_origen.isEmpty()) {
            destino += QStringLiteral(" FROM ");
            destino += m_origen;
            destino += QStringLiteral(" WHERE ");
            destino += m_condicionOrigen;
            return;
        }
        if (!clave) {
            destino += QLatin1Char(')');
            return;
        }
        destino += QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ");
        destino += m_tabla;
        destino += QStringLiteral(" WHERE ");
        destino += m_clave;
        destino += QStringLiteral(" = ");
        agregarLiteral(db, *clave, destino);
        destino += QLatin1Char(')');
        return;
    }
    case Verbo::Actualizar:
        destino += QStringLiteral("UPDATE ");
        destino += m_tabla;
        destino += QStringLiteral(" SET ");
        columnas(QLatin1StringView(", "), [&](const Valor& v) {
            destino += v.campo;
            destino += QStringLiteral(" = ");
            agregarLiteral(db, v, destino);
        });
        condiciones();
        return;
    case Verbo::Borrar:
        destino += QStringLiteral("DELETE FROM ");
        destino += m_tabla;
        condiciones();
        return;
    }
}
