#pragma once
// The texts an operator may type where a weight goes, and the one answer every
// path of both weighing stations gives to each, in every mode and on both
// regional profiles: a text that is no number is refused with the weight's
// message and stores nothing; digits beyond what an amount holds are refused as
// above the maximum and store nothing; "12,5", "12.5" and "000000000000000012,5"
// store 12.5. What an empty field means is each path's own (0 kg, below the
// minimum; or no weight given).
//
// NumerosEnPantalla<EstacionEnPrueba> (or EmpaqueEnPrueba) runs a screen test
// under the profile its parameter names ("es", "en").
#include "platform/runtime/Regional.h"
#include "platform/ui/Dialogs.h"
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

struct TextoTecleado {
    const char* texto;    // UTF-8
    bool numero;          // reads 12.5
    bool enorme = false;  // digits beyond what an amount holds

    QString qtexto() const { return QString::fromUtf8(texto); }
};

inline constexpr TextoTecleado kTextosTecleados[] = {
    {"12,,5", false}, {"1,2,3", false}, {"1.2.3", false}, {"", false}, {"abc", false},
    {"1e3", false},   {"\u0663", false}, {"12,5", true},  {"12.5", true},
    {"000000000000000012,5", true}, {"123456789012345", false, true}, {"99999999999999999999", false, true},
};

// Types `texto` key by key into `w`, as a keyboard does (any script).
inline void Teclear(QWidget* w, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline const QString kPesoNoEsNumero = QStringLiteral("El peso ingresado no es un numero valido!");
inline const QString kPesoMenor = QStringLiteral("El kilaje ingresado es menor al minimo permitido!");
inline const QString kPesoMayor = QStringLiteral("El kilaje ingresado es mayor al maximo permitido!");

template <typename Base>
class NumerosEnPantalla : public Base, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        Base::SetUp();
        Regional::set(GetParam() == "en" ? Regional::english() : Regional::spanish());
    }
    void TearDown() override
    {
        Base::TearDown();
        Regional::set(Regional::spanish());
    }

    // The answer `t` gets on a path where an empty text means `vacio` ("": nothing said).
    void esperarRespuesta(const TextoTecleado& t, const QString& vacio)
    {
        const QString aviso = t.numero ? QString() : t.enorme ? kPesoMayor : *t.texto ? kPesoNoEsNumero : vacio;
        if (!aviso.isEmpty())
            this->dialogos.expectMessage(ui::vbOK, aviso);
    }
    // Empties a field and types `t` into it.
    void escribir(QLineEdit* campo, const TextoTecleado& t)
    {
        campo->clear();
        Teclear(campo, t.qtexto());
    }
    // Types `t` over the weight cell of grid row `fila` in the cell editor and
    // confirms it with Enter (a refused text is dropped with Esc), then
    // "Confirmar Modificacion" writes the grid back.
    void corregirCeldaKg(int fila, const TextoTecleado& t)
    {
        QLineEdit* editor = this->pantalla->txtEdit;
        this->clic(fila, 2);
        QTest::keyClick(this->grilla(), Qt::Key_Return); // the editor, on the cell's text
        ASSERT_TRUE(editor->isVisible());
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        Teclear(editor, t.qtexto());
        esperarRespuesta(t, kPesoMenor);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(this->dialogos.allConsumed());
        EXPECT_EQ(editor->isVisible(), !t.numero) << "a refused text stays in the editor";
        if (editor->isVisible())
            QTest::keyClick(editor, Qt::Key_Escape);
        this->dialogos.expectMessage(ui::vbOK, QStringLiteral("Finalizado correctamente!"));
        this->pantalla->cmdConfirmar->setEnabled(true);
        this->pantalla->cmdConfirmar->click();
    }
};
