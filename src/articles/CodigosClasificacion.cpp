#include "CodigosClasificacion.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "data/TextoErrorBase.h"
#include "data/TransaccionGuardada.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QStringList>

namespace {

struct TablaCodigo {
    const char* nombre;
    const char* columna;
    const char* insercion; // after "insert into " and the table's name
};

const TablaCodigo kTablas[] = {
    {"v_ta_tipoarticulo", "IdTipo", "(idtipo,descripcion) values("},
    {"v_ta_rubros", "IdRubro", "(idrubro,descripcion) values("},
    {"v_ta_Unidad", "IdUnidad", "(idUnidad,descripcion) values("},
};

const QChar kSeparadorNiveles(0xFF);

// A stored maximum read as a number: text that holds none counts as 0, so codes
// that are not numbers do not stop the numbering.
long Numero(const QString& texto, bool& ok)
{
    ok = true;
    bool numero = false;
    const long n = texto.trimmed().toLong(&numero);
    return numero ? n : 0;
}

void Aviso(const QString& texto)
{
    ui::MsgBox(texto, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
}

// A read that failed: the connection object has shown its error; the code is not
// made (a failed read is never taken for "no such row").
struct LecturaDeCodigoFallida {};

} // namespace

void CodigosClasificacion::Leer(const QString& sentencia, ado::Recordset& rs)
{
    m_db.AbrirRecordset(sentencia, rs);
    if (rs.State() == ado::adStateClosed || PrimerError(m_db))
        throw LecturaDeCodigoFallida{};
}

CodigosClasificacion::CodigosClasificacion(DB_Dll& db) : m_db(db) {}

QString CodigosClasificacion::Sexo(const QString& descripcion)
{
    const QString d = descripcion.toUpper();
    const struct {
        const char* letra;
        QStringList textos;
    } tabla[] = {{"M", {"M", "MASCULINO", "MAN", "MEN"}},
                 {"F", {"F", "FEMENINO", "FEMALE", ""}},
                 {"D", {"D", "DERECHO", "DERECHA"}},
                 {"I", {"I", "IZQUIERDO", "IZQUIERDA"}}};
    for (const auto& t : tabla)
        if (t.textos.contains(d))
            return QString::fromLatin1(t.letra);
    return QStringLiteral("U");
}

QString CodigosClasificacion::ElCodigo(const QString& tabla, QString& descripcion)
{
    try {
        return Codigo(tabla, descripcion);
    } catch (const LecturaDeCodigoFallida&) {
        return QString(); // its transaction rolled back on the way out
    }
}

QString CodigosClasificacion::Codigo(const QString& tabla, QString& descripcion)
{
    descripcion.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(','));
    for (int i = 0; i < int(std::size(kTablas)); ++i)
        if (tabla.compare(QLatin1String(kTablas[i].nombre), Qt::CaseInsensitive) == 0)
            return Clasificacion(tabla, i, descripcion);
    if (tabla.compare(QLatin1String("v_ta_familias"), Qt::CaseInsensitive) == 0)
        return Familia(tabla, descripcion);
    if (tabla.compare(QLatin1String("Color"), Qt::CaseInsensitive) == 0)
        return ColorTalle(tabla, QStringLiteral("COLOR_ART_"), descripcion);
    if (tabla.compare(QLatin1String("Talle"), Qt::CaseInsensitive) == 0)
        return ColorTalle(tabla, QStringLiteral("TALLE_ART_"), descripcion);
    if (tabla.compare(QLatin1String("Sexo"), Qt::CaseInsensitive) == 0)
        return Sexo(descripcion);
    return QString();
}

std::optional<QString> CodigosClasificacion::CodigoExistente(const QString& tabla, const QString& descripcion)
{
    try {
        return Existente(tabla, descripcion);
    } catch (const LecturaDeCodigoFallida&) {
        return std::nullopt;
    }
}

std::optional<QString> CodigosClasificacion::Existente(const QString& tabla, const QString& descripcion)
{
    for (const TablaCodigo& t : kTablas)
        if (tabla.compare(QLatin1String(t.nombre), Qt::CaseInsensitive) == 0) {
            ado::Recordset rs;
            Leer(QStringLiteral("SELECT TOP 1 ") + QLatin1String(t.columna) + QStringLiteral(" FROM ") + tabla
                     + QStringLiteral(" WHERE descripcion = ") + m_db.SQLValue(Variant(descripcion)),
                 rs);
            std::optional<QString> codigo;
            if (!rs.EOF_())
                codigo = gUtilidades().ValorATexto(rs.Fields(0).Value());
            m_db.CierraRecordset(rs);
            return codigo;
        }
    return std::nullopt;
}

int CodigosClasificacion::AnchoDescripcion(const QString& tabla, const QString& columna)
{
    ado::Recordset rs;
    Leer(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"), rs);
    const int ancho = int(rs.Fields(0).DefinedSize());
    m_db.CierraRecordset(rs);
    return ancho;
}

std::optional<QString> CodigosClasificacion::Maximo(const QString& sentencia)
{
    ado::Recordset rs;
    Leer(sentencia, rs);
    std::optional<QString> maximo;
    if (!rs.EOF_() && !rs.Fields(0).Value().isNull())
        maximo = gUtilidades().ValorATexto(rs.Fields(0).Value());
    m_db.CierraRecordset(rs);
    return maximo;
}

bool CodigosClasificacion::Insertar(const QString& sentencia, bool& duplicada)
{
    long filas = 0;
    m_db.EjecutaConsultaSQL(sentencia, &filas);
    const std::optional<ado::Error> error = PrimerError(m_db);
    duplicada = ClaveDuplicada(m_db);
    if (error && !duplicada)
        ui::MsgBox(TextoErrorBase(*error), ui::vbOKOnly);
    else if (!error && filas != 1)
        ui::MsgBox(QStringLiteral("No se inserto la fila: ") + sentencia, ui::vbOKOnly);
    return !error && filas == 1;
}

QString CodigosClasificacion::NuevoCodigo(const QString& tabla, const QString& columna)
{
    const auto maximoPara = [&](QChar p) {
        return Maximo(QStringLiteral("SELECT MAX(") + columna + QStringLiteral(") AS Maximo From ") + tabla
                      + QStringLiteral(" WHERE (SUBSTRING(") + columna + QStringLiteral(", 1, 1) = '") + p
                      + QStringLiteral("') "));
    };
    const auto siguiente = [](const QString& prefijo, const QString& numero) {
        bool ok = false;
        const long n = Numero(numero, ok);
        const QString c = ok ? prefijo + QString::number(n + 1) : QString();
        return c.size() > 4 ? QString() : c;
    };
    QString candidato;
    if (const auto m = maximoPara(QLatin1Char(' ')))
        candidato = siguiente(QStringLiteral(" "), *m);
    for (char d = '1'; d <= '9'; ++d) {
        if (candidato.isEmpty()) {
            const auto m = maximoPara(QLatin1Char(d));
            candidato = m ? siguiente(QString(), *m) : QLatin1Char(d) + QStringLiteral("000");
        }
        if (!candidato.isEmpty()) {
            if (candidato[0] == QLatin1Char(d) || candidato[0] == QLatin1Char(' '))
                break;
            candidato.clear();
        }
    }
    for (const char* letras : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"})
        for (const char* p = letras; *p && candidato.isEmpty(); ++p) {
            const auto m = maximoPara(QLatin1Char(*p));
            candidato = m ? siguiente(QString(QLatin1Char(*p)), m->mid(1)) : QLatin1Char(*p) + QStringLiteral("1");
        }
    if (candidato.isEmpty())
        return QString();
    bool ok = false;
    const long resto = Numero(candidato.mid(1), ok);
    return candidato.left(1) + QStringLiteral("%1").arg(resto, 3, 10, QLatin1Char('0'));
}

QString CodigosClasificacion::Clasificacion(const QString& tabla, int indice, QString& descripcion)
{
    const TablaCodigo& t = kTablas[indice];
    const QString columna = QLatin1String(t.columna);
    if (descripcion.trimmed().isEmpty())
        return QString();
    const int ancho = AnchoDescripcion(tabla, QStringLiteral("descripcion"));
    if (ancho > 0 && descripcion.size() > ancho)
        descripcion.truncate(ancho);

    TransaccionGuardada transaccion(m_db);
    if (!transaccion.Iniciar()) {
        Rechazada(m_db, &transaccion); // shown as a refused insert is
        return QString();
    }
    if (const auto existente = Existente(tabla, descripcion)) {
        transaccion.Confirmar();
        return *existente;
    }
    for (int intento = 0; intento < kIntentos; ++intento) {
        QString codigo = NuevoCodigo(tabla, columna);
        if (codigo.isEmpty()) {
            Aviso(QStringLiteral("No quedan codigos libres en ") + tabla + QLatin1Char('.'));
            return QString();
        }
        if (indice != 0)
            codigo = codigo.rightJustified(4, QLatin1Char(' '));
        bool duplicada = false;
        if (Insertar(QStringLiteral("insert into ") + tabla + QLatin1String(t.insercion) + m_db.SQLValue(Variant(codigo))
                         + QLatin1Char(',') + m_db.SQLValue(Variant(descripcion)) + QLatin1Char(')'),
                     duplicada))
            return transaccion.Confirmar() ? codigo : QString();
        if (!duplicada)
            return QString();
    }
    return QString();
}

QString CodigosClasificacion::Familia(const QString& tabla, QString& descripcion)
{
    QStringList niveles;
    for (const QString& n : descripcion.split(kSeparadorNiveles))
        if (!n.trimmed().isEmpty())
            niveles << n.trimmed();
    if (niveles.isEmpty())
        return QString();
    const int ancho = AnchoDescripcion(tabla, QStringLiteral("Descripcion"));

    TransaccionGuardada transaccion(m_db);
    if (!transaccion.Iniciar()) {
        Rechazada(m_db, &transaccion); // shown as a refused insert is
        return QString();
    }
    QString padre;
    for (int i = 0; i < niveles.size(); ++i) {
        descripcion = ancho > 0 ? niveles[i].left(ancho) : niveles[i];
        const int largo = 2 * (i + 1);
        const QString delNivel = QStringLiteral(" WHERE LEN(LTRIM(RTRIM(Idfamilia))) = ") + QString::number(largo)
                                 + (padre.isEmpty() ? QString()
                                                    : QStringLiteral(" AND SUBSTRING(idfamilia, 1, ")
                                                          + QString::number(padre.size()) + QStringLiteral(") = ")
                                                          + m_db.SQLValue(Variant(padre)));
        ado::Recordset rs;
        Leer(QStringLiteral("SELECT TOP 1 IdFamilia FROM ") + tabla + delNivel + QStringLiteral(" AND Descripcion = ")
                 + m_db.SQLValue(Variant(descripcion)),
             rs);
        const bool hallada = !rs.EOF_();
        if (hallada)
            padre = gUtilidades().ValorATexto(rs.Fields(0).Value()).trimmed();
        m_db.CierraRecordset(rs);
        if (hallada)
            continue;
        bool insertada = false;
        for (int intento = 0; intento < kIntentos && !insertada; ++intento) {
            const std::optional<QString> maximo =
                Maximo(QStringLiteral("SELECT MAX(Idfamilia) AS Maximo From ") + tabla + delNivel + QLatin1Char(' '));
            long n = 1;
            if (maximo) {
                bool ok = false;
                n = Numero(maximo->trimmed().mid(padre.size()), ok) + 1;
                if (!ok)
                    return QString();
            }
            if (n > 99) {
                Aviso(QStringLiteral("No quedan codigos libres de familia bajo ")
                      + (padre.isEmpty() ? QStringLiteral("el primer nivel") : padre) + QLatin1Char('.'));
                return QString();
            }
            const QString codigo = padre + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            bool duplicada = false;
            insertada = Insertar(QStringLiteral("insert into ") + tabla + QStringLiteral("(idfamilia,descripcion) values(")
                                     + m_db.SQLValue(Variant(codigo)) + QLatin1Char(',')
                                     + m_db.SQLValue(Variant(descripcion)) + QLatin1Char(')'),
                                 duplicada);
            if (!insertada && !duplicada)
                return QString();
            if (insertada)
                padre = codigo;
        }
        if (!insertada)
            return QString();
    }
    return transaccion.Confirmar() ? padre : QString();
}

QString CodigosClasificacion::ColorTalle(const QString& tabla, const QString& clave, QString& descripcion)
{
    const QString valor = descripcion.trimmed();
    if (valor.isEmpty())
        return QString();
    TransaccionGuardada transaccion(m_db);
    if (!transaccion.Iniciar()) {
        Rechazada(m_db, &transaccion); // shown as a refused insert is
        return QString();
    }
    ado::Recordset rs;
    Leer(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE VALOR = ") + m_db.SQLValue(Variant(valor))
             + QStringLiteral(" AND CLAVE LIKE '") + clave + QStringLiteral("%'"),
         rs);
    if (!rs.EOF_()) {
        const QString codigo = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("Descripcion")).Value());
        m_db.CierraRecordset(rs);
        transaccion.Confirmar();
        return codigo;
    }
    m_db.CierraRecordset(rs);
    for (int intento = 0; intento < kIntentos; ++intento) {
        const std::optional<QString> maximo =
            Maximo(QStringLiteral("SELECT MAX(DESCRIPCION) AS Maximo From TA_CONFIGURACION WHERE CLAVE LIKE '")
                   + tabla + QStringLiteral("_ART_%' ")); // tabla is "Color" or "Talle", as written
        long n = 1;
        if (maximo && !maximo->trimmed().isEmpty()) {
            bool ok = false;
            n = Numero(maximo->trimmed(), ok) + 1;
            if (!ok)
                return QString();
        }
        const QString codigo = QString::number(n).rightJustified(25, QLatin1Char(' '));
        bool duplicada = false;
        if (Insertar(QStringLiteral("insert into TA_CONFIGURACION (Grupo,Clave,Valor,Descripcion) values('DATOS',")
                         + m_db.SQLValue(Variant(clave + valor)) + QLatin1Char(',') + m_db.SQLValue(Variant(valor))
                         + QLatin1Char(',') + m_db.SQLValue(Variant(codigo)) + QLatin1Char(')'),
                     duplicada))
            return transaccion.Confirmar() ? codigo : QString();
        if (!duplicada)
            return QString();
    }
    return QString();
}
