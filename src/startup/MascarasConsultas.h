#pragma once
// The query-mask file "consultas.cvl": fixed records of 1202 bytes telling the
// lookups which fields to show for a table. This file holds the record format,
// the appending of records, the lookup settings the start-up prepares and the
// writer of the default masks.
#include <QByteArray>
#include <QString>

// One record: name (100), table (100), field list (500, "|A|B|"), fixed condition
// (500), then CR LF. Texts are single-byte, left-aligned and padded with blanks;
// a longer text is cut.
struct RegistroMascaraConsulta {
    static constexpr int kLargo = 1202;
    QString Nombre;
    QString Tabla;
    QString Campos;
    QString Where;

    QByteArray aBytes() const;
    // The fields as stored (not trimmed); false when `bytes` is not one whole record.
    static bool desdeBytes(const QByteArray& bytes, RegistroMascaraConsulta& registro);
};

// What the lookup service takes from the start-up: the main connection's string,
// whether to use the mask file, and its full path.
struct AjustesConsulta {
    QString gConnString;
    bool gUsarMascarasConsultas = false;
    QString gRutaMascaraConsultas;
};
AjustesConsulta& gAjustesConsulta();

namespace ModGlobal {

// Appends one record to the file at `ruta` (created when missing) after the whole
// records already in it; a partial record at the end is overwritten. Fails with a
// RuntimeError when the file cannot be written.
void AgregarMascaraConsulta(const QString& ruta, const RegistroMascaraConsulta& registro);

// Appends the eleven default masks to the file named by
// gAjustesConsulta().gRutaMascaraConsultas. Traps nothing.
void CrearMascarasConsultas();

} // namespace ModGlobal
