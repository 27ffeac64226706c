// Fiscal years, periods, the operative range and the adjustment entry.
#include "AsientoDemo.h"
#include "startup/Configuracion.h"
#include "platform/ui/Dialogs.h"

namespace {

using Periodos = AsientoDemo;

const QString kSinEjercicios = QStringLiteral("No se han creado Ejercicios!!!\rPara crear un Ejercicio debe hacerlo "
                                              "desde la configuración del sistema");

TEST_F(Periodos, CreationReadsTheCurrentPeriodWhichMustBeANumber)
{
    QString desde, hasta;
    asiento->EjercicioRango(desde, hasta);
    EXPECT_EQ(desde, "01/01/2025");
    EXPECT_EQ(hasta, "31/12/2025");

    for (const char* valor : {static_cast<const char*>("abc"), static_cast<const char*>(nullptr)}) {
        if (valor)
            ModGlobal::GrabaDfg(QStringLiteral("PERIODO"), Variant(valor));
        else
            ModGlobal::GrabaDfg(QStringLiteral("PERIODO"), Variant(), QString(), false, QStringLiteral("DATOS"), true, true);
        EXPECT_EQ(ErrorDe([] { Lbc_Asiento otro(gDB()); }), 13) << (valor ? valor : "missing");
    }
}

TEST_F(Periodos, FiscalYearRange)
{
    const struct {
        const char* caso;
        std::optional<Variant> periodo;
        const char* desde;
        const char* hasta;
        bool caja;
        long error;
    } casos[] = {
        {"current", std::nullopt, "01/01/2025", "31/12/2025", false, 0},
        {"closed year", Variant(2024), "01/01/2024", "31/12/2024", false, 0},
        {"as text", Variant("2024"), "01/01/2024", "31/12/2024", false, 0},
        {"no such year", Variant(2030), "", "", true, 0},
        {"not a number", Variant("2025 OR 1=1"), "x", "x", false, 13},
    };
    for (const auto& c : casos) {
        if (c.caja)
            dialogos.expectMessage(ui::vbOK, kSinEjercicios);
        QString desde = QStringLiteral("x"), hasta = QStringLiteral("x");
        EXPECT_EQ(ErrorDe([&] { asiento->EjercicioRango(desde, hasta, c.periodo); }), c.error) << c.caso;
        EXPECT_EQ(desde, c.desde) << c.caso;
        EXPECT_EQ(hasta, c.hasta) << c.caso;
    }
}

TEST_F(Periodos, OperativeDates)
{
    const struct {
        const char* fecha;
        bool errorAntes;
        bool error;
        const char* mensaje;
    } casos[] = {
        {"", false, true, "Debe ingresar una fecha"},
        {"   ", false, true, "Debe ingresar una fecha"},
        {"31/02/2025", false, true, "La fecha ingresada no es correcta!!"},
        {"01/01/2025", false, false, "antes"},
        {"31/12/2025", false, false, "antes"},
        {"15/06/2025", false, false, "antes"},
        {"01/01/2026", false, true, "La fecha ingresada No es una Fecha Operativa posible!"},
        {"31/12/2024", false, true, "La fecha ingresada No es una Fecha Operativa posible!"},
        {"01/01/2026", true, true, "antes"}, // an earlier finding: nothing more is tested
    };
    for (const auto& c : casos) {
        QString mensaje = QStringLiteral("antes");
        bool error = c.errorAntes;
        EXPECT_TRUE(asiento->FechaValidada(QString::fromUtf8(c.fecha), mensaje, error).isEmpty());
        EXPECT_EQ(error, c.error) << c.fecha;
        EXPECT_EQ(mensaje, c.mensaje) << c.fecha;
    }
    // A range limit that is no date reaches the caller.
    ModGlobal::GrabaDfg(QStringLiteral("FECHAOPERDESDE"), Variant(), QString(), false, QStringLiteral("DATOS"), true, true);
    QString mensaje;
    bool error = false;
    EXPECT_EQ(ErrorDe([&] { asiento->FechaValidada(QStringLiteral("15/06/2025"), mensaje, error); }), 13);
}

TEST_F(Periodos, StateOfThePeriod)
{
    const QString conCierre = QStringLiteral("El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados");
    const struct {
        const char* caso;
        const char* preparar;
        const char* periodo;
        bool resultado;
        QString mensaje;
        Variant cierre;
        Variant noCreado;
    } casos[] = {
        {"open, previous closed", "", "", true, "antes", Variant(false), Variant()},
        {"closed and cancelled", "", "2024", false, conCierre, Variant(true), Variant()},
        {"closed", "UPDATE MV_EJERCICIOS SET Cancelacion = 0 WHERE PERIODO = 2024", "2024", false,
         "El Periodo tiene realizado el Cierre de libros contables ", Variant(true), Variant()},
        {"cancelled", "UPDATE MV_EJERCICIOS SET Cerrado = 0, Cancelacion = 1 WHERE PERIODO = 2024", "2024", false,
         "El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados", Variant(false), Variant()},
        {"first year, open", "UPDATE MV_EJERCICIOS SET Cerrado = 0, Cancelacion = 0 WHERE PERIODO = 2024", "2024", true,
         "antes", Variant(false), Variant()},
        {"previous open", "UPDATE MV_EJERCICIOS SET Cerrado = 0, Cancelacion = 0 WHERE PERIODO = 2024", "2025", false,
         "El Periodo anterior (2024) no tiene realizado el cierre", Variant(false), Variant()},
        {"previous Null", "UPDATE MV_EJERCICIOS SET Cerrado = NULL WHERE PERIODO = 2024", "2025", true, "antes",
         Variant(false), Variant()},
        {"no row of its own", "", "2030", true, "antes", Variant("sin tocar"), Variant()},
        {"no fiscal years", "DELETE FROM MV_EJERCICIOS", "", false, kSinEjercicios, Variant("sin tocar"),
         Variant(true)},
    };
    for (const auto& c : casos) {
        Ejecutar(QStringLiteral("UPDATE MV_EJERCICIOS SET Cerrado = 1, Cancelacion = 1 WHERE PERIODO = 2024"));
        Ejecutar(QString::fromUtf8(c.preparar));
        Lbc_Asiento objeto(gDB());
        QString mensaje = QStringLiteral("antes");
        Variant cierre("sin tocar"), cancelacion, noCreado;
        EXPECT_EQ(objeto.ValidaEstadoPeriodoActual(mensaje, &cierre, &cancelacion, &noCreado, QString::fromUtf8(c.periodo)),
                  c.resultado)
            << c.caso;
        EXPECT_EQ(mensaje, c.mensaje) << c.caso;
        EXPECT_EQ(cierre.toString(), c.cierre.toString()) << c.caso;
        EXPECT_EQ(noCreado.toString(), c.noCreado.toString()) << c.caso;
    }
}

TEST_F(Periodos, AGivenPeriodStaysForLaterCalls)
{
    QString mensaje;
    EXPECT_FALSE(asiento->ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("2024")));
    QString desde, hasta;
    asiento->EjercicioRango(desde, hasta);
    EXPECT_EQ(desde, "01/01/2024");
    EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(12)), 91);
    QString fecha, ajuste;
    Variant numero;
    asiento->UltimoAjuste(fecha, ajuste, numero); // 2024 has no adjustment entry
    EXPECT_EQ(fecha, "");
    EXPECT_EQ(numero.toString(), "0");

    // A period that is no number: the error dialog; Ignore goes on with the current one.
    dialogos.expectMessage(ui::vbIgnore, CajaDeError(13));
    EXPECT_FALSE(asiento->ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("x")));
    EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("ValidaTCRegistraciones")));
    asiento->EjercicioRango(desde, hasta);
    EXPECT_EQ(desde, "01/01/2024");
}

TEST_F(Periodos, TheLatestAdjustmentEntry)
{
    QString fecha = QStringLiteral("x"), ajuste = QStringLiteral("x");
    Variant numero;
    asiento->UltimoAjuste(fecha, ajuste, numero);
    EXPECT_EQ(fecha, "30/06/2025");
    EXPECT_EQ(ajuste, "30/06/2025");
    EXPECT_EQ(numero.toLong(), 5);

    // A later one, whose adjustment reaches no date.
    Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, FECHA, TIPO_REG, "
                            "EsAjuste) VALUES (2025, 9, 7, 1, '2025-09-30 00:00:00', '', 1)"));
    asiento->UltimoAjuste(fecha, ajuste, numero);
    EXPECT_EQ(fecha, "30/09/2025");
    EXPECT_EQ(ajuste, "");
    EXPECT_EQ(numero.toLong(), 7);
}

TEST_F(Periodos, EndOfTheLastFiscalYear)
{
    EXPECT_EQ(asiento->FechaHastaUltimoPeriodo(), QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
    Ejecutar(QStringLiteral("DELETE FROM MV_EJERCICIOS"));
    EXPECT_EQ(asiento->FechaHastaUltimoPeriodo(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST_F(Periodos, ARangeOverlapsNoOtherFiscalYear)
{
    const std::optional<Variant> sin;
    const struct {
        const char* desde;
        const char* hasta;
        std::optional<Variant> periodo;
        bool resultado;
    } casos[] = {
        {"01/02/2025", "28/02/2025", Variant(2025), true},
        {"01/02/2025", "28/02/2025", sin, false},
        {"01/02/2025", "28/02/2025", Variant("2024"), false},
        {"15/12/2024", "15/01/2025", Variant(2025), false}, // the first day lies in 2024
        {"01/01/2026", "31/12/2026", sin, true},
        {"01/01/2023", "31/01/2026", sin, true},            // only the two dates count
        {"31/12/2025", "01/01/2026", sin, false},           // the last day belongs to 2025
    };
    for (const auto& c : casos)
        EXPECT_EQ(asiento->ValidaRangoFechaEjercicio(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta), c.periodo),
                  c.resultado)
            << c.desde << " " << c.hasta;
    EXPECT_EQ(ErrorDe([&] { asiento->ValidaRangoFechaEjercicio(QStringLiteral("x"), QStringLiteral("01/01/2026")); }), 13);
    Ejecutar(QStringLiteral("DELETE FROM MV_EJERCICIOS"));
    EXPECT_TRUE(asiento->ValidaRangoFechaEjercicio(QStringLiteral("x"), QStringLiteral("y")));
}

TEST_F(Periodos, PreviousFiscalYearClosed)
{
    EXPECT_TRUE(asiento->EjercicioAnteriorCerrado());
    QString ejercicio = QStringLiteral("-1");
    EXPECT_TRUE(asiento->EjercicioAnteriorCerrado(&ejercicio));
    EXPECT_EQ(ejercicio, "2025");

    const struct {
        const char* preparar;
        const char* ejercicio;
        bool resultado;
        long error;
    } casos[] = {
        {"", "2024", true, 0}, // the first fiscal year
        {"UPDATE MV_EJERCICIOS SET Cerrado = 0, Cierre = 0 WHERE PERIODO = 2024", "2025", false, 0},
        {"UPDATE MV_EJERCICIOS SET Cerrado = 0, Cierre = 1 WHERE PERIODO = 2024", "2025", true, 0},
        {"UPDATE MV_EJERCICIOS SET Cerrado = NULL, Cierre = 1 WHERE PERIODO = 2024", "2025", true, 0},
        {"UPDATE MV_EJERCICIOS SET Cerrado = NULL, Cierre = 0 WHERE PERIODO = 2024", "2025", false, 94},
        {"", "", false, 13},
        {"", "2025; DELETE FROM MV_EJERCICIOS", false, 13},
    };
    for (const auto& c : casos) {
        Ejecutar(QString::fromUtf8(c.preparar));
        QString e = QString::fromUtf8(c.ejercicio);
        bool resultado = false;
        EXPECT_EQ(ErrorDe([&] { resultado = asiento->EjercicioAnteriorCerrado(&e); }), c.error) << c.preparar;
        EXPECT_EQ(resultado, c.resultado) << c.preparar;
    }
    EXPECT_EQ(conexion.Columna(QStringLiteral("SELECT count(*) FROM MV_EJERCICIOS")), QStringList{"2"});
}

TEST_F(Periodos, EntriesOutsideTheFiscalYear)
{
    const struct {
        const char* caso;
        const char* preparar;
        const char* desde;
        const char* hasta;
        bool resultado;
    } casos[] = {
        {"opening entry on the first day is inside", "", "01/01/2025", "31/12/2025", true},
        {"the opening entry before the range", "", "02/01/2025", "31/12/2025", false},
        {"last day at 10:00 is inside",
         "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, FECHA, TIPO_REG) VALUES "
         "(2025, 12, 1, 1, '2025-12-31 10:00:00', '')",
         "01/01/2025", "31/12/2025", true},
        {"the day after is outside",
         "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, FECHA, TIPO_REG) VALUES "
         "(2025, 12, 2, 1, '2026-01-01 00:00:00', '')",
         "01/01/2025", "31/12/2025", false},
    };
    for (const auto& c : casos) {
        Ejecutar(QString::fromUtf8(c.preparar));
        EXPECT_EQ(asiento->ExistenMovFueraPeriodo(QStringLiteral("2025"), QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)),
                  !c.resultado)
            << c.caso;
    }
    // Another period's entries do not count; a period that is no number is refused.
    EXPECT_FALSE(asiento->ExistenMovFueraPeriodo(QStringLiteral("2030"), QStringLiteral("01/01/2030"), QStringLiteral("31/12/2030")));
    dialogos.expectMessage(ui::vbAbort, CajaDeError(13));
    EXPECT_FALSE(asiento->ExistenMovFueraPeriodo(QStringLiteral("2025 OR 1=1"), QStringLiteral("01/06/2025"),
                                                 QStringLiteral("02/06/2025")));
    EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("ExistenMovFueraPeriodo")));
}

} // namespace
