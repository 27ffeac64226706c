#pragma once
// Lays a template's sections out over the records: which section goes on which
// page, at what place, with every value put into its text. The result is plain
// data in millimetres, painted the same way on a PDF, a printer or the preview.
#include "Barcode.h"
#include "ReportSource.h"
#include "ReportTemplate.h"
#include <QDate>
#include <QHash>

namespace report {

struct PageItem {
    LayoutItem::Kind kind = LayoutItem::Kind::Text;
    QRectF rect;          // mm on the page; a line runs from topLeft to bottomRight
    QString text;         // Text: what is printed; Barcode: the coded text
    TextStyle style;      // family and size already resolved
    double lineWidth = 0; // mm
    bool humanReadable = false;
    BarcodeBars bars;     // Barcode
};

struct LaidOutPage {
    std::vector<PageItem> items;
};

struct LaidOutReport {
    QString title;   // the template's file name
    QSizeF pageSize; // mm
    std::vector<LaidOutPage> pages;
    int records = 0;
};

// `formulas` holds every formula of the template by upper-case name, with the
// value to print. Throws DataFailed when the rows lack a column the template
// reads, OutputFailed when a barcode cannot be coded.
LaidOutReport layOutReport(const ReportTemplate& tpl, const RowSet& rows, const QHash<QString, QString>& formulas,
                           const QDate& today);

// A value as a text or field prints it: through the Format mask when there is
// one (a date kept as text is read as a date first), nothing for 0, Null or
// empty when `suppressZero`.
QString valueText(const Variant& value, const QString& mask, bool suppressZero);

} // namespace report
