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

QString SentenciaSQL::literalDe(DB_Dll& db, const Valor& v)
{
    switch (v.clase) {
    case Clase::Numero: return db.SQLValue(v.valor, QStringLiteral("@"));
    case Clase::Texto: return db.SQLValue(v.valor);
    case Clase::Fecha: return db.SQLFecha(v.valor.toDateTime(), false);
    case Clase::FechaHora: return db.SQLFecha(v.valor.toDateTime(), true);
    case Clase::Literal: break;
    }
    return v.valor.toString();
}

QString SentenciaSQL::sql(DB_Dll& db) const
{
    const auto negar = [&](const char* motivo) {
        return RuntimeError(5, QStringLiteral("Sentencia sobre ") + m_tabla + QStringLiteral(" ") + QLatin1String(motivo),
                            QStringLiteral("SentenciaSQL"));
    };
    if (m_verbo != Verbo::Borrar && m_valores.empty())
        throw negar("sin columnas");
    if (m_verbo != Verbo::Insertar && m_condiciones.empty())
        throw negar("sin condicion");

    QStringList condiciones;
    for (const Valor& c : m_condiciones)
        condiciones << (c.clase == Clase::Literal ? c.valor.toString() : c.campo + QStringLiteral(" = ") + literalDe(db, c));
    const QString where = QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));

    switch (m_verbo) {
    case Verbo::Insertar: {
        QStringList campos, valores;
        for (const Valor& v : m_valores) {
            campos << v.campo;
            valores << literalDe(db, v);
        }
        return QStringLiteral("INSERT INTO ") + m_tabla + QStringLiteral(" (") + campos.join(QLatin1Char(','))
               + QStringLiteral(") VALUES (") + valores.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    case Verbo::Actualizar: {
        QStringList asignaciones;
        for (const Valor& v : m_valores)
            asignaciones << v.campo + QStringLiteral(" = ") + literalDe(db, v);
        return QStringLiteral("UPDATE ") + m_tabla + QStringLiteral(" SET ") + asignaciones.join(QStringLiteral(", "))
               + where;
    }
    case Verbo::Borrar: break;
    }
    return QStringLiteral("DELETE FROM ") + m_tabla + where;
}
