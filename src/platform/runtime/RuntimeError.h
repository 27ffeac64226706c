#pragma once
// The error object every failing step throws: a number, a description and the
// source that raised it. Number 0 means "no error".
#include "ErroresEstandar.h"
#include <QString>
#include <exception>
#include <string>

class RuntimeError : public std::exception {
public:
    RuntimeError() = default;
    RuntimeError(long number, QString description, QString source = QString())
        : m_number(number), m_description(std::move(description)), m_source(std::move(source))
        , m_what(QStringLiteral("%1: %2").arg(m_number).arg(m_description).toStdString()) {}
    // A standard error, with the catalogue's text.
    explicit RuntimeError(ErrorEstandar numero, QString source = QString())
        : RuntimeError(long(numero), TextoErrorEstandar(numero), std::move(source)) {}

    // The same error, its description followed by ": " and what went wrong, e.g.
    // RuntimeError(ErrorEstandar::TiposNoCoinciden, fuente).ConDetalle("'x' no es un numero").
    RuntimeError ConDetalle(const QString& detalle) const
    {
        RuntimeError e(m_number, m_description + QStringLiteral(": ") + detalle, m_source);
        e.m_consecuencia = m_consecuencia;
        return e;
    }

    // The same error, marked as the mere consequence of a failure the program has
    // handled already (reading a recordset whose open failed): the failure was
    // told where it happened, so this one is logged but not asked about again.
    RuntimeError ComoConsecuencia() const
    {
        RuntimeError e(*this);
        e.m_consecuencia = true;
        return e;
    }
    bool Consecuencia() const { return m_consecuencia; }

    long Number() const { return m_number; }
    const QString& Description() const { return m_description; }
    const QString& Source() const { return m_source; }
    const char* what() const noexcept override { return m_what.c_str(); }

    // Turns anything a step may throw into an error object: an unknown failure
    // keeps its message and gets the generic number 5 (invalid call).
    static RuntimeError from(const std::exception& e, const QString& source = QString());

private:
    long m_number = 0;
    QString m_description;
    QString m_source;
    std::string m_what;
    bool m_consecuencia = false;
};

// Thrown by a step to leave its procedure normally (no error, no dialog).
struct LeaveProcedure {};
