#include "AyudanteCampos.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

AyudanteCampos& gAyudanteCampos()
{
    static AyudanteCampos instancia;
    return instancia;
}

int AyudanteCampos::campoPorNombre(const QString& nombre, const std::vector<QObject*>& controles) const
{
    const QString buscado = nombre.trimmed();
    for (int i = 0; i < int(controles.size()); ++i) {
        const QObject* c = controles[size_t(i)];
        if (c && arreglo::campoDeDatos(c).trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            return arreglo::indiceDe(c, i);
    }
    return -1;
}

namespace {
void mostrarValor(QObject* control, const Variant& valor)
{
    const QString texto = gUtilidades().ValorATexto(valor);
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(texto);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->setPlainText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(texto);
    else if (auto* b = qobject_cast<QAbstractButton*>(control); b && b->isCheckable())
        b->setChecked(!valor.isNull() && valor.toBool());
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int i = combo->findText(texto);
        if (i >= 0)
            combo->setCurrentIndex(i);
        else if (combo->isEditable())
            combo->setEditText(texto);
        else
            combo->setCurrentIndex(-1);
    } else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(texto);
    else
        control->setProperty("text", texto);
}
}

void AyudanteCampos::cargarCampos(const std::vector<QObject*>& controles, const FilaCampos& fila) const
{
    for (QObject* c : controles) {
        const QString campo = arreglo::campoDeDatos(c).trimmed();
        if (!c || campo.isEmpty())
            continue;
        for (const auto& [columna, valor] : fila)
            if (columna.trimmed().compare(campo, Qt::CaseInsensitive) == 0) {
                mostrarValor(c, valor);
                break;
            }
    }
}

void AyudanteCampos::LimpiarCampos(QWidget* formulario, const Variant&, const Variant&, const Variant&) const
{
    if (!formulario)
        return;
    for (QLineEdit* e : formulario->findChildren<QLineEdit*>()) {
        // The editors inside combo and spin boxes belong to those controls.
        QObject* dueno = e->parent();
        if (!qobject_cast<QComboBox*>(dueno) && !qobject_cast<QAbstractSpinBox*>(dueno))
            e->clear();
    }
    for (QTextEdit* t : formulario->findChildren<QTextEdit*>())
        t->clear();
    for (QPlainTextEdit* p : formulario->findChildren<QPlainTextEdit*>())
        p->clear();
    for (QComboBox* c : formulario->findChildren<QComboBox*>())
        if (c->isEditable())
            c->clearEditText();
}

void AyudanteCampos::PrepararCampo(QWidget* campo, const Variant&) const
{
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->selectAll();
}

bool AyudanteCampos::EsTeclaConfirmar(int codigoTecla) const
{
    switch (codigoTecla) {
    case teclas::vbKeyReturn: case teclas::vbKeyEscape: case teclas::vbKeyUp: case teclas::vbKeyDown:
        return true;
    default:
        return false;
    }
}

bool AyudanteCampos::moverFoco(int codigoTecla) const
{
    bool adelante = true;
    if (codigoTecla == teclas::vbKeyUp)
        adelante = false;
    else if (codigoTecla != teclas::vbKeyReturn && codigoTecla != teclas::vbKeyDown)
        return false;
    QWidget* actual = QApplication::focusWidget();
    if (!actual)
        return false;
    QWidget* w = actual;
    for (;;) {
        w = adelante ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == actual)
            return false;
        if (w->window() == actual->window() && !w->focusProxy() && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void AyudanteCampos::SiguienteCampo(const Variant& codigoTecla) const { moverFoco(int(codigoTecla.toLong())); }

void AyudanteCampos::SiguienteCampo(int& codigoTecla) const
{
    if (moverFoco(codigoTecla))
        codigoTecla = 0;
}

void AyudanteCampos::FiltrarTecla(QWidget*, int& codigoCaracter) const
{
    if (codigoCaracter == teclas::vbKeyReturn || codigoCaracter == 10)
        codigoCaracter = 0;
}

QString AyudanteCampos::SeparadorDecimal() const { return QString(Regional::current().decimal); }
