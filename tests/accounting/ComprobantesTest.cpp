// Vouchers and subsidiary journals on the demo's sales journal VTA: invoices FC
// (a duplicate may move on) and credit notes NC (it may not), books of business
// units 1 and 2, January summarised, the February summary reversed.
#include "AsientoDemo.h"
#include "accounting/ast.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"

namespace {

using Comprobantes = AsientoDemo;

const QString kLineaDeAsiento = QStringLiteral(
    "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, FECHA, CUENTA, TC, SUCURSAL, NUMERO, "
    "LETRA, TIPO_REG, [DEBE-HABER], Importe) VALUES ");

TEST_F(Comprobantes, DatesInsideASummarisedRange)
{
    const struct {
        const char* fecha;
        const char* subdiario;
        bool resultado;
    } casos[] = {
        {"15/01/2025", "VTA", false}, {"01/01/2025", " vta ", false}, {"31/01/2025", "VTA", false},
        {"10/02/2025", "VTA", true},  // the February summary was reversed
        {"01/03/2025", "VTA", true},  {"x", "CPA", true},            // a journal without summaries
    };
    for (const auto& c : casos)
        EXPECT_EQ(asiento->ValidaFechaSubdiario(QString::fromUtf8(c.fecha), QString::fromUtf8(c.subdiario)), c.resultado)
            << c.fecha;
    EXPECT_EQ(ErrorDe([&] { asiento->ValidaFechaSubdiario(QStringLiteral("x"), QStringLiteral("VTA")); }), 13);
    Ejecutar(QStringLiteral("UPDATE MV_CONTROL_AS_RES SET Anulado = NULL"));
    EXPECT_TRUE(asiento->ValidaFechaSubdiario(QStringLiteral("15/01/2025"), QStringLiteral("VTA")));
}

TEST_F(Comprobantes, VoucherTypesOfAJournal)
{
    const struct {
        const char* subdiario;
        const char* tc;
        bool enSubdiario;
    } casos[] = {
        {"VTA", " fc ", true}, {" vta ", "NC", true}, {"VTA", "FCC", false}, {"ZZZ", "FC", false}, {"VTA", "", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(asiento->ValidaSubdiarioTC(QString::fromUtf8(c.subdiario), QString::fromUtf8(c.tc)), c.enSubdiario)
            << c.subdiario << " " << c.tc;
    const struct {
        const char* tc;
        bool registrado;
    } tipos[] = {{"FC", true}, {" fc ", true}, {"FCC", true}, {"RC", false}, {"FC' OR '1'='1", false}};
    for (const auto& t : tipos)
        EXPECT_EQ(asiento->ValidaTCRegistraciones(QString::fromUtf8(t.tc)), t.registrado) << t.tc;
}

TEST_F(Comprobantes, BookBranchNumberAndLetterOfAVoucherType)
{
    const struct {
        const char* caso;
        const char* tc;
        const char* letra;
        const char* unidad;
        const char* suc;
        const char* nro;
        const char* letraFinal;
        qint16 talonario;
    } casos[] = {
        {"letter B of unit 2", "FC", "B", "2", "0002", "00000123", "B", 2},
        {"letter A of unit 1", " FC ", "A", "   1", "0001", "00000125", "A", 1},
        {"a unit without books: the first book", "FC", "B", "9", "0001", "00000040", "B", 1},
        {"no unit", "NC", "b", "", "0001", "00000003", "b", 3},
        {"letter Q changes nothing", "FC", "Q", "", "suc", "nro", "Q", 99},
        {"a letter with blanks is not one of them", "FC", " A ", "", "suc", "nro", " A ", 99},
        {"no letter changes nothing", "FC", "", "", "suc", "nro", "", 99},
        {"a type without books", "RC", "A", "", "", "", "", 0},
    };
    for (const auto& c : casos) {
        ast::gTalonario = 99;
        QString suc = QStringLiteral("suc"), nro = QStringLiteral("nro"), letra = QString::fromUtf8(c.letra);
        asiento->DatosComprobante(QString::fromUtf8(c.tc), suc, nro, letra, QString::fromUtf8(c.unidad));
        EXPECT_EQ(suc, c.suc) << c.caso;
        EXPECT_EQ(nro, c.nro) << c.caso;
        EXPECT_EQ(letra, c.letraFinal) << c.caso;
        EXPECT_EQ(ast::gTalonario, c.talonario) << c.caso;
    }
    // Two letters pass the letter test but name no column: the error dialog.
    dialogos.expectMessage(ui::vbAbort, CajaDeError(3265));
    QString suc = QStringLiteral("suc"), nro = QStringLiteral("nro"), letra = QStringLiteral("AB");
    asiento->DatosComprobante(QStringLiteral("FC"), suc, nro, letra);
    EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("DatosComprobante")));
    EXPECT_EQ(suc + nro + letra, "sucnroAB");
}

TEST_F(Comprobantes, InvoiceLetterFromTheVatConditions)
{
    const struct {
        const char* empresa; // nullptr: no setting
        const char* cliente;
        const char* letra;
    } casos[] = {
        {"1", "1", "A"}, {"1", "2", "A"}, {"1", "3", "B"}, {"1", "x", "A"}, {"4", "1", "C"}, {nullptr, "1", "Z"},
    };
    for (const auto& c : casos) {
        if (c.empresa)
            ModGlobal::GrabaDfg(QStringLiteral("CONDIVA"), Variant(c.empresa));
        else
            ModGlobal::GrabaDfg(QStringLiteral("CONDIVA"), Variant(), QString(), false, QStringLiteral("DATOS"), true, true);
        EXPECT_EQ(asiento->DeterminaLetra(QString::fromUtf8(c.cliente)), c.letra) << (c.empresa ? c.empresa : "-") << c.cliente;
    }
}

TEST_F(Comprobantes, AFreeOrARenumberedInvoice)
{
    const QString oferta = QStringLiteral("El Comprobante Duplicado, el nuevo numero es: ");
    QString mensaje = QStringLiteral("antes");

    QString numero = QStringLiteral("00000999");
    EXPECT_TRUE(asiento->ValidaComprobante(QStringLiteral("FC"), QStringLiteral("0001"), numero, QStringLiteral("A"), mensaje));
    EXPECT_EQ(numero, "00000999");

    // A duplicate: the next number keeps its zeros; Yes with it free.
    numero = QStringLiteral("00000125");
    dialogos.expectMessage(ui::vbYes, oferta + QStringLiteral("0001-00000126A"));
    EXPECT_TRUE(asiento->ValidaComprobante(QStringLiteral("FC"), QStringLiteral("0001"), numero, QStringLiteral("A"), mensaje));
    EXPECT_EQ(numero, "00000126");
    EXPECT_EQ(dialogos.shown().back().title, "Atencion");
    EXPECT_EQ(dialogos.shown().back().style, ui::vbYesNo + ui::vbExclamation);

    // No: the number as it came.
    numero = QStringLiteral("00000125");
    dialogos.expectMessage(ui::vbNo, oferta);
    EXPECT_FALSE(asiento->ValidaComprobante(QStringLiteral("FC"), QStringLiteral("0001"), numero, QStringLiteral("A"), mensaje));
    EXPECT_EQ(numero, "00000125");
    EXPECT_EQ(mensaje, "Comprobante duplicado");

    // The offered number is taken too: a second offer; No to it keeps the first offer.
    Ejecutar(kLineaDeAsiento
             + QStringLiteral("(2025, 4, 1, 1, '2025-04-02 00:00:00', '110201001001', '  FC', '0001', '00000126', 'A', "
                              "'VTA', 'D', 10)"));
    numero = QStringLiteral("00000125");
    dialogos.expectMessage(ui::vbYes, oferta + QStringLiteral("0001-00000126A"));
    dialogos.expectMessage(ui::vbNo, oferta + QStringLiteral("0001-00000127A"));
    EXPECT_FALSE(asiento->ValidaComprobante(QStringLiteral("FC"), QStringLiteral("0001"), numero, QStringLiteral("A"), mensaje));
    EXPECT_EQ(numero, "00000126");
    // ... and Yes to both finds 127 free.
    numero = QStringLiteral("00000125");
    dialogos.expectMessage(ui::vbYes, oferta + QStringLiteral("0001-00000126A"));
    dialogos.expectMessage(ui::vbYes, oferta + QStringLiteral("0001-00000127A"));
    EXPECT_TRUE(asiento->ValidaComprobante(QStringLiteral("FC"), QStringLiteral("0001"), numero, QStringLiteral("A"), mensaje));
    EXPECT_EQ(numero, "00000127");
}

TEST_F(Comprobantes, ARegisteredCreditNoteIsReported)
{
    // The same credit note in a second entry, of May.
    Ejecutar(kLineaDeAsiento
             + QStringLiteral("(2025, 5, 3, 1, '2025-05-20 09:30:00', '110201001001', 'NC', '0001', '00000003', 'B', "
                              "'VTA', 'D', 10)"));
    const struct {
        const char* caso;
        const char* fecha;
        const char* cuenta;
        bool resultado;
        const char* mensaje;
        const char* mes;
        const char* fechaFinal;
    } casos[] = {
        {"any entry", "", "", false, "Comprobante registrado en el Asiento 2-1\r\n Para el subdiario: VTA", "2", "10/02/2025"},
        {"the entry of its date", "20/05/2025", "", false, "Comprobante registrado en el Asiento 5-3\r\n Para el subdiario: VTA",
         "5", "20/05/2025 09:30:00"},
        {"of an account", "", "110201001001", false, "Comprobante registrado en el Asiento 2-1\r\n Para el subdiario: VTA", "2",
         "10/02/2025"},
        {"another account", "", "999", true, "antes", "-", "-"},
    };
    for (const auto& c : casos) {
        QString numero = QStringLiteral("00000003"), mensaje = QStringLiteral("antes");
        QString mes = QStringLiteral("-"), asientoNro, periodo, fecha = QString::fromUtf8(c.fecha);
        if (fecha.isEmpty())
            fecha = QStringLiteral("-");
        const bool conFecha = c.fecha[0] != '\0';
        QString* fechaAsto = conFecha ? &fecha : nullptr;
        EXPECT_EQ(asiento->ValidaComprobante(QStringLiteral("NC"), QStringLiteral("0001"), numero, QStringLiteral("B"), mensaje,
                                             &mes, &asientoNro, fechaAsto, QString::fromUtf8(c.cuenta), &periodo),
                  c.resultado)
            << c.caso;
        EXPECT_EQ(mensaje, c.mensaje) << c.caso;
        EXPECT_EQ(mes, c.mes) << c.caso;
        if (conFecha) {
            EXPECT_EQ(fecha, c.fechaFinal) << c.caso;
        }
        if (!c.resultado) {
            EXPECT_EQ(periodo, "2025") << c.caso;
        }
        EXPECT_EQ(numero, "00000003") << c.caso;
    }

    // A voucher type of no journal, found in an entry without one: no journal line.
    Ejecutar(kLineaDeAsiento
             + QStringLiteral("(2025, 4, 3, 1, '2025-04-03 00:00:00', '110101001001', '  RC', '0001', '00000001', 'X', '', "
                              "'D', 10)"));
    QString numero = QStringLiteral("00000001"), mensaje;
    EXPECT_FALSE(asiento->ValidaComprobante(QStringLiteral("RC"), QStringLiteral("0001"), numero, QStringLiteral("X"), mensaje));
    EXPECT_EQ(mensaje, "Comprobante registrado en el Asiento 4-3");

    // A date that is none: the member's own box with the error, and False.
    QString fecha = QStringLiteral("31/02/2025");
    dialogos.expectMessage(ui::vbOK, QStringLiteral("no es una fecha"));
    EXPECT_FALSE(asiento->ValidaComprobante(QStringLiteral("NC"), QStringLiteral("0001"), numero, QStringLiteral("B"), mensaje,
                                            nullptr, nullptr, &fecha));
    EXPECT_EQ(dialogos.shown().back().style, ui::vbOKOnly);
}

TEST_F(Comprobantes, IncomingVoucherTypes)
{
    const struct {
        const char* caso;
        const char* preparar;
        const char* tc;
        bool entrada;
        long error;
    } casos[] = {
        {"fixed list, lower case", "", "fcc", true, 0},
        {"fixed list of outgoing", "", "ncfp", false, 0},
        {"no numbering of its own", "", "RC", true, 0},
        {"unknown type", "", "ZZ", false, 0},
        {"the last letter has none",
         "UPDATE TA_COMPROBANTES SET Letras = 'AB', A_NRO_HASTA = 500 WHERE CODIGO = '  RC'", "RC", true, 0},
        {"the last letter numbers", "UPDATE TA_COMPROBANTES SET Letras = 'BA', A_NRO_HASTA = 500 WHERE CODIGO = '  RC'",
         "RC", false, 0},
        {"a Null numbering column", "UPDATE TA_COMPROBANTES SET Letras = 'C' WHERE CODIGO = '  RC'", "RC", false, 94},
        {"a letter without columns", "UPDATE TA_COMPROBANTES SET Letras = 'Q' WHERE CODIGO = '  RC'", "RC", false, 3265},
    };
    for (const auto& c : casos) {
        Ejecutar(QString::fromUtf8(c.preparar));
        if (c.error)
            dialogos.expectMessage(ui::vbAbort, CajaDeError(c.error));
        EXPECT_EQ(asiento->ComprobanteEntrada(QString::fromUtf8(c.tc)), c.entrada) << c.caso;
        if (c.error) {
            EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("ComprobanteEntrada"))) << c.caso;
        }
    }
}

TEST_F(Comprobantes, AReversedSummaryEntry)
{
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!"));
    EXPECT_TRUE(asiento->AsientoResumenAnulado(QStringLiteral(" VTA "), QStringLiteral("02-0000002")));
    EXPECT_EQ(dialogos.shown().back().style, ui::vbOKOnly + ui::vbCritical);
    EXPECT_FALSE(asiento->AsientoResumenAnulado(QStringLiteral("VTA"), QStringLiteral("01-0000001")));
    EXPECT_FALSE(asiento->AsientoResumenAnulado(QStringLiteral("VTA"), QStringLiteral("03-0000002"))); // not of March

    const struct {
        const char* numero;
        long error;
    } errores[] = {{"0000002", 5}, {"02-2 OR 1=1", 13}};
    for (const auto& e : errores) {
        dialogos.expectMessage(ui::vbAbort, CajaDeError(e.error));
        EXPECT_FALSE(asiento->AsientoResumenAnulado(QStringLiteral("VTA"), QString::fromUtf8(e.numero))) << e.numero;
        EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("AsientoResumenAnulado"))) << e.numero;
    }
}

TEST_F(Comprobantes, AVoucherInTheJournalEntries)
{
    // The invoice stored with its type right-aligned (demo) and trimmed.
    for (const char* guardado : {"  FC", "FC"}) {
        Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET TC = '%1' WHERE NUMERO = '00000125'").arg(QLatin1String(guardado)));
        const std::optional<Variant> sin;
        const struct {
            const char* tc;
            const char* nro;
            std::optional<Variant> proveedor;
            bool existe;
        } casos[] = {
            {"FC", "00000125", sin, true},
            {" fc ", "00000125", Variant("110201001001"), true},
            {"FC", "00000125", Variant("210101001001"), false},
            {"FC", "00000126", sin, false},
            {"NC", "00000125", sin, false},
        };
        for (const auto& c : casos) {
            ado::Recordset filas;
            EXPECT_EQ(asiento->ExisteEnMVAsientos(QString::fromUtf8(c.tc), QStringLiteral("0001"), QString::fromUtf8(c.nro),
                                                  QStringLiteral(" A "), c.proveedor, &filas),
                      c.existe)
                << guardado << " " << c.tc << " " << c.nro;
            if (c.existe) {
                EXPECT_EQ(filas.Fields("SECUENCIA").Value().toLong(), 1) << "positioned on the first line";
            }
        }

        const struct {
            const char* asiento;
            const char* mes;
            const char* periodo;
            std::optional<Variant> proveedor;
            bool existe;
        } enAsiento[] = {
            {"1", "1", "2025", sin, true},
            {"1", "1", "1999", sin, true}, // without a supplier the fiscal year does not count
            {"1", "1", "2025", Variant("110201001001"), true},
            {"1", "1", "2024", Variant("110201001001"), false},
            {"2", "1", "2025", sin, false},
            {" 1 ", "01", "2025", sin, true},
        };
        for (const auto& c : enAsiento)
            EXPECT_EQ(asiento->ExisteEnMVAsientos2(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000125"),
                                                   QStringLiteral("A"), Variant("ignorado"), QString::fromUtf8(c.asiento),
                                                   QString::fromUtf8(c.mes), QString::fromUtf8(c.periodo), c.proveedor),
                      c.existe)
                << guardado << " " << c.asiento << " " << c.periodo;
    }
    // An entry number that is no number never reaches the statement.
    dialogos.expectMessage(ui::vbAbort, CajaDeError(13));
    EXPECT_FALSE(asiento->ExisteEnMVAsientos2(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000125"),
                                              QStringLiteral("A"), Variant(), QStringLiteral("3 OR 1=1"), QStringLiteral("1"),
                                              QStringLiteral("2025")));
    EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("ValidaTCRegistraciones")));
}

} // namespace
