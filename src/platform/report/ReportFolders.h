#pragma once
// Where templates are read from and where files in place of a print are written.
// A template is always a file of the templates folder: a name from outside (a
// setting, a field, a caller's path) can never reach another folder.
#include <QString>

namespace report {

QString templatesFolder(); // STATION_REPORTS_DIR, else "reports" in the program folder
QString outputFolder();    // STATION_OUTPUT_DIR, else "salida" in the program folder

// A plain file name: not empty, no "/" "\" ":", no "..", no control characters.
bool isPlainTemplateName(const QString& name);

// The file name part of a name or path ("C:\prog\RP_TROPA_CUARTEO.RPT" gives
// "RP_TROPA_CUARTEO.RPT"): the callers name templates by the program folder
// followed by the file name, and the folder is not ours to follow.
QString templateFileName(const QString& nameOrPath);

// The template file `name` in `folder`, its letter case ignored. Throws
// TemplateName for a name that is not plain, TemplateNotFound when absent.
QString findTemplate(const QString& folder, const QString& name);

} // namespace report
