/*
 * Eval parses the script, walks its top-level list copying texts, and passes each object or list
 * to ExecCommand. ExecCommand recurses through lists and sends each dictionary to
 * ejecutarComandos, where every member is one command. Parameters are nodes too, run through
 * evaluar only when a command asks for them, so any parameter may itself hold commands. The depth
 * counter and the variable table belong to the object, and nothing here clears the variables
 * between scripts.
 */
#include "cJSONScript.h"
#include "JSON.h"
#include "cStringBuilder.h"
#include "ErroresWeb.h"
#include "platform/ui/Dialogs.h"

namespace {

// Brings the depth back on every way out, failures included.
struct Nivel {
    // The counter comes back even when a thrown error unwinds the call, so a failed script leaves
    // the depth as it was.
    explicit Nivel(int& d) : d(d) { ++d; }
    ~Nivel() { --d; }
    int& d;
};

// The text of a value that is not run: texts as they are, numbers with ".".
QString textoPlano(const JsonValue& v)
{
    switch (v.kind()) {
    case JsonValue::Empty: return QString();
    case JsonValue::Null: return QStringLiteral("null");
    case JsonValue::Boolean: return v.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Number: return v.number().toString();
    case JsonValue::Text: return v.text();
    // Lists and dictionaries have no plain text, so they raise the wrong-kind error.
    default: throw ErroresWeb::kScript.TipoIncorrecto();
    }
}

} // namespace

QString cJSONScript::Eval(const QString& sJSON)
{
    const JsonValue guion = JSON::Parse(sJSON);
    const QString errores = JSON::ParseErrors();
    // A parse that gives Empty takes this path too, whether or not the error text says anything.
    if (!errores.isEmpty() || guion.kind() == JsonValue::Empty) {
        ui::MsgBox(errores, ui::vbExclamation, QStringLiteral("Parser Error"));
        return QString();
    }
    cStringBuilder salida;
    if (guion.kind() == JsonValue::Dictionary) {
        if (guion.count() > 0) // an object script has no elements by position
            throw ErroresWeb::kScript.ObjetoRequerido();
        return QString();
    }
    const int n = guion.count();
    for (int i = 1; i <= n; ++i) {
        const JsonValue& e = guion.item(i);
        switch (e.kind()) {
        case JsonValue::Null: salida.Append(u"null"); break;
        case JsonValue::Text: salida.Append(e.text()); break;
        case JsonValue::Dictionary:
        case JsonValue::List: salida.Append(ExecCommand(e)); break;
        default: throw ErroresWeb::kScript.ObjetoRequerido();
        }
    }
    return salida.toString();
}

QString cJSONScript::ExecCommand(const JsonValue& valor)
{
    // Checked before the counter rises: calls at depths 0 to 40 run, so 41 nested calls work and
    // the 42nd writes this text into the output instead of failing.
    if (m_profundidad > kMaxAnidamiento)
        return QStringLiteral("ERROR: Nesting level exceeded.");
    Nivel nivel(m_profundidad);
    switch (valor.kind()) {
    case JsonValue::Dictionary: return ejecutarComandos(valor);
    case JsonValue::List: {
        cStringBuilder salida;
        for (int i = 1; i <= valor.count(); ++i)
            salida.Append(ExecCommand(valor.item(i)));
        return salida.toString();
    }
    default: return textoPlano(valor);
    }
}

QString cJSONScript::evaluar(const JsonValue& parametros, const QString& nombre)
{
    if (parametros.kind() != JsonValue::Dictionary)
        return QString(); // a command given as a text has no parameters
    // A missing key gives Empty, which becomes "", so an absent parameter reads as an empty text.
    return ExecCommand(parametros.member(nombre));
}

QString cJSONScript::ejecutarComandos(const JsonValue& nodo)
{
    cStringBuilder salida;
    for (const auto& [clave, valor] : nodo.members()) {
        // Each member has its own parameters; a text value has none.
        QString textoComando;
        JsonValue p;
        if (valor.kind() == JsonValue::Text)
            textoComando = valor.text();
        else if (valor.kind() == JsonValue::Dictionary || valor.kind() == JsonValue::List)
            p = valor;
        else
            throw ErroresWeb::kScript.ObjetoRequerido();
        // Each call runs the parameter again, so a parameter holding input asks anew each time,
        // and a parameter a command never asks for never runs.
        auto ev = [&](const char* nombre) { return evaluar(p, QString::fromLatin1(nombre)); };

        // Commands match ignoring letter case; the key as written is kept for the fallback output.
        const QString comando = clave.toLower();
        if (comando == u"alert") {
            ui::MsgBox(ev("message"), ui::vbInformation, ev("title"));
        } else if (comando == u"input") {
            salida.Append(ui::InputBox(ev("prompt"), ev("title"), ev("default")));
        } else if (comando == u"switch") {
            // Default and case run first, even when an item then matches; the first item whose
            // case equals case ignoring letter case runs its return, and later items are not read.
            QString respuesta = ev("default");
            const QString caso = ev("case").toLower();
            if (p.kind() == JsonValue::Dictionary) {
                const JsonValue items = p.member(QStringLiteral("items"));
                if (items.kind() != JsonValue::List)
                    throw ErroresWeb::kScript.TipoIncorrecto();
                for (int i = 1; i <= items.count(); ++i) {
                    const JsonValue& item = items.item(i);
                    if (item.kind() != JsonValue::Dictionary)
                        throw ErroresWeb::kScript.ObjetoRequerido();
                    // An item's case is plain text, not a command: a list or dictionary there
                    // raises the wrong-kind error.
                    if (textoPlano(item.member(QStringLiteral("case"))).toLower() == caso) {
                        respuesta = ExecCommand(item.member(QStringLiteral("return")));
                        break;
                    }
                }
            }
            salida.Append(respuesta);
        } else if (comando == u"set") {
            if (p.kind() == JsonValue::Dictionary)
                m_variables.insert(textoPlano(p.member(QStringLiteral("name"))), ev("value"));
        } else if (comando == u"get") {
            QString r;
            if (p.kind() == JsonValue::Dictionary)
                r = m_variables.value(textoPlano(p.member(QStringLiteral("name"))));
            // A stored empty value and a missing name both fall back to default.
            if (r.isEmpty())
                r = ev("default");
            salida.Append(r);
        } else if (comando == u"if") {
            const QString a = ev("value1"), b = ev("value2");
            const QString tipo = p.kind() == JsonValue::Dictionary ? textoPlano(p.member(QStringLiteral("type"))).toLower() : QString();
            // The ordering types compare UTF-16 code units with case, so "10" is less than "9"; eq
            // ignores case; an unknown type is false.
            const int cmp = QString::compare(a, b, Qt::CaseSensitive);
            const bool cumple = tipo == u"eq" ? a.toLower() == b.toLower()
                              : tipo == u"gt" ? cmp > 0
                              : tipo == u"lt" ? cmp < 0
                              : tipo == u"gte" ? cmp >= 0
                              : tipo == u"lte" ? cmp <= 0 : false;
            salida.Append(ev(cumple ? "true" : "false"));
        } else if (comando == u"return") {
            // The member's own value is written: a text as it is, while a list or dictionary
            // raises the wrong-kind error.
            salida.Append(textoPlano(valor));
        } else {
            QString argumentos = textoComando;
            if (p.kind() == JsonValue::Dictionary) {
                QStringList textos;
                for (const auto& par : p.members())
                    textos << textoPlano(par.second);
                argumentos += textos.join(u',');
            }
            // Parameter values are joined in reading order without their keys:
            // {"Foo":{"a":"1","b":"x"}} writes <%FOO(1,x)%>, and list parameters add nothing.
            salida.Append(QStringLiteral("<%") + clave.toUpper() + u'(' + argumentos + QStringLiteral(")%>"));
        }
    }
    return salida.toString();
}
