#pragma once
// The three places a laid-out report goes: a PDF file, the printer, or the
// preview window. The preview lives in the widgets library and is installed by
// the program; without it (and without a printer) the pages go to a PDF file in
// the output folder, and the caller is told which.
#include "ReportLayout.h"
#include <functional>

namespace report {

// Writes every page; throws OutputFailed when the file cannot be written.
void writePdf(const LaidOutReport& report, const QString& path);

// A new file name in the output folder (created when missing) for the report:
// its template name, the date and time, and a number when that name is taken.
QString newOutputPdfPath(const QString& templateName);

// The default printer, when the machine has one.
bool printerAvailable();
// Prints on the default printer; throws OutputFailed when it refuses the job.
void printOnPrinter(const LaidOutReport& report, int copies);

// The preview window, installed by the program (platform_report_widgets);
// returns the one installed before. A presenter shows the pages and returns
// when the window is closed.
using PreviewPresenter = std::function<void(const LaidOutReport&)>;
PreviewPresenter installPreviewPresenter(PreviewPresenter presenter);
bool previewAvailable();
void showPreview(const LaidOutReport& report);

} // namespace report
