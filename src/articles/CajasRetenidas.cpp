#include "CajasRetenidas.h"

namespace {

// The icons of a style: stop, question, exclamation, information.
constexpr int kIconos = ui::vbCritical | ui::vbQuestion | ui::vbInformation;

} // namespace

CajasRetenidas::CajasRetenidas() : m_anteriores(ui::installDialogs(this)), m_nivel(ui::NivelBombeo()) {}

CajasRetenidas::~CajasRetenidas()
{
    ui::installDialogs(m_anteriores);
}

void CajasRetenidas::Retener(const QString& texto, int estilo, const QString& titulo)
{
    if (!m_primera)
        m_primera = Rechazo(texto, ui::vbOKOnly | (estilo & kIconos), titulo);
}

int CajasRetenidas::message(const QString& text, int style, const QString& title)
{
    if (ajena())
        return m_anteriores->message(text, style, title);
    Retener(text, style, title);
    switch (ui::buttonsOf(style)) {
    case ui::vbOKCancel:
    case ui::vbYesNoCancel:
    case ui::vbRetryCancel: return ui::vbCancel;
    case ui::vbAbortRetryIgnore: return ui::vbAbort;
    case ui::vbYesNo: return ui::vbNo;
    default: return ui::vbOK;
    }
}

std::optional<QString> CajasRetenidas::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (ajena())
        return m_anteriores->input(prompt, title, defaultText);
    Retener(prompt, ui::vbOKOnly, title);
    return std::nullopt;
}

QString CajasRetenidas::openFile(const ui::FileRequest& request)
{
    if (ajena())
        return m_anteriores->openFile(request);
    Retener(request.title, ui::vbOKOnly, request.title);
    return QString();
}

QString CajasRetenidas::saveFile(const ui::FileRequest& request)
{
    if (ajena())
        return m_anteriores->saveFile(request);
    Retener(request.title, ui::vbOKOnly, request.title);
    return QString();
}
