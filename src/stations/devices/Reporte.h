#pragma once
// The report launcher every label and sheet of the station screens goes through.
// Each screen holds its own report control and launches on it; the caller sets
// the destination first, the launcher sets everything else and prints.
//
// Each setting is its own step, so a failing one (a log-on text that cannot be
// cut, a selection outside the grammar, a template that is missing) can be
// retried or skipped on its own in the Abort/Retry/Ignore box. The launcher never
// raises an error to its caller: the caller goes on as after a print. Where the
// pages went is the control's last outcome (on a machine without a printer, a
// PDF file in the output folder).
#include "platform/report/ReportControl.h"
#include <QString>
#include <optional>
#include <vector>

// A formula text the caller may leave out: an omitted one keeps what the control
// holds at its position, an empty one sets the position to the empty text.
using TextoOpcional = std::optional<QString>;

// NombreRep: a bare name (folder + name + ".rpt") or a path, taken as it is.
// orden: sort fields from position 0. Formula: the record selection.
// gConnString: the log-on text of the main report and of the sub-reports named
// in SR1..SR3 (blank names are passed over).
void Reporte(report::ReportControl& CrystalReport1, const QString& NombreRep, const std::vector<QString>& orden,
             const QString& Formula, const QString& gConnString, const TextoOpcional& TituloParametro = std::nullopt,
             const TextoOpcional& TituloParametro1 = std::nullopt, const TextoOpcional& TituloParametro2 = std::nullopt,
             const TextoOpcional& TituloParametro3 = std::nullopt, const TextoOpcional& TituloParametro4 = std::nullopt,
             const QString& SR1 = QString(), const QString& SR2 = QString(), const QString& SR3 = QString());

// Fills formula positions from PosInicial on with Formulas, in order. A failing
// one is reported (description alone) and the rest are not set.
void PrnOtrasFormulas(report::ReportControl& CrystalReport1, const std::vector<QString>& Formulas, short PosInicial = 0);

// The program's folder with its trailing separator, the folder the callers name
// their templates from (the control then reads them from its templates folder).
QString CarpetaSistema();
