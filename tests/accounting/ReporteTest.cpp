// The subsidiary-journal report rows of AUX_SUBDIARIOS, on three entries of a
// journal TST of May 2025: three debit lines and one credit line, one debit and
// two credits, and two of each with an account missing from the chart and a
// confidential one.
#include "AsientoDemo.h"
#include "BloqueoAjeno.h"
#include "CierreDelGestor.h"
#include "data/GlobalesSesion.h"
#include "data/TextoErrorBase.h"
#include "platform/ado/sqlite/TextFold.h"
#include "platform/ui/Dialogs.h"
#include "startup/Dll_Display.h"
#include "startup/widgets/InterfazInicio.h"
#include "startup/widgets/Lbf_CtrlDisplay.h"
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>

namespace {

// What the test's sign window saw; it reports the cancel button pressed at one repaint.
struct Guion {
    QStringList titulos;
    QStringList lineas; // the second line of every repaint
    int repintados = 0;
    int cancelarEn = -1;
    int bloqueos = 0;
};

class VentanaPrueba final : public VentanaCartel {
public:
    explicit VentanaPrueba(Guion& g) : m_g(g) {}
    void fijarTitulo(const QString& titulo) override { m_g.titulos << titulo; }
    void mostrarCancelar(bool) override {}
    void mostrar() override {}
    void ocultar() override {}
    void fijarLinea(int indice, const QString& texto) override { m_lineas[std::size_t(indice)] = texto; }
    QString linea(int indice) const override { return m_lineas[std::size_t(indice)]; }
    void repintar() override
    {
        ++m_g.repintados;
        m_g.lineas << m_lineas[1];
    }
    bool cancelado() const override { return m_g.repintados == m_g.cancelarEn; }
    void siempreVisible(bool) override {}
    void bloquearOtrasVentanas(bool activo) override { m_g.bloqueos += activo ? 1 : 0; }

private:
    Guion& m_g;
    std::array<QString, 3> m_lineas;
};

const QString kFilas = QStringLiteral(
    "SELECT [numero asiento], cuenta_D, descripcion_D, importe_D, cuenta_H, descripcion_H, importe_H FROM AUX_SUBDIARIOS "
    "WHERE USUARIO = '%1' ORDER BY ID");

class Reporte : public AsientoDemo {
protected:
    explicit Reporte(const QString& usuario = QStringLiteral("admin")) : AsientoDemo(usuario) {}

    void SetUp() override
    {
        AsientoDemo::SetUp();
        Dll_Display::instalarVentana([this] { return std::make_unique<VentanaPrueba>(guion); });
        const QString linea = QStringLiteral(
            "(2025, 5, %1, %2, '2025-05-%3 00:00:00', '%4', '110201001001', '  FC', '0001', '0000000%1', 'A', 'TST', '%5', "
            "%6, 600, 'ASIENTO %1')");
        QStringList filas;
        const struct {
            int asiento, secuencia, dia;
            const char* cuenta;
            const char* lado;
            int importe;
        } lineas[] = {
            {1, 1, 10, "110101001001", "D", 100}, {1, 2, 10, "110102001001", "D", 200}, {1, 3, 10, "410101001001", "H", 600},
            {1, 4, 10, "110103001001", "D", 300}, {2, 1, 11, "410101001001", "H", 30},  {2, 2, 11, "110201001001", "D", 50},
            {2, 3, 11, "210201001001", "H", 20},  {3, 1, 12, "999999", "D", 20},        {3, 2, 12, "510101001001", "H", 15},
            {3, 3, 12, "110101001001", "D", 10},  {3, 4, 12, "410101001001", "H", 15},
        };
        for (const auto& l : lineas)
            filas << linea.arg(l.asiento).arg(l.secuencia).arg(l.dia).arg(QLatin1String(l.cuenta), QLatin1String(l.lado)).arg(l.importe);
        Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, FECHA, CUENTA, "
                                "CABCUENTA, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, [DEBE-HABER], Importe, Cabimporte, "
                                "Detalle) VALUES ")
                 + filas.join(QLatin1Char(',')));
        // Earlier rows of this user and of another one.
        Ejecutar(QStringLiteral("INSERT INTO AUX_SUBDIARIOS (USUARIO, [numero asiento], cuenta_D) VALUES ('%1', 77, 'VIEJA'), "
                                "('otro', 88, 'AJENA')")
                     .arg(gUsuarioActual));
    }
    void TearDown() override
    {
        gCartel().CartelCerrar();
        gCartel().BloquearOtrasVentanas(false);
        Dll_Display::instalarVentana(nullptr);
    }

    // The user's rows as "entry|debit account|description|amount|credit account|description|amount".
    QStringList Filas(const QString& usuario = gUsuarioActual) const
    {
        ado::Connection cn = conexion.base.open();
        ado::Recordset rs = cn.Execute(kFilas.arg(usuario));
        QStringList filas;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList valores;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                valores << rs.Fields(i).Value().toString();
            filas << valores.join(QLatin1Char('|'));
        }
        return filas;
    }

    void Generar(QString desde = QStringLiteral("01/05/2025"), const QString& hasta = QStringLiteral("31/05/2025"),
                 const std::optional<Variant>& legal = std::nullopt)
    {
        asiento->GeneraAuxiliarSubdiarios(desde, hasta, QStringLiteral(" tst "), legal);
    }

    Guion guion;
};

const QStringList kReporteCompleto = {
    "1|110101001001|CAJA EN PESOS|100|410101001001|VENTAS DE CARNE|600",
    "1|110102001001|BANCO CUENTA CORRIENTE|200|||",
    "1|110103001001|VALORES A DEPOSITAR TARJETAS|300|||",
    "2|110201001001|DEUDORES POR VENTAS|50|210201001001|IVA DEBITO FISCAL|20",
    "2||||410101001001|VENTAS DE CARNE|30",
    "3|110101001001|CAJA EN PESOS|10|410101001001|VENTAS DE CARNE|15",
    "3|999999||20|510101001001|SUELDOS DE DIRECCION|15",
};

TEST_F(Reporte, DebitAndCreditLinesSideBySide)
{
    Generar(QStringLiteral("10/05/2025"), QStringLiteral("12/05/2025"));
    EXPECT_EQ(Filas(), kReporteCompleto);
    EXPECT_EQ(Filas(QStringLiteral("otro")), QStringList{"88|AJENA|||||"});
    // Every row carries its driving line's voucher, entry and date.
    EXPECT_EQ(conexion.Fila(QStringLiteral("SELECT Periodo, Mes_Operativo, TC, Sucursal, Numero, letra, Concepto, Cabimporte "
                                           "FROM AUX_SUBDIARIOS WHERE [numero asiento] = 2 AND cuenta_D IS NULL")),
              (QStringList{"2025", "5", "  FC", "0001", "00000002", "A", "ASIENTO 2", "600"}));
    EXPECT_EQ(conexion.Columna(QStringLiteral("SELECT DISTINCT fecha FROM AUX_SUBDIARIOS WHERE [numero asiento] = 3")),
              QStringList{"12/05/2025"});
    EXPECT_EQ(guion.titulos, QStringList{"Generando Reporte de Subdiarios"});
    EXPECT_EQ(guion.lineas, (QStringList{"0005-0000001", "0005-0000002", "0005-0000003"}));
    EXPECT_EQ(guion.bloqueos, 1);
}

TEST_F(Reporte, RangeLimits)
{
    const struct {
        const char* desde;
        const char* hasta;
        const char* desdeFinal;
        int filas;
    } casos[] = {
        {"", "31/05/2025", "01/01/1990", 7},
        {"11/05/2025", "11/05/2025", "11/05/2025", 2},
        {"12/05/2025", "12/05/2025 00:00", "12/05/2025", 2}, // the whole last day
        {"13/05/2025", "31/12/2025", "13/05/2025", 0},
    };
    for (const auto& c : casos) {
        QString desde = QString::fromUtf8(c.desde);
        asiento->GeneraAuxiliarSubdiarios(desde, QString::fromUtf8(c.hasta), QStringLiteral("TST"));
        EXPECT_EQ(desde, c.desdeFinal) << c.desde;
        EXPECT_EQ(Filas().size(), c.filas) << c.desde;
    }
    // No entries: the earlier rows went, and the sign never showed.
    EXPECT_EQ(guion.titulos.size(), 3);
    EXPECT_EQ(Filas(QStringLiteral("otro")).size(), 1);
}

TEST_F(Reporte, ALimitThatIsNoDateStopsBeforeAnythingIsDeleted)
{
    for (int respuesta : {int(ui::vbAbort), int(ui::vbIgnore)}) {
        dialogos.expectMessage(respuesta, CajaDeError(13));
        Generar(QStringLiteral("01/05/2025"), QStringLiteral("31/13/2025"));
        EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("GeneraAuxiliarSubdiarios")));
        EXPECT_EQ(Filas(), QStringList{"77|VIEJA|||||"});
    }
    EXPECT_TRUE(guion.titulos.isEmpty());
}

TEST_F(Reporte, CancellingOnTheSign)
{
    const QString pregunta = QStringLiteral("¿Realmente desea abortar el proceso?");
    // No: the run goes on with the same entry in a sign shown again.
    guion.cancelarEn = 2;
    dialogos.expectMessage(ui::vbNo, pregunta);
    Generar(QString(), QStringLiteral("31/05/2025"), Variant(true));
    EXPECT_EQ(Filas(), kReporteCompleto);
    EXPECT_EQ(dialogos.shown().back().style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(guion.titulos, QStringList(2, QStringLiteral("Archivo Legal de Información")));
    EXPECT_EQ(guion.lineas, (QStringList{"0005-0000001", "0005-0000002", "0005-0000002", "0005-0000003"}));
    EXPECT_EQ(guion.bloqueos, 2) << "the sign shown again blocks the other windows too";

    // Yes: the entries done so far are kept.
    guion = Guion();
    guion.cancelarEn = 3;
    dialogos.expectMessage(ui::vbYes, pregunta);
    Generar();
    EXPECT_EQ(Filas(), kReporteCompleto.mid(0, 5));
}

TEST_F(Reporte, AFailedRowIsRetriedIgnoredOrUndoesTheRun)
{
    // A line whose text does not fit the report's Concepto: the second row of entry 2
    // is refused. (The check is left aside only to write such a line.)
    {
        sqlite3* crudo = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(conexion.base.file()).constData(), &crudo), SQLITE_OK);
        ado::sqlite::registerCollation(crudo);
        const QByteArray sql = "PRAGMA ignore_check_constraints = ON; UPDATE MV_ASIENTOS SET Detalle = '"
                               + QByteArray(150, 'D') + "' WHERE TIPO_REG = 'TST' AND [NUMERO ASIENTO] = 2 AND SECUENCIA = 1";
        EXPECT_EQ(sqlite3_exec(crudo, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(crudo);
        sqlite3_close(crudo);
    }
    QStringList sinLaFila = kReporteCompleto;
    sinLaFila.removeAt(4);
    const struct {
        const char* caso;
        std::vector<int> respuestas;
        QStringList filas;
    } casos[] = {
        {"Abort", {ui::vbAbort}, QStringList{"77|VIEJA|||||"}},
        {"Ignore", {ui::vbIgnore}, sinLaFila},
        {"Retry, then Ignore", {ui::vbRetry, ui::vbIgnore}, sinLaFila},
        {"Cancel", {ui::vbCancel}, sinLaFila}, // the rows of the Ignore case were committed
    };
    for (const auto& c : casos) {
        for (int respuesta : c.respuestas)
            dialogos.expectMessage(respuesta, QStringLiteral("String or binary data would be truncated"));
        Generar();
        EXPECT_EQ(Filas(), c.filas) << c.caso;
        EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("GeneraAuxiliarSubdiarios"))) << c.caso;
    }
    EXPECT_EQ(Filas(QStringLiteral("otro")), QStringList{"88|AJENA|||||"});
}

// Another program holds the write lock past the command time-out and lets it go
// right after: the run's BEGIN gave up, and the error dialog says so in Spanish.
// Whatever the answer, no row is written outside a transaction: Abort and Ignore
// leave the earlier rows as they were, Retry begins the run anew, whole.
TEST_F(Reporte, ARunWhoseTransactionCannotBeginWritesNoRowOutsideIt)
{
    const struct {
        const char* caso;
        int respuesta;
        QStringList filas;
    } casos[] = {
        {"Abort", ui::vbAbort, QStringList{"77|VIEJA|||||"}},
        {"Ignore", ui::vbIgnore, QStringList{"77|VIEJA|||||"}},
        {"Retry", ui::vbRetry, kReporteCompleto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        gDB().gCnn.setCommandTimeout(1);
        {
            BloqueoAjeno bloqueo(conexion.base.file());
            dialogos.expectMessage(c.respuesta, kBaseOcupada);
            Generar();
            EXPECT_TRUE(bloqueo.Esperado());
        }
        gDB().gCnn.setCommandTimeout(30);
        EXPECT_FALSE(dialogos.shown().back().text.contains(QStringLiteral("Lock request")));
        EXPECT_EQ(Filas(), c.filas);
    }
}

// The program's own sign window blocks input to the other windows during a run.
class ReporteConVentana : public Reporte {
protected:
    void SetUp() override
    {
        Reporte::SetUp();
        ModGlobal::InstalarInterfazInicio();
    }
};

TEST_F(ReporteConVentana, OtherWindowsTakeNoInputAndASecondRunIsRefused)
{
    QWidget otra;
    auto* boton = new QPushButton(QStringLiteral("Otra"), &otra);
    otra.show();
    int clics = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++clics; });
    bool abiertaDurante = false, cartelCargado = false;
    int corridas = 0;
    QTimer::singleShot(0, [&] {
        cartelCargado = gCartel().tieneVentana(); // events run once the transaction is open
        QTest::mouseClick(boton, Qt::LeftButton);
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        CerrarComoElGestor(&otra); // the operator closes it: it goes once the run is over
        abiertaDurante = otra.isVisible();
        QString desde = QStringLiteral("01/01/2025");
        asiento->GeneraAuxiliarSubdiarios(desde, QStringLiteral("31/12/2025"), QStringLiteral("VTA"));
        ++corridas;
    });
    Generar();
    EXPECT_EQ(corridas, 1);
    EXPECT_TRUE(cartelCargado);
    EXPECT_EQ(clics, 0);
    EXPECT_TRUE(abiertaDurante);
    EXPECT_EQ(Filas(), kReporteCompleto) << "the second run, of VTA, wrote nothing";
    EXPECT_FALSE(gCartel().tieneVentana());
    QCoreApplication::processEvents();
    EXPECT_FALSE(otra.isVisible()) << "the operator's close was lost";

    otra.show();
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(clics, 1) << "after the run the window takes input again";
}

class ReporteOperador : public Reporte {
protected:
    ReporteOperador() : Reporte(QStringLiteral("operador")) {}
};

TEST_F(ReporteOperador, TheOperatorSeesNoConfidentialDescription)
{
    Generar();
    QStringList esperado = kReporteCompleto;
    esperado.last() = QStringLiteral("3|999999||20|510101001001||15");
    EXPECT_EQ(Filas(), esperado);
    EXPECT_EQ(Filas(QStringLiteral("admin")), QStringList());
}

} // namespace
