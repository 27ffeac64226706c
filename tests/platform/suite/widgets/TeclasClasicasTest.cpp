// A KeyDown handler that sets KeyCode to 0 cancels the key: nothing reaches the
// box and no KeyPress follows; a handler taking its arguments by value cannot.
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(TeclasClasicas, AKeyCodeSetToZeroCancelsTheKey)
{
    struct Caso {
        const char* nombre;
        Qt::Key tecla;
        QString texto;
        bool cancelar;
        bool consumida;
        int keyPress; // KeyAscii seen (0: no KeyPress)
    };
    const Caso casos[] = {
        {"Delete cancelled", Qt::Key_Delete, QString(), true, true, 0},
        {"letter cancelled", Qt::Key_A, QStringLiteral("a"), true, true, 0},
        {"Delete left alone", Qt::Key_Delete, QString(), false, false, 0},
        {"letter left alone", Qt::Key_A, QStringLiteral("a"), false, false, 'a'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QLineEdit caja;
        QKeyEvent evento(QEvent::KeyPress, c.tecla, Qt::NoModifier, c.texto);
        int caracter = 0;
        const bool consumida = kit::EntregarTecla(
            &evento, &caja,
            [&](int& KeyCode, int&) {
                if (c.cancelar)
                    KeyCode = 0;
            },
            [&](int& KeyAscii) { caracter = KeyAscii; });
        EXPECT_EQ(consumida, c.consumida);
        EXPECT_EQ(caracter, c.keyPress);
        EXPECT_TRUE(caja.text().isEmpty());
    }
    // By value: the handler's change stays in its copy.
    QKeyEvent borrar(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(kit::EntregarTecla(&borrar, nullptr, [](int KeyCode, int) { KeyCode = 0; (void)KeyCode; }, {}));
}
