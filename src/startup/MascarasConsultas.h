#pragma once
// The query-mask file "consultas.cvl": fixed records of 1202 bytes telling the
// lookups which fields to show for a table. This file holds the record format,
// the appending of records, the lookup settings the start-up prepares and the
// writer of the default masks.
#include <QByteArray>
#include <QString>
#include <functional>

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

    // The table name and the condition as the readers compare and use them: the
    // bytes 0 and 255 some editors leave as padding removed, then trimmed.
    QString TablaLimpia() const;
    QString WhereLimpio() const;
};

// What the lookup service takes from the start-up: the main connection's string,
// whether to use the mask file, and its full path.
struct AjustesConsulta {
    QString gConnString;
    bool gUsarMascarasConsultas = false;
    QString gRutaMascaraConsultas;
};
AjustesConsulta& gAjustesConsulta();

// The file a path names, found without regard to letter case in its folder (the
// file may have been copied as "CONSULTAS.CVL"); the path itself when no file of
// that name exists.
QString RutaSinDistinguirMayusculas(const QString& ruta);

// Reads the whole records of the mask file in order, handing each to `usar` until
// it returns true. False when the file does not exist (nothing is read). A partial
// record at the end is not read.
bool LeerMascarasConsultas(const QString& ruta, const std::function<bool(const RegistroMascaraConsulta&)>& usar);

namespace ModGlobal {

// Appends one record to the file at `ruta` (found without regard to letter case,
// created when missing) after the whole records already in it; a partial record at
// the end is overwritten. Another program appending at the same moment waits for
// the lock file next to it. Fails with a RuntimeError when the file cannot be written.
void AgregarMascaraConsulta(const QString& ruta, const RegistroMascaraConsulta& registro);

// Appends the eleven default masks to the file named by
// gAjustesConsulta().gRutaMascaraConsultas. Traps nothing.
void CrearMascarasConsultas();

} // namespace ModGlobal
