#include "NodoXml.h"
#include <QXmlStreamReader>

namespace ModCuitAFIP {

namespace {

// Visits the subtree in document order until `visitar` answers false.
template <typename Visitar>
void recorrer(const NodoXml& raiz, Visitar visitar)
{
    // Children are pushed in reverse, so the first child is popped next: for a root with children
    // A and B, the walk visits the root, then A and all of A's subtree, then B.
    std::vector<const NodoXml*> pendientes{&raiz};
    while (!pendientes.empty()) {
        const NodoXml* n = pendientes.back();
        pendientes.pop_back();
        if (!visitar(*n))
            return;
        for (auto h = n->hijos.rbegin(); h != n->hijos.rend(); ++h)
            pendientes.push_back(&*h);
    }
}

} // namespace

NodoXml::~NodoXml()
{
    // The descendants are taken out level by level, so each one is destroyed
    // without children of its own.
    std::vector<NodoXml> pendientes = std::move(hijos);
    // Each node taken out hands its children to the list before it dies, so its own destructor
    // runs with an empty hijos.
    while (!pendientes.empty()) {
        NodoXml ultimo = std::move(pendientes.back());
        pendientes.pop_back();
        for (NodoXml& h : ultimo.hijos)
            pendientes.push_back(std::move(h));
        ultimo.hijos.clear();
    }
}

const NodoXml* NodoXml::Buscar(const QString& n) const
{
    const NodoXml* encontrado = nullptr;
    recorrer(*this, [&](const NodoXml& x) {
        // Names compare case-insensitively, and the walk stops at the first match, which may be
        // this node itself.
        if (x.nombre.compare(n, Qt::CaseInsensitive) != 0)
            return true;
        encontrado = &x;
        return false;
    });
    return encontrado;
}

QString NodoXml::Texto(const QString& n) const
{
    const NodoXml* r = Buscar(n);
    return r ? r->texto.trimmed() : QString();
}

void NodoXml::Todos(const QString& n, std::vector<const NodoXml*>& salida) const
{
    recorrer(*this, [&](const NodoXml& x) {
        // Returning true on every node walks the whole subtree, so matches nested inside matches
        // are listed too.
        if (x.nombre.compare(n, Qt::CaseInsensitive) == 0)
            salida.push_back(&x);
        return true;
    });
}

NodoXml NodoXml::Leer(const QByteArray& xml, QString* error)
{
    QXmlStreamReader r(xml);
    NodoXml raiz;
    // Pointers to ancestors stay valid because only the innermost open element's hijos grows; each
    // ancestor's own vector is untouched while the element is open.
    std::vector<NodoXml*> pila;
    const auto fallar = [error](const QString& motivo) {
        if (error)
            *error = motivo;
        return NodoXml();
    };
    if (error)
        error->clear();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Checked before pushing, so at most 256 elements are open at once; a 257th nested
            // start element fails the whole read.
            if (pila.size() >= std::size_t(kProfundidadMaxima))
                return fallar(QStringLiteral("la respuesta anida mas de %1 elementos").arg(kProfundidadMaxima));
            if (pila.empty()) {
                raiz.nombre = r.name().toString();
                pila.push_back(&raiz);
            } else {
                // r.name() is the local name, so "soap:Fault" is stored as "Fault".
                pila.back()->hijos.emplace_back(r.name().toString());
                pila.push_back(&pila.back()->hijos.back());
            }
        } else if (r.isEndElement()) {
            if (!pila.empty())
                pila.pop_back();
        } else if (r.isCharacters() && !pila.empty()) {
            // Text chunks of one element are appended, and text on both sides of a child joins in
            // its parent's texto. Text outside the root is ignored.
            pila.back()->texto += r.text();
        }
    }
    if (r.hasError())
        return fallar(QStringLiteral("la respuesta no es XML valido (%1)").arg(r.errorString()));
    return raiz;
}

QString EscaparXml(const QString& texto)
{
    // Escapes &, <, > and ", so "a<b" becomes "a&lt;b".
    return texto.toHtmlEscaped();
}

} // namespace ModCuitAFIP
