// "--finalizar-romaneo=<lot>": an administrator closes the lot, anyone else is
// refused, and a lot that does not exist changes nothing.
#include "EntornoInicio.h"
#include "app/FinalizarRomaneoLinea.h"
#include "platform/ui/Dialogs.h"

namespace {

const QString kParametros = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=%1;@Password=%1;@Caja=1;");

class FinalizarRomaneoLinea : public EntornoInicio {
protected:
    QString estado()
    {
        return valor(QStringLiteral("SELECT CAST(COUNT(*) AS varchar(10)) FROM V_MV_TROPA WHERE fechahorafinromaneo IS NULL"))
               + QLatin1Char('/') + valor(QStringLiteral("SELECT CAST(COUNT(*) AS varchar(10)) FROM V_MV_TROPA_STOCK"))
               + QLatin1Char('/') + valor(QStringLiteral("SELECT CAST(COUNT(*) AS varchar(10)) FROM V_MV_STOCK"));
    }
};

TEST_F(FinalizarRomaneoLinea, ElAdministradorCierraLaTropa)
{
    TestDialogs dialogos;
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Romaneo de la tropa 1004 finalizado. Comprobante IR: 000100000001X"));
    EXPECT_EQ(app::FinalizarRomaneoLinea(QStringLiteral("1004"), kParametros.arg(QStringLiteral("admin"))), 0);
    EXPECT_FALSE(valor(QStringLiteral("SELECT fechahorafinromaneo FROM V_MV_TROPA WHERE IDTROPA = 1004")).isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004")), 20);
    // Closed once: asked again, it says so and fails.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("ya estaba finalizado"));
    EXPECT_EQ(app::FinalizarRomaneoLinea(QStringLiteral("1004"), kParametros.arg(QStringLiteral("admin"))), 1);
}

TEST_F(FinalizarRomaneoLinea, LosRechazosNoCambianNada)
{
    // One run of the program per case, each on a fresh copy of the demo database.
    struct Caso {
        const char* usuario;
        const char* tropa;
        const char* mensaje;
    };
    for (const Caso& c : {Caso{"operador", "1004", "Solo un administrador puede finalizar el romaneo"},
                          Caso{"admin", "9999", "La tropa '9999' no existe."},
                          Caso{"admin", "1004; DELETE FROM V_MV_TROPA", "no existe"}}) {
        SCOPED_TRACE(c.mensaje);
        TearDown();
        SetUp();
        const QString antes = estado();
        TestDialogs dialogos;
        dialogos.expectMessage(ui::vbOK, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(app::FinalizarRomaneoLinea(QString::fromLatin1(c.tropa), kParametros.arg(QString::fromLatin1(c.usuario))), 1);
        EXPECT_EQ(estado(), antes);
    }
}

} // namespace
