/*
 * Sends a laid-out report to a PDF file, to the default printer, or to an installed preview
 * function. The PDF and printer paths share paintAll, which paints each page through paintPage.
 * paintAll scales by dots per millimetre, taken from the device's resolution. The page size comes
 * exactly from the report and the margins are set to zero, so millimetre positions map straight
 * onto the paper. The preview is a function held in a function-local static, swapped by
 * installPreviewPresenter and called by showPreview.
 */
#include "ReportOutput.h"
#include "PagePainter.h"
#include "ReportErrors.h"
#include "ReportFolders.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

// Built on first use and shared by every call; an empty function means no preview is installed.
PreviewPresenter& presenter()
{
    static PreviewPresenter installed;
    return installed;
}

QPageSize pageSizeOf(const LaidOutReport& report)
{
    return QPageSize(report.pageSize, QPageSize::Millimeter, report.title, QPageSize::ExactMatch);
}

// Paints every page on a device that is already set up; false when the device refuses.
bool paintAll(QPagedPaintDevice& device, const LaidOutReport& report, double dotsPerMm)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        // newPage is called only between pages, so a one-page report makes exactly one page; a
        // report with no pages paints nothing.
        if (i > 0 && !device.newPage())
            return false;
        paintPage(painter, report.pages[i], dotsPerMm);
    }
    return painter.end();
}

} // namespace

void writePdf(const LaidOutReport& report, const QString& path)
{
    QPdfWriter writer(path);
    // At 600 dots per inch the painting scale is 600 / 25.4, about 23.6 dots per millimetre.
    writer.setResolution(600);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("EntradaCuarteo"));
    writer.setPageSize(pageSizeOf(report));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The file check also fails a write that painted without error but left no file at the path.
    if (!paintAll(writer, report, writer.resolution() / 25.4) || !QFileInfo(path).isFile())
        fail(OutputFailed, QStringLiteral("No se pudo escribir el archivo %1").arg(QDir::toNativeSeparators(path)));
}

QString newOutputPdfPath(const QString& templateName)
{
    const QString folder = outputFolder();
    if (!QDir().mkpath(folder))
        fail(OutputFailed, QStringLiteral("No se pudo crear la carpeta de salida %1").arg(QDir::toNativeSeparators(folder)));
    // The name is the template's file name without its extension, followed by the current date and
    // time to the second.
    const QString base = QFileInfo(templateName).completeBaseName() + QLatin1Char('_')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    // A taken name gets a counter starting at 2, such as "base-2.pdf" and then "base-3.pdf", until
    // a name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
    return path;
}

bool printerAvailable()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

void printOnPrinter(const LaidOutReport& report, int copies)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        fail(OutputFailed, QStringLiteral("No hay impresora instalada"));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(report));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // A copy count below one is raised to one.
    printer.setCopyCount(std::max(1, copies));
    if (!paintAll(printer, report, printer.resolution() / 25.4))
        fail(OutputFailed, QStringLiteral("La impresora %1 no aceptó el reporte %2").arg(info.printerName(), report.title));
}

PreviewPresenter installPreviewPresenter(PreviewPresenter p)
{
    // The current presenter is moved out before the new one is stored, so the caller gets it back
    // intact and can reinstall it later.
    PreviewPresenter before = std::move(presenter());
    presenter() = std::move(p);
    return before;
}

bool previewAvailable()
{
    return bool(presenter());
}

void showPreview(const LaidOutReport& report)
{
    if (!presenter())
        fail(OutputFailed, QStringLiteral("No hay ventana de vista previa"));
    presenter()(report);
}

} // namespace report
