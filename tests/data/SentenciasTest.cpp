// Statement builders, action statements and the transaction script runner on the
// embedded engine: what the builders write and what lands in the database.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "data/Sentencias.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/Regional.h"
#include <gtest/gtest.h>

namespace {

class Sentencias : public ::testing::Test {
protected:
    void SetUp() override { Regional::set(Regional::spanish()); }
    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();

    int TransaccionesAbiertas()
    {
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT @@TRANCOUNT AS n"), rs);
        return int(rs.Fields("n").Value().toLong());
    }
    QStringList Cajas() { return demo.Columna(QStringLiteral("SELECT IdCajas FROM V_TA_Cajas WHERE Descripcion LIKE 'PRUEBA%' ORDER BY IdCajas")); }
};

TEST_F(Sentencias, FieldListBecomesUpdateAndInsert)
{
    QString valor = QStringLiteral("D'ANGELO");
    ModGlobal::AgregarCampo(QStringLiteral("Descripcion"), valor, QStringLiteral("'"), true);
    EXPECT_EQ(valor, QStringLiteral("DANGELO")) << "quotes leave the caller's variable too";
    ModGlobal::AgregarCampo(QStringLiteral("Importe"), QStringLiteral("12,5"), QStringLiteral("@"), false);
    ModGlobal::AgregarCampo(QStringLiteral("Fecha"), QStringLiteral("null"), QStringLiteral("@"), false);
    ASSERT_EQ(gCamposValores.size(), 3u);
    EXPECT_EQ(gCamposValores[1].Valor, QStringLiteral("12.5"));
    EXPECT_EQ(gCamposValores[2].Valor, QStringLiteral("Null"));

    QStringList lineas{QString()};
    QString condicion = QStringLiteral("Id = 1");
    ModGlobal::ArmarSentencia(gCamposValores, lineas, QStringLiteral("T"), true, condicion, true);
    EXPECT_EQ(condicion, QStringLiteral(" WHERE Id = 1"));
    ModGlobal::ArmarSentencia(gCamposValores, lineas, QStringLiteral("T"), false, condicion, false);
    EXPECT_EQ(lineas, (QStringList{QString(),
                                   QStringLiteral("UPDATE T SET Descripcion = 'DANGELO',Importe = 12.5,Fecha = Null  WHERE Id = 1"),
                                   QString(),
                                   QStringLiteral("INSERT INTO T (Descripcion,Importe,Fecha) VALUES ('DANGELO',12.5,Null)"),
                                   QString()}));
    ASSERT_EQ(gCamposValores.size(), 1u) << "reset to one empty pair";
    EXPECT_TRUE(gCamposValores[0].Campo.isEmpty());

    ModGlobal::AgregarCampo(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("@"), true);
    QStringList una;
    ModGlobal::ArmarSentencia(gCamposValores, una, QStringLiteral("T"), true, QStringLiteral("where A = 2"), false);
    EXPECT_EQ(una.value(0), QStringLiteral("UPDATE T SET A = 1 where A = 2"));

    QString insert = QStringLiteral("INSERT INTO T ");
    ModGlobal::AgregarCampo(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"), true);
    ModGlobal::ArmarInsert(insert, gCamposValores, true);
    EXPECT_EQ(insert, QStringLiteral("INSERT INTO T (A) VALUES ('x')"));
    EXPECT_TRUE(gCamposValores.empty());
    EXPECT_THROW(ModGlobal::ArmarInsert(insert, gCamposValores, true), RuntimeError);
}

TEST_F(Sentencias, TypedFieldFollowsTheColumnType)
{
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM V_MV_TROPA_CUARTEODESP"), rs);
    struct Caso {
        QString campo;
        QString valor;
        QString literal;
        QString valorDespues;
    };
    const Caso casos[] = {
        {QStringLiteral("[IDARTICULO]"), QStringLiteral("102"), QStringLiteral("'                      102'"), QStringLiteral("102")},
        {QStringLiteral("OBSERVACIONES"), QStringLiteral("  texto  "), QStringLiteral("'texto'"), QStringLiteral("  texto  ")},
        {QStringLiteral("OBSERVACIONES"), QStringLiteral("   "), QStringLiteral("Null"), QStringLiteral("   ")},
        {QStringLiteral("KG"), QStringLiteral("12,5"), QStringLiteral("12.5"), QStringLiteral("12,5")},
        {QStringLiteral("SECUENCIA"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3")},
        {QStringLiteral("CONGELADO"), QStringLiteral("S"), QStringLiteral("'1'"), QStringLiteral("S")},
        {QStringLiteral("CONGELADO"), QStringLiteral("no"), QStringLiteral("'0'"), QStringLiteral("no")},
        {QStringLiteral("CONGELADO"), QString(), QStringLiteral("'0'"), QStringLiteral("0")},
        {QStringLiteral("FechaElaboracion"), QStringLiteral("31/02/2024"), QStringLiteral("Null"), QStringLiteral("31/02/2024")},
        {QStringLiteral("FechaElaboracion"), QStringLiteral("28/02/2024"), QStringLiteral("'28/02/2024'"), QStringLiteral("28/02/2024")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo.toStdString() + " " + c.valor.toStdString());
        QString campo = c.campo;
        QString valor = c.valor;
        ModGlobal::AgregarValorCampo(rs, campo, valor, true);
        EXPECT_EQ(campo, QString(c.campo).remove(QLatin1Char('[')).remove(QLatin1Char(']')));
        EXPECT_EQ(gCamposValores.at(0).Valor, c.literal);
        EXPECT_EQ(valor, c.valorDespues);
    }
}

TEST_F(Sentencias, AdaptarSQLOnlyTouchesOracle)
{
    EXPECT_EQ(ModGlobal::AdaptarSQL(QStringLiteral("SELECT top 5 * FROM T")), QStringLiteral("SELECT top 5 * FROM T"));
    const QString antes = db.gConnString;
    db.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;");
    EXPECT_EQ(ModGlobal::AdaptarSQL(QStringLiteral("len")), QStringLiteral("LENGTH"));
    EXPECT_EQ(ModGlobal::AdaptarSQL(QStringLiteral("SELECT A FROM T")), QStringLiteral("SELECT A FROM T"));
    EXPECT_EQ(ModGlobal::AdaptarSQL(QStringLiteral("SELECT top 5 * FROM T with(nolock)")),
              QStringLiteral("SELECT  *  FROM T with(nolock) WHERE ROWNUM <=  5 "));
    EXPECT_THROW(ModGlobal::AdaptarSQL(QStringLiteral("SELECT top 5 A FROM T")), RuntimeError);
    db.gConnString = antes;
}

TEST_F(Sentencias, ActionStatementsLeaveFailuresInTheCollection)
{
    QString sentencia = QStringLiteral("INSERT INTO @admin_V_TA_CAJAS (IdCajas, Descripcion, Confidencial) VALUES ('  81', 'PRUEBA', 1)");
    long filas = 0;
    db.EjecutaConsultaSQL(sentencia, &filas);
    EXPECT_EQ(sentencia, QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion, Confidencial) VALUES ('  81', 'PRUEBA', 1)"));
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);

    db.EjecutaConsultaSQL(sentencia);
    ASSERT_EQ(db.gCnn.Errors().Count(), 1);
    EXPECT_EQ(db.gCnn.Errors()[0].NativeError(), 2627);

    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('  82', '") + QString(300, QLatin1Char('x'))
                          + QStringLiteral("')"));
    ASSERT_EQ(db.gCnn.Errors().Count(), 1) << "a value too long is a failure the caller sees";
    EXPECT_EQ(db.gCnn.Errors()[0].NativeError(), 8152);
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("  81")});

    ado::Recordset filasDevueltas;
    db.EjecutaConsultaSQL(QStringLiteral("SELECT IdCajas FROM V_TA_CAJAS WHERE IdCajas = '  81'"), nullptr, &filasDevueltas);
    ASSERT_EQ(filasDevueltas.State(), 1);
    EXPECT_EQ(filasDevueltas.Fields(0).Value().toString(), QStringLiteral("  81"));
}

TEST_F(Sentencias, ScriptRunnerCommitsAndSkipsBlankLines)
{
    ModGlobal::AgregarCampo(QStringLiteral("IdCajas"), QStringLiteral("  91"), QStringLiteral("'"), true);
    ModGlobal::AgregarCampo(QStringLiteral("Descripcion"), QStringLiteral("PRUEBA 1"), QStringLiteral("'"), false);
    QStringList lineas{QString()};
    ModGlobal::ArmarSentencia(gCamposValores, lineas, QStringLiteral("V_TA_Cajas"), false, QString(), false);
    lineas << QStringLiteral("   ") << QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  92', 'PRUEBA 2')");

    bool hayError = true;
    long numero = -1;
    QString lote, mensaje;
    ModGlobal::GActualizarDatoScript(lineas, hayError, numero, false, false, lote, mensaje, true);
    EXPECT_FALSE(hayError);
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(lote, QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO V_TA_Cajas (IdCajas,Descripcion) VALUES ('  91','PRUEBA 1')"
                                   "\rINSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  92', 'PRUEBA 2')\r"));
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("  91"), QStringLiteral("  92")}));
    EXPECT_EQ(TransaccionesAbiertas(), 0);

    // Nothing but blank lines: nothing is sent, the number is left alone.
    numero = 55;
    lote.clear();
    ModGlobal::GActualizarDatoScript(QStringList{QString(), QStringLiteral("  ")}, hayError, numero, false, false, lote, mensaje, true);
    EXPECT_FALSE(hayError);
    EXPECT_EQ(numero, 55);
    EXPECT_TRUE(lote.isEmpty());
}

TEST_F(Sentencias, ScriptRunnerRollsBackAndRecordsTheFailure)
{
    struct Caso {
        const char* nombre;
        bool manejaDuplicado;
        bool caja;
    };
    for (const Caso& c : {Caso{"operator told", false, true}, Caso{"caller handles the duplicate", true, false}}) {
        SCOPED_TRACE(c.nombre);
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM AUX_ERR"));
        if (c.caja)
            dlg.expectMessage(ui::vbOK, QStringLiteral("2627 : "));
        const QStringList lineas{QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  93', 'PRUEBA 3')"),
                                 QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'PRUEBA DUP')")};
        bool hayError = false;
        long numero = 0;
        QString lote, mensaje;
        ModGlobal::GActualizarDatoScript(lineas, hayError, numero, c.manejaDuplicado, false, lote, mensaje, true);
        EXPECT_TRUE(hayError);
        EXPECT_EQ(numero, 2627);
        EXPECT_TRUE(Cajas().isEmpty()) << "the first insert was rolled back";
        EXPECT_EQ(TransaccionesAbiertas(), 0);
        EXPECT_EQ(db.gCnn.Errors().Count(), 0);
        if (c.caja) {
            EXPECT_TRUE(mensaje.startsWith(QStringLiteral("2627 : ")));
            EXPECT_TRUE(mensaje.endsWith(QStringLiteral("\r\n")));
            EXPECT_EQ(dlg.shown().back().title, QStringLiteral("Aviso al Operador!"));
            EXPECT_EQ(dlg.shown().back().style, ui::vbCritical);
        } else {
            EXPECT_FALSE(mensaje.startsWith(QStringLiteral("2627")));
            EXPECT_FALSE(mensaje.isEmpty());
        }
        EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")), QStringList{QStringLiteral("1")});
        const QStringList fila = demo.Fila(QStringLiteral("SELECT Error, Descripcion, Sql FROM AUX_ERR"));
        ASSERT_EQ(fila.size(), 3);
        EXPECT_EQ(fila[0], QStringLiteral("2627"));
        EXPECT_EQ(fila[1].isEmpty(), c.manejaDuplicado);
        EXPECT_EQ(fila[2], lote);
    }
}

TEST_F(Sentencias, AFailedBatchDoesNotLeaveItsTransactionOpen)
{
    db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION\r\n"
                                         "INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  96', 'PRUEBA 6')\r\n"
                                         "INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'PRUEBA DUP')\r\n"
                                         "COMMIT TRANSACTION"));
    ASSERT_EQ(db.gCnn.Errors().Count(), 1) << "the caller still sees the failure";
    EXPECT_EQ(db.gCnn.Errors()[0].NativeError(), 2627);
    EXPECT_EQ(TransaccionesAbiertas(), 0);
    EXPECT_TRUE(Cajas().isEmpty());

    // A transaction the caller opened before is the caller's to end.
    TransaccionGuardada t(db);
    ASSERT_TRUE(t.Iniciar());
    db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO V_TA_Cajas (IdCajas) VALUES (NULL)"));
    EXPECT_EQ(db.gCnn.Errors().Count(), 1);
    EXPECT_EQ(TransaccionesAbiertas(), 2);
}

TEST_F(Sentencias, GuardedTransactionRollsBackUnlessConfirmed)
{
    const QString insert = QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  95', 'PRUEBA 5')");
    {
        TransaccionGuardada t(db);
        ASSERT_TRUE(t.Iniciar());
        db.EjecutaConsultaSQL(insert);
        EXPECT_EQ(TransaccionesAbiertas(), 1);
    }
    EXPECT_EQ(TransaccionesAbiertas(), 0);
    EXPECT_TRUE(Cajas().isEmpty());
    {
        TransaccionGuardada t(db);
        ASSERT_TRUE(t.Iniciar());
        db.EjecutaConsultaSQL(insert);
        t.Confirmar();
    }
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("  95")});
    {
        // Nothing open on the server: the rollback adds no error of its own.
        TransaccionGuardada t(db);
        t.MarcarAbierta();
    }
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
}

// A save made of several parts holds one guard; the parts' own guards and scripts
// join it, and any part that fails takes the whole save back with it.
TEST_F(Sentencias, JoinedGuardsAndScriptsShareTheOuterTransaction)
{
    const QString primera = QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  81', 'PRUEBA 81')");
    const QString otra = QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  82', 'PRUEBA 82')");
    const QString duplicada = QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'PRUEBA DUP')");
    enum Parte { GuardaConfirma, GuardaDeshace, ScriptBueno, ScriptMalo };
    struct Caso {
        const char* nombre;
        Parte parte;
        bool exteriorSigue; // the outer guard still holds its transaction afterwards
        QStringList cajas;  // what the database holds in the end
    };
    const Caso casos[] = {
        {"inner guard commits", GuardaConfirma, true, {QStringLiteral("  81"), QStringLiteral("  82")}},
        {"inner guard rolls back", GuardaDeshace, false, {}},
        {"script succeeds", ScriptBueno, true, {QStringLiteral("  81"), QStringLiteral("  82")}},
        {"script fails", ScriptMalo, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_TA_Cajas WHERE Descripcion LIKE 'PRUEBA%'"));
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM AUX_ERR"));
        TransaccionGuardada exterior(db);
        ASSERT_TRUE(exterior.Iniciar());
        db.EjecutaConsultaSQL(primera);
        if (c.parte == GuardaConfirma || c.parte == GuardaDeshace) {
            TransaccionGuardada interior(db);
            ASSERT_TRUE(interior.Iniciar());
            EXPECT_TRUE(interior.Unida());
            db.EjecutaConsultaSQL(otra);
            EXPECT_EQ(TransaccionesAbiertas(), 1) << "joined, not nested";
            if (c.parte == GuardaConfirma) {
                EXPECT_TRUE(interior.Confirmar());
            } else {
                interior.Deshacer();
            }
        } else {
            bool hayError = false;
            long numero = 0;
            QString lote, mensaje;
            if (c.parte == ScriptMalo)
                dlg.expectMessage(ui::vbOK, QStringLiteral("2627 : "));
            ModGlobal::GActualizarDatoScript(QStringList{otra, c.parte == ScriptMalo ? duplicada : QString()}, hayError,
                                             numero, false, false, lote, mensaje, true);
            EXPECT_EQ(hayError, c.parte == ScriptMalo);
            EXPECT_FALSE(lote.contains(QStringLiteral("TRANSACTION"))) << lote.toStdString();
            if (c.parte == ScriptMalo) {
                EXPECT_EQ(demo.Columna(QStringLiteral("SELECT Error FROM AUX_ERR")), QStringList{QStringLiteral("2627")})
                    << "the error row outlives the rollback";
            }
        }
        EXPECT_EQ(exterior.Abierta(), c.exteriorSigue);
        EXPECT_EQ(TransaccionesAbiertas(), c.exteriorSigue ? 1 : 0);
        EXPECT_EQ(exterior.Confirmar(), c.exteriorSigue) << "nothing left to commit after a part rolled back";
        EXPECT_EQ(db.gCnn.Errors().Count(), 0);
        EXPECT_EQ(TransaccionesAbiertas(), 0);
        EXPECT_EQ(Cajas(), c.cajas);
        EXPECT_FALSE(TransaccionGuardada::HayAbierta(db));
    }
}

TEST_F(Sentencias, SaveErrorDialog)
{
    const QString campo = QStringLiteral("PRECIO");
    dlg.expectMessage(ui::vbOK, QStringLiteral("En el campo: PRECIO"));
    EXPECT_EQ(ModGlobal::TratarErrorActualizacion(RuntimeError(3421, QStringLiteral("conv")), campo), 0);
    EXPECT_EQ(dlg.shown().back().title, QStringLiteral("Error en conversion de datos"));
    EXPECT_EQ(dlg.shown().back().text,
              QStringLiteral("Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
                             "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\nEn el campo: PRECIO"));

    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'DUP')"));
    dlg.expectMessage(ui::vbOK, QStringLiteral("La grabacion se ha cancelado..."));
    EXPECT_EQ(ModGlobal::TratarErrorActualizacion(RuntimeError(-2147217873, QStringLiteral("dup")), campo), 0);
    EXPECT_EQ(dlg.shown().back().title, QStringLiteral("Clave Duplicada"));
    EXPECT_TRUE(dlg.shown().back().text.startsWith(QStringLiteral("Descripcion del Error: 2627 - ")));
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);

    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES (NULL, 'X')"));
    dlg.expectMessage(ui::vbOK, QStringLiteral("Descripcion del Error: 515 - "));
    EXPECT_EQ(ModGlobal::TratarErrorActualizacion(RuntimeError(-2147217873, QStringLiteral("null")), campo), 0);
    EXPECT_EQ(dlg.shown().back().title, QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));

    struct Caso {
        int respuesta;
        int resultado;
    };
    for (const Caso& c : {Caso{ui::vbRetry, 4}, Caso{ui::vbIgnore, 5}, Caso{ui::vbAbort, 3}, Caso{ui::vbCancel, 0}}) {
        dlg.expectMessage(c.respuesta, QStringLiteral("Ha ocurrido el Siguiente Error (13)"));
        EXPECT_EQ(ModGlobal::TratarErrorActualizacion(RuntimeError(13, QStringLiteral("Type mismatch")), campo), c.resultado);
        EXPECT_TRUE(dlg.shown().back().title.contains(QStringLiteral(" - Actualizar Datos Aviso al operador!!! - 2 ")));
    }
}

} // namespace
