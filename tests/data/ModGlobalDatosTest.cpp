// Audit rows, error rows, record searches, accounts and the server's time on the
// demo database.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "data/ModGlobal_Datos.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/EntornoSistema.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each test starts with both the audit table and the error table emptied, so the single row read
// back can only be the one the test wrote. TearDown puts back the globals that the tests change.
class ModGlobalDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Spanish regional settings are applied before anything runs, so every test sees the
        // same settings whatever an earlier test left.
        Regional::set(Regional::spanish());
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM AUX_ERR"));
    }
    void TearDown() override
    {
        // These three globals are changed by some tests: the additional parameter goes into
        // Proceso, the day's-date switch drives the fallback in FechaServidor, and the config
        // reader is replaced. Resetting them here keeps one test's setting from reaching the next.
        gParametroAdicional.clear();
        gUtilizarFechaDia = false;
        ModGlobal::InstalarLectorCfg(nullptr);
    }
    ConexionDemo demo;
    TestDialogs dlg;
    // Bound once to the object that gDB() returns; every statement in these tests goes through it.
    DB_Dll& db = gDB();

    // Reads the audit columns in a fixed order, so index 0 is TC and index 10 is Cuenta. The tests
    // check these positions, and they take a list of 11 as the sign that a row was found.
    QStringList Auditoria()
    {
        return demo.Fila(QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER, "
                                        "Proceso, ProcesoLote, Cuenta FROM V_MV_CPTEACCIONES"));
    }
};

TEST_F(ModGlobalDatos, AuditRowOfAFailedLogin)
{
    gParametroAdicional = QStringLiteral("Edita");
    QString complemento;
    // Taken two seconds back, so a stored time that is a little behind the test's clock still
    // passes the EXPECT_GE below.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    ModGlobal::RegistrarAccionComprobante(QString(), QString(), complemento, true, false, false,
                                          QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    // An empty complemento is passed by reference and comes back as "0", the same value the row
    // stores in IdComplemento.
    EXPECT_EQ(complemento, QStringLiteral("0"));
    const QStringList fila = Auditoria();
    ASSERT_EQ(fila.size(), 11);
    // The empty TC is stored as four spaces.
    EXPECT_EQ(fila[0], QStringLiteral("    "));
    EXPECT_EQ(fila[1], QString());
    EXPECT_EQ(fila[2], QStringLiteral("0"));
    EXPECT_EQ(fila[3], QStringLiteral("A"));
    QDateTime cuando;
    ASSERT_TRUE(parseDate(fila[4], &cuando)) << fila[4].toStdString();
    EXPECT_GE(cuando, antes);
    EXPECT_EQ(fila[5], QStringLiteral("admin"));
    EXPECT_EQ(fila[6], gEntorno().NombreMaquina());
    // The message is stored in SYSTEMUSER, which is index 7 in Auditoria's column order.
    EXPECT_EQ(fila[7], QStringLiteral("Intento de inicio de sesion fallido"));
    // Proceso is the executable's name, then one space, then the gParametroAdicional set at the
    // top of this test.
    EXPECT_EQ(fila[8], NombreEjecutable() + QStringLiteral(" Edita"));
    EXPECT_EQ(fila[9], QString());
    EXPECT_EQ(fila[10], QString());
}

// The flags choose the action type. The error flag wins over everything ("ER"). Alta counts even
// when modificacion is also set ("A"). Modificacion alone gives "M", and no flag gives "B".
TEST_F(ModGlobalDatos, AuditRowKindsLengthsAndQuotes)
{
    struct Caso {
        bool esError, alta, modificacion;
        const char* tipo;
    };
    for (const Caso& c : {Caso{true, true, false, "ER"}, Caso{false, true, true, "A"}, Caso{false, false, true, "M"},
                          Caso{false, false, false, "B"}}) {
        // Cleared on every pass, so Auditoria reads this case's row and not the one from the pass
        // before.
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
        QString complemento = QStringLiteral("2");
        ModGlobal::RegistrarAccionComprobante(QStringLiteral("F A"), QStringLiteral("123"), complemento, c.alta, c.modificacion,
                                              false, QStringLiteral("x"), QString(), c.esError);
        const QStringList fila = Auditoria();
        ASSERT_EQ(fila.size(), 11);
        EXPECT_EQ(fila[3], QLatin1String(c.tipo));
        // The TC "F A" loses its inner space and is right-aligned in four characters, which gives
        // "  FA".
        EXPECT_EQ(fila[0], QStringLiteral("  FA"));
        EXPECT_EQ(fila[2], QStringLiteral("2"));
    }

    db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
    QString complemento;
    // A value with a quote, a description longer than the column and an account with a leading
    // blank; the row must still be written.
    ModGlobal::RegistrarAccionComprobante(QStringLiteral("FA"), QStringLiteral("O'1"), complemento, false, true, false,
                                          QString(300, QLatin1Char('t')) + QStringLiteral("'"),
                                          QStringLiteral(" 12345678901234567890"), false);
    const QStringList fila = Auditoria();
    ASSERT_EQ(fila.size(), 11) << "a quote in a value does not lose the row";
    EXPECT_EQ(fila[1], QStringLiteral("O'1"));
    // The description is 301 characters (300 't' and a quote). It is cut to its first 255, so the
    // trailing quote is dropped with the rest.
    EXPECT_EQ(fila[7], QString(255, QLatin1Char('t')));
    // The account " 12345678901234567890" is trimmed, then cut to its first 15 characters.
    EXPECT_EQ(fila[10], QStringLiteral("123456789012345"));
}

TEST_F(ModGlobalDatos, ErrorRow)
{
    QString proceso;
    // 24 + 500 + 6 = 530 characters. Unlike the description, this SQL text is stored in full.
    const QString sql = QStringLiteral("INSERT INTO X VALUES (1)") + QString(500, QLatin1Char(' ')) + QStringLiteral("-- fin");
    ModGlobal::RegistrarErrorAuxErr(sql, proceso, 2627, QString(400, QLatin1Char('d')));
    // An empty proceso is filled in with the executable's name and written back through the
    // reference.
    EXPECT_EQ(proceso, NombreEjecutable());
    QStringList fila = demo.Fila(QStringLiteral("SELECT Proceso, fecha, Error, Descripcion, Sql, PC, Usuario FROM AUX_ERR"));
    ASSERT_EQ(fila.size(), 7);
    EXPECT_EQ(fila[0], NombreEjecutable());
    // The date column holds text with a two-digit year and no seconds, day first, which the next
    // check confirms against today's date.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d/\d\d/\d\d \d\d:\d\d$)")).match(fila[1]).hasMatch()) << fila[1].toStdString();
    EXPECT_EQ(fila[1].left(8), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(fila[2], QStringLiteral("2627"));
    // The 400-character description is cut to 250.
    EXPECT_EQ(fila[3], QString(250, QLatin1Char('d')));
    EXPECT_EQ(fila[4], sql);
    EXPECT_EQ(fila[5], gEntorno().NombreMaquina());
    EXPECT_EQ(fila[6], QStringLiteral("admin"));

    // A proceso that is not empty is stored as given.
    proceso = QStringLiteral("CIERRE");
    ModGlobal::RegistrarErrorAuxErr(QStringLiteral("x"), proceso, 1, QStringLiteral("d"));
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT Proceso FROM AUX_ERR WHERE Sql = 'x'")), QStringList{QStringLiteral("CIERRE")});
}

// BuscarRegistro's recordset Source shows the statement it built. With a value, the trimmed field
// is compared with the value as given, so " 77 " finds nothing. A condition that starts with
// "where" is appended as it is. One without it gets " WHERE " put in front.
TEST_F(ModGlobalDatos, BuscarRegistroStatements)
{
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_TROPA_STOCK (NROREMITO) VALUES ('77')"));
    // The row must go in cleanly; otherwise every "found" case would fail for a setup reason.
    ASSERT_EQ(db.gCnn.Errors().Count(), 0);
    struct Caso {
        QString valor;
        Variant tipo;
        QString condicion;
        QString sentencia;
        bool existe;
    };
    const Caso casos[] = {
        {QStringLiteral("77"), Variant(8), QString(),
         QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK  with(nolock)  WHERE LTRIM(RTRIM(nroRemito)) ='77'"), true},
        {QStringLiteral(" 77 "), Variant(8), QString(),
         QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK  with(nolock)  WHERE LTRIM(RTRIM(nroRemito)) =' 77 '"), false},
        {QString(), Variant(8), QStringLiteral(" where nroRemito = '77'"),
         QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK with(nolock)    where nroRemito = '77'"), true},
        {QString(), Variant(8), QStringLiteral("nroRemito = '77'"),
         QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK with(nolock)   WHERE nroRemito = '77'"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sentencia.toStdString());
        ado::Recordset rs;
        EXPECT_EQ(ModGlobal::BuscarRegistro(QStringLiteral("V_MV_TROPA_STOCK"), c.valor, QStringLiteral("nroRemito"), &rs, c.tipo,
                                            c.condicion, true),
                  c.existe);
        EXPECT_EQ(rs.Source(), c.sentencia);
    }
    // The short form with default arguments finds the same row.
    EXPECT_TRUE(ModGlobal::BuscarRegistro(QStringLiteral("V_MV_TROPA_STOCK"), QStringLiteral("77"), QStringLiteral("nroRemito")));

    // A missing table raises a critical Abort/Retry/Ignore box titled "Aviso al Operador".
    // Answering Abort makes the search return false.
    dlg.expectMessage(ui::vbAbort);
    EXPECT_FALSE(ModGlobal::BuscarRegistro(QStringLiteral("NO_EXISTE"), QStringLiteral("77"), QStringLiteral("nroRemito")));
    EXPECT_EQ(dlg.shown().back().title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(dlg.shown().back().style, ui::vbAbortRetryIgnore + ui::vbCritical);
}

// ExisteCuenta looks an account up by its code, or by its optional code. It can rewrite both the
// account and the flag. A hit by optional code replaces the account with its code and sets the
// flag. A miss leaves both untouched, and a quote in the account does not break the lookup.
TEST_F(ModGlobalDatos, AccountsByCodeOrOptionalCode)
{
    struct Caso {
        QString cuenta;
        bool porOpcional;
        bool encontrada;
        QString cuentaDespues;
        bool porOpcionalDespues;
    };
    const Caso casos[] = {
        {QStringLiteral("110101001001"), false, true, QStringLiteral("110101001001"), false},
        {QStringLiteral("CAJA"), false, true, QStringLiteral("110101001001"), true},
        {QStringLiteral("BCO1"), true, true, QStringLiteral("110102001001"), true},
        {QStringLiteral("110102001001"), true, true, QStringLiteral("110102001001"), true},
        {QStringLiteral("NADA"), false, false, QStringLiteral("NADA"), false},
        {QStringLiteral("O'X"), false, false, QStringLiteral("O'X"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta.toStdString());
        QString cuenta = c.cuenta;
        bool porOpcional = c.porOpcional;
        ado::Recordset rs;
        EXPECT_EQ(ModGlobal::ExisteCuenta(cuenta, rs, true, porOpcional), c.encontrada);
        EXPECT_EQ(cuenta, c.cuentaDespues);
        EXPECT_EQ(porOpcional, c.porOpcionalDespues);
        // State 1 is ADO's open state. It is checked whether or not the account was found.
        EXPECT_EQ(rs.State(), 1);
        if (c.encontrada) {
            EXPECT_FALSE(rs.Fields("Descripcion").Value().toString().isEmpty());
        }
    }
}

// A live server's time is used even with the day's-date switch on. When the connection is closed,
// FechaServidor shows the error box. It then falls back to FECHAOPERHASTA at midnight if the
// switch is on, or to the local clock if it is off.
TEST_F(ModGlobalDatos, ServerTimeAndItsFallback)
{
    gUtilizarFechaDia = true;
    // Only the key FECHAOPERHASTA in group DATOS gets an answer; every other lookup gets an empty
    // string.
    ModGlobal::InstalarLectorCfg([](const QString& clave, const QString& grupo) {
        return clave == QLatin1String("FECHAOPERHASTA") && grupo == QLatin1String("DATOS") ? QStringLiteral("15/01/2025")
                                                                                          : QString();
    });
    const QDateTime servidor = ModGlobal::FechaServidor();
    EXPECT_LE(qAbs(servidor.secsTo(QDateTime::currentDateTime())), 60) << "a live server ignores the setting";
    // Zero milliseconds shows the server time comes back in whole seconds.
    EXPECT_EQ(servidor.time().msec(), 0);

    // No answer from the server: the setting, when it is on and holds a date.
    db.gCnn.Close();
    // Each failing call raises its own box, so each call below needs its own expected answer.
    dlg.expectMessage(ui::vbAbort, QStringLiteral("Ha ocurrido el Siguiente Error"));
    EXPECT_EQ(ModGlobal::FechaServidor(), QDateTime(QDate(2025, 1, 15), QTime(0, 0)));
    gUtilizarFechaDia = false;
    dlg.expectMessage(ui::vbAbort, QStringLiteral("Ha ocurrido el Siguiente Error"));
    // With the switch off, the fallback is the local clock, so the result is within two seconds of
    // now.
    EXPECT_LE(qAbs(ModGlobal::FechaServidor().secsTo(QDateTime::currentDateTime())), 2);
}

} // namespace
