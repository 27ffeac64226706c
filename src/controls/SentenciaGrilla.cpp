#include "SentenciaGrilla.h"
#include "platform/ado/sqlite/Tokenizer.h"

using ado::sqlite::Tok;
using ado::sqlite::Token;

namespace {

// Where a token starts and ends in the text it was read from.
int inicio(const Token& t, const QString& s)
{
    const int p = int(t.text.data() - s.constData());
    return (t.is(Tok::String) || t.is(Tok::QuotedName)) ? p - 1 - (t.is(Tok::String) && p >= 2 && s[p - 2] == u'N' ? 1 : 0) : p;
}
int fin(const Token& t, const QString& s)
{
    const int p = int(t.text.data() - s.constData()) + int(t.text.size());
    return (t.is(Tok::String) || t.is(Tok::QuotedName)) ? p + 1 : p;
}

bool esPalabraClave(const Token& t)
{
    static const char* const claves[] = {"WHERE", "GROUP", "HAVING", "ORDER", "JOIN", "INNER", "LEFT", "RIGHT",
                                         "FULL", "CROSS", "OUTER", "ON", "WITH", "UNION", "AS"};
    if (!t.is(Tok::Word))
        return false;
    for (const char* c : claves)
        if (t.isWord(QString::fromLatin1(c)))
            return true;
    return false;
}

struct Lector {
    const QString& s;
    std::vector<Token> toks;
    std::vector<int> nivel; // parenthesis depth before each token
};

} // namespace

QString SinBlancos(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!c.isSpace())
            r += c;
    return r;
}

SentenciaGrilla SentenciaGrilla::Separar(const QString& sql)
{
    SentenciaGrilla r;
    r.texto = sql;
    std::vector<Token> toks;
    try {
        toks = ado::sqlite::tokenize(sql);
    } catch (const ado::sqlite::TokenizeError&) {
        return r;
    }
    std::vector<int> nivel(toks.size());
    int d = 0;
    for (size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].is(Tok::RParen))
            --d;
        nivel[i] = d;
        if (toks[i].is(Tok::LParen))
            ++d;
    }
    const auto palabra = [&](size_t i, const char* w) { return i < toks.size() && toks[i].isWord(QString::fromLatin1(w)); };
    for (size_t i = 0; i < toks.size(); ++i) {
        if (palabra(i, "JOIN"))
            r.tieneJoin = true;
        if (palabra(i, "EXEC") || palabra(i, "EXECUTE"))
            r.tieneExec = true;
        if (nivel[i] == 0 && palabra(i, "GROUP") && palabra(i + 1, "BY"))
            r.tieneGroupBy = true;
        if (nivel[i] == 0 && palabra(i, "UNION"))
            r.tieneUnion = true;
    }
    if (toks.empty() || !palabra(0, "SELECT"))
        return r;

    size_t i = 1;
    if (palabra(i, "DISTINCT")) {
        r.tieneDistinct = true;
        ++i;
    } else if (palabra(i, "ALL")) {
        ++i;
    }
    if (palabra(i, "TOP")) {
        r.tieneTop = true;
        ++i;
        if (i < toks.size() && toks[i].is(Tok::LParen)) {
            while (i < toks.size() && !(toks[i].is(Tok::RParen) && nivel[i] == 0))
                ++i;
        }
        ++i;
        if (palabra(i, "PERCENT"))
            ++i;
        if (palabra(i, "WITH") && palabra(i + 1, "TIES"))
            i += 2;
    }
    const size_t inicioLista = i;
    // Top-level clause keywords.
    size_t desde = toks.size(), donde = toks.size(), grupo = toks.size(), tener = toks.size(), orden = toks.size();
    for (size_t k = inicioLista; k < toks.size(); ++k) {
        if (nivel[k] != 0)
            continue;
        if (desde == toks.size() && palabra(k, "FROM"))
            desde = k;
        else if (desde < k && donde == toks.size() && grupo == toks.size() && palabra(k, "WHERE"))
            donde = k;
        else if (desde < k && grupo == toks.size() && palabra(k, "GROUP") && palabra(k + 1, "BY"))
            grupo = k;
        else if (desde < k && tener == toks.size() && palabra(k, "HAVING"))
            tener = k;
        else if (desde < k && palabra(k, "ORDER") && palabra(k + 1, "BY"))
            orden = k;
    }
    if (desde == toks.size() || inicioLista >= desde)
        return r;
    const int n = int(sql.size());
    const auto pos = [&](size_t k) { return k < toks.size() ? inicio(toks[k], sql) : n; };
    const auto trozo = [&](int a, int b) { return sql.mid(a, b - a).trimmed(); };

    r.esSelect = true;
    r.cabeza = trozo(0, pos(inicioLista));
    r.lista = trozo(pos(inicioLista), pos(desde));
    const size_t finDesde = std::min({donde, grupo, tener, orden});
    r.desde = trozo(fin(toks[desde], sql), pos(finDesde));
    if (donde < toks.size())
        r.donde = trozo(fin(toks[donde], sql), pos(std::min({grupo, tener, orden})));
    const size_t inicioResto = std::min(grupo, tener);
    if (inicioResto < toks.size())
        r.resto = trozo(pos(inicioResto), pos(orden));
    if (orden < toks.size())
        r.orden = trozo(fin(toks[orden + 1], sql), n);

    // The first table: a name, possibly with owner parts, then its alias.
    size_t k = desde + 1;
    if (k < finDesde && (toks[k].is(Tok::Word) || toks[k].is(Tok::QuotedName))) {
        size_t u = k;
        while (u + 2 < finDesde && toks[u + 1].is(Tok::Dot)
               && (toks[u + 2].is(Tok::Word) || toks[u + 2].is(Tok::QuotedName)))
            u += 2;
        r.tabla = trozo(pos(k), fin(toks[u], sql));
        r.calificador = r.tabla;
        size_t a = u + 1;
        if (palabra(a, "AS"))
            ++a;
        if (a < finDesde && ((toks[a].is(Tok::Word) && !esPalabraClave(toks[a])) || toks[a].is(Tok::QuotedName)))
            r.calificador = trozo(pos(a), fin(toks[a], sql));
    }

    // Aliases: an item of the list at its own level that ends in AS name.
    size_t a = inicioLista;
    while (a < desde) {
        size_t b = a;
        while (b < desde && !(toks[b].is(Tok::Comma) && nivel[b] == 0))
            ++b;
        if (b >= a + 3 && toks[b - 2].isWord(QString::fromLatin1("AS")) && nivel[b - 2] == 0
            && (toks[b - 1].is(Tok::Word) || toks[b - 1].is(Tok::QuotedName))) {
            AliasGrilla par;
            par.Expresion = trozo(pos(a), pos(b - 2));
            par.Alias = QLatin1Char('[') + toks[b - 1].content().trimmed() + QLatin1Char(']');
            if (toks[b - 1].is(Tok::Word))
                par.Alias = QLatin1Char('[') + toks[b - 1].text.toString() + QLatin1Char(']');
            r.alias.push_back(par);
        }
        a = b + 1;
    }
    return r;
}

QString SentenciaGrilla::EquiCampo(const QString& Campo, bool Equivalencia) const
{
    const QString buscado = SinBlancos(Campo);
    for (const AliasGrilla& par : alias) {
        if (Equivalencia) {
            if (SinBlancos(par.Expresion).compare(buscado, Qt::CaseInsensitive) == 0)
                return par.Alias;
        } else if (SinBlancos(par.Alias).compare(buscado, Qt::CaseInsensitive) == 0) {
            return par.Expresion;
        }
    }
    return Campo;
}

OrdenSeparado SepararOrden(const QString& orderBy)
{
    OrdenSeparado r;
    std::vector<Token> toks;
    try {
        toks = ado::sqlite::tokenize(orderBy);
    } catch (const ado::sqlite::TokenizeError&) {
        r.ok = false;
        return r;
    }
    size_t i = 0;
    if (toks.size() >= 2 && toks[0].isWord(QString::fromLatin1("ORDER")) && toks[1].isWord(QString::fromLatin1("BY")))
        i = 2;
    int d = 0;
    size_t a = i;
    const auto cerrar = [&](size_t b) {
        if (a >= b) {
            r.ok = false;
            return;
        }
        ItemOrden item;
        size_t ultimo = b;
        if (toks[b - 1].isWord(QString::fromLatin1("DESC")) || toks[b - 1].isWord(QString::fromLatin1("ASC"))) {
            item.desc = toks[b - 1].isWord(QString::fromLatin1("DESC"));
            --ultimo;
        }
        if (ultimo <= a || (ultimo == a + 1 && toks[a].is(Tok::Number))) {
            r.ok = false; // an ordinal or a bare direction
            return;
        }
        for (size_t k = a; k < ultimo; ++k)
            if (toks[k].isWord(QString::fromLatin1("COLLATE")))
                r.ok = false;
        item.expresion = orderBy.mid(inicio(toks[a], orderBy), fin(toks[ultimo - 1], orderBy) - inicio(toks[a], orderBy)).trimmed();
        r.items.push_back(item);
    };
    for (size_t k = i; k < toks.size(); ++k) {
        if (toks[k].is(Tok::LParen))
            ++d;
        else if (toks[k].is(Tok::RParen))
            --d;
        else if (toks[k].is(Tok::Comma) && d == 0) {
            cerrar(k);
            a = k + 1;
        }
    }
    if (a < toks.size())
        cerrar(toks.size());
    else if (!r.items.empty())
        r.ok = false; // a trailing comma
    return r;
}
