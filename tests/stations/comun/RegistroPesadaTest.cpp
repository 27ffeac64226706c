// Recording a weighed piece without a window, on a fresh copy of the demo
// database: what is refused and why, which sequence a piece takes, and that a
// refused piece leaves no row and no open transaction.
//
// The demo: run 2 (lot 1002, sheet 502) holds sequences 1 to 5; run 1's pieces 2
// and 4 were taken by packing order 1; article 10110 exists, 999 does not.
#include "ArchivoDeBase.h"
#include "ConexionDemo.h"
#include "HijoConOrdenes.h"
#include "LecturaFallida.h"
#include "ParadaDelMotor.h"
#include "ProcesosHijos.h"
#include "TestDialogs.h"
#include "VfsDePaso.h"
#include "data/TextoErrorBase.h"
#include "platform/ado/sqlite/TextFold.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Regional.h"
#include "stations/comun/MarcasStock.h"
#include "stations/comun/RegistroPesada.h"
#include <QElapsedTimer>
#include <functional>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>
#include <string>

namespace {

const QDateTime kAhora(QDate(2026, 3, 5), QTime(10, 30, 0));

class RegistroPieza : public ::testing::Test {
protected:
    void SetUp() override { Regional::set(Regional::spanish()); }

    RegistroPesada registro(RegistroPesada::Limites limites = {1, 300})
    {
        return RegistroPesada(db, limites, {QStringLiteral("operador"), [] { return kAhora; }});
    }
    static RegistroPesada::Pesada pesada(const char* preparacion, const char* producto, const char* kilos,
                                         const char* tropa = "1002", const char* planilla = "502",
                                         const QString& pieza = QStringLiteral("D000123"))
    {
        return {QString::fromLatin1(preparacion), QString::fromLatin1(producto), QString::fromLatin1(kilos),
                QString::fromLatin1(tropa), QString::fromLatin1(planilla), pieza, std::nullopt};
    }
    long piezas()
    {
        return demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP")).value(0).toLong();
    }
    int transaccionesAbiertas()
    {
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT @@TRANCOUNT AS n"), rs);
        return int(rs.Fields("n").Value().toLong());
    }

    ConexionDemo demo;
    TestDialogs dialogos; // RegistroPesada shows nothing: any box fails the test
    DB_Dll& db = gDB();
};

TEST_F(RegistroPieza, LosRechazosTraenSusMensajesYSuCampoYNoEscribenNada)
{
    // The field each refusal sends the operator to, by data field ("" none).
    const struct {
        QString Producto = RegistroPesada::kProducto, Kilos = RegistroPesada::kKilos, Pieza = RegistroPesada::kPieza, Ninguno;
    } Campo;
    struct Caso {
        const char* nombre;
        RegistroPesada::Pesada pesada;
        RegistroPesada::Limites limites;
        QStringList mensajes;
        QString campo;
        bool productoHallado;
    };
    const QString menor = QStringLiteral("El kilaje ingresado es menor al minimo permitido!");
    const QString mayor = QStringLiteral("El kilaje ingresado es mayor al maximo permitido!");
    const Caso casos[] = {
        {"blank product", pesada("2", "   ", "20"), {1, 300}, {QStringLiteral("Debe informar el articulo!")}, Campo.Producto, false},
        {"unknown product", pesada("2", "999", "20"), {1, 300}, {QStringLiteral("El articulo ingresado no existe!")}, Campo.Producto,
         false},
        {"below the minimum", pesada("2", "10110", "0,9999"), {1, 300}, {menor}, Campo.Kilos, true},
        {"no weight", pesada("2", "10110", ""), {1, 300}, {menor}, Campo.Kilos, true},
        {"above the maximum", pesada("2", "10110", "300,0001"), {1, 300}, {mayor}, Campo.Kilos, true},
        {"minimum above maximum", pesada("2", "10110", "7"), {10, 5}, {menor, mayor}, Campo.Kilos, true},
        {"weight with two separators", pesada("2", "10110", "12,3,4"), {1, 300},
         {QStringLiteral("El peso ingresado no es un numero valido!")}, Campo.Kilos, true},
        {"weight ending in its separator", pesada("2", "10110", "12."), {1, 300},
         {QStringLiteral("El peso ingresado no es un numero valido!")}, Campo.Kilos, true},
        {"weight with letters", pesada("2", "10110", "-1a"), {1, 300},
         {QStringLiteral("El peso ingresado no es un numero valido!")}, Campo.Kilos, true},
        {"weight with a sign and decimals only", pesada("2", "10110", "+,5"), {1, 300}, {menor}, Campo.Kilos, true},
        {"run not a number", pesada("2x", "10110", "20"), {1, 300},
         {QStringLiteral("La orden de produccion '2x' no es un numero valido")}, Campo.Ninguno, true},
        {"no input piece", pesada("2", "10110", "20", "", "502"), {1, 300}, {QStringLiteral("debe informar la pieza")}, Campo.Pieza,
         true},
    };
    const long antes = piezas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const RegistroPesada::Resultado r = registro(c.limites).Registrar(c.pesada);
        EXPECT_FALSE(r.registrada());
        QStringList mensajes;
        for (const Rechazo& a : r.avisos)
            mensajes << a.texto;
        EXPECT_EQ(mensajes, c.mensajes);
        EXPECT_EQ(r.campo(), c.campo);
        EXPECT_EQ(r.descripcionProducto.has_value(), c.productoHallado);
        EXPECT_EQ(r.secuencia, 0) << "refused before the transaction";
        EXPECT_EQ(piezas(), antes);
        EXPECT_EQ(transaccionesAbiertas(), 0);
    }
}

// "Confirma Pesada" of a new piece checks its run's header only for a piece that
// passed every other check, once per run: the next free number gets its header
// with its first piece, a finished run or a number that is no run takes none.
// The cases build on each other: run 3 is the next free number until case 3.
TEST_F(RegistroPieza, LaCabeceraDeLaOrdenSeExigeUnaVezYSoloParaUnaPiezaValida)
{
    struct Caso {
        const char* nombre;
        RegistroPesada::Pesada pesada;
        bool conPieza;
        qint64 abierta;        // the run found open before
        const char* aviso;     // the piece's refusal ("" none)
        const char* cabecera;  // the header's refusal ("" none)
        bool registrada;
        qint64 abiertaDespues;
        int cabeceras;         // headers afterwards (the demo has runs 1 and 2)
    };
    const Caso casos[] = {
        {"a refused piece reads no header", pesada("3", "999", "20"), true, 0, "El articulo ingresado no existe!", "", false, 0, 2},
        {"no input piece: refused by the recording", pesada("3", "10110", "20", "", ""), false, 0, "debe informar la pieza", "",
         false, 0, 2},
        {"the next free number gets its header", pesada("3", "10110", "20"), true, 0, "", "", true, 3, 3},
        {"a finished run takes no piece", pesada("1", "10110", "20"), true, 3, "", "La orden de produccion 1 esta finalizada",
         false, 3, 3},
        {"a number that is no run", pesada("9", "10110", "20"), true, 3, "",
         "La orden de produccion 9 no existe\nUse \"Nueva \" para iniciar una orden", false, 3, 3},
        {"the run found open is not read again", pesada("7", "10110", "20"), true, 7, "", "", true, 7, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const long antes = piezas();
        qint64 abierta = c.abierta;
        const RegistroPesada::Confirmacion r = registro().RegistrarEnCorrida(c.pesada, c.conPieza, abierta);
        EXPECT_EQ(r.pesada.avisos.empty() ? QString() : r.pesada.avisos.front().texto, QString::fromLatin1(c.aviso));
        EXPECT_EQ(r.cabecera ? r.cabecera->texto : QString(), QString::fromLatin1(c.cabecera));
        EXPECT_EQ(r.pesada.registrada(), c.registrada);
        EXPECT_EQ(piezas(), antes + (c.registrada ? 1 : 0));
        EXPECT_EQ(abierta, c.abiertaDespues);
        EXPECT_EQ(transaccionesAbiertas(), 0);
        EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEO_CAB")).value(0).toInt(), c.cabeceras);
    }
}

TEST_F(RegistroPieza, GrabaConLaSiguienteSecuenciaDeSuOrden)
{
    struct Caso {
        const char* preparacion;
        short secuencia;
    };
    const Caso casos[] = {{"2", 6}, {"2", 7}, {"50", 1}, {"50", 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preparacion);
        const RegistroPesada::Resultado r = registro().Registrar(pesada(c.preparacion, " 10110 ", "12,5"));
        ASSERT_TRUE(r.registrada()) << (r.avisos.empty() ? std::string() : r.avisos[0].texto.toStdString());
        EXPECT_TRUE(r.avisos.empty());
        EXPECT_EQ(r.secuencia, c.secuencia);
        EXPECT_EQ(r.pesoTexto, QStringLiteral("12,5"));
        EXPECT_EQ(demo.Fila(QStringLiteral("SELECT IDPREPARACION, SECUENCIA, KG, IDARTICULO, IDTROPA, IDPLANILLA, ClaveRomaneo, "
                                           "CONVERT(varchar, FechaElaboracion, 103) FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1")
                                .arg(r.id)),
                  (QStringList{QString::fromLatin1(c.preparacion), QString::number(c.secuencia), QStringLiteral("12.5"),
                               QStringLiteral("10110").rightJustified(25), QStringLiteral("1002"), QStringLiteral("502"),
                               QStringLiteral("D000123"), QStringLiteral("05/03/2026")}));
    }
    EXPECT_EQ(transaccionesAbiertas(), 0);
}

// The insert writes the weight's literal from the amount read, not from the text
// shown: both must give the same literal for every weight the operator can type,
// under either regional profile (rounding, trailing zeros, signs, the 14-digit edge).
TEST_F(RegistroPieza, ElLiteralDelPesoEsElDeSuTextoMostrado)
{
    const char* pesos[] = {"0", "12,5", "12.50", "0,0001", "0,00005", "-3,25", "58", "007", "1.234,5678",
                           "99999999999999,9999", "99999999999999,99995", "12,34567"};
    for (const Regional& perfil : {Regional::spanish(), Regional::english()}) {
        Regional::set(perfil);
        for (const char* texto : pesos) {
            const Money peso = TextToMoney(QString::fromLatin1(texto));
            EXPECT_EQ(db.SQLValue(Variant(peso), QStringLiteral("@")),
                      db.SQLValue(Variant(RegistroPesada::TextoPeso(peso)), QStringLiteral("@")))
                << texto << " " << perfil.decimal.toLatin1();
        }
    }
}

TEST_F(RegistroPieza, UnInsertRechazadoOUnaOrdenLlenaNoDejanFilaNiTransaccion)
{
    const long antes = piezas();
    // The piece key is longer than its column: the database refuses the row.
    const RegistroPesada::Resultado r =
        registro().Registrar(pesada("2", "10110", "20", "1002", "502", QString(30, QLatin1Char('D'))));
    EXPECT_FALSE(r.registrada());
    ASSERT_EQ(r.avisos.size(), 1u);
    EXPECT_FALSE(r.avisos[0].texto.isEmpty());
    EXPECT_EQ(r.avisos[0].estilo, ui::vbOKOnly);
    EXPECT_EQ(r.secuencia, 6) << "the sequence the refused piece would have taken";
    EXPECT_EQ(piezas(), antes);
    EXPECT_EQ(transaccionesAbiertas(), 0);

    // A run full to the last sequence number is refused, not wrapped round.
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, SECUENCIA, KG) VALUES (60, 32767, 1)"));
    try {
        registro().Registrar(pesada("60", "10110", "20"));
        ADD_FAILURE() << "recorded past the last sequence";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
    EXPECT_EQ(piezas(), antes + 1);
    EXPECT_EQ(transaccionesAbiertas(), 0);
}

TEST_F(RegistroPieza, CorregirUnPesoRespetaLasPiezasQueTomoElEmpaque)
{
    const Rechazo empacada{QStringLiteral("empacada"), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Pieza no disponible")};
    struct Caso {
        LineaMostrada linea;
        qint64 corrida;
        bool corregida;
    };
    const Caso casos[] = {{{9, 1, Money::fromInt(62)}, 2, true},
                          {{2, 2, Money::fromDouble(59.9)}, 1, false},
                          {{4, 4, Money::fromDouble(60.2)}, 1, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea.id);
        const QString antes =
            demo.Columna(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(c.linea.id)).value(0);
        const RegistroPesada::Resultado r = registro().CorregirPeso(c.linea, c.corrida, QStringLiteral("77,25"), empacada);
        EXPECT_EQ(r.registrada(), c.corregida);
        EXPECT_EQ(r.avisos, c.corregida ? std::vector<Rechazo>{} : std::vector<Rechazo>{empacada});
        EXPECT_EQ(demo.Columna(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(c.linea.id)).value(0),
                  c.corregida ? QStringLiteral("77.25") : antes);
        EXPECT_EQ(transaccionesAbiertas(), 0);
    }
}

TEST_F(RegistroPieza, LasMarcasDeStockTomanSoloPiezasLibresODeLaMismaOrden)
{
    // Stock pieces 1 to 4 are in run 1; 5 and on are free.
    const MarcasStock marcas(db, QStringLiteral("operador"), DescripcionEstacion::Cuarteo());
    using T = MarcasStock::Tabla;
    struct Caso {
        qint64 idStock;
        const char* preparacion;
        QString aviso; // "" when taken
        QString queda; // the piece's run afterwards
    };
    const Caso casos[] = {
        {5, "2", QString(), QStringLiteral("2")},
        {5, "2", QString(), QStringLiteral("2")}, // already in this run
        {1, "2", QStringLiteral("ESTA PIEZA FUE PROCESADA 1"), QStringLiteral("1")},
        {9999, "2", QStringLiteral("Pieza inexistente!"), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idStock);
        const std::optional<Rechazo> aviso =
            marcas.Marcar(T::Stock, c.idStock, QString::fromLatin1(c.preparacion), Money::fromDouble(120.5));
        EXPECT_EQ(aviso ? aviso->texto : QString(), c.aviso);
        EXPECT_EQ(demo.Columna(QStringLiteral("SELECT NROREMITO FROM V_MV_TROPA_STOCK WHERE ID = %1").arg(c.idStock)).value(0),
                  c.queda);
    }
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 5")).value(0),
              QStringLiteral("120.5"));

    // Freeing: only while the piece is still in the run named; else the run that holds it.
    const std::optional<Rechazo> ajena = marcas.Liberar(T::Stock, 1, QStringLiteral("2"));
    EXPECT_EQ(ajena ? ajena->texto : QString(), QStringLiteral("ESTA PIEZA FUE PROCESADA 1"));
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT NROREMITO FROM V_MV_TROPA_STOCK WHERE ID = 1")).value(0), QStringLiteral("1"));
    EXPECT_FALSE(marcas.Liberar(T::Stock, 5, QStringLiteral("2")));
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT NROREMITO FROM V_MV_TROPA_STOCK WHERE ID = 5")).value(0), QString());
}

constexpr char kMarcaOtroPrograma[] = "STATION_TEST_OTRO_PROGRAMA";

// The database's schema version, read as another program reads the file.
int versionEsquema(const QString& archivo)
{
    sqlite3* base = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &base, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(base, "PRAGMA schema_version", -1, &st, nullptr);
    const int version = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(base);
    return version;
}

// Another program on the plant's database makes, changes and drops tables of its
// own without pause while the station records pieces: every piece goes in.
TEST_F(RegistroPieza, OtroProgramaQueCambiaSusTablasNoDetieneLasPesadas)
{
    const QString archivo = demo.base.file();
    const int inicial = versionEsquema(archivo);
    QProcessEnvironment entorno;
    entorno.insert(QStringLiteral("STATION_TEST_ARCHIVO"), archivo);
    const auto hijos = IniciarHijos(1, kMarcaOtroPrograma, demo.base.folder(),
                                    QStringLiteral("RegistroPiezaOtroPrograma.DISABLED_CambiaSusTablas"), entorno);
    QElapsedTimer espera;
    espera.start();
    while (versionEsquema(archivo) == inicial && espera.elapsed() < 30000)
        QThread::msleep(10);
    ASSERT_NE(versionEsquema(archivo), inicial) << "the other program never changed the schema";

    const long antes = piezas();
    constexpr int kPiezas = 100;
    for (int i = 0; i < kPiezas; ++i) {
        SCOPED_TRACE(i);
        const RegistroPesada::Resultado r = registro().Registrar(pesada("2", "10110", "20,5"));
        ASSERT_TRUE(r.registrada()) << (r.avisos.empty() ? std::string() : r.avisos[0].texto.toStdString());
    }
    hijos[0]->kill();
    hijos[0]->waitForFinished(5000);
    EXPECT_EQ(piezas(), antes + kPiezas);
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT DISTINCT CONVERT(varchar, FechaElaboracion, 103) FROM V_MV_TROPA_CUARTEODESP "
                                          "WHERE IDPREPARACION = 2 AND SECUENCIA > 5")),
              QStringList{QStringLiteral("05/03/2026")});
    EXPECT_EQ(transaccionesAbiertas(), 0);
}

// The other program's part: started only by the test above, on its database.
// A database that takes no change refused the stamps that bring input pieces
// into the run (the station opened on a file whose menu table the start found
// damaged, or on a read-only file): a confirmation without a piece says that,
// with whom to call, instead of sending the operator to the piece.
TEST(RegistroPiezaBaseSinCambios, DiceQueLaBaseNoTomaCambiosEnVezDePedirLaPieza)
{
    Regional::set(Regional::spanish());
    struct Caso {
        const char* nombre;
        std::function<void(const QString& archivo)> preparar; // with no connection on the file
        QString texto;
    };
    const Caso casos[] = {
        {"the menu table damaged", [](const QString& archivo) { DanarPagina(archivo, QStringLiteral("TA_MENU")); },
         TextoBaseDanada(QStringLiteral("demo"))},
        {"a read-only file",
         [](const QString& archivo) {
             ASSERT_TRUE(QFile::setPermissions(archivo, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
         },
         kSoloLectura},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ConexionDemo demo;
        LiberarGDB();
        c.preparar(demo.base.file());
        DB_Dll& db = AbrirGDB(demo.base.name());
        ASSERT_TRUE(db.gOpenFlag);
        // What the start reads of the user's menu rights.
        try {
            db.gCnn.Execute(QStringLiteral("SELECT * FROM TA_MENU"));
        } catch (const RuntimeError&) {
        }
        TestDialogs dialogos; // the recording shows nothing itself
        const long antes = demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP")).value(0).toLong();
        const RegistroPesada::Resultado r =
            RegistroPesada(db, {1, 300}, {QStringLiteral("operador"), [] { return kAhora; }})
                .Registrar({QStringLiteral("2"), QStringLiteral("10110"), QStringLiteral("20"), QString(), QString(), QString(),
                            std::nullopt});
        ASSERT_EQ(r.avisos.size(), 1u);
        EXPECT_EQ(r.avisos[0].texto, c.texto);
        EXPECT_EQ(r.campo(), QString()) << "the operator is sent to an entry field";
        EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP")).value(0).toLong(), antes);
        QFile::setPermissions(demo.base.file(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST(RegistroPiezaOtroPrograma, DISABLED_CambiaSusTablas)
{
    if (!qEnvironmentVariableIsSet(kMarcaOtroPrograma))
        GTEST_SKIP() << "runs only as the child of OtroProgramaQueCambiaSusTablasNoDetieneLasPesadas";
    sqlite3* base = nullptr;
    ASSERT_EQ(sqlite3_open_v2(qgetenv("STATION_TEST_ARCHIVO").constData(), &base, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ado::sqlite::registerCollation(base);
    sqlite3_busy_timeout(base, 10000);
    // Each state stays a moment, so the station meets every one of them.
    for (;;) { // until killed
        for (const char* sql : {"CREATE TABLE AJENA (ID INT, FECHA DATETIME)", "ALTER TABLE AJENA ADD COLUMN HASTA DATETIME",
                                "DROP TABLE AJENA", "CREATE TABLE AJENA_NUEVA (FECHA DATETIME)",
                                "ALTER TABLE AJENA_NUEVA RENAME TO AJENA_VIEJA", "DROP TABLE AJENA_VIEJA"}) {
            sqlite3_exec(base, sql, nullptr, nullptr, nullptr);
            QThread::msleep(10);
        }
    }
}

constexpr char kMarcaEstacionHija[] = "STATION_TEST_ESTACION_HIJA";

// Station A records pieces; plant IT renames a copy of the database over the file
// (made by the engine, as the shell's ".backup" makes it); station C starting on
// the file now at the path is refused while A has not judged it (the journal
// beside it is still the one A writes); A's next piece is refused with the
// lost-file text, A connects again and records on, C starts and records; then one
// station closes, then the other. Every piece either station was told was
// recorded is in the file (the copy holds A's first ones), and the file is whole.
TEST_F(RegistroPieza, DosEstacionesSobreUnaCopiaRenombradaEncimaGuardanCadaPieza)
{
    const QString archivo = demo.base.file();
    const QString copia = archivo + QStringLiteral(".copia");
    LiberarGDB(); // the test's own connection stays out of the file while the stations work
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("STATION_TEST_BASE"), demo.base.name());
    const QString prueba = QStringLiteral("RegistroPiezaEstacionHija.DISABLED_PesaLoQueLePiden");
    const struct {
        const char* caso;
        bool cPrimero; // C closes before A
    } casos[] = {{"C cierra primero", true}, {"C cierra ultima", false}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        const auto clave = [&](char estacion) { return QStringLiteral("%1%2").arg(QLatin1Char(estacion)).arg(n); };
        HijoConOrdenes a;
        HijoConOrdenes otra;
        ASSERT_EQ(a.iniciarPrueba(prueba, kMarcaEstacionHija, entorno), "abierta");
        EXPECT_EQ(a.pedir(QStringLiteral("pesa %1 30").arg(clave('A'))), "registradas 30");
        QFile::remove(copia);
        ASSERT_TRUE(CopiaPorElMotor(archivo, copia));
        ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(archivo).constData()), 0); // como mv
        {
            HijoConOrdenes antes;
            const QString rechazo = antes.iniciarPrueba(prueba, kMarcaEstacionHija, entorno);
            EXPECT_TRUE(rechazo.contains(QStringLiteral("es todavia de ese archivo"))) << qPrintable(rechazo);
            EXPECT_TRUE(antes.terminar());
        }
        const QString perdida = a.pedir(QStringLiteral("pesa %1 1").arg(clave('X')));
        EXPECT_TRUE(perdida.startsWith(QStringLiteral("registradas 0 rechazo: "))) << qPrintable(perdida);
        EXPECT_EQ(a.pedir(QStringLiteral("reconecta")), "abierta");
        ASSERT_EQ(otra.iniciarPrueba(prueba, kMarcaEstacionHija, entorno), "abierta");
        EXPECT_EQ(otra.pedir(QStringLiteral("pesa %1 120").arg(clave('C'))), "registradas 120");
        EXPECT_EQ(a.pedir(QStringLiteral("pesa %1 150").arg(clave('B'))), "registradas 150");
        EXPECT_EQ(otra.pedir(QStringLiteral("pesa %1 20").arg(clave('D'))), "registradas 20");
        HijoConOrdenes& primera = c.cPrimero ? otra : a;
        HijoConOrdenes& ultima = c.cPrimero ? a : otra;
        EXPECT_EQ(primera.pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_EQ(ultima.pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_TRUE(a.terminar());
        EXPECT_TRUE(otra.terminar());
        EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
        QStringList piezas;
        for (char estacion : {'A', 'C', 'B', 'D', 'X'}) {
            const QByteArray sql = QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE ClaveRomaneo GLOB '%1[0-9]*'")
                                       .arg(clave(estacion))
                                       .toUtf8();
            piezas << clave(estacion) + u' ' + ConsultaDeOtroPrograma(archivo, sql.constData());
        }
        EXPECT_EQ(piezas.join(QStringLiteral(", ")).toStdString(),
                  QStringLiteral("%1 30, %2 120, %3 150, %4 20, %5 0").arg(clave('A'), clave('C'), clave('B'), clave('D'), clave('X')).toStdString());
    }
}

// A station in a process of its own, on the database its parent names
// (STATION_TEST_BASE), taking orders one a line (tests/support/HijoConOrdenes.h):
//   pesa CLAVE N  records N pieces of run 2, their input piece keys CLAVE0001 on:
//                 "registradas K", and the refusal that stopped it
//   dadas         the pieces it was told were recorded, in order: "dadas ID:SECUENCIA ..."
//   reconecta     connects again, as the station does after the lost-file box: "abierta"
//   cierra        closes its connection: "cerrada"
//   para lectura  holds the station at its next whole read of the file
//                 (ParadaDelMotor.h): "armada"
// With STATION_TEST_PARADA=indice the station is held as its engine maps the
// journal's shared index while it opens. With STATION_TEST_VFS=de-paso its
// connections go through a VFS the station does not know (VfsDePaso.h): it notes
// the journal beside the file by its path.
// An opening refused answers "no abre: " and the text of the box the station showed.
// A box about the lost connection (the one asking whether to connect again once
// connecting again failed, or the error of a statement the connection was lost
// under) is put to the parent as the answer "pregunta: " and its text; the
// parent's next line answers it ("si": connect again, or "Reintentar"; anything
// else "No", which ends the program, or "Anular").
void decir(const QString& texto)
{
    std::printf("@ %s\n", texto.simplified().toUtf8().constData());
    std::fflush(stdout);
}

class DialogosDeLaHija : public TestDialogs {
public:
    int message(const QString& text, int style, const QString& title) override
    {
        if (!text.contains(QStringLiteral("Se perdio la conexion")))
            return TestDialogs::message(text, style, title);
        decir(QStringLiteral("pregunta: ") + text);
        std::string respuesta;
        std::getline(std::cin, respuesta);
        const bool siNo = (style & 0xf) == ui::vbYesNo;
        if (respuesta == "si")
            return siNo ? ui::vbYes : ui::vbRetry;
        return siNo ? ui::vbNo : ui::vbAbort;
    }
};

TEST(RegistroPiezaEstacionHija, DISABLED_PesaLoQueLePiden)
{
    if (!qEnvironmentVariableIsSet(kMarcaEstacionHija))
        GTEST_SKIP() << "runs only as a child of DosEstacionesSobreUnaCopiaRenombradaEncimaGuardanCadaPieza";
    Regional::set(Regional::spanish());
    FijarCarpetaPrograma(qEnvironmentVariable("STATION_DATA_DIR"));
    DialogosDeLaHija dialogos; // RegistroPesada shows nothing else
    const QString base = qEnvironmentVariable("STATION_TEST_BASE");
    if (qEnvironmentVariable("STATION_TEST_PARADA") == u"indice")
        ParadaDelMotor::armar(ParadaDelMotor::Parada::Indice);
    if (qEnvironmentVariable("STATION_TEST_VFS") == u"de-paso" && !PasarPorOtraVfs())
        decir(QStringLiteral("sin vfs de paso"));
    const auto abrir = [&] {
        LiberarGDB();
        // A refused opening shows the connection box, answered "No" here: its text is the answer.
        dialogos.expectMessage(ui::vbNo);
        if (AbrirGDB(base, QStringLiteral("operador")).gOpenFlag) {
            dialogos.clear();
            return QStringLiteral("abierta");
        }
        const QString caja = dialogos.shown().empty() ? QString() : dialogos.shown().back().text;
        dialogos.clear();
        return QStringLiteral("no abre: ") + caja;
    };
    QStringList dadas;
    decir(abrir());
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QStringList orden = QString::fromStdString(linea).split(u' ', Qt::SkipEmptyParts);
        if (orden.value(0) == u"pesa" && orden.size() == 3) {
            int registradas = 0;
            QString rechazo;
            for (int i = 1; i <= orden[2].toInt(); ++i) {
                RegistroPesada registro(gDB(), {1, 300}, {QStringLiteral("operador"), [] { return kAhora; }});
                const RegistroPesada::Resultado r = registro.Registrar(
                    {QStringLiteral("2"), QStringLiteral("10110"), QStringLiteral("20,5"), QStringLiteral("1002"),
                     QStringLiteral("502"), QStringLiteral("%1%2").arg(orden[1]).arg(i, 4, 10, QLatin1Char('0')), std::nullopt});
                if (!r.registrada()) {
                    rechazo = r.avisos.empty() ? QStringLiteral("(sin aviso)") : r.avisos.back().texto;
                    break;
                }
                dadas << QStringLiteral("%1:%2").arg(r.id).arg(r.secuencia);
                ++registradas;
            }
            decir(QStringLiteral("registradas %1").arg(registradas) + (rechazo.isEmpty() ? QString() : QStringLiteral(" rechazo: ") + rechazo));
        } else if (orden.value(0) == u"dadas") {
            decir((QStringList{QStringLiteral("dadas")} + dadas).join(u' '));
        } else if (orden.value(0) == u"reconecta") {
            decir(abrir());
        } else if (orden.value(0) == u"cierra") {
            LiberarGDB();
            decir(QStringLiteral("cerrada"));
        } else if (orden.value(0) == u"para" && orden.value(1) == u"lectura") {
            ParadaDelMotor::armar(ParadaDelMotor::Parada::Lectura);
            decir(QStringLiteral("armada"));
        } else {
            decir(QStringLiteral("orden desconocida: ") + QString::fromStdString(linea));
        }
    }
    LiberarGDB();
}

} // namespace
