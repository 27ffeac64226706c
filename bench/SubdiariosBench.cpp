// The subsidiary-journal report rows: a year of one journal (24,000 entries of
// four lines on 300 accounts) through Lbc_Asiento::GeneraAuxiliarSubdiarios
// (window-less sign), against raw sqlite3 writing the same rows in one
// transaction (the entries, two prepared line queries per entry, the accounts
// read once, a prepared insert), in one run on the same file. The two sets of
// rows are compared; prints both times and the ratio (goal: at most 3). Never
// fails on time.
//
//   bench_subdiarios [entries] [folder]   (default 24000, a temporary folder)
#include "ConexionDemo.h"
#include "CrudoBench.h"
#include "Metas.h"
#include "accounting/Lbc_Asiento.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include "platform/runtime/TimeZone.h"
#include "platform/ui/ScriptedDialogs.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Size of the chart of accounts; every journal line picks its account modulo this count.
constexpr int kCuentas = 300;
constexpr int kRondas = 3; // the best of each side counts
// Journal code bound as TIPO_REG on every line; the raw side's queries spell 'BEN' literally, so
// the two must agree.
const char* const kDiario = "BEN";

using bench::Crudo;

// Prefixes "6" to an 11-digit number, so every code has the same 12 characters: 0 gives
// "610000000000" and 299 gives "610000000299". Their text order is therefore their numeric order.
QByteArray cuenta(int i) { return "6" + QByteArray::number(10000000000LL + i); }

// The journal: entries spread over the twelve months, a third of them with three
// debit lines and one credit line, the rest two and two.
void llenarDiario(const QString& archivo, int asientos)
{
    Crudo c(archivo);
    // Accounts and lines go in inside one transaction, so the fill commits once.
    c.ejecutar("BEGIN");
    sqlite3_stmt* ctas = c.preparar("INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo, DADA_DE_BAJA, BLOQUEO) VALUES (?, ?, 0, 0, 0)");
    for (int i = 0; i < kCuentas; ++i) {
        const QByteArray codigo = cuenta(i), nombre = "CUENTA DE PRUEBA " + QByteArray::number(i);
        sqlite3_bind_text(ctas, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ctas, 2, nombre.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ctas);
        sqlite3_reset(ctas);
    }
    sqlite3_finalize(ctas);
    sqlite3_stmt* linea = c.preparar(
        "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, FECHA, CUENTA, CABCUENTA, TC, SUCURSAL, "
        "NUMERO, LETRA, TIPO_REG, [DEBE-HABER], Importe, Cabimporte, Detalle) VALUES (2025, ?, ?, ?, ?, ?, ?, '  FC', '0001', ?, "
        "'A', ?, ?, ?, ?, ?)");
    // Entries per month, rounded up. 24000 gives 2000 per month; 100 gives 9, so months 1 to 11
    // hold 9 entries and month 12 holds 1. Since porMes * 12 >= asientos, mes never passes 12.
    const int porMes = (asientos + 11) / 12;
    for (int i = 0; i < asientos; ++i) {
        // Entry numbers restart each month, so an entry is keyed by period, month and number.
        const int mes = i / porMes + 1, numero = i % porMes + 1;
        // The day is 1 + numero % 28, always 1 to 28, which is a valid date in every month.
        const QByteArray fecha = QDate(2025, mes, 1 + numero % 28).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toLatin1();
        const QByteArray comprobante = QByteArray::number(i + 1).rightJustified(8, '0');
        const QByteArray detalle = "FACTURA A 0001-" + comprobante;
        // Lines with s below this count are debits: three debits and one credit for every third
        // entry, two and two for the rest.
        const int debitos = i % 3 == 0 ? 3 : 2;
        for (int s = 0; s < 4; ++s) {
            // The offsets 0, 31, 62 and 93 are distinct modulo 300, so the four lines of an entry
            // never share an account.
            const QByteArray cta = cuenta((i * 7 + s * 31) % kCuentas);
            const bool debe = s < debitos;
            sqlite3_bind_int(linea, 1, mes);
            sqlite3_bind_int(linea, 2, numero);
            sqlite3_bind_int(linea, 3, s + 1);
            sqlite3_bind_text(linea, 4, fecha.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(linea, 5, cta.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(linea, 6, cuenta(i % kCuentas).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(linea, 7, comprobante.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(linea, 8, kDiario, -1, SQLITE_STATIC);
            sqlite3_bind_text(linea, 9, debe ? "D" : "H", -1, SQLITE_STATIC);
            sqlite3_bind_double(linea, 10, 100 + s + (i % 50));
            sqlite3_bind_double(linea, 11, 1000 + i % 50);
            sqlite3_bind_text(linea, 12, detalle.constData(), -1, SQLITE_TRANSIENT);
            // A failed line is only reported; the fill goes on.
            if (sqlite3_step(linea) != SQLITE_DONE)
                std::fprintf(stderr, "journal line failed: %s\n", sqlite3_errmsg(c.db));
            sqlite3_reset(linea);
        }
    }
    sqlite3_finalize(linea);
    c.ejecutar("COMMIT");
}

// The same rows through sqlite3 itself, for the user "crudo".
double crudo(Crudo& c)
{
    // The clock starts before BEGIN, so taking the lock, the delete and the commit are all timed.
    QElapsedTimer t;
    t.start();
    c.ejecutar("BEGIN IMMEDIATE");
    // Removes this user's rows from the previous round, so each round writes the same rows into an
    // empty set.
    c.ejecutar("DELETE FROM AUX_SUBDIARIOS WHERE USUARIO = 'crudo'");
    // Account names are read once into a hash and looked up per line, in place of a join.
    QHash<QByteArray, QByteArray> nombres;
    sqlite3_stmt* ctas = c.preparar("SELECT Codigo, Descripcion FROM MA_CUENTAS");
    while (sqlite3_step(ctas) == SQLITE_ROW)
        nombres.insert(reinterpret_cast<const char*>(sqlite3_column_text(ctas, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(ctas, 1)));
    sqlite3_finalize(ctas);
    // One row per entry of the journal in 2025, in month and number order; this is the order the
    // report rows are written in.
    sqlite3_stmt* asientos = c.preparar(
        "SELECT DISTINCT PERIODO, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TIPO_REG = 'BEN' AND FECHA >= "
        "'2025-01-01 00:00:00' AND FECHA < '2026-01-01 00:00:00' ORDER BY MES_OPERATIVO, [NUMERO ASIENTO]");
    // One statement for the debit lines and one for the credit lines of an entry, each ordered by
    // account.
    sqlite3_stmt* lineas[2] = {
        c.preparar("SELECT PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], FECHA, TC, SUCURSAL, NUMERO, LETRA, Cabimporte, Detalle, "
                   "CUENTA, Importe FROM MV_ASIENTOS WHERE TIPO_REG = 'BEN' AND [NUMERO ASIENTO] = ?1 AND MES_OPERATIVO = ?2 "
                   "AND PERIODO = ?3 AND [DEBE-HABER] = 'D' ORDER BY CUENTA"),
        c.preparar("SELECT PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], FECHA, TC, SUCURSAL, NUMERO, LETRA, Cabimporte, Detalle, "
                   "CUENTA, Importe FROM MV_ASIENTOS WHERE TIPO_REG = 'BEN' AND [NUMERO ASIENTO] = ?1 AND MES_OPERATIVO = ?2 "
                   "AND PERIODO = ?3 AND [DEBE-HABER] = 'H' ORDER BY CUENTA"),
    };
    sqlite3_stmt* fila = c.preparar(
        "INSERT INTO AUX_SUBDIARIOS (USUARIO, Periodo, Mes_Operativo, [numero asiento], fecha, TC, Sucursal, Numero, letra, "
        "Cabimporte, Concepto, cuenta_D, descripcion_D, importe_D, cuenta_H, descripcion_H, importe_H) VALUES ('crudo', ?1, ?2, "
        "?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    using Linea = std::vector<sqlite3_value*>;
    while (sqlite3_step(asientos) == SQLITE_ROW) {
        std::vector<Linea> lados[2];
        for (int lado = 0; lado < 2; ++lado) {
            // Binds entry columns 2, 1 and 0 to ?1, ?2 and ?3, which are number, month and period
            // in the order the WHERE clause names them.
            for (int k = 0; k < 3; ++k)
                sqlite3_bind_value(lineas[lado], k + 1, sqlite3_column_value(asientos, 2 - k));
            while (sqlite3_step(lineas[lado]) == SQLITE_ROW) {
                Linea l;
                for (int col = 0; col < 12; ++col)
                    l.push_back(sqlite3_value_dup(sqlite3_column_value(lineas[lado], col)));
                lados[lado].push_back(std::move(l));
            }
            sqlite3_reset(lineas[lado]);
        }
        // The longer side drives the rows. With 3 debits and 1 credit, three rows are written, and
        // only the first carries the credit; the other two get nulls on the credit side.
        const int guia = lados[0].size() >= lados[1].size() ? 0 : 1;
        for (std::size_t i = 0; i < lados[guia].size(); ++i) {
            const Linea& g = lados[guia][i];
            // The ten header columns, period through Detalle, come from the driving line and go to
            // ?1 to ?10.
            for (int col = 0; col < 10; ++col)
                sqlite3_bind_value(fila, col + 1, g[std::size_t(col)]);
            for (int lado = 0; lado < 2; ++lado) {
                // The debit side fills ?11 to ?13 and the credit side ?14 to ?16: account, name,
                // amount.
                const int base = 11 + lado * 3;
                if (i < lados[lado].size()) {
                    const Linea& l = lados[lado][i];
                    // Columns 10 and 11 of a line are CUENTA and Importe.
                    const QByteArray codigo = reinterpret_cast<const char*>(sqlite3_value_text(l[10]));
                    // A code not found in the hash yields an empty name.
                    const QByteArray nombre = nombres.value(codigo);
                    sqlite3_bind_value(fila, base, l[10]);
                    sqlite3_bind_text(fila, base + 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_value(fila, base + 2, l[11]);
                } else {
                    for (int k = 0; k < 3; ++k)
                        sqlite3_bind_null(fila, base + k);
                }
            }
            // A failed row is only reported; the remaining rows are still written.
            if (sqlite3_step(fila) != SQLITE_DONE)
                std::fprintf(stderr, "raw row failed: %s\n", sqlite3_errmsg(c.db));
            sqlite3_reset(fila);
        }
        for (auto& lado : lados)
            for (Linea& l : lado)
                for (sqlite3_value* v : l)
                    sqlite3_value_free(v);
    }
    for (sqlite3_stmt* s : {asientos, lineas[0], lineas[1], fila})
        sqlite3_finalize(s);
    c.ejecutar("COMMIT");
    return t.nsecsElapsed() / 1e9;
}

double clase(Lbc_Asiento& asiento)
{
    QElapsedTimer t;
    t.start();
    // The same year the raw side's date bounds select, written as day/month/year.
    QString desde = QStringLiteral("01/01/2025");
    asiento.GeneraAuxiliarSubdiarios(desde, QStringLiteral("31/12/2025"), QString::fromLatin1(kDiario));
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The entry count from the first argument is held between 12 and 240000; text that is not a
    // number reads as 0 and becomes 12.
    const int asientos = args.size() > 1 ? std::clamp(args[1].toInt(), 12, 240000) : 24000;
    // With a folder argument the temporary folder is made under it; an empty template uses the
    // system's temporary folder.
    QTemporaryDir temp(args.size() > 2 ? QDir(args[2]).filePath(QStringLiteral("bench-XXXXXX")) : QString());
    const QString archivo = QDir(temp.path()).filePath(QStringLiteral("demo.db"));
    const QDir db(QStringLiteral(STATION_SOURCE_DIR) + QStringLiteral("/db"));
    // A fresh file is built from the schema and demo scripts, then filled with the journal.
    ado::sqlite::createDatabaseFile(archivo, {db.filePath(QStringLiteral("schema.sql")), db.filePath(QStringLiteral("demo.sql"))});
    llenarDiario(archivo, asientos);

    // The class on the program's connection, as the administrator (the whole chart).
    bench::usarCarpeta(temp.path());
    ui::ScriptedDialogs dialogos;
    dialogos.onFailure = [](const QString& que) { std::fprintf(stderr, "unexpected box: %s\n", qPrintable(que)); };
    // The class writes its rows under this user, which the checks below select as 'admin'.
    gUsuarioActual = QStringLiteral("admin");
    DB_Dll& conexion = gDB();
    bench::abrirDemo(conexion, QStringLiteral("demo"), true);
    Lbc_Asiento asiento(conexion);

    Crudo c(archivo);
    double raw = 1e9, nuestro = 1e9;
    // The two sides take turns in each round, and each side keeps its fastest round.
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        raw = std::min(raw, crudo(c));
        nuestro = std::min(nuestro, clase(asiento));
    }

    // Both wrote the same rows, in the same order.
    const char* const columnas = "Periodo, Mes_Operativo, [numero asiento], fecha, TC, Sucursal, Numero, letra, Cabimporte, "
                                 "Concepto, cuenta_D, descripcion_D, importe_D, cuenta_H, descripcion_H, importe_H";
    // The raw side's row count is also the report size printed in the heading.
    const long filas = c.uno("SELECT count(*) FROM AUX_SUBDIARIOS WHERE USUARIO = 'crudo'");
    const long propias = c.uno("SELECT count(*) FROM AUX_SUBDIARIOS WHERE USUARIO = 'admin'");
    // The row number makes position part of each compared row, so EXCEPT counts class rows that
    // are missing, or sit in a different place, among the raw rows. Together with equal counts,
    // zero means the same rows in the same order.
    const QByteArray distintas =
        QByteArray("SELECT count(*) FROM (SELECT ROW_NUMBER() OVER (ORDER BY ID), ") + columnas
        + " FROM AUX_SUBDIARIOS WHERE USUARIO = 'admin' EXCEPT SELECT ROW_NUMBER() OVER (ORDER BY ID), " + columnas
        + " FROM AUX_SUBDIARIOS WHERE USUARIO = 'crudo')";
    const long diferentes = c.uno(distintas.constData());

    std::printf("subsidiary-journal report of %d entries (%ld rows), best of %d, folder %s\n", asientos, filas, kRondas,
                qPrintable(temp.path()));
    std::printf("  raw sqlite3, one transaction:        %8.1f ms\n", raw * 1000);
    std::printf("  GeneraAuxiliarSubdiarios:            %8.1f ms\n", nuestro * 1000);
    std::printf("  rows: %ld and %ld, %ld differ\n", propias, filas, diferentes);
    bench::Metas metas;
    std::printf("  ratio class / raw: %.2f %s\n", nuestro / raw, metas.hasta(nuestro / raw, 3).c_str());
    LiberarGDB();
    // The closing line is printed even when the rows disagree.
    const int metasFallidas = metas.fin();
    // A row mismatch exits with 1 whatever the goals gave; otherwise the exit code is the goals'
    // result.
    return propias == filas && diferentes == 0 ? metasFallidas : 1;
}
