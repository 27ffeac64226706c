/*
 * Runs a print from the control's stored settings. It loads the template from the templates folder
 * and parses the selection, the sort fields and the formula texts. Then it builds the query,
 * fetches the rows from a source, lays out the pages and sends them to the window, the printer or
 * a PDF. Setters keep the raw texts, and printReport parses them again each time.
 */
#include "ReportControl.h"
#include "FormulaText.h"
#include "ReportErrors.h"
#include "ReportFolders.h"
#include "ReportOutput.h"
#include "ReportQuery.h"

namespace report {

namespace {
// find() is used, so reading a position that was never set inserts nothing into the map.
QString textAt(const std::map<int, QString>& positions, int position)
{
    const auto it = positions.find(position);
    return it == positions.end() ? QString() : it->second;
}
}

// The text is stored before it is parsed. A text that throws is still kept, and printReport
// refuses it again.
void ReportControl::setSelectionFormula(const QString& text)
{
    m_selection = text;
    RecordSelection::parse(text);
}

void ReportControl::setFormula(int position, const QString& text)
{
    m_formulas[position] = text;
    FormulaText::parse(text);
}

QString ReportControl::formula(int position) const
{
    return textAt(m_formulas, position);
}

void ReportControl::setSortField(int position, const QString& text)
{
    m_sortFields[position] = text;
    SortField::parse(text);
}

QString ReportControl::sortField(int position) const
{
    return textAt(m_sortFields, position);
}

// A sub-report with no log-on setting gives a LogOn with all three pieces empty.
LogOn ReportControl::logOn(const QString& subreport) const
{
    const auto it = m_logOns.find(subreport);
    return it == m_logOns.end() ? LogOn() : it->second.logOn;
}

QString ReportControl::maskedConnectionText(const QString& subreport) const
{
    const auto it = m_logOns.find(subreport);
    return it == m_logOns.end() ? QString() : maskLogOnText(it->second.connection);
}

// m_last is reset first, so a print that throws leaves an empty outcome as the last one.
PrintOutcome ReportControl::printReport()
{
    m_last = PrintOutcome();
    if (m_reportFile.trimmed().isEmpty())
        fail(TemplateName, QStringLiteral("No se indicó el reporte a imprimir"));
    // Only the file name part of m_reportFile is looked up, and always in the templates folder.
    const ReportTemplate tpl = ReportTemplate::load(findTemplate(templatesFolder(), templateFileName(m_reportFile)));

    const RecordSelection selection = RecordSelection::parse(m_selection);
    std::vector<SortField> sort;
    // The map walks positions in ascending order, so sort fields apply in position order, and
    // blank positions are skipped.
    for (const auto& [position, text] : m_sortFields)
        if (auto field = SortField::parse(text))
            sort.push_back(*field);
    // The template's own order applies only when no position holds a field.
    if (sort.empty())
        sort = tpl.sortFields;

    // Names are keyed in upper case, so a caller's formula replaces the template's value whatever
    // its letter case.
    QHash<QString, QString> formulas;
    for (const auto& f : tpl.formulas)
        formulas.insert(f.name.toUpper(), f.value);
    for (const auto& [position, text] : m_formulas) {
        const auto f = FormulaText::parse(text);
        if (!f)
            continue;
        // A formula name the template does not have stops the print instead of being ignored.
        if (!tpl.formula(f->name))
            fail(FormulaInvalid, QStringLiteral("El reporte %1 no tiene la fórmula %2").arg(tpl.name, f->name));
        formulas.insert(f->name.toUpper(), f->value);
    }

    const ReportQuery query = buildReportQuery(tpl, selection, sort);
    // A source set with setSource is used first; otherwise the program's source is used.
    ReportSource* source = m_source ? m_source : programSource();
    if (!source)
        fail(DataFailed, QStringLiteral("El reporte %1 no tiene conexión con la base de datos").arg(tpl.name));
    RowSet rows;
    // Any std::exception from the fetch becomes DataFailed. Its description is masked because a
    // driver message may carry a connection text.
    try {
        rows = source->fetch(query.sql, query.parameters);
    } catch (const std::exception& e) {
        const RuntimeError error = RuntimeError::from(e);
        fail(DataFailed, QStringLiteral("El reporte %1 no pudo leer sus datos: %2")
                             .arg(tpl.name, maskLogOnText(error.Description())));
    }

    const LaidOutReport laidOut = layOutReport(tpl, rows, formulas, QDate::currentDate());
    PrintOutcome outcome;
    outcome.records = laidOut.records;
    outcome.pages = int(laidOut.pages.size());
    // With no pages nothing is written or shown, and output stays Nothing.
    if (laidOut.pages.empty()) {
        m_last = outcome;
        return outcome;
    }
    auto toNewFile = [&] {
        outcome.file = newOutputPdfPath(tpl.name);
        writePdf(laidOut, outcome.file);
        outcome.output = PrintOutcome::Output::File;
    };
    // When there is no preview window or no printer, the pages go to a new PDF, and a flag records
    // that the file took the place of the window or printer.
    switch (m_destination) {
    case Destination::Window:
        if (previewAvailable()) {
            showPreview(laidOut);
            outcome.output = PrintOutcome::Output::Window;
        } else {
            toNewFile();
            outcome.inPlaceOfWindow = true;
        }
        break;
    case Destination::Printer:
        if (printerAvailable()) {
            printOnPrinter(laidOut, m_copies);
            outcome.output = PrintOutcome::Output::Printer;
        } else {
            toNewFile();
            outcome.inPlaceOfPrinter = true;
        }
        break;
    case Destination::File:
        // A blank output file means a new file named after the template.
        if (m_outputFile.trimmed().isEmpty()) {
            toNewFile();
        } else {
            writePdf(laidOut, m_outputFile);
            outcome.file = m_outputFile;
            outcome.output = PrintOutcome::Output::File;
        }
        break;
    }
    m_last = outcome;
    return outcome;
}

} // namespace report
