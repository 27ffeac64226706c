#include "DialectoOracle.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/suite/UtilidadesComunes.h"
#include <algorithm>
#include <array>

namespace DialectoOracle {

namespace {

// Splits the arguments of a call whose "(" is at `abre`; returns the position of
// its ")" or -1. Quoted literals and nested parentheses are kept whole.
int ArgumentosDeLlamada(const QString& texto, int abre, QStringList& argumentos)
{
    int nivel = 0;
    bool enLiteral = false;
    int inicio = abre + 1;
    for (int i = abre + 1; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\'')) {
            enLiteral = !enLiteral;
            continue;
        }
        if (enLiteral)
            continue;
        if (c == QLatin1Char('(')) {
            ++nivel;
        } else if (c == QLatin1Char(')')) {
            if (nivel == 0) {
                argumentos << texto.mid(inicio, i - inicio).trimmed();
                return i;
            }
            --nivel;
        } else if (c == QLatin1Char(',') && nivel == 0) {
            argumentos << texto.mid(inicio, i - inicio).trimmed();
            inicio = i + 1;
        }
    }
    return -1;
}

const std::array<QString, 12>& PalabrasDeScript()
{
    static const std::array<QString, 12> palabras = {
        QStringLiteral("INSERT "), QStringLiteral("DELETE "), QStringLiteral("UPDATE "), QStringLiteral("CREATE "),
        QStringLiteral("DROP "), QStringLiteral("ALTER "), QStringLiteral("SET TRANSACTION"), QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"), QStringLiteral("IF NOT EXIST"), QStringLiteral("IF EXIST"), QStringLiteral("GRANT ")};
    return palabras;
}

// First position at or after `desde` where any script keyword starts; -1 for none.
int PrimeraPalabra(const QString& texto, int desde)
{
    int menor = -1;
    for (const QString& palabra : PalabrasDeScript()) {
        const int p = texto.indexOf(palabra, desde, Qt::CaseInsensitive);
        if (p >= 0 && (menor < 0 || p < menor))
            menor = p;
    }
    return menor;
}

} // namespace

QString LimiteDeFilas(const QString& valor)
{
    if (!valor.contains(QStringLiteral("top "), Qt::CaseInsensitive))
        return valor;
    const int p = valor.indexOf(QStringLiteral("top"), 0, Qt::CaseInsensitive);
    const QString cabeza = valor.left(p);
    const QString despues = valor.mid(p + 3).trimmed();
    const int blanco = despues.indexOf(QLatin1Char(' '));
    const QString cantidad = blanco < 0 ? despues : despues.left(blanco);
    QString resto = blanco < 0 ? QString() : despues.mid(blanco + 1);

    QString colaGroup;
    QString colaOrder;
    const int g = valor.indexOf(QStringLiteral(" GROUP BY "), 0, Qt::CaseInsensitive);
    if (g >= 0) {
        colaGroup = valor.mid(g);
    } else {
        const int o = valor.indexOf(QStringLiteral("ORDER BY "), 0, Qt::CaseInsensitive);
        if (o >= 0)
            colaOrder = valor.mid(o);
    }
    const QString cola = (colaGroup + colaOrder).trimmed();
    if (!cola.isEmpty())
        resto.replace(cola, QStringLiteral(" "), Qt::CaseInsensitive);

    const QString condicion = (valor.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" AND ROWNUM <= ")
                                                                            : QStringLiteral(" WHERE ROWNUM <= "))
                              + cantidad;
    return cabeza + QLatin1Char(' ') + resto + QLatin1Char(' ') + condicion + QLatin1Char(' ') + colaGroup
           + QLatin1Char(' ') + colaOrder;
}

QString FuncionLongitud(const QString& texto)
{
    QString r = texto;
    for (int blancos = 0; blancos <= 4; ++blancos)
        r.replace(QStringLiteral(" LEN") + QString(blancos, QLatin1Char(' ')) + QLatin1Char('('), QStringLiteral(" LENGTH("), Qt::CaseInsensitive);
    return r;
}

QString Corchetes(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('['), QLatin1Char('"'));
    r.replace(QLatin1Char(']'), QLatin1Char('"'));
    return r;
}

QString FechasEntreComillas(const QString& texto)
{
    QString copia = texto;
    const QString sep = Regional::current().dateSeparator;
    int desde = 0;
    for (;;) {
        const int abre = texto.indexOf(QLatin1Char('\''), desde);
        if (abre < 0)
            break;
        const int cierra = texto.indexOf(QLatin1Char('\''), abre + 1);
        if (cierra < 0)
            break;
        const QString dentro = texto.mid(abre + 1, cierra - abre - 1);
        QDateTime fecha;
        if (!dentro.trimmed().isEmpty() && parseDate(dentro.trimmed(), &fecha)) {
            const QString escrita = fecha.date().toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep
                                                          + QStringLiteral("yyyy"));
            copia.replace(QLatin1Char('\'') + dentro + QLatin1Char('\''),
                          QStringLiteral("TO_DATE('") + escrita + QStringLiteral("','DD/MM/YYYY')"), Qt::CaseInsensitive);
        }
        desde = cierra + 1;
    }
    // A date that already stood inside TO_DATE comes out as it went in.
    while (copia.contains(QStringLiteral("TO_DATE(TO_DATE("), Qt::CaseInsensitive)) {
        copia.replace(QStringLiteral("TO_DATE(TO_DATE("), QStringLiteral("TO_DATE("), Qt::CaseInsensitive);
        copia.replace(QStringLiteral("'DD/MM/YYYY'),'DD/MM/YYYY')"), QStringLiteral("'DD/MM/YYYY')"), Qt::CaseInsensitive);
    }
    return copia;
}

QString Charindex(const QString& texto)
{
    // Oracle's INSTR takes the searched text first and the text to find second.
    QString r = texto;
    int desde = 0;
    for (;;) {
        const int p = r.indexOf(QStringLiteral("charindex"), desde, Qt::CaseInsensitive);
        if (p < 0)
            break;
        int abre = p + 9;
        while (abre < r.size() && r.at(abre) == QLatin1Char(' '))
            ++abre;
        QStringList args;
        const int cierra = (abre < r.size() && r.at(abre) == QLatin1Char('(')) ? ArgumentosDeLlamada(r, abre, args) : -1;
        if (cierra < 0 || args.size() < 2) {
            r.replace(p, 9, QStringLiteral("InStr"));
            desde = p + 5;
            continue;
        }
        std::swap(args[0], args[1]);
        const QString llamada = QStringLiteral("InStr(") + args.join(QStringLiteral(", ")) + QLatin1Char(')');
        r.replace(p, cierra - p + 1, llamada);
        desde = p + 6; // calls inside the arguments are translated too
    }
    return r;
}

QString Conversiones(const QString& texto)
{
    QString r = texto;
    r.replace(QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("), Qt::CaseInsensitive);
    r.replace(QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("), Qt::CaseInsensitive);
    return r;
}

QString ComparacionesVacias(const QString& texto)
{
    QString r = texto;
    for (const QString& vacia : {QStringLiteral("= ''"), QStringLiteral("=''")}) {
        const int w = r.indexOf(QStringLiteral("WHERE "), 0, Qt::CaseInsensitive);
        if (w < 0)
            return r;
        r = r.left(w) + r.mid(w).replace(vacia, QStringLiteral(" IS NULL "), Qt::CaseInsensitive);
    }
    return r;
}

QString Estilo103(const QString& texto)
{
    QString r = texto;
    int desde = 0;
    for (;;) {
        const int p = r.indexOf(QStringLiteral("103"), desde);
        if (p < 0)
            break;
        const int parentesis = r.lastIndexOf(QLatin1Char('('), p);
        if (parentesis >= 7 && r.mid(parentesis - 7, 8).compare(QStringLiteral("TO_CHAR("), Qt::CaseInsensitive) == 0)
            r.replace(p, 3, QStringLiteral("'DD/MM/YYYY'"));
        desde = p + 3;
    }
    return r;
}

QString Subcadenas(const QString& texto) { return QString(texto).replace(QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("), Qt::CaseInsensitive); }

QString Nulos(const QString& texto) { return QString(texto).replace(QStringLiteral("ISNULL("), QStringLiteral("NVL("), Qt::CaseInsensitive); }

QString Traducir(const QString& valor)
{
    if (UtilidadesComunes().ContarPalabras(valor) <= 1)
        return valor.compare(QStringLiteral("LEN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LENGTH") : valor;
    QString r = LimiteDeFilas(valor);
    r = FuncionLongitud(r);
    r = Corchetes(r);
    r = FechasEntreComillas(r);
    r = Charindex(r);
    r = Conversiones(r);
    r = ComparacionesVacias(r);
    r = Estilo103(r);
    r = Subcadenas(r);
    return Nulos(r);
}

void NormalizarScript(QString& s)
{
    const QString crlf = QStringLiteral("\r\n");
    s.remove(QStringLiteral("SET NOCOUNT ON"), Qt::CaseInsensitive);
    s.remove(QStringLiteral("SET NOCOUNT OFF"), Qt::CaseInsensitive);
    s.replace(QStringLiteral(" GO "), QStringLiteral(" "), Qt::CaseInsensitive);
    s.replace(crlf + QStringLiteral("GO "), QStringLiteral(" "), Qt::CaseInsensitive);
    s.replace(crlf + QStringLiteral("GO "), QStringLiteral(" "), Qt::CaseInsensitive);
    s.replace(crlf + QStringLiteral("GO") + crlf, QStringLiteral(" "), Qt::CaseInsensitive);
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"), Qt::CaseInsensitive);
}

bool SiguientePieza(const QString& sentencia, QString& pieza, int& siguiente)
{
    const int inicio = PrimeraPalabra(sentencia, 0);
    if (inicio < 0)
        return false;
    siguiente = PrimeraPalabra(sentencia, inicio + 1);
    pieza = (siguiente < 0 ? sentencia.mid(inicio) : sentencia.mid(inicio, siguiente - inicio)).trimmed();
    return true;
}

QStringList PiezasDeScript(QString sentencia)
{
    NormalizarScript(sentencia);
    QStringList piezas;
    QString pieza;
    int siguiente = -1;
    while (SiguientePieza(sentencia, pieza, siguiente)) {
        piezas << pieza;
        if (siguiente < 0)
            break;
        sentencia = sentencia.mid(siguiente);
    }
    return piezas;
}

bool SeDescarta(const QString& pieza)
{
    return pieza.contains(QStringLiteral("SET NOCOUNT"), Qt::CaseInsensitive) || pieza.contains(QStringLiteral("IF NOT EXIST"), Qt::CaseInsensitive);
}

} // namespace DialectoOracle
