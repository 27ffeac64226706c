#pragma once
// The print library's program-wide object: it learns once, at start-up, the
// program folder in which the report templates live.
#include <QString>

class ImpresionCorvale {
public:
    // The program folder ending in a separator; a later call replaces it.
    void Inicializar(const QString& carpetaPrograma);

    bool Inicializado() const { return m_inicializado; }
    // The folder given to Inicializar, ending in exactly one "/" ("" before it).
    const QString& CarpetaPrograma() const { return m_carpeta; }

private:
    QString m_carpeta;
    bool m_inicializado = false;
};

// The program-wide instance, created on first use.
ImpresionCorvale& gImpresion();
