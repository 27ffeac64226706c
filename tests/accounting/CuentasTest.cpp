// Accounts, their additional data and the next codes of fixed assets.
#include "AsientoDemo.h"
#include "platform/ui/Dialogs.h"

namespace {

using Cuentas = AsientoDemo;

TEST_F(Cuentas, PostableAccounts)
{
    const struct {
        const char* caso;
        const char* preparar;
        QString cuenta;
        bool imputable;
    } casos[] = {
        {"postable", "", QStringLiteral("110101001001"), true},
        {"blanks and characters of code 0", "", QStringLiteral(" 110101001001 ") + QChar(0) + QChar(0), true},
        {"heading", "", QStringLiteral("1"), false},
        {"deleted", "", QStringLiteral("410101001002"), false},
        {"blocked", "", QStringLiteral("410101001003"), false},
        {"not in the chart", "", QStringLiteral("999"), false},
        {"quote in the code", "", QStringLiteral("1' OR '1'='1"), false},
        {"Null heading flag", "UPDATE MA_CUENTAS SET Titulo = NULL WHERE Codigo = '110101001001'", QStringLiteral("110101001001"), true},
        {"Null deleted flag", "UPDATE MA_CUENTAS SET DADA_DE_BAJA = NULL WHERE Codigo = '110101001001'",
         QStringLiteral("110101001001"), false},
    };
    for (const auto& c : casos) {
        Ejecutar(QString::fromUtf8(c.preparar));
        EXPECT_EQ(asiento->CuentaImputable(c.cuenta), c.imputable) << c.caso;
    }
}

TEST_F(Cuentas, ExistingAccountsAndTheirFlags)
{
    Ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET BLOQUEO = NULL WHERE Codigo = '110101001001'"));
    const struct {
        const char* cuenta;
        bool existe;
        const char* titulo;
        const char* nombre;
        const char* bienes;
        const char* ajuste;
    } casos[] = {
        {"1", true, "True", "ACTIVO", "False", "False"},
        {" 120101001001 ", true, "False", "INSTALACIONES FRIGORIFICAS", "True", "True"},
        {"110101001001", true, "False", "CAJA EN PESOS", "False", "False"}, // a Null flag is not set
        {"410101001002", false, "-", "-", "-", "-"},
        {"410101001003", false, "-", "-", "-", "-"},
        {"999", false, "-", "-", "-", "-"},
    };
    for (const auto& c : casos) {
        Variant titulo("-"), nombre("-"), bienes("-"), ajuste("-");
        EXPECT_EQ(asiento->ExisteCuentas(QString::fromUtf8(c.cuenta), &titulo, &nombre, &bienes, &ajuste), c.existe) << c.cuenta;
        EXPECT_EQ(titulo.toString(), c.titulo) << c.cuenta;
        EXPECT_EQ(nombre.toString(), c.nombre) << c.cuenta;
        EXPECT_EQ(bienes.toString(), c.bienes) << c.cuenta;
        EXPECT_EQ(ajuste.toString(), c.ajuste) << c.cuenta;
    }
    EXPECT_TRUE(asiento->ExisteCuentas(QStringLiteral("1"))); // outputs left out

    // The lent recordset comes back closed either way.
    ado::Recordset prestado;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), prestado);
    EXPECT_TRUE(asiento->ExisteDatosAdicionales(QStringLiteral(" 110201001001 "), prestado));
    EXPECT_EQ(prestado.State(), ado::adStateClosed);
    EXPECT_FALSE(asiento->ExisteDatosAdicionales(QStringLiteral("110101001001"), prestado));
    EXPECT_EQ(prestado.State(), ado::adStateClosed);
}

class CuentasOperador : public AsientoDemo {
protected:
    CuentasOperador() : AsientoDemo(QStringLiteral("operador")) {}
};

TEST_F(CuentasOperador, AConfidentialAccountIsNotSeen)
{
    EXPECT_FALSE(asiento->ExisteCuentas(QStringLiteral("510101001001")));
    EXPECT_FALSE(asiento->CuentaImputable(QStringLiteral("510101001001")));
    EXPECT_TRUE(asiento->CuentaImputable(QStringLiteral("110101001001")));
}

TEST_F(Cuentas, NextFixedAssetCodes)
{
    EXPECT_EQ(asiento->UltimoIDBienDeUso(), "3");
    const struct {
        const char* bien;
        const char* siguiente;
    } casos[] = {{"1", "3"}, {" 1 ", "3"}, {"2", "1"}, {"77", "1"}};
    for (const auto& c : casos)
        EXPECT_EQ(asiento->UltimoIDNovedadBienDeUso(QString::fromUtf8(c.bien)), c.siguiente) << c.bien;

    dialogos.expectMessage(ui::vbAbort, CajaDeError(13));
    EXPECT_EQ(asiento->UltimoIDNovedadBienDeUso(QStringLiteral("1 OR 1=1")), "");
    EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("UltimoIdNovedadBienDeUso")));

    Ejecutar(QStringLiteral("DELETE FROM MA_BIENES"));
    EXPECT_EQ(asiento->UltimoIDBienDeUso(), "1");
    Ejecutar(QStringLiteral("INSERT INTO MA_BIENES (CODIGO, DESCRIPCION) VALUES (41, 'AUTOELEVADOR')"));
    EXPECT_EQ(asiento->UltimoIDBienDeUso(), "42");
}

} // namespace
