#include "NodoXml.h"
#include <QXmlStreamReader>

namespace ModCuitAFIP {

const NodoXml* NodoXml::Buscar(const QString& n) const
{
    if (nombre.compare(n, Qt::CaseInsensitive) == 0)
        return this;
    for (const NodoXml& h : hijos)
        if (const NodoXml* r = h.Buscar(n))
            return r;
    return nullptr;
}

QString NodoXml::Texto(const QString& n) const
{
    const NodoXml* r = Buscar(n);
    return r ? r->texto.trimmed() : QString();
}

void NodoXml::Todos(const QString& n, std::vector<const NodoXml*>& salida) const
{
    if (nombre.compare(n, Qt::CaseInsensitive) == 0)
        salida.push_back(this);
    for (const NodoXml& h : hijos)
        h.Todos(n, salida);
}

NodoXml NodoXml::Leer(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    NodoXml raiz;
    std::vector<NodoXml*> pila;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (pila.empty()) {
                raiz.nombre = r.name().toString();
                pila.push_back(&raiz);
            } else {
                pila.back()->hijos.push_back({r.name().toString(), QString(), {}});
                pila.push_back(&pila.back()->hijos.back());
            }
        } else if (r.isEndElement()) {
            if (!pila.empty())
                pila.pop_back();
        } else if (r.isCharacters() && !pila.empty()) {
            pila.back()->texto += r.text();
        }
    }
    if (r.hasError())
        return {};
    return raiz;
}

QString EscaparXml(const QString& texto)
{
    return texto.toHtmlEscaped();
}

} // namespace ModCuitAFIP
