#pragma once
// A small XML tree of a service's reply: elements by local name (namespaces
// dropped) with their text and children, enough to read SOAP replies.
//
// A reply comes from outside, so the tree is never walked by recursion: the
// reader refuses nesting deeper than kProfundidadMaxima, and searching and
// destroying a tree run over an explicit list of nodes.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace ModCuitAFIP {

struct NodoXml {
    // Far beyond any reply of the services (a dozen levels); a deeper one is refused.
    static constexpr int kProfundidadMaxima = 256;

    QString nombre;
    QString texto;
    std::vector<NodoXml> hijos;

    NodoXml() = default;
    explicit NodoXml(QString n) : nombre(std::move(n)) {}
    NodoXml(const NodoXml&) = default;
    NodoXml(NodoXml&&) noexcept = default;
    NodoXml& operator=(const NodoXml&) = default;
    NodoXml& operator=(NodoXml&&) noexcept = default;
    ~NodoXml();

    // The first element of that local name in this subtree (depth first), itself
    // included; nullptr when none.
    const NodoXml* Buscar(const QString& nombre) const;
    // Its text, trimmed ("" when there is none).
    QString Texto(const QString& nombre) const;
    // Every element of that name in this subtree, in document order.
    void Todos(const QString& nombre, std::vector<const NodoXml*>& salida) const;

    // The document's root; an element named "" when the text is no XML or nests
    // deeper than kProfundidadMaxima. `error`, when given, receives why ("" when read).
    static NodoXml Leer(const QByteArray& xml, QString* error = nullptr);
};

// Text escaped for an XML element.
QString EscaparXml(const QString& texto);

} // namespace ModCuitAFIP
