#pragma once
// The report control each screen holds for its labels and sheets. Callers set
// its settings (template, record selection, formula texts, sort fields, log-on,
// destination) and start the print; like any control it keeps every setting
// until it is set again, so a later print reuses what an earlier one left.
//
// The print reads through the program's own connection (a ReportSource); the
// log-on pieces are kept with the control but never shown: masked() texts only.
// Every failure is a RuntimeError with a number of ReportErrors.h.
#include "LogOnText.h"
#include "ReportSource.h"
#include <QString>
#include <map>

namespace report {

enum class Destination { Window = 0, Printer = 1, File = 2 };

struct PrintOutcome {
    enum class Output { Nothing, Window, Printer, File };
    Output output = Output::Nothing; // Nothing: no record, and the template prints no empty page
    QString file;                    // the PDF written: File, or in place of the printer or window
    bool inPlaceOfPrinter = false;   // no printer on this machine: the pages went to `file`
    bool inPlaceOfWindow = false;    // no preview window in this program: the pages went to `file`
    int pages = 0;
    int records = 0;
};

class ReportControl {
public:
    // The template: its file name, or any path ending in it (only the name is
    // used; templates are always read from the templates folder).
    void setReportFile(const QString& nameOrPath) { m_reportFile = nameOrPath; }
    QString reportFile() const { return m_reportFile; }

    // Record selection: {Table.Field} = value [and ...]. A text outside the
    // grammar is kept, so the print refuses it too, and raises SelectionInvalid.
    void setSelectionFormula(const QString& text);
    QString selectionFormula() const { return m_selection; }

    // Formula texts NAME='value' by position; blank leaves the template's value.
    void setFormula(int position, const QString& text);
    QString formula(int position) const;

    // Sort fields [+|-]{Table.Field} by position; blank positions are skipped.
    // When any position holds a field, they replace the template's own order.
    void setSortField(int position, const QString& text);
    QString sortField(int position) const;

    // Log-on settings address the report named here: "" the main report, else
    // one of its sub-reports.
    void setSubreport(const QString& name) { m_subreport = name; }
    QString subreport() const { return m_subreport; }
    void setConnectionText(const QString& text) { m_logOns[m_subreport].connection = text; }
    void setLogOnDataSource(const QString& text) { m_logOns[m_subreport].logOn.dataSource = text; }
    void setLogOnUser(const QString& text) { m_logOns[m_subreport].logOn.user = text; }
    void setLogOnPassword(const QString& text) { m_logOns[m_subreport].logOn.password = text; }
    // The log-on of a report as far as it was set, and its connection text masked.
    LogOn logOn(const QString& subreport = QString()) const;
    QString maskedConnectionText(const QString& subreport = QString()) const;

    void setDestination(Destination d) { m_destination = d; }
    Destination destination() const { return m_destination; }
    void setOutputFile(const QString& path) { m_outputFile = path; } // File destination; "" = a new file in the output folder
    QString outputFile() const { return m_outputFile; }
    void setCopies(int copies) { m_copies = copies; }
    int copies() const { return m_copies; }

    // The records come from this source; without one, from the program's (ReportSource.h).
    void setSource(ReportSource* source) { m_source = source; }

    // Prints, previews or writes the report as set. Returns where it went.
    PrintOutcome printReport();
    const PrintOutcome& lastOutcome() const { return m_last; }

private:
    struct LogOnSetting {
        QString connection;
        LogOn logOn;
    };

    QString m_reportFile;
    QString m_selection;
    std::map<int, QString> m_formulas;
    std::map<int, QString> m_sortFields;
    QString m_subreport;
    std::map<QString, LogOnSetting> m_logOns;
    Destination m_destination = Destination::Printer;
    QString m_outputFile;
    int m_copies = 1;
    ReportSource* m_source = nullptr;
    PrintOutcome m_last;
};

} // namespace report
