#pragma once
// A small XML tree of a service's reply: elements by local name (namespaces
// dropped) with their text and children, enough to read SOAP replies.
#include <QByteArray>
#include <QString>
#include <vector>

namespace ModCuitAFIP {

struct NodoXml {
    QString nombre;
    QString texto;
    std::vector<NodoXml> hijos;

    // The first element of that local name in this subtree (depth first), itself
    // included; nullptr when none.
    const NodoXml* Buscar(const QString& nombre) const;
    // Its text, trimmed ("" when there is none).
    QString Texto(const QString& nombre) const;
    // Every element of that name in this subtree.
    void Todos(const QString& nombre, std::vector<const NodoXml*>& salida) const;

    // The document's root; an element named "" when the text is no XML.
    static NodoXml Leer(const QByteArray& xml);
};

// Text escaped for an XML element.
QString EscaparXml(const QString& texto);

} // namespace ModCuitAFIP
