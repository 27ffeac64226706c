// Refused statements on the demo database: the first error as a value, the
// rollback before the box, the box's text, and what is left in the database.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "data/SentenciaRechazada.h"
#include "data/TextoErrorBase.h"
#include "LecturaFallida.h"
#include "data/RegistroErrores.h"
#include "data/TratarError.h"
#include "data/TransaccionGuardada.h"
#include "platform/ado/KeptErrors.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/ado/sqlite/TextFold.h"
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Works on the demo base through the shared connection. The helpers count the connection's open
// transactions, list the test rows described 'PRUEBA' in id order, and insert one such row.
class SentenciaRechazadaTest : public ::testing::Test {
protected:
    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();

    // Reads @@TRANCOUNT through the same connection, so the count includes the transactions that
    // connection holds.
    int TransaccionesAbiertas()
    {
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT @@TRANCOUNT AS n"), rs);
        return int(rs.Fields("n").Value().toLong());
    }
    QStringList Cajas()
    {
        return demo.Columna(QStringLiteral("SELECT IdCajas FROM V_TA_Cajas WHERE Descripcion LIKE 'PRUEBA%' ORDER BY IdCajas"));
    }
    void Insertar(const char* id)
    {
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('%1', 'PRUEBA')")
                                  .arg(QLatin1String(id)));
    }
};

// With an accepted statement, PrimerError is empty, Rechazada is false and ExigirAceptada does not
// throw. The transaction stays open, and committing keeps the row.
TEST_F(SentenciaRechazadaTest, AcceptedStatementShowsNothingAndKeepsTheTransaction)
{
    TransaccionGuardada t(db);
    ASSERT_TRUE(t.Iniciar());
    Insertar("P1");
    EXPECT_FALSE(PrimerError(db));
    EXPECT_FALSE(Rechazada(db, &t));
    EXPECT_NO_THROW(ExigirAceptada(db, &t));
    EXPECT_TRUE(t.Abierta());
    t.Confirmar();
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("P1")});
}

// The two ways a refusal can be handled. Rechazada with a default Rechazo returns true, and
// ExigirAceptada with Critico throws LeaveProcedure. Either way the transaction is rolled back
// before the box shows the first error's description in the Rechazo's style.
TEST_F(SentenciaRechazadaTest, RefusalRollsBackThenShowsTheFirstErrorInTheChosenBox)
{
    struct Caso {
        Rechazo aviso;
        bool comoPaso;
    };
    const Caso casos[] = {
        {Rechazo{}, false},
        {Rechazo::Critico(), true},
    };
    for (const Caso& c : casos) {
        TransaccionGuardada t(db);
        ASSERT_TRUE(t.Iniciar());
        Insertar("P2");
        // The second insert of the same id fails with native error 2627, a duplicate key, which
        // PrimerError then reports.
        Insertar("P2"); // duplicate key
        const std::optional<ado::Error> error = PrimerError(db);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->NativeError(), 2627);
        dlg.expectMessage(ui::vbOK, error->Description());
        if (c.comoPaso)
            EXPECT_THROW(ExigirAceptada(db, &t, c.aviso), LeaveProcedure);
        else
            EXPECT_TRUE(Rechazada(db, &t, c.aviso));
        EXPECT_FALSE(t.Abierta());
        EXPECT_EQ(TransaccionesAbiertas(), 0);
        EXPECT_TRUE(Cajas().isEmpty()) << "the first insert was rolled back with the transaction";
        ASSERT_FALSE(dlg.shown().empty());
        EXPECT_EQ(dlg.shown().back().style, c.aviso.estilo);
        // A default Rechazo has an empty title, so the title is checked only when one was given.
        if (!c.aviso.titulo.isEmpty()) {
            EXPECT_EQ(dlg.shown().back().title, c.aviso.titulo);
        }
    }
}

// RechazoDe returns an empty optional for an accepted statement and leaves the transaction open.
// For a refusal it rolls back, then returns a Rechazo built from the first error's text, the
// chosen style and title, and the field given to En.
TEST_F(SentenciaRechazadaTest, ARefusalBecomesTheRefusalValueInTheCallersBoxAndField)
{
    TransaccionGuardada t(db);
    ASSERT_TRUE(t.Iniciar());
    Insertar("P4");
    EXPECT_FALSE(RechazoDe(db, &t, Rechazo::Critico())) << "accepted";
    EXPECT_TRUE(t.Abierta());
    Insertar("P4");
    const std::optional<Rechazo> r = RechazoDe(db, &t, Rechazo::Critico().En(QStringLiteral("kilos")));
    ASSERT_TRUE(r);
    // The error collection still holds the refusal after RechazoDe's rollback, so PrimerError can
    // be read again here.
    EXPECT_EQ(*r, Rechazo(PrimerError(db)->Description(), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso"),
                          QStringLiteral("kilos")));
    EXPECT_FALSE(t.Abierta());
    EXPECT_TRUE(Cajas().isEmpty()) << "rolled back before the refusal is handed over";
}

TEST_F(SentenciaRechazadaTest, KeptErrorsSurviveHousekeepingStatements)
{
    Insertar("P3");
    Insertar("P3");
    // Two identical inserts leave the duplicate-key error in the connection's collection.
    const long antes = db.gCnn.Errors().Count();
    ASSERT_GT(antes, 0);
    {
        ado::KeptErrors guardados(db.gCnn.Errors());
        db.EjecutaConsultaSQL(QStringLiteral("SELECT 1"));
        // Inside the scope, an ordinary statement empties the live collection.
        EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    }
    // Leaving the scope restores the saved errors, with the same count and the same first native
    // error.
    EXPECT_EQ(db.gCnn.Errors().Count(), antes);
    EXPECT_EQ(PrimerError(db)->NativeError(), 2627);
}

// A statement that waited for another program's write lock until its time ran
// out: the operator reads why in the program's language, in the refusal and in
// the error dialog alike, never the engine's English.
TEST_F(SentenciaRechazadaTest, ALockTimeOutReadsInTheProgramsLanguage)
{
    // A second connection to the same file keeps a transaction open after an update that touches
    // no row. This is the other program whose write lock the insert below has to wait for.
    ado::Connection otra = demo.base.open();
    otra.BeginTrans();
    otra.Execute(QStringLiteral("UPDATE V_TA_Cajas SET Descripcion = Descripcion WHERE 1 = 0"));
    // A one-second command time-out ends the insert's wait quickly instead of letting it hang.
    db.gCnn.setCommandTimeout(1);
    Insertar("P9");
    const std::optional<Rechazo> r = RechazoDe(db);
    ASSERT_TRUE(r);
    // The refusal carries kBaseOcupada instead of the engine's own lock message.
    EXPECT_EQ(r->texto, kBaseOcupada);
    try {
        // Run straight on the connection so that the failure is thrown, not recorded. The catch
        // hands it to the object's handler, whose box must also read kBaseOcupada.
        db.gCnn.Execute(QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('P9', 'PRUEBA')"));
        ADD_FAILURE() << "the insert did not wait for the lock";
    } catch (const RuntimeError& e) {
        dlg.expectMessage(ui::vbAbort, kBaseOcupada);
        db.TratamientoErrores(e, 18, QStringLiteral("PRUEBA"));
    }
    // Releases the lock. The refused insert leaves no row behind.
    otra.RollbackTrans();
    EXPECT_TRUE(Cajas().isEmpty());
}

// A statement stopped by the command time-out, and a change of a table another
// program turned into a view: each reads as what it is, in the program's
// language, in the refusal and in the error dialog alike (never "in use by
// another program", never the engine's English).
TEST_F(SentenciaRechazadaTest, AStoppedOrRefusedStatementReadsAsWhatItIs)
{
    db.gCnn.setCommandTimeout(1);
    // A recursive query with no end and no recursion limit, which only the one-second time-out can
    // stop.
    const QString sinFin = QStringLiteral("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c "
                                          "OPTION (MAXRECURSION 0)");
    db.EjecutaConsultaSQL(sinFin);
    std::optional<Rechazo> r = RechazoDe(db);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, kTiempoAgotado);
    dlg.expectMessage(ui::vbAbort, kTiempoAgotado);
    ado::Recordset rs;
    // The same statement opened as a recordset fails again, and raises the box with kTiempoAgotado
    // expected above.
    db.AbrirRecordset(sinFin, rs);
    // Puts back a 30-second time-out so the statements that follow are not cut short.
    db.gCnn.setCommandTimeout(30);

    {
        // A separate raw handle renames the table and puts a view in its place, behind the test
        // connection's back. The demo schema's collation is registered on that handle first.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(demo.base.file()).constData(), &raw), SQLITE_OK);
        ado::sqlite::registerCollation(raw);
        EXPECT_EQ(sqlite3_exec(raw, "ALTER TABLE V_TA_Cajas RENAME TO V_TA_Cajas_Datos; "
                                    "CREATE VIEW V_TA_Cajas AS SELECT * FROM V_TA_Cajas_Datos",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    // Inserting into the view is refused, and the refusal names the object and says it is a view,
    // not a table.
    Insertar("P8");
    r = RechazoDe(db);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, QStringLiteral("V_TA_Cajas es una vista en esta base de datos, no una tabla: no admite cambios. "
                                       "Avise al administrador del sistema."));
    EXPECT_TRUE(Cajas().isEmpty());
}

// The failures of the file itself read in the program's language with whom to
// call, whatever English the engine or a driver gave.
TEST(TextoErrorBaseTest, TheFilesOwnFailuresReadInTheProgramsLanguage)
{
    struct Caso {
        long nativo;
        const char* texto;
        QString esperado;
    };
    // Cases by native error: 824 damaged, 823 unreadable, 1105 disk full, 11 file replaced or
    // unchecked. The name or path is taken from the quoted name or path in the text. A native 0
    // whose text starts with "[824]" still reads as damaged, and a native 824 with no quoted name
    // gives an empty name.
    const Caso casos[] = {
        {824, "The database \"demo\" is damaged: database disk image is malformed. Nothing more is written to it until it has been repaired.",
         TextoBaseDanada(QStringLiteral("demo"))},
        {0, "[824] The database \"planta\" is damaged: the engine found a page it cannot read.", TextoBaseDanada(QStringLiteral("planta"))},
        {824, "SQL Server detected a logical consistency-based I/O error", TextoBaseDanada(QString())},
        {823, "The database \"demo\" could not be read or written: disk I/O error", TextoBaseIlegible(QStringLiteral("demo"))},
        {1105, "Could not allocate space in database \"demo\": the disk is full.", TextoDiscoLleno(QStringLiteral("demo"))},
        {11, "Connection lost: the database file /datos/demo.db was deleted, moved or replaced while it was open. The change was not saved.",
         TextoArchivoReemplazado(QStringLiteral("/datos/demo.db"))},
        {11, "Connection lost: the database file /datos/demo.db changed while it was open, and whether another program "
             "wrote it could not be told. The change was not saved; the journal stays beside the file.",
         TextoArchivoSinComprobar(QStringLiteral("/datos/demo.db"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const ado::Error error(-2147217900, c.nativo, QStringLiteral("42000"), QString::fromUtf8(c.texto), QString());
        EXPECT_EQ(TextoErrorBase(error), c.esperado);
        // A RuntimeError has no native number, so only its text decides. Text that says "is
        // damaged" is recognised, while the SQL Server 824 message is returned unchanged.
        EXPECT_EQ(TextoErrorBase(RuntimeError(-2147217900, QString::fromUtf8(c.texto))),
                  c.nativo == 824 && !QByteArray(c.texto).contains("is damaged") ? QString::fromUtf8(c.texto) : c.esperado);
    }
    EXPECT_TRUE(TextoBaseDanada(QStringLiteral("demo")).startsWith(QStringLiteral("La base de datos \"demo\" esta dañada")));
    EXPECT_TRUE(TextoDiscoLleno(QString()).startsWith(QStringLiteral("El disco de la base de datos esta lleno")));
}

// A read of a damaged table fails with one box; what the procedure then does
// with the recordset that never opened asks nothing more, it is only logged,
// and the procedure is left (never run on as if the read found no row).
TEST(LecturaDanada, UnaCajaPorLaLecturaYNingunaPorSuConsecuencia)
{
    ConexionDemo demo;
    // The shared connection is released before a page of the file is damaged, then reopened on the
    // damaged file.
    LiberarGDB();
    DanarPagina(demo.base.file(), QStringLiteral("V_TA_Cajas"));
    ASSERT_TRUE(AbrirGDB(demo.base.name()).gOpenFlag);
    DB_Dll& db = gDB();
    TestDialogs dlg;
    dlg.expectMessage(ui::vbIgnore, TextoBaseDanada(QStringLiteral("demo")));
    ado::Recordset rs;
    bool siguio = false;
    // The first step fails and raises the one box, answered Ignore. The second step reads EOF on
    // the recordset that never opened; error 3704 is only logged. The run then stops, so the third
    // step never sets siguio.
    const StepsOutcome salida = runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("PRUEBA")),
                                         {
                                             [&] { db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_Cajas"), rs); },
                                             [&] { (void)rs.EOF_(); },
                                             [&] { siguio = true; },
                                         });
    EXPECT_FALSE(salida.completed);
    EXPECT_FALSE(siguio);
    EXPECT_EQ(dlg.shown().size(), 1u);
    // The global log is looked up by the same folder and file name the handler uses.
    QFile registro(ModGlobal::CarpetaRegistroGlobal() + RegistroErrores::kNombreRegistro);
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(registro.readAll()).contains(QStringLiteral("(3704)"))) << "the consequence is logged";

    // A recordset that was closed, not failed, still says so.
    ado::Recordset cerrado;
    // The expected box text mentions 3704.
    dlg.expectMessage(ui::vbAbort, QStringLiteral("3704"));
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("PRUEBA")), {[&] { (void)cerrado.EOF_(); }});
}

} // namespace

