#pragma once
// The preview window: the report's pages one under the other, each drawn when
// the window shows it, with a button that sends them to the printer (or to a PDF
// file when the machine has none).
#include "platform/report/ReportLayout.h"
#include <QDialog>

class QScreen;

namespace report {

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(LaidOutReport report, QWidget* parent = nullptr);

    int pageCount() const { return int(m_report.pages.size()); }

private:
    void print();
    // As big as the pages ask, no bigger than the screen, and on it.
    void fitScreen(const QScreen* screen, const QSize& wanted);

    LaidOutReport m_report;
};

// Makes every report control of the program show "Por Pantalla" prints in this
// window (modal: the print returns when the operator closes it).
void installReportPreview();

} // namespace report
