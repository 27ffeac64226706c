// Stations on one database file in separate processes (ado_test_child), while
// plant IT puts a copy in the file's place: whatever each station was told was
// recorded is in the file, and the file stays whole, whichever station closes
// first. The test's own connection stays out of the file while they work.
#include "ArchivoDeBase.h"
#include "HijoConOrdenes.h"
#include "OtherProgram.h"
#include <QDir>
#include <cstdio>

namespace {

// The rows whose CODIGO begins with `prefix`, in the file as another program reads it.
QString rowsOf(const QString& file, const QString& prefix)
{
    const QByteArray sql = QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO GLOB '%1[0-9]*'").arg(prefix).toUtf8();
    return prefix + u' ' + ConsultaDeOtroPrograma(file, sql.constData());
}

// Station A records; plant IT renames a copy over the file (made as the shell's
// ".backup" makes it); a station starting on the file now at the path is refused
// while A has not judged it (the journal beside it is still the one A writes);
// A's next write is refused as the lost file, A opens the file again, station C
// starts, and both record; then one closes, then the other. Every row either
// station was told was recorded is in the file (the copy holds A's rows from
// before it), none of the refused one, and the file is whole.
TEST_F(EngineTest, StationsOnAFileRenamedOverKeepEveryRowTheyRecorded)
{
    const QString file = db->file();
    const QString copy = file + QStringLiteral(".copia");
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ado_test_child");
    const QStringList args{QStringLiteral("station"), db->folder(), db->name()};
    cn.Close();
    const struct {
        const char* caso;
        bool cFirst; // C closes before A
    } casos[] = {{"C closes first", true}, {"C closes last", false}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        const auto tag = [&](char station) { return QStringLiteral("%1%2").arg(QLatin1Char(station)).arg(n); };
        HijoConOrdenes a;
        HijoConOrdenes otra;
        ASSERT_EQ(a.iniciar(program, args), "abierta");
        EXPECT_EQ(a.pedir(QStringLiteral("graba %1 50").arg(tag('A'))), "grabadas 50");
        QFile::remove(copy);
        ASSERT_TRUE(CopiaPorElMotor(file, copy));
        ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0); // as mv does
        {
            HijoConOrdenes antes;
            const QString rechazo = antes.iniciar(program, args);
            EXPECT_TRUE(rechazo.contains(QStringLiteral("the journal beside it is still that file's"))) << qPrintable(rechazo);
            antes.terminar(); // a child whose opening failed ends with 1
        }
        EXPECT_TRUE(a.pedir(QStringLiteral("graba %1 1").arg(tag('X'))).startsWith(QStringLiteral("grabadas 0 error 11:")));
        EXPECT_EQ(a.pedir(QStringLiteral("reabre")), "abierta");
        ASSERT_EQ(otra.iniciar(program, args), "abierta");
        EXPECT_EQ(otra.pedir(QStringLiteral("graba %1 120").arg(tag('C'))), "grabadas 120");
        EXPECT_EQ(a.pedir(QStringLiteral("graba %1 300").arg(tag('B'))), "grabadas 300");
        EXPECT_EQ(otra.pedir(QStringLiteral("graba %1 20").arg(tag('D'))), "grabadas 20");
        HijoConOrdenes& first = c.cFirst ? otra : a;
        HijoConOrdenes& last = c.cFirst ? a : otra;
        EXPECT_EQ(first.pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_EQ(last.pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_TRUE(a.terminar());
        EXPECT_TRUE(otra.terminar());
        EXPECT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA integrity_check"), "ok");
        QStringList rows;
        for (char station : {'A', 'C', 'B', 'D', 'X'})
            rows << rowsOf(file, tag(station));
        EXPECT_EQ(rows.join(QStringLiteral(", ")).toStdString(),
                  QStringLiteral("%1 50, %2 120, %3 300, %4 20, %5 0").arg(tag('A'), tag('C'), tag('B'), tag('D'), tag('X')).toStdString());
    }
}

// Writes the bytes of `from` over `file` in place, as "cp from file" does: the same
// file, other bytes.
bool writeOver(const QString& from, const QString& file)
{
    QFile source(from);
    QFile target(file);
    return source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly) && target.write(source.readAll()) == source.size();
}

// Stations A and B record; plant IT writes a backup over the open file in place
// ("cp backup.db demo.db"), after both recorded more. A's next write is refused as
// the lost file, A connects again (the operator's "Reintentar") and records on,
// while B's old connection is still open; B's next write is refused too, and B
// either connects again and records or just closes, before or after A; a station
// started on the copy before A found it is refused once A connected again, and
// records when connected anew. The file then is the backup and what was recorded
// after the reconnections: the rows of
// before the copy that the backup lacks never come back (A does not see them
// either), nothing recorded after is removed with the journal of before, and the
// file is whole.
TEST_F(EngineTest, StationsOnACopyWrittenOverTheOpenFileKeepWhatTheyRecordAfterConnectingAgain)
{
    const QString file = db->file();
    const QString backup = file + QStringLiteral(".respaldo");
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ado_test_child");
    const QStringList args{QStringLiteral("station"), db->folder(), db->name()};
    cn.Close();
    const struct {
        const char* caso;
        bool bAgain;      // B connects again and records
        bool bFirst;      // B closes before A
        int afterBackup;  // rows A records between the backup and the copy
        bool third;       // station C starts on the copy before A finds it
    } casos[] = {
        {"B closes first", false, true, 200, false},
        {"B closes last", false, false, 200, false},
        {"B connects again, closes last", true, false, 200, false},
        {"B connects again, closes first; the log past its checkpoint size before the copy", true, true, 1100, false},
        {"C started on the copy, B closes last", false, false, 200, true},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        const auto tag = [&](char station) { return QStringLiteral("%1%2_").arg(QLatin1Char(station)).arg(n); };
        HijoConOrdenes a;
        HijoConOrdenes b;
        ASSERT_EQ(a.iniciar(program, args), "abierta");
        ASSERT_EQ(b.iniciar(program, args), "abierta");
        EXPECT_EQ(a.pedir(QStringLiteral("graba %1 50").arg(tag('A'))), "grabadas 50");
        QFile::remove(backup);
        ASSERT_TRUE(CopiaPorElMotor(file, backup));
        EXPECT_EQ(a.pedir(QStringLiteral("graba %1 %2").arg(tag('P')).arg(c.afterBackup)), QStringLiteral("grabadas %1").arg(c.afterBackup));
        EXPECT_EQ(b.pedir(QStringLiteral("graba %1 30").arg(tag('Q'))), "grabadas 30");
        ASSERT_TRUE(writeOver(backup, file));
        HijoConOrdenes c3;
        if (c.third) {
            ASSERT_EQ(c3.iniciar(program, args), "abierta");
        }
        EXPECT_TRUE(a.pedir(QStringLiteral("graba %1 1").arg(tag('X'))).startsWith(QStringLiteral("grabadas 0 error 11:")));
        EXPECT_EQ(a.pedir(QStringLiteral("reabre")), "abierta");
        EXPECT_EQ(a.pedir(QStringLiteral("cuenta %1").arg(tag('P'))).toStdString(), "filas 0");
        EXPECT_EQ(a.pedir(QStringLiteral("cuenta %1").arg(tag('A'))).toStdString(), "filas 50");
        EXPECT_EQ(a.pedir(QStringLiteral("graba %1 300").arg(tag('R'))), "grabadas 300");
        EXPECT_TRUE(b.pedir(QStringLiteral("graba %1 1").arg(tag('Y'))).startsWith(QStringLiteral("grabadas 0 error 11:")));
        if (c.bAgain) {
            EXPECT_EQ(b.pedir(QStringLiteral("reabre")), "abierta");
            EXPECT_EQ(b.pedir(QStringLiteral("graba %1 20").arg(tag('S'))), "grabadas 20");
        }
        // C took the journal of before the copy as it started: its next write is
        // refused once that journal is set aside, and it records again connected anew.
        if (c.third) {
            EXPECT_TRUE(c3.pedir(QStringLiteral("graba %1 1").arg(tag('T'))).startsWith(QStringLiteral("grabadas 0 error 11:")));
            EXPECT_EQ(c3.pedir(QStringLiteral("reabre")), "abierta");
            EXPECT_EQ(c3.pedir(QStringLiteral("graba %1 40").arg(tag('U'))), "grabadas 40");
            EXPECT_EQ(c3.pedir(QStringLiteral("cierra")), "cerrada");
            EXPECT_TRUE(c3.terminar());
        }
        HijoConOrdenes& first = c.bFirst ? b : a;
        HijoConOrdenes& last = c.bFirst ? a : b;
        EXPECT_EQ(first.pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_EQ(last.pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_TRUE(a.terminar());
        EXPECT_TRUE(b.terminar());
        EXPECT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA integrity_check"), "ok");
        QStringList rows;
        QStringList expected;
        for (auto [station, count] : {std::pair{'A', 50}, {'P', 0}, {'Q', 0}, {'X', 0}, {'R', 300}, {'Y', 0}, {'S', c.bAgain ? 20 : 0}, {'T', 0}, {'U', c.third ? 40 : 0}}) {
            rows << rowsOf(file, tag(station));
            expected << QStringLiteral("%1 %2").arg(tag(station)).arg(count);
        }
        EXPECT_EQ(rows.join(QStringLiteral(", ")).toStdString(), expected.join(QStringLiteral(", ")).toStdString());
    }
}

// A station alone on the file records after the backup, then the backup is written
// over the open file: its next write is refused, and as it connects again or ends
// the journal holding the rows it was told were recorded is set aside beside the
// file, never removed: applied to the backup it gives them back. The file is the
// backup, whole.
TEST_F(EngineTest, AStationAloneOnACopyWrittenOverKeepsItsRowsBesideTheFile)
{
    const QString file = db->file();
    const QString backup = file + QStringLiteral(".respaldo");
    const QString aside = file + QStringLiteral("-wal.apartado");
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ado_test_child");
    const QStringList args{QStringLiteral("station"), db->folder(), db->name()};
    cn.Close();
    const struct {
        const char* caso;
        bool again; // the operator's "Reintentar": connects again and records
    } casos[] = {{"connects again, then closes", true}, {"closes at once", false}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        const auto tag = [&](char station) { return QStringLiteral("%1%2_").arg(QLatin1Char(station)).arg(n); };
        HijoConOrdenes a;
        ASSERT_EQ(a.iniciar(program, args), "abierta");
        EXPECT_EQ(a.pedir(QStringLiteral("graba %1 5").arg(tag('A'))), "grabadas 5");
        QFile::remove(backup);
        ASSERT_TRUE(CopiaPorElMotor(file, backup));
        EXPECT_EQ(a.pedir(QStringLiteral("graba %1 3").arg(tag('P'))), "grabadas 3");
        ASSERT_TRUE(writeOver(backup, file));
        EXPECT_TRUE(a.pedir(QStringLiteral("graba %1 1").arg(tag('X'))).startsWith(QStringLiteral("grabadas 0 error 11:")));
        if (c.again) {
            EXPECT_EQ(a.pedir(QStringLiteral("reabre")), "abierta");
            EXPECT_EQ(a.pedir(QStringLiteral("graba %1 4").arg(tag('R'))), "grabadas 4");
        }
        EXPECT_EQ(a.pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_TRUE(a.terminar());
        EXPECT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ((rowsOf(file, tag('A')) + u' ' + rowsOf(file, tag('P')) + u' ' + rowsOf(file, tag('R'))).toStdString(),
                  QStringLiteral("%1 5 %2 0 %3 %4").arg(tag('A'), tag('P'), tag('R')).arg(c.again ? 4 : 0).toStdString());
        // Plant IT puts the set-aside journal beside the backup: the rows are back.
        ASSERT_TRUE(QFile::exists(aside));
        const QString sorted = db->folder() + QStringLiteral("/ordenado.db");
        QFile::remove(sorted);
        QFile::remove(sorted + QStringLiteral("-wal"));
        QFile::remove(sorted + QStringLiteral("-shm"));
        ASSERT_TRUE(QFile::copy(backup, sorted));
        ASSERT_TRUE(QFile::rename(aside, sorted + QStringLiteral("-wal")));
        EXPECT_EQ(rowsOf(sorted, tag('P')).toStdString(), QStringLiteral("%1 3").arg(tag('P')).toStdString());
        EXPECT_EQ(ConsultaDeOtroPrograma(sorted, "PRAGMA integrity_check"), "ok");
    }
}

// The file moved elsewhere ("mv demo.db moved.db") while stations have it open,
// then they close: every row they were told was recorded is in the moved file,
// whole, as another program opens it; a write after the move is refused; and no
// journal of the moved file stays at the old name, where it would be applied to
// the next file put there.
TEST_F(EngineTest, AFileMovedWhileOpenKeepsEveryRowRecordedIntoIt)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ado_test_child");
    const QStringList args{QStringLiteral("station"), db->folder(), db->name()};
    const QString file = db->file();
    cn.Close();
    const struct {
        const char* caso;
        bool second;       // station B on the file too
        bool aLast;        // A records last before the move
        bool writeAfter;   // A tries to record after the move
        bool aFirst;       // A closes first
    } casos[] = {
        {"one station", false, false, false, false},
        {"one station, a write after the move", false, false, true, false},
        {"two stations, the one that recorded last closes first", true, true, false, true},
        {"two stations, the one that recorded last closes last", true, true, true, false},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        const auto tag = [&](char station) { return QStringLiteral("%1%2_").arg(QLatin1Char(station)).arg(n); };
        const QString moved = QDir(db->folder()).filePath(QStringLiteral("movida%1.db").arg(n));
        HijoConOrdenes a;
        HijoConOrdenes b;
        ASSERT_EQ(a.iniciar(program, args), "abierta");
        if (c.second) {
            ASSERT_EQ(b.iniciar(program, args), "abierta");
        }
        if (c.second && c.aLast) {
            EXPECT_EQ(b.pedir(QStringLiteral("graba %1 30").arg(tag('B'))), "grabadas 30");
        }
        EXPECT_EQ(a.pedir(QStringLiteral("graba %1 50").arg(tag('A'))), "grabadas 50");
        ASSERT_EQ(std::rename(QFile::encodeName(file).constData(), QFile::encodeName(moved).constData()), 0); // as mv does
        if (c.writeAfter) {
            EXPECT_TRUE(a.pedir(QStringLiteral("graba %1 1").arg(tag('X'))).startsWith(QStringLiteral("grabadas 0 error 11:")));
        }
        HijoConOrdenes& first = c.aFirst || !c.second ? a : b;
        EXPECT_EQ(first.pedir(QStringLiteral("cierra")), "cerrada");
        if (c.second) {
            EXPECT_EQ((c.aFirst ? b : a).pedir(QStringLiteral("cierra")), "cerrada");
        }
        EXPECT_TRUE(a.terminar());
        if (c.second) {
            EXPECT_TRUE(b.terminar());
        }
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-shm")));
        EXPECT_EQ(ConsultaDeOtroPrograma(moved, "PRAGMA integrity_check"), "ok");
        QStringList rows;
        QStringList expected;
        for (auto [station, count] : {std::pair{'A', 50}, {'B', c.second && c.aLast ? 30 : 0}, {'X', 0}}) {
            rows << rowsOf(moved, tag(station));
            expected << QStringLiteral("%1 %2").arg(tag(station)).arg(count);
        }
        EXPECT_EQ(rows.join(QStringLiteral(", ")).toStdString(), expected.join(QStringLiteral(", ")).toStdString());
        // The file back at its name for the next case.
        ASSERT_TRUE(QFile::rename(moved, file));
    }
}

} // namespace
