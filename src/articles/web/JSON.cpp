#include "JSON.h"
#include "cStringBuilder.h"
#include "platform/runtime/ErroresEstandar.h"
#include <QHash>

namespace JSON {
namespace {

// Descriptions of the failures that end the containers around them.
const QString kNoEsNumero = TextoErrorEstandar(ErrorEstandar::TiposNoCoinciden);
const QString kDesborde = TextoErrorEstandar(ErrorEstandar::Desbordamiento);
const QString kClaveRepetida = TextoErrorEstandar(ErrorEstandar::ClaveYaAsociada);
const QString kBooleanoInvalido = QStringLiteral("Invalid Boolean");
const QString kNuloInvalido = QStringLiteral("Invalid null value");

// Ok; Fallo: a failure that ends every container around it; Literal: a misspelt
// true/false/null (its line is written; an object goes on, a list ends as failed).
enum class Resultado { Ok, Fallo, Literal };

class Lector {
public:
    explicit Lector(const QString& texto) : t(texto), n(texto.size()) {}

    JsonValue leer()
    {
        saltarBlancos();
        JsonValue v;
        if (p < n && t[p] == u'{')
            leerObjeto(v);
        else if (p < n && t[p] == u'[')
            leerLista(v);
        else
            errores = QStringLiteral("Invalid JSON");
        return v;
    }

    QString errores;

private:
    void linea(const QString& a, QStringView b)
    {
        errores += a;
        errores += b;
        errores += u"\r\n";
    }
    QString posicion() const { return QString::number(p + 1); }
    QStringView ultimos20() const { return t.right(20); }
    QStringView siguientes20() const { return t.mid(p, 20); }

    // Blanks (tab, space, parentheses) and comments, with the three flags of the
    // classic reader: S a slash or asterisk just seen, C in a comment, L in a
    // block comment.
    void saltarBlancos()
    {
        bool s = false, c = false, l = false;
        for (; p < n; ++p) {
            switch (t[p].unicode()) {
            case u'\r':
            case u'\n':
                if (!l)
                    s = c = false;
                break;
            case u'\t':
            case u' ':
            case u'(':
            case u')':
                break;
            case u'/':
                if (!l) {
                    if (s) {
                        s = false;
                        c = true;
                    } else {
                        s = true;
                        c = l = false;
                    }
                } else if (s) {
                    l = s = c = false;
                }
                break;
            case u'*':
                if (s) {
                    s = false;
                    c = l = true;
                } else {
                    s = true;
                }
                break;
            default:
                if (!c)
                    return;
            }
        }
    }

    Resultado leerValor(JsonValue& v)
    {
        saltarBlancos();
        const char16_t c = p < n ? t[p].unicode() : 0;
        switch (c) {
        case u'{': return leerObjeto(v);
        case u'[': return leerLista(v);
        case u'"':
        case u'\'': v = leerTexto(); return Resultado::Ok;
        case u't':
        case u'f': return leerBooleano(v);
        case u'n': return leerNulo(v);
        default: return leerNumero(v);
        }
    }

    bool entrar()
    {
        if (profundidad >= kMaxAnidamiento) {
            if (!abortado)
                linea(QStringLiteral("Nesting deeper than %1 levels at position ").arg(kMaxAnidamiento), posicion());
            abortado = true;
            return false;
        }
        ++profundidad;
        return true;
    }

    Resultado leerObjeto(JsonValue& v)
    {
        if (!entrar())
            return Resultado::Fallo;
        v = JsonValue::dictionary();
        ++p;
        Resultado r = Resultado::Ok;
        for (;;) {
            saltarBlancos();
            if (p < n && t[p] == u'}') {
                ++p;
                break;
            }
            if (p < n && t[p] == u',') {
                ++p;
                saltarBlancos();
            } else if (p >= n) {
                linea(QStringLiteral("Missing '}': "), ultimos20());
                break;
            }
            const QString clave = leerClave();
            JsonValue valor;
            if (leerValor(valor) == Resultado::Fallo) {
                r = Resultado::Fallo;
                if (abortado)
                    break;
                if (valor.isContainer())
                    v.add(clave, valor); // what the failed container read so far
                linea(fallo + QStringLiteral(": "), clave);
                break;
            }
            if (!v.add(clave, std::move(valor))) {
                r = Resultado::Fallo;
                fallo = kClaveRepetida;
                linea(fallo + QStringLiteral(": "), clave);
                break;
            }
        }
        --profundidad;
        return r;
    }

    Resultado leerLista(JsonValue& v)
    {
        if (!entrar())
            return Resultado::Fallo;
        v = JsonValue::list();
        ++p;
        Resultado r = Resultado::Ok;
        for (;;) {
            saltarBlancos();
            if (p < n && t[p] == u']') {
                ++p;
                break;
            }
            if (p < n && t[p] == u',') {
                ++p;
                saltarBlancos();
            } else if (p >= n) {
                linea(QStringLiteral("Missing ']': "), ultimos20());
                break;
            }
            JsonValue valor;
            const Resultado e = leerValor(valor);
            if (e == Resultado::Ok) {
                v.append(std::move(valor));
                continue;
            }
            // A failed element, or a misspelt literal that consumed nothing and
            // would otherwise be read again without end.
            r = Resultado::Fallo;
            if (abortado)
                break;
            if (valor.isContainer())
                v.append(std::move(valor));
            linea(fallo + QStringLiteral(": "), siguientes20());
            break;
        }
        --profundidad;
        return r;
    }

    QString leerClave()
    {
        saltarBlancos();
        // Most keys are a quoted name without blanks, then ':': read as they stand.
        if (p < n && t[p] == u'"') {
            const qsizetype inicio = p;
            qsizetype fin = p + 1;
            while (fin < n && t[fin] != u'"' && t[fin] != u'\'' && t[fin] != u' ' && t[fin] != u'\t' && t[fin] != u'\r'
                   && t[fin] != u'\n')
                ++fin;
            if (fin < n && t[fin] == u'"') {
                p = fin + 1;
                saltarBlancos();
                if (p < n && t[p] == u':') {
                    ++p;
                    return claveCompartida(t.mid(inicio + 1, fin - inicio - 1));
                }
            }
            p = inicio; // the reading below tells what is wrong with it
        }
        bool d = false, q = false;
        QString clave;
        while (p < n) {
            const QChar c = t[p];
            if (c == u'"' || c == u'\'') {
                ++p;
                bool& bandera = c == u'"' ? d : q;
                bandera = !bandera;
                if (!bandera) {
                    saltarBlancos();
                    if (p >= n || t[p] != u':') {
                        linea(QStringLiteral("Invalid Key at position ") + posicion() + QStringLiteral(" : "), clave);
                        return clave;
                    }
                }
            } else if (c == u':') {
                ++p;
                if (!d && !q)
                    return clave;
                clave += c;
            } else {
                if (c != u'\r' && c != u'\n' && c != u'\t' && c != u' ')
                    clave += c;
                ++p;
            }
        }
        return clave;
    }

    // A reply repeats its few keys in every element: each is one shared text,
    // however often it recurs (keys of the reading's own text, by their place there).
    QString claveCompartida(QStringView clave)
    {
        const auto it = claves.constFind(clave);
        if (it != claves.constEnd())
            return *it;
        const QString nueva = clave.toString();
        claves.insert(clave, nueva);
        return nueva;
    }

    QString leerTexto()
    {
        saltarBlancos();
        const QChar comilla = t[p++];
        // Most texts hold no escape: their characters as they stand.
        qsizetype cierre = p;
        while (cierre < n && t[cierre] != comilla && t[cierre] != u'\\')
            ++cierre;
        if (cierre < n && t[cierre] == comilla) {
            const QString leido = t.mid(p, cierre - p).toString();
            p = cierre + 1;
            return leido;
        }
        texto.Remove(0, texto.Length()); // one builder per reading, its room kept
        while (p < n) {
            // The run of ordinary characters up to the next quote or backslash.
            qsizetype fin = p;
            while (fin < n && t[fin] != comilla && t[fin] != u'\\')
                ++fin;
            texto.Append(t.mid(p, fin - p));
            p = fin;
            if (p >= n)
                break;
            if (t[p] == comilla) {
                ++p;
                break;
            }
            ++p; // the backslash
            if (p >= n)
                break;
            const QChar e = t[p];
            switch (e.unicode()) {
            case u'"':
            case u'\\':
            case u'/':
            case u'\'': texto.Append(QStringView(&e, 1)); ++p; break;
            case u'b': texto.Append(u"\b"); ++p; break;
            case u'f': texto.Append(u"\f"); ++p; break;
            case u'n': texto.Append(u"\n"); ++p; break;
            case u'r': texto.Append(u"\r"); ++p; break;
            case u't': texto.Append(u"\t"); ++p; break;
            case u'u': {
                ++p;
                const QChar unidad(char16_t(hexadecimal(t.mid(p, 4))));
                texto.Append(QStringView(&unidad, 1));
                p = std::min(p + 4, n);
                break;
            }
            default:
                break; // the character is read as an ordinary one on the next pass
            }
        }
        return texto.toString();
    }

    // Blanks, tabs and line feeds ignored; stops at the first other non-digit.
    static unsigned hexadecimal(QStringView cuatro)
    {
        unsigned v = 0;
        for (QChar c : cuatro) {
            if (c == u' ' || c == u'\t' || c == u'\n')
                continue;
            const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
                        : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
                        : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10 : -1;
            if (d < 0)
                break;
            v = v * 16 + unsigned(d);
        }
        return v;
    }

    Resultado leerNumero(JsonValue& v)
    {
        saltarBlancos();
        const qsizetype inicio = p;
        while (p < n && QStringView(u"+-0123456789.eE").contains(t[p]))
            ++p;
        if (p >= n)
            return Resultado::Ok; // cut short by the end: Empty, no line
        Decimal d;
        switch (Decimal::parse(t.mid(inicio, p - inicio), &d)) {
        case Decimal::Reading::Ok: v = d; return Resultado::Ok;
        case Decimal::Reading::Overflow: fallo = kDesborde; return Resultado::Fallo;
        case Decimal::Reading::NotANumber: fallo = kNoEsNumero; return Resultado::Fallo;
        }
        return Resultado::Fallo;
    }

    Resultado leerBooleano(JsonValue& v)
    {
        saltarBlancos();
        if (t.mid(p, 4) == u"true") {
            v = true;
            p += 4;
            return Resultado::Ok;
        }
        if (t.mid(p, 5) == u"false") {
            v = false;
            p += 5;
            return Resultado::Ok;
        }
        linea(QStringLiteral("Invalid Boolean at position ") + posicion() + QStringLiteral(" : "), t.mid(p));
        v = false;
        fallo = kBooleanoInvalido;
        return Resultado::Literal;
    }

    Resultado leerNulo(JsonValue& v)
    {
        saltarBlancos();
        if (t.mid(p, 4) == u"null") {
            v = JsonValue::null();
            p += 4;
            return Resultado::Ok;
        }
        linea(QStringLiteral("Invalid null value at position ") + posicion() + QStringLiteral(" : "), t.mid(p));
        fallo = kNuloInvalido;
        return Resultado::Literal;
    }

    QStringView t;
    qsizetype n;
    qsizetype p = 0;
    int profundidad = 0;
    bool abortado = false;
    QString fallo;
    cStringBuilder texto;
    QHash<QStringView, QString> claves;
};

// The reader's one piece of state between calls: what the last reading met.
// Per thread, so a reading on another thread never replaces it.
thread_local QString ultimosErrores;

} // namespace

JsonValue Parse(const QString& texto)
{
    Lector lector(texto);
    JsonValue v = lector.leer();
    ultimosErrores = std::move(lector.errores);
    return v;
}

QString ParseErrors() { return ultimosErrores; }

} // namespace JSON
