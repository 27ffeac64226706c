// Every operation that writes under a guarded transaction, while another program
// holds the database's write lock past the command time-out and lets it go right
// after: the BEGIN gave up, so the operation ends there. Nothing reaches the file,
// and the operator reads the one Spanish time-out text, never the engine's English
// (on both routes: the ODBC rerun of this program).
//
// The demo: quartering run 2 (lot 1002, sheet 502) holds free output pieces 9 to
// 13; packing order 1 is open; lot 1004 is fully weighed and still open.
#include "BloqueoAjeno.h"
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "articles/CodigosClasificacion.h"
#include "articles/GrabacionArticulo.h"
#include "customers/CuentasClienteProveedor.h"
#include "data/Sentencias.h"
#include "data/TextoErrorBase.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/Regional.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/FilaConfigForm.h"
#include "startup/GlobalesInicio.h"
#include "stations/comun/CabeceraEstacion.h"
#include "stations/comun/CorreccionEstacion.h"
#include "stations/comun/RegistroPesada.h"
#include "stations/devices/modTropas.h"
#include "stations/empaque/EtiquetasEmpaque.h"
#include "stations/romaneo/CierreRomaneo.h"
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A fixed moment that the reloj lambda returns, so every operation stamps the same time.
const QDateTime kAhora(QDate(2026, 3, 5), QTime(10, 30, 0));

// gtest builds a new fixture for each test, so demo and dialogos are created anew each time.
class TransaccionSinIniciar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are process globals, so they are set before each test; only the section name is
        // cleared again in TearDown.
        Regional::set(Regional::spanish());
        gCantidadDecimales = QStringLiteral("2");
        gSeccionIni = QStringLiteral("PC-CUARTEO-01|PLANTA");
    }
    void TearDown() override { gSeccionIni.clear(); }

    // A statement of another program on the file (a schema of its own).
    void Otro(const char* sql) const
    {
        // A second, raw sqlite3 handle on the same file, outside the program's connection; if the
        // open fails, ASSERT_EQ returns from this void helper and the statement is never run.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(demo.base.file()).constData(), &raw), SQLITE_OK);
        // No callback is given; sqlite3_errmsg is only printed when the exec fails.
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }

    ConexionDemo demo;
    TestDialogs dialogos;
    // Bound to the program's global database object, which every operation under test also uses.
    DB_Dll& db = gDB();
};

TEST_F(TransaccionSinIniciar, NingunaOperacionEscribeNiHablaEnIngles)
{
    const auto reloj = [] { return kAhora; };
    // Every field except the run and the optional package count is fixed, tied to lot 1002 and
    // sheet 502 of the demo; only the packing case passes a count.
    const auto pesada = [](const char* corrida, std::optional<QString> bultos) {
        return RegistroPesada::Pesada{QString::fromLatin1(corrida), QStringLiteral("10110"), QStringLiteral("20"),
                                      QStringLiteral("1002"), QStringLiteral("502"), QStringLiteral("D000123"), bultos};
    };
    // Builds a new RegistroPesada for the given station on each call, with user ana and the fixed
    // clock.
    const auto registro = [&](DescripcionEstacion estacion) {
        return RegistroPesada(db, {1, 300}, {QStringLiteral("ana"), reloj, std::move(estacion)});
    };
    // Returns the text of the first warning, or an empty string when there is none, which then
    // fails the kBaseOcupada check.
    const auto primero = [](const std::vector<Rechazo>& avisos) { return avisos.empty() ? QString() : avisos.front().texto; };
    // Returns an empty string when there is no refusal, so an operation that did not refuse fails
    // the kBaseOcupada check below.
    const auto texto = [](const std::optional<Rechazo>& no) { return no ? no->texto : QString(); };
    const Rechazo tomada(QStringLiteral("tomada"));

    struct Caso {
        const char* nombre;
        std::function<void()> antes; // the database as the case needs it, before the lock
        bool caja;                   // the operation shows its refusal itself
        std::function<QString()> operar; // the text it hands its screen ("" when it showed a box)
        // What the operation would have written, when its failure is logged in the
        // database (a row of the error log is written after it); otherwise any
        // change of the file counts.
        QString propio = {};
    };
    // All cases run in order against one demo file, so whatever a case's antes step creates, such
    // as the trigger, stays in place for every later case.
    const Caso casos[] = {
        {"a customer account", {}, false,
         [&] { return texto(CuentasClienteProveedor(db, QStringLiteral("110202001"), QStringLiteral("210102001"))
                                .AgregarCliente({.CONTACTO = QStringLiteral("NUEVO"), .NUMERO_DOCUMENTO = QStringLiteral("20333333334")}, false)
                                .rechazo); }},
        {"a customer account whose details row a trigger refuses",
         [&] {
             // Created through the separate handle before the lock is taken; the expected text is
             // still the time-out one, not the trigger's message.
             Otro("CREATE TRIGGER rechazo_detalle BEFORE INSERT ON MA_CUENTASADIC "
                  "BEGIN SELECT RAISE(ABORT, 'detalle rechazado por la base'); END");
         },
         false,
         [&] { return texto(CuentasClienteProveedor(db, QStringLiteral("110202001"), QStringLiteral("210102001"))
                                .AgregarCliente({.CONTACTO = QStringLiteral("OTRO"), .NUMERO_DOCUMENTO = QStringLiteral("20444444445")}, false)
                                .rechazo); }},
        {"an article", {}, false,
         [&] {
             // The text lambda returns an empty string for any input.
             GrabacionArticulo g(db, [](const QString&) { return QString(); }, ServiciosArticulo{});
             g.EsCompras = false;
             DatosArticulo d;
             d.Descripcion = QStringLiteral("ARTICULO NUEVO");
             d.Precio = QStringLiteral("130");
             d.Costo = QStringLiteral("100");
             d.IdRubro = QStringLiteral("B");
             d.IdTipo = QStringLiteral("20");
             d.IdUnidad = QStringLiteral("KG");
             d.TasaIVA = QStringLiteral("21");
             d.pIdLista = QStringLiteral("1");
             return texto(g.AltaArticulos(d).rechazo);
         }},
        {"a classification code", {}, true,
         [&] {
             QString descripcion = QStringLiteral("RUBRO NUEVO");
             // This operation reports through a box, so its return value must be empty; the box
             // text is taken from dialogos after the lock is released.
             EXPECT_EQ(CodigosClasificacion(db).ElCodigo(QStringLiteral("v_ta_rubros"), descripcion), QString());
             return QString();
         }},
        {"a quartering piece", {}, false,
         [&] { return primero(registro(DescripcionEstacion::Cuarteo()).Registrar(pesada("2", std::nullopt)).avisos); }},
        {"a packing box", {}, false,
         [&] { return primero(registro(DescripcionEstacion::Empaque()).Registrar(pesada("1", QStringLiteral("3"))).avisos); }},
        {"a recorded weight corrected", {}, false,
         [&] { return primero(registro(DescripcionEstacion::Cuarteo()).CorregirPeso({9, 1, Money::fromInt(62)}, 2, QStringLiteral("61"), tomada).avisos); }},
        {"a run's header", {}, false,
         [&] {
             std::optional<Rechazo> no;
             // CrearSiguiente signals failure by returning false and puts the refusal in no.
             EXPECT_FALSE(CabeceraEstacion(db, QStringLiteral("ana"), DescripcionEstacion::Cuarteo(), reloj).CrearSiguiente(no));
             return texto(no);
         }},
        {"the edit mode's grid written back", {}, false,
         [&] {
             const CorreccionEstacion::Fila fila(QStringLiteral("1"), QStringLiteral("10110 - NOVILLO"), QStringLiteral("61"),
                                                 QStringLiteral("1002"), QStringLiteral("502"), QString(),
                                                 QStringLiteral("9"), QStringLiteral("nota"));
             return texto(CorreccionEstacion(db, QStringLiteral("ana"), DescripcionEstacion::Cuarteo(), reloj)
                              .GrabarGrilla(2, {fila}, {}, [&](const CorreccionEstacion::Fila&) { return tomada; }));
         }},
        {"the packing label run", {}, false,
         [&] {
             EtiquetasEmpaque::Corrida c;
             c.orden = 1;
             c.tropa = 1002;
             c.corte = QStringLiteral("10110 - NOVILLO");
             c.fecha = kAhora.date();
             c.piezas = {2, 4};
             c.maquina = QStringLiteral("PC-EMPAQUE");
             return texto(EtiquetasEmpaque(db, QStringLiteral("ana")).Grabar(c));
         }},
        {"the weighing sheet", {}, true,
         [&] {
             // This operation shows its own box and must return false.
             EXPECT_FALSE(modTropas::ArmarPlanillaCuarteo(2));
             return QString();
         }},
        {"a lot's slaughter list closed", {}, false,
         [&] { return CierreRomaneo(db).FinalizaRomaneo(QStringLiteral("1004"), 10).Mensaje(); }},
        {"a screen's saved settings", {}, false,
         [&] {
             try {
                 // A failure surfaces here as a RuntimeError and TextoErrorBase gives the text the
                 // operator would read; if no exception is thrown the text is empty and the check
                 // fails.
                 ModGlobal::ReemplazarConfigForm(db, QStringLiteral("frmPrueba"), QStringLiteral("ana"), QString(),
                                                 {{QStringLiteral("TextBox"), QStringLiteral("txt"), QStringLiteral("Text"),
                                                   QString(), QStringLiteral("valor")}});
             } catch (const RuntimeError& e) {
                 return TextoErrorBase(e);
             }
             return QString();
         }},
        {"a batch of statements", {}, true,
         [&] {
             bool hayError = false;
             long numero = 0;
             QString lote, mensaje;
             // hayError must come back set. Because this case's failure writes an error-log row,
             // it sets propio: instead of checking that the file is unchanged, it counts the rows
             // the insert would have added.
             ModGlobal::GActualizarDatoScript(db,
                                              {QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  91', 'PRUEBA')")},
                                              hayError, numero, false, false, lote, mensaje, true);
             EXPECT_TRUE(hayError);
             return QString();
         },
         QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas WHERE Descripcion = 'PRUEBA'")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.antes)
            c.antes();
        // A command time-out of 1 makes the operation give up on the held lock quickly; it goes
        // back to 30 at the end of each case.
        db.gCnn.setCommandTimeout(1);
        QString dicho;
        {
            // The lock is held only inside this block, so Esperado and Escrito are checked while
            // it is held and the row count only after it is released.
            BloqueoAjeno bloqueo(demo.base.file());
            // The box is queued before the call so that dialogos answers it with OK when the
            // operation shows it.
            if (c.caja)
                dialogos.expectMessage(ui::vbOK, kBaseOcupada);
            dicho = c.operar();
            EXPECT_TRUE(bloqueo.Esperado()) << "the operation never waited for the lock";
            // Cases with propio skip this file-change check, because their error-log row changes
            // the file; their row count is checked below instead.
            EXPECT_TRUE(!c.propio.isEmpty() || !bloqueo.Escrito()) << "the operation wrote outside a transaction";
        }
        // A count of 0 means the statement the operation meant to run never reached the file.
        EXPECT_TRUE(c.propio.isEmpty() || demo.Columna(c.propio) == QStringList{QStringLiteral("0")})
            << "the operation wrote outside a transaction";
        // Every box queued with expectMessage must have been shown.
        EXPECT_TRUE(dialogos.allConsumed());
        // For box cases the operator's text is the last box shown, or an empty string if none was
        // shown.
        if (c.caja)
            dicho = dialogos.shown().empty() ? QString() : dialogos.shown().back().text;
        EXPECT_TRUE(dicho.contains(kBaseOcupada)) << qPrintable(dicho);
        QStringList leidos{dicho};
        for (const auto& caja : dialogos.shown())
            leidos << caja.text;
        // The returned text and every box shown are searched for the engine's English fragments;
        // QString::contains is case-sensitive by default.
        for (const QString& leido : leidos)
            for (const char* ingles : {"TRANSACTION", "Lock request", "time out", "database"})
                EXPECT_FALSE(leido.contains(QLatin1String(ingles))) << qPrintable(leido);
        // Cleared so that the next case starts with no queued boxes and an empty list of shown
        // ones.
        dialogos.clear();
        // A BEGIN that timed out must not leave a guarded transaction open.
        EXPECT_FALSE(TransaccionGuardada::HayAbierta(db));
        db.gCnn.setCommandTimeout(30);
    }
}

} // namespace
