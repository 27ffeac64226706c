#pragma once
// Error numbers the report control raises. Every failure of a print is one of
// these, thrown as a RuntimeError, so the launcher's Abort/Retry/Ignore box shows
// a number and a description the operator can pass on.
#include "platform/runtime/RuntimeError.h"

namespace report {

enum ErrorNumber : long {
    TemplateNotFound = 20504,  // no template of that name in the templates folder
    TemplateName = 20505,      // the name is not a plain file name
    TemplateInvalid = 20520,   // the template file does not follow the format
    SelectionInvalid = 20515,  // record selection or sort field outside the grammar
    FormulaInvalid = 20516,    // a formula text that is not NAME='value', or unknown name
    LogOnInvalid = 20526,      // a log-on text that cannot be cut into its pieces
    DataFailed = 20599,        // the report's query failed or returned unusable columns
    OutputFailed = 20545       // the printer or the PDF file could not be written
};

[[noreturn]] void fail(ErrorNumber number, const QString& description);

} // namespace report
