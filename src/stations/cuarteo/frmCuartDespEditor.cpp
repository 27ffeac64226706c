// The grid's in-cell editor `txtEdit` and the grid's own keys: in edit mode the
// weight and the remark of a recorded row are corrected in place, and rows are
// inserted or removed; "Confirmar Modificacion" stores the result.
#include "frmCuartDesp.h"
#include "controls/EditorCelda.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kColumnaKg = 2;
constexpr int kColumnaObservaciones = 10;
constexpr int kLargoObservaciones = 255; // the stored remark's size

// The editor opens on the weight and the remark only: the row identity is the
// key of every change and is never typed.
bool columnaEditable(int columna)
{
    return columna == kColumnaKg || columna == kColumnaObservaciones;
}

// Error 5 (a control that cannot take the focus ...) is passed over; any other
// failure asks the connection object's dialog.
ErrorHandler manejadorEditor(const QString& rutina)
{
    return [rutina](const RuntimeError& e) {
        return e.Number() == 5 ? int(Answer::Ignore) : gDB().TratamientoErrores(e, 18, rutina);
    };
}

bool esTeclaConfirmar(int codigo)
{
    return codigo != 0 && gAyudanteCampos().EsTeclaConfirmar(codigo);
}

// Hands the grid's, the editor's and the confirm button's events to the screen's
// handlers, with the classic key codes.
class EventosGrilla : public QObject {
public:
    EventosGrilla(frmCuartDesp* pantalla, const QString& nombre) : QObject(pantalla), m_p(pantalla)
    {
        setObjectName(nombre);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == m_p->MSFlexGrid5)
            return grilla(evento);
        if (objeto == m_p->txtEdit)
            return editor(evento);
        if (objeto == m_p->CmdAgregar && evento->type() == QEvent::KeyPress)
            return botonConfirmar(static_cast<QKeyEvent*>(evento));
        return false;
    }

private:
    bool grilla(QEvent* evento)
    {
        if (evento->type() == QEvent::FocusIn && kit::FocoDelOperador(evento))
            m_p->MSFlexGrid5_GotFocus();
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F5)
            return false; // the screen's lookup key, seen by the screen first
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab)
            return false; // Tab leaves the grid, as it leaves every control
        // Arrows and paging move the current cell as usual; a typed character
        // opens the cell editor and goes no further.
        const bool caracter = tecla->text().size() == 1;
        kit::EntregarTecla(tecla, nullptr, [this](int codigo, int shift) { m_p->MSFlexGrid5_KeyDown(codigo, shift); },
                           [this](int& c) { m_p->MSFlexGrid5_KeyPress(c); });
        return caracter;
    }

    bool editor(QEvent* evento)
    {
        if (evento->type() == QEvent::FocusIn && kit::FocoDelOperador(evento))
            m_p->txtEdit_GotFocus();
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F5)
            return false;
        if (kit::EntregarTecla(tecla, m_p->txtEdit, [this](int codigo, int shift) { m_p->txtEdit_KeyDown(codigo, shift); },
                               [this](int& c) { m_p->txtEdit_KeyPress(c); }))
            return true;
        // Enter, Esc, Up and Down have done their work; the box adds nothing.
        return esTeclaConfirmar(teclas::desdeQt(tecla->key()));
    }

    bool botonConfirmar(QKeyEvent* tecla)
    {
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            m_p->CmdAgregar->click();
            return true;
        }
        if (tecla->text().size() != 1 || tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab)
            return false; // Tab moves through the screen as everywhere
        m_p->CmdAgregar_KeyPress(kit::CaracterDe(tecla));
        return true;
    }

    frmCuartDesp* m_p;
};

} // namespace

void frmCuartDesp::conectarGrilla()
{
    auto* eventos = new EventosGrilla(this, kFiltroPantalla);
    for (QObject* o : std::initializer_list<QObject*>{MSFlexGrid5, txtEdit, CmdAgregar})
        o->installEventFilter(eventos);
    connect(MSFlexGrid5, &GrillaFlex::Click, this, [this] {
        // The release that ends a double-click is no click of its own: the editor
        // it opened stays open.
        if (!txtEdit->isVisible())
            atender([this] { MSFlexGrid5_Click(); });
    });
    connect(MSFlexGrid5, &GrillaFlex::cellDoubleClicked, this, [this] { MSFlexGrid5_DblClick(); });
    connect(MSFlexGrid5, &GrillaFlex::currentCellChanged, this,
            [this](int, int, int filaAnterior, int columnaAnterior) {
                if (filaAnterior >= 0)
                    MSFlexGrid5_LeaveCell(filaAnterior + 1, columnaAnterior);
            });
    // The grid is set up anew, its headings written, on every reset and load:
    // rows removed before, and a cell still being edited, belong to a grid no
    // longer shown.
    connect(MSFlexGrid5->model(), &QAbstractItemModel::headerDataChanged, this, [this] {
        m_filasQuitadas.clear();
        cerrarEditor(0, 0, false);
        m_grillaModificada = false;
    });
    conectarAtendidos({
        {CmdBorrarCuarteo, [this] { CmdBorrarCuarteo_Click(); }},
        {cmdConfirmar, [this] { cmdConfirmar_Click(); }},
    });
    m_editorCelda = std::make_unique<EditorCelda>(*MSFlexGrid5, *txtEdit);
}

void frmCuartDesp::TextPropiedades(QLineEdit* Texto, int Columna)
{
    if (Texto->objectName().trimmed().compare(QStringLiteral("TxtEdit"), Qt::CaseInsensitive) != 0)
        return;
    // Each column is validated as its own field: the weight against the limits,
    // the remark only for its stored size.
    Texto->setProperty(arreglo::kCampoDatos, Columna == kColumnaKg ? QStringLiteral("kgP") : QString());
    Texto->setProperty("Tag", QString());
    Texto->setMaxLength(Columna == kColumnaObservaciones ? kLargoObservaciones : 32767);
}

void frmCuartDesp::MsflexGridEdt(GrillaFlex* MsFlexGrid, QLineEdit* Edt, int KeyAscii)
{
    runSteps(ErrorMode::Dialog, manejadorEditor(QStringLiteral("MSFLEXGRIDEDT")), {
        [&] {
            if (!Edita || !columnaEditable(MsFlexGrid->Col()))
                throw LeaveProcedure{};
        },
        [&] {
            if (filaEmpacada(MsFlexGrid->Row()))
                throw LeaveProcedure{};
        },
        [&] { m_editorCelda->ubicar(); },
        [&] { TextPropiedades(Edt, MsFlexGrid->Col()); },
        [&] { m_editorCelda->sembrar(KeyAscii); },
        [&] { MsFlexGrid->MostrarCeldaCortada(); },
        [&] { Edt->setFocus(); },
    });
}

void frmCuartDesp::EditKeyCode(GrillaFlex* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift)
{
    (void)Shift;
    (void)MsFlexGrid; // the grid and editor are always this screen's MSFlexGrid5 and txtEdit
    (void)Edt;
    runSteps(ErrorMode::Dialog, manejadorEditor(QStringLiteral("EditKeyCode")), m_editorCelda->pasosTecla(KeyCode));
}

void frmCuartDesp::MsflexKey(GrillaFlex* MsFlexGrid, int KeyCode)
{
    // Outside edit mode the grid lists what is recorded: a row removed there
    // would look deleted while it stays in the database.
    if (!Edita || (KeyCode != teclas::vbKeyInsert && KeyCode != teclas::vbKeyDelete))
        return;
    runSteps(ErrorMode::Dialog, gDB().ManejadorTratamientoErrores(QStringLiteral("MSFlexGrid1_KeyDown")), {[&] {
        const int fila = MsFlexGrid->Row();
        if (KeyCode == teclas::vbKeyInsert) {
            MsFlexGrid->insertRow(fila); // table rows count from 0: this is grid row fila + 1
            for (int c = 0; c < MsFlexGrid->Cols(); ++c)
                MsFlexGrid->setTextMatrix(fila + 1, c, QString());
            m_grillaModificada = true;
            return;
        }
        if (MsFlexGrid->Rows() <= 2)
            return; // the heading and one row: nothing is removed
        if (filaEmpacada(fila)) {
            avisarPiezaEmpacada(fila, QStringLiteral("eliminar"));
            return;
        }
        qint64 id = 0;
        if (idDeFila(fila, &id))
            m_filasQuitadas.push_back(id);
        MsFlexGrid->removeRow(fila - 1);
        m_grillaModificada = true;
    }});
}

void frmCuartDesp::cerrarEditor(int fila, int columna, bool copiar)
{
    const bool celda = fila > 0 && fila < MSFlexGrid5->Rows();
    const QString antes = celda ? MSFlexGrid5->TextMatrix(fila, columna) : QString();
    m_editorCelda->cerrar(fila, columna, copiar, [&] {
        TextPropiedades(txtEdit, columna);
        CampoValida(txtEdit);
        return !CampoInvalido;
    });
    if (copiar && celda && fila < MSFlexGrid5->Rows() && MSFlexGrid5->TextMatrix(fila, columna) != antes)
        m_grillaModificada = true;
}

void frmCuartDesp::MSFlexGrid5_DblClick()
{
    MsflexGridEdt(MSFlexGrid5, txtEdit, 32);
}

void frmCuartDesp::MSFlexGrid5_KeyPress(int KeyAscii)
{
    MsflexGridEdt(MSFlexGrid5, txtEdit, KeyAscii);
}

void frmCuartDesp::MSFlexGrid5_KeyDown(int KeyCode, int Shift)
{
    (void)Shift;
    CampoActivo = txtEdit;
    TextPropiedades(txtEdit, MSFlexGrid5->Col());
    MsflexKey(MSFlexGrid5, KeyCode);
}

void frmCuartDesp::MSFlexGrid5_GotFocus()
{
    runSteps(ErrorMode::Skip, {}, {
        [&] { CampoActivo = txtEdit; },
        [&] { TextPropiedades(txtEdit, MSFlexGrid5->Col()); },
        [&] {
            if (!m_editorCelda->cerrando())
                cerrarEditor(MSFlexGrid5->Row(), MSFlexGrid5->Col(), true);
        },
    });
}

void frmCuartDesp::MSFlexGrid5_LeaveCell(int fila, int columna)
{
    if (!m_editorCelda->cerrando())
        cerrarEditor(fila, columna, true);
}

void frmCuartDesp::txtEdit_GotFocus()
{
    CampoActivo = txtEdit;
    TextPropiedades(txtEdit, MSFlexGrid5->Col());
}

void frmCuartDesp::txtEdit_KeyPress(int& KeyAscii)
{
    // On the weight "," and "." both show as the decimal separator; a second
    // one stays, so the weight's validation refuses the text instead of the key
    // turning it into another number ("6.5.1" is no 6,51). The remark takes
    // every character as typed.
    if (MSFlexGrid5->Col() == kColumnaKg && (KeyAscii == ',' || KeyAscii == '.'))
        KeyAscii = gAyudanteCampos().SeparadorDecimal().at(0).unicode();
    if (KeyAscii == teclas::vbKeyReturn)
        KeyAscii = 0; // neither a beep nor a line break
}

void frmCuartDesp::txtEdit_KeyDown(int KeyCode, int Shift)
{
    (void)Shift;
    if (!esTeclaConfirmar(KeyCode))
        return;
    // Esc drops the text, so there is nothing to validate.
    if (KeyCode != teclas::vbKeyEscape) {
        CampoValida(txtEdit);
        if (CampoInvalido)
            return;
    }
    EditKeyCode(MSFlexGrid5, txtEdit, KeyCode, 0);
}
