// Customer and supplier accounts on the demo database: the next code under a
// title, the details rows by kind and mode, and the creation of an account or the
// return of the one that already carries the tax id.
#include "CuentasDemo.h"
#include "LecturaFallida.h"
#include "customers/CuentasClienteProveedor.h"
#include "platform/ado/LockWait.h"
#include "startup/Configuracion.h"
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// New customer codes go under this title and new supplier codes under the next one, so the first
// creations below come out as 110202001001 and 210102001001.
const QString kTituloClientes = QStringLiteral("110202001");
const QString kTituloProveedores = QStringLiteral("210102001");

class Cuentas : public CuentasDemo {
protected:
    // Base-class members (dialogos, conexion) are constructed before this one, so whatever
    // ConexionDemo sets up is already done when gDB() is read here.
    CuentasClienteProveedor cuentas{gDB(), kTituloClientes, kTituloProveedores};

    // Writes one DIGITOS_ setting per level, digitos[i] for niveles[i], in this order. For
    // example, {"1","1","2","2","3","3"} adds up to 12 digits, the length of 110202001001.
    void Estructura(const std::array<const char*, 6>& digitos)
    {
        const char* niveles[] = {"CAPITULO", "SUBCAPITULO", "RUBRO", "SUBRUBRO", "CUENTA", "SUBCUENTA"};
        for (int i = 0; i < 6; ++i)
            ModGlobal::GrabaDfg(QStringLiteral("DIGITOS_") + QLatin1String(niveles[i]), Variant(QString::fromUtf8(digitos[i])));
    }
    // Adds a customer chart row and its details row, as two statements that Ejecutar splits at
    // ';'. Code and document are pasted into quoted literals, so callers pass values without
    // quotes.
    void Cliente(const QString& codigo, const QString& documento = QString())
    {
        Ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, TIPOVISTA) VALUES ('%1', 'X', 'CL');"
                                "INSERT INTO MA_CUENTASADIC (Codigo, NUMERO_DOCUMENTO) VALUES ('%1', '%2')")
                     .arg(codigo, documento));
    }
    // Counts rows of every kind in the chart; tests compare it before and after to show what was
    // or was not written.
    int Cuentas_() const { return Valor("SELECT count(*) FROM MA_CUENTAS").toInt(); }
    int Detalles() const { return Valor("SELECT count(*) FROM MA_CUENTASADIC").toInt(); }
};

TEST_F(Cuentas, NextCodeUnderTheTitleSizedToTheStructure)
{
    // Each case empties the customer accounts, stores its own structure and asks for the next
    // code. In "after the highest", the title 11201 plus 4 digits makes 9, and 112010041 + 1 gives
    // 112010042. In "outgrows the width", 112019999 + 1 gives the 10-digit 1120110000. In "empty
    // heading ends the code", a zero-digit level stops the length at 1+2, giving 101.
    const struct {
        const char* caso;
        std::array<const char*, 6> digitos;
        const char* titulo;
        const char* existentes; // codes of customers, separated by blanks
        const char* siguiente;
    } casos[] = {
        {"demo chart, none yet", {"1", "1", "2", "2", "3", "3"}, "110202001", "", "110202001001"},
        {"after the highest", {"1", "1", "1", "2", "4", "0"}, "11201", "112010041 112010007", "112010042"},
        {"none under the title", {"1", "1", "1", "2", "4", "0"}, "11201", "11301999", "112010001"},
        {"outgrows the width", {"1", "1", "1", "2", "4", "0"}, "11201", "112019999", "1120110000"},
        {"sorts below its source", {"1", "1", "1", "2", "4", "0"}, "11201", "112019999 1120110000", "1120110000"},
        {"empty heading ends the code", {"1", "2", "0", "2", "2", "2"}, "1", "", "101"},
        {"no title, no length", {"0", "1", "1", "1", "1", "1"}, "", "", "1"},
        {"a title with LIKE signs", {"1", "1", "2", "2", "3", "3"}, "1_0202001", "110202001050", "1_0202001001"},
    };
    // Details rows go first, then only the customer rows ('CL'), so the title rows of the demo
    // chart survive between cases.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Ejecutar("DELETE FROM MA_CUENTASADIC; DELETE FROM MA_CUENTAS WHERE TIPOVISTA = 'CL'");
        // Blank-separated codes; an empty string adds no customer.
        for (const QString& codigo : QString::fromUtf8(c.existentes).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            Cliente(codigo);
        Estructura(c.digitos);
        // The "a title with LIKE signs" case expects 1_0202001001, so the '_' in the title is
        // matched as itself: 110202001050 is not taken as being under it.
        EXPECT_EQ(cuentas.UltimoClienteProveedor(QString::fromUtf8(c.titulo), false), QString::fromUtf8(c.siguiente));
    }
}

TEST_F(Cuentas, ATitleLongerThanTheCodeAsksTheErrorDialogUntilAbandoned)
{
    // With zero digits at the first level the code length is 0, shorter than the five-character
    // title 11201.
    Estructura({"0", "1", "1", "2", "4", "0"});
    // The same error box is expected twice; the second answer abandons it, after which the call
    // returns an empty code.
    dialogos.expectMessage(4, "Ha ocurrido el Siguiente Error (5)").expectMessage(3, "Ha ocurrido el Siguiente Error (5)");
    EXPECT_EQ(cuentas.UltimoClienteProveedor(QStringLiteral("11201"), false), "");
    EXPECT_TRUE(dialogos.shown().back().title.contains("UltimoClienteProveedor"));

    // The creators then create nothing.
    const int antes = Cuentas_();
    // The creator's own call shows the box once more and then writes no account.
    dialogos.expectMessage(3);
    EXPECT_EQ(cuentas.AgregarCliente({.CONTACTO = "NUEVO"}, false).codigo, "");
    EXPECT_EQ(Cuentas_(), antes);
}

TEST_F(Cuentas, DetailsRowsByKindAndMode)
{
    const DatosCuenta vacio{};
    // Typed values show how each column is shaped in the expected rows. The 60-character street
    // comes out cut to 50, the fax " 4420 " trimmed, and the province "4" right-aligned in 4 as "
    // 4".
    const DatosCuenta tipeado{.CONTACTO = "JUAN", .FANTASIA = "LA ESQUINA", .CALLE = QString(60, QLatin1Char('c')),
                              .CPOSTAL = "7300", .LOCALIDAD = "AZUL", .PROVINCIA = "4", .IVA = "1",
                              .DOCUMENTOTIPO = "80", .NUMERO_DOCUMENTO = "20-23456789-3", .FAX = " 4420 ",
                              .MAIL = "a@b.c"};
    // Blank-only fields count as empty for a customer (the same row as "customer empty"), but a
    // supplier keeps them as typed.
    const DatosCuenta blancos{.CALLE = "  ", .CPOSTAL = " ", .LOCALIDAD = "  "};
    // A customer row carries the sale condition right-aligned ("   3") and the price list and
    // class as given; a supplier row leaves those two columns empty.
    AjustesDetalleCuenta ajustes{.listaPrecios = "2", .clasePrecio = "1", .motivoVentas = " ", .condicionVenta = "3",
                                 .motivoCompras = "0", .condicionCompra = " "};
    // One string per row, columns joined by '|', so a mismatch prints the whole row at once.
    const auto valores = [](const std::vector<ColumnaDetalle>& fila) {
        QStringList v;
        for (const ColumnaDetalle& c : fila)
            v << c.valor;
        return v.join(QLatin1Char('|'));
    };
    const QString calle50(50, QLatin1Char('c'));
    const struct {
        const char* caso;
        bool proveedor;
        bool automatico;
        // A reference, so the eight cases share the three DatosCuenta objects above.
        const DatosCuenta& datos;
        QString fila;
    } casos[] = {
        {"customer typed", false, false, tipeado,
         "K|LA ESQUINA|   3|2|1|    |" + calle50 + "|7300|AZUL|   4|   1|80|20-23456789-3|1|a@b.c|4420"},
        {"customer empty", false, false, vacio, "K||   3|2|1|    |.|1|.|   1|   1|   1||   1||"},
        {"customer blanks", false, false, blancos, "K||   3|2|1|    |.|1|.|   1|   1|   1||   1||"},
        {"Consumidor Final", false, true, tipeado, "K||   3|2|1|    |.|1|.|   4|   1|3|99999999995|3||"},
        {"supplier typed", true, false, tipeado,
         "K|LA ESQUINA|   1|||   1|" + calle50 + "|7300|AZUL|   4|   1|80|20-23456789-3|1|1|4420"},
        {"supplier empty", true, false, vacio, "K|.|   1|||   1|.|1|.|   1|   1|   1|111|   1|1|"},
        {"supplier blanks kept", true, false, blancos, "K|.|   1|||   1|  | |  |   1|   1|   1|111|   1|1|"},
        {"Proveedores Varios", true, true, tipeado, "K|.|   1|||   1|.|1|.|   1|   1|   1|11111|   1|1|"},
    };
    for (const auto& c : casos) {
        // Both builders are static and get the same account code "K"; only the kind flag picks
        // which one runs.
        const auto fila = c.proveedor ? CuentasClienteProveedor::DetallesProveedor("K", c.datos, c.automatico, ajustes)
                                      : CuentasClienteProveedor::DetallesCliente("K", c.datos, c.automatico, ajustes);
        EXPECT_EQ(valores(fila), c.fila) << c.caso;
    }
}

TEST_F(Cuentas, ATaxIdAlreadyKnownReturnsItsAccountWhicheverWayItIsWritten)
{
    // C0001 is stored "20-23456789-3"; the new one is stored without dashes.
    Cliente("C0009", "20111111112");
    // No case below may add an account: each must return an existing code with creada false.
    const int antes = Cuentas_();
    const struct {
        const char* tipeado;
        bool automatico;
        const char* codigo;
    } casos[] = {
        {"20-23456789-3", false, "C0001"},
        {" 20-23456789-3 ", false, "C0001"},
        {"20234567893", false, "C0001"},
        {"20-11111111-2", false, "C0009"},
        {"20111111112", true, "C0009"}, // the automatic path looks the typed id up too
    };
    // The typed id may carry dashes, surrounding blanks or neither, and the stored one too.
    // 20-23456789-3 and 20234567893 both find C0001, and 20-11111111-2 finds C0009, which is
    // stored without dashes.
    for (const auto& c : casos) {
        const ResultadoCuenta r = cuentas.AgregarCliente({.CONTACTO = "OTRO", .NUMERO_DOCUMENTO = c.tipeado}, c.automatico);
        EXPECT_EQ(r.codigo, c.codigo) << c.tipeado;
        EXPECT_FALSE(r.creada) << c.tipeado;
    }
    // A supplier tax id is looked up the same way and finds the demo supplier P0001.
    EXPECT_EQ(cuentas.AgregarProveedor({.NUMERO_DOCUMENTO = "20145678905"}, false).codigo, "P0001");
    EXPECT_EQ(Cuentas_(), antes);
}

TEST_F(Cuentas, NewAccountsAreWrittenWithTheirDetailsAsTyped)
{
    // Neither an empty document nor "--" (empty once the dashes go) may match a new customer typed
    // with no tax id; otherwise C0010 or C0011 would come back instead of a new code.
    Cliente("C0010", "");  // a blank tax id names no one
    Cliente("C0011", "--");
    const ResultadoCuenta cliente = cuentas.AgregarCliente(
        {.CONTACTO = "D'Angelo", .FANTASIA = "'OR''='", .NUMERO_DOCUMENTO = "", .MAIL = "x@y"}, false);
    EXPECT_TRUE(cliente.creada);
    // Demo structure of 12 digits: the 9-digit title plus 001.
    EXPECT_EQ(cliente.codigo, "110202001001");
    EXPECT_EQ(conexion.Fila("SELECT Descripcion, TIPOVISTA, LIBRO_IVA_VENTAS, Titulo FROM MA_CUENTAS WHERE Codigo = '110202001001'"),
              (QStringList{"D'Angelo", "CL", "True", "False"}));
    // FANTASIA lands in the details row's CONTACTO column; the quotes are kept as typed.
    EXPECT_EQ(conexion.Fila("SELECT CONTACTO, NUMERO_DOCUMENTO, MAIL FROM MA_CUENTASADIC WHERE Codigo = '110202001001'"),
              (QStringList{"'OR''='", "", "x@y"}));

    // A quote in the tax id is searched as text: no other account comes back.
    const ResultadoCuenta raro = cuentas.AgregarCliente({.CONTACTO = "R", .NUMERO_DOCUMENTO = "'OR''='"}, false);
    // The quoted id matches nothing, so a second account is created with the next code.
    EXPECT_EQ(raro.codigo, "110202001002");
    EXPECT_TRUE(raro.creada);

    // The automatic customer with no data is the final consumer, taking the next free code 003.
    const ResultadoCuenta consumidor = cuentas.AgregarCliente({}, true);
    EXPECT_EQ(consumidor.codigo, "110202001003");
    EXPECT_EQ(Valor("SELECT RAZON_SOCIAL FROM VT_CLIENTES WHERE CODIGO = '110202001003'"), "Consumidor Final");
    const ResultadoCuenta varios = cuentas.AgregarProveedor({}, true);
    EXPECT_EQ(varios.codigo, "210102001001");
    EXPECT_EQ(conexion.Fila("SELECT RAZON_SOCIAL, NUMERO_DOCUMENTO FROM VT_PROVEEDORES WHERE CODIGO = '210102001001'"),
              (QStringList{"Proveedores Varios", "11111"}));
}

// Three refusals in turn; each must leave the chart as it was, except the customer that the third
// case inserts on purpose.
TEST_F(Cuentas, ARefusalLeavesNothingWrittenAndNamesWhy)
{
    const int cuentasAntes = Cuentas_();
    const int detallesAntes = Detalles();

    // The details row is refused (a mail longer than its column): the account goes too.
    const ResultadoCuenta largo = cuentas.AgregarCliente({.CONTACTO = "A", .MAIL = QString(151, QLatin1Char('m'))}, false);
    EXPECT_FALSE(largo.creada);
    EXPECT_EQ(largo.codigo, "");
    // rechazo is tested before texto is read, since a refusal may be absent.
    EXPECT_TRUE(largo.rechazo && !largo.rechazo->texto.isEmpty());
    EXPECT_EQ(Cuentas_(), cuentasAntes);
    EXPECT_EQ(Detalles(), detallesAntes);

    // A code already in the chart under another kind.
    Ejecutar("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('110202001001', 'OTRA')");
    // The row just inserted has no TIPOVISTA, so the next code is still computed as 110202001001.
    // The creation collides with it, and the refusal names that code.
    const ResultadoCuenta ocupado = cuentas.AgregarCliente({.CONTACTO = "B"}, false);
    EXPECT_EQ(ocupado.codigo, "");
    ASSERT_TRUE(ocupado.rechazo);
    EXPECT_TRUE(ocupado.rechazo->texto.contains("110202001001")) << ocupado.rechazo->texto.toStdString();

    // An exhausted title: the next code would be longer than the structure.
    Ejecutar("DELETE FROM MA_CUENTAS WHERE Codigo = '110202001001'");
    // The last 3-digit code under the title; adding one gives the 13-digit 1102020011000, longer
    // than the 12 of the structure.
    Cliente("110202001999");
    const ResultadoCuenta agotado = cuentas.AgregarCliente({.CONTACTO = "C"}, false);
    EXPECT_EQ(agotado.codigo, "");
    ASSERT_TRUE(agotado.rechazo);
    EXPECT_TRUE(agotado.rechazo->texto.contains("1102020011000")) << agotado.rechazo->texto.toStdString();
    // The one row left over is 110202001999 from Cliente; the OTRA row was deleted above.
    EXPECT_EQ(Cuentas_(), cuentasAntes + 1);
}

// The tax id's lookup inside the creation's transaction fails (a details row
// another program stored past the engine's cap): the lookup's box tells it, the
// account is refused with why, and nothing is written. A failed lookup is never
// taken for "no account has it".
TEST_F(Cuentas, ALookupThatFailsCreatesNothing)
{
    Cliente("C0012", "20222222223");
    // C0012's tax id is stored past the engine's cap, so reading the details rows for the tax id
    // lookup fails.
    ValorPasadoElTope(conexion.base.file(), QStringLiteral("MA_CUENTASADIC"), QStringLiteral("NUMERO_DOCUMENTO"),
                      QStringLiteral("Codigo = 'C0012'"));
    const int cuentasAntes = Cuentas_();
    const int detallesAntes = Detalles();
    // The failed read shows its box, answered with vbAbort; the refusal that follows must not be
    // mistaken for "no account found".
    dialogos.expectMessage(ui::vbAbort, QStringLiteral("Attempting to grow LOB beyond maximum allowed size"));
    const ResultadoCuenta r = cuentas.AgregarCliente({.CONTACTO = "NUEVO", .NUMERO_DOCUMENTO = "20333333334"}, false);
    EXPECT_FALSE(r.creada);
    EXPECT_EQ(r.codigo, "");
    ASSERT_TRUE(r.rechazo);
    EXPECT_EQ(r.rechazo->texto, QStringLiteral("No se pudieron leer las cuentas: la cuenta no se dio de alta."));
    EXPECT_EQ(Cuentas_(), cuentasAntes);
    EXPECT_EQ(Detalles(), detallesAntes);
}

TEST_F(Cuentas, ACodeIsReadUnderTheWriteLockSoTwoCreationsGetTwoCodes)
{
    // Another station holds its transaction open with the next code written, and
    // commits only once this station waits for its lock (the notice the embedded
    // engine gives while a statement waits), however late this thread gets there.
    const std::thread::id estaEstacion = std::this_thread::get_id();
    std::atomic<bool> escrita{false};
    std::atomic<bool> espero{false};
    // Aviso is declared after the flags it captures, so it is destroyed first and puts the
    // previous notice back before they go.
    struct Aviso {
        ado::LockWaitNotice antes;
        ~Aviso() { ado::installLockWaitNotice(antes); }
    } aviso{ado::installLockWaitNotice({[&] {
        // Only waits on the test thread count; a notice from the other thread's connection leaves
        // espero false.
        if (std::this_thread::get_id() == estaEstacion)
            espero = true;
    }, {}})};
    std::thread otra([&] {
        ado::Connection cn = conexion.base.open();
        cn.BeginTrans();
        // The row holding 110202001001 stays uncommitted, and its lock is held until CommitTrans.
        cn.Execute("INSERT INTO MA_CUENTAS (Codigo, Descripcion, TIPOVISTA) VALUES ('110202001001', 'OTRA ESTACION', 'CL')");
        escrita = true;
        // Capped at 60 seconds, so the thread always commits and join returns. If this thread
        // never waited, espero stays false and the check below fails.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!espero && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cn.CommitTrans();
    });
    // AgregarCliente must start only after the other transaction holds its row.
    while (!escrita)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The creation blocks on that lock and raises the notice; the other thread then commits, and
    // the code read afterwards sees 001 and takes 002.
    const ResultadoCuenta r = cuentas.AgregarCliente({.CONTACTO = "ESTA ESTACION"}, false);
    // Joined before checking, so the other station's commit is final.
    otra.join();
    EXPECT_TRUE(espero) << "the creation did not wait for the other station's transaction";
    EXPECT_TRUE(r.creada) << (r.rechazo ? r.rechazo->texto.toStdString() : std::string());
    EXPECT_EQ(r.codigo, "110202001002");
    // In code order: the title row, the other station's 001, then this creation's 002.
    EXPECT_EQ(conexion.Columna("SELECT Descripcion FROM MA_CUENTAS WHERE Codigo LIKE '110202001%' ORDER BY Codigo"),
              (QStringList{"CLIENTES", "OTRA ESTACION", "ESTA ESTACION"}));
}

} // namespace
