// The object's frame: creation and the small conversions every member shares.
#include "Lbc_Asiento.h"
#include "data/TextoErrorBase.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"

Lbc_Asiento::Lbc_Asiento(DB_Dll& db) : m_db(db)
{
    // A missing setting reads as a blank (or "" without a connection): no number.
    QString aux;
    // A blank setting is no number, so CInt throws error 13 out of the constructor and no object
    // is left without a fiscal year.
    mPeriodo = CInt(ModGlobal::Cfg(QStringLiteral("PERIODO"), aux, QStringLiteral("DATOS")));
}

ado::Recordset Lbc_Asiento::Abrir(const QString& sql, long CursorType, long LockType)
{
    ado::Recordset rs;
    // A refused statement leaves rs closed instead of throwing; members that must stop on it call
    // SinRechazo right after.
    m_db.AbrirRecordset(sql, rs, &m_db.gCnn, CursorType, LockType, -1, true);
    return rs;
}

void Lbc_Asiento::SinRechazo(const QString& rutina)
{
    // Only the first error counts: its native number and base text go into the RuntimeError,
    // labelled with the routine's name.
    if (const std::optional<ado::Error> error = PrimerError(m_db))
        throw RuntimeError(error->NativeError(), TextoErrorBase(*error), rutina);
}

QString Lbc_Asiento::Texto(const Variant& valor) const { return gUtilidades().ValorATexto(valor); }

QString Lbc_Asiento::TextoSQL(const QString& texto) { return m_db.SQLValue(Variant(texto)); }

QString Lbc_Asiento::TC4(const QString& TC) { return gUtilidades().AlinearDerecha(TC.trimmed(), 4); }

QString Lbc_Asiento::CondicionTC(const QString& TC)
{
    // With TC "FC" this reads TC IN ('FC', '  FC'), matching either stored form.
    return QStringLiteral("TC IN (") + TextoSQL(TC.trimmed()) + QStringLiteral(", ") + TextoSQL(TC4(TC))
           + QLatin1Char(')');
}

QString Lbc_Asiento::Entero(const QString& texto)
{
    qint64 n = 0;
    if (!parseWholeNumber(texto, &n))
        throw RuntimeError(ErrorEstandar::TiposNoCoinciden).ConDetalle(u'\'' + texto + QStringLiteral("' no es un numero"));
    // The statement gets the parsed number rewritten, never the typed text, so nothing typed
    // reaches it verbatim.
    return QString::number(n);
}

QDateTime Lbc_Asiento::Fecha(const QString& texto)
{
    QDateTime d;
    if (!parseDate(texto, &d))
        throw RuntimeError(ErrorEstandar::TiposNoCoinciden).ConDetalle(u'\'' + texto + QStringLiteral("' no es una fecha"));
    return d;
}

// Null and Empty are checked first, so neither reaches toBool and both count as false.
bool Lbc_Asiento::Verdadero(const Variant& valor) { return !valor.isNull() && !valor.isEmpty() && valor.toBool(); }

Variant Lbc_Asiento::NoNulo(const Variant& valor)
{
    if (valor.isNull())
        throw RuntimeError(ErrorEstandar::UsoNoValidoDeNull);
    return valor;
}

// The time of day is dropped, so the literal stands for the whole day at midnight.
QString Lbc_Asiento::FechaSQL(const QDateTime& dia) { return m_db.SQLFecha(QDateTime(dia.date(), QTime(0, 0)), false); }
