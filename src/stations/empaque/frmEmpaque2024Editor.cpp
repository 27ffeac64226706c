// The box grid's cell editor `txtEdit`, in edit mode only: the weight (2), the
// remark (10) and the pieces (11) of a box are corrected in place, never on a box
// another document took; "Confirmar Modificacion" writes them back.
#include "frmEmpaque2024.h"
#include "controls/EditorCelda.h"
#include "controls/GrillaFlex.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include "platform/ui/Dialogs.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int kColPeso = 2;
constexpr int kColObservaciones = 10;
constexpr int kColPiezas = 11;

} // namespace

void frmEmpaque2024::TextPropiedades(QLineEdit* Texto, int Columna)
{
    // The weight column is validated as the weight field; the others by abrir's rules.
    if (Columna == kColPeso) {
        Texto->setProperty(arreglo::kCampoDatos, QStringLiteral("kgP"));
        Texto->setProperty("Tag", QString());
    }
    Texto->setMaxLength(Columna == kColObservaciones ? 255 : 32767);
}

void frmEmpaque2024::MsflexGridEdt(int KeyAscii)
{
    const int columna = MSFlexGrid5->Col();
    const bool abierta = columna == kColPeso || columna == kColObservaciones || columna == kColPiezas;
    if (!Edita || !abierta || MSFlexGrid5->Row() < 1 || !MSFlexGrid5->TextMatrix(MSFlexGrid5->Row(), 6).trimmed().isEmpty())
        return;
    m_editorCelda->ubicar();
    TextPropiedades(txtEdit, columna);
    m_editorCelda->sembrar(KeyAscii);
    MSFlexGrid5->MostrarCeldaCortada();
    txtEdit->setFocus();
}

bool frmEmpaque2024::celdaValida(int columna)
{
    if (columna == kColPeso) {
        CampoValida(txtEdit);
        return !ErrorValidacion;
    }
    if (columna == kColPiezas)
        if (const std::optional<Rechazo> no = RegistroPesada::AvisoBultos(txtEdit->text())) {
            // The box's pieces as the recording refuses them.
            ui::MsgBox(no->texto, ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso al operador..."));
            txtEdit->setFocus();
            return false;
        }
    return true;
}

bool frmEmpaque2024::teclaEditor(QObject* objeto, QKeyEvent* tecla)
{
    if (objeto == MSFlexGrid5 && Edita && (tecla->key() == Qt::Key_Insert || tecla->key() == Qt::Key_Delete)) {
        // Edit mode: Insert adds an empty row below; Delete takes a box off the
        // grid (deleted by the write-back), never a box a document took.
        const int fila = MSFlexGrid5->Row();
        if (tecla->key() == Qt::Key_Insert) {
            MSFlexGrid5->insertRow(fila);
        } else if (MSFlexGrid5->Rows() > 2 && fila >= 1 && MSFlexGrid5->TextMatrix(fila, 6).trimmed().isEmpty()) {
            qint64 id = 0;
            if (parseWholeNumber(MSFlexGrid5->TextMatrix(fila, 9), &id) && id > 0)
                m_cajasQuitadas.push_back(id);
            MSFlexGrid5->removeRow(fila - 1);
        }
        return true;
    }
    if (objeto == MSFlexGrid5) {
        // A typed character or Enter opens the editor on the current cell.
        const int caracter = kit::CaracterDe(tecla);
        if (tecla->key() == Qt::Key_F5 || caracter <= 0 || tecla->key() == Qt::Key_Tab)
            return false;
        MsflexGridEdt(caracter == teclas::vbKeyReturn ? 0 : caracter);
        return txtEdit->isVisible();
    }
    const int codigo = teclas::desdeQt(tecla->key());
    if (codigo != teclas::vbKeyReturn && codigo != teclas::vbKeyEscape && codigo != teclas::vbKeyUp
        && codigo != teclas::vbKeyDown)
        return false;
    const int fila = MSFlexGrid5->Row(), columna = MSFlexGrid5->Col();
    if (codigo != teclas::vbKeyEscape && !celdaValida(columna))
        return true; // the editor keeps the refused text and the focus
    m_editorCelda->cerrar(fila, columna, codigo != teclas::vbKeyEscape, [] { return true; });
    runSteps(ErrorMode::Skip, {}, m_editorCelda->pasosTecla(codigo));
    return true;
}
