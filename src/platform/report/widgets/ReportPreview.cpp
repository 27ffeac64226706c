/*
 * Shows a laid-out report in a modal dialog. The constructor keeps its own copy of the report and
 * builds one fixed-size PaginaPrevia frame per page inside a scroll area. It then sizes and
 * centres the window on the screen. Each frame refers to that copy and paints its page through
 * paintPage only when Qt asks it to paint. installReportPreview registers a presenter that opens
 * this window for a report and blocks until the operator closes it.
 */
#include "ReportPreview.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportOutput.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QVBoxLayout>

namespace report {

namespace {

// One page of the preview at its real size on the screen, drawn when the window
// shows it (a run of labels has as many pages as labels: none is drawn ahead, and
// none is kept as a picture).
class PaginaPrevia final : public QFrame {
public:
    PaginaPrevia(const LaidOutReport& report, std::size_t pagina, double puntosPorMm)
        : m_report(report), m_pagina(pagina), m_puntosPorMm(puntosPorMm)
    {
        setObjectName(QStringLiteral("pagina%1").arg(pagina + 1));
        setFrameShape(QFrame::Box);
        // Pixels are millimetres times dots per millimetre: a 210 mm page at 96 dpi (3.78 dots/mm)
        // is 794 pixels wide. The floor of 1 keeps an empty page visible.
        const QSize papel(std::max(1, qRound(report.pageSize.width() * puntosPorMm)),
                          std::max(1, qRound(report.pageSize.height() * puntosPorMm)));
        // The frame border is added on both sides, so contentsRect is exactly the paper.
        setFixedSize(papel + QSize(2 * frameWidth(), 2 * frameWidth()));
    }

protected:
    void paintEvent(QPaintEvent* evento) override
    {
        QFrame::paintEvent(evento);
        QPainter pintor(this);
        const QRect papel = contentsRect();
        pintor.fillRect(papel, Qt::white);
        // Clipping and translating let paintPage draw from the paper's corner without spilling
        // over the border.
        pintor.setClipRect(papel);
        pintor.translate(papel.topLeft());
        // A frame whose index is past the pages paints blank paper only.
        if (m_pagina < m_report.pages.size())
            paintPage(pintor, m_report.pages[m_pagina], m_puntosPorMm);
    }

private:
    // Bound to ReportPreview::m_report, not to the report the caller passed in.
    const LaidOutReport& m_report; // the window's own copy
    std::size_t m_pagina;
    double m_puntosPorMm;
};

} // namespace

ReportPreview::ReportPreview(LaidOutReport report, QWidget* parent)
    : QDialog(parent), m_report(std::move(report))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Vista previa - %1").arg(m_report.title));

    // The pages at their real size on the screen the window opens on.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Logical dots per inch divided by 25.4 gives dots per millimetre. Without a screen, 96 dpi is
    // assumed.
    const double dotsPerMm = (screen ? screen->logicalDotsPerInch() : 96.0) / 25.4;
    auto* pages = new QWidget;
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setAlignment(Qt::AlignHCenter);
    // The frames get the member m_report, because the constructor's parameter has already been
    // moved from.
    for (std::size_t i = 0; i < m_report.pages.size(); ++i)
        pagesLayout->addWidget(new PaginaPrevia(m_report, i, dotsPerMm));
    auto* scroll = new QScrollArea;
    scroll->setWidget(pages);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);

    auto* buttons = new QDialogButtonBox;
    auto* print = buttons->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("cmdImprimir"));
    auto* close = buttons->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdCerrar"));
    connect(print, &QPushButton::clicked, this, &ReportPreview::print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // The size wanted is the pages' size hint plus a 60-pixel margin each way and the height of
    // the button row.
    fitScreen(screen, pages->sizeHint() + QSize(60, buttons->sizeHint().height() + 60));
}

void ReportPreview::fitScreen(const QScreen* screen, const QSize& wanted)
{
    if (!screen) {
        resize(std::min(1000, wanted.width()), std::min(700, wanted.height()));
        return;
    }
    // Room for the window's frame, which the window manager adds outside: the
    // buttons stay on the screen however tall the pages are.
    const QRect area = screen->availableGeometry();
    // Width is capped at 1000 and at the screen width less 16. Height is capped at the screen
    // height less 48: an area 1080 pixels high allows at most 1032.
    const QSize size(std::min({1000, wanted.width(), area.width() - 16}), std::min(wanted.height(), area.height() - 48));
    resize(size);
    // Centred horizontally, and vertically within the area less the frame allowance, never above
    // its top.
    move(area.left() + (area.width() - size.width()) / 2, area.top() + std::max(0, (area.height() - 48 - size.height()) / 2));
}

void ReportPreview::print()
{
    try {
        if (printerAvailable()) {
            // Sends a single copy.
            printOnPrinter(m_report, 1);
            return;
        }
        const QString path = newOutputPdfPath(m_report.title);
        writePdf(m_report, path);
        ui::MsgBox(QStringLiteral("No hay impresora instalada. El reporte se guardó en %1")
                       .arg(QDir::toNativeSeparators(path)),
                   ui::vbInformation, QStringLiteral("Aviso al operador"));
    } catch (const RuntimeError& e) {
        ui::MsgBox(e.Description(), ui::vbCritical, QStringLiteral("Aviso al operador"));
    }
}

void installReportPreview()
{
    installPreviewPresenter([](const LaidOutReport& report) {
        // The active window as parent puts the preview on the operator's screen. exec blocks until
        // it closes.
        ReportPreview preview(report, QApplication::activeWindow());
        preview.exec();
    });
}

} // namespace report
