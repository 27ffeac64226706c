// Stations on one database file in separate processes (ado_test_child), while
// plant IT puts a copy in the file's place: whatever each station was told was
// recorded is in the file, and the file stays whole, whichever station closes
// first. The test's own connection stays out of the file while they work.
#include "ArchivoDeBase.h"
#include "HijoConOrdenes.h"
#include "OtherProgram.h"
#include <cstdio>

namespace {

// The rows whose CODIGO begins with `prefix`, in the file as another program reads it.
QString rowsOf(const QString& file, const QString& prefix)
{
    const QByteArray sql = QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO GLOB '%1[0-9]*'").arg(prefix).toUtf8();
    return prefix + u' ' + ConsultaDeOtroPrograma(file, sql.constData());
}

// Station A records; plant IT renames a copy over the file (made as the shell's
// ".backup" makes it); station C starts on the file now at the path and records;
// A's next write is refused as the lost file, A opens the file again and records
// on while C does; then one closes, then the other. Every row either station was
// told was recorded is in the file (the copy holds A's rows from before it), none
// of the refused one, and the file is whole.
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
        ASSERT_EQ(otra.iniciar(program, args), "abierta");
        EXPECT_EQ(otra.pedir(QStringLiteral("graba %1 120").arg(tag('C'))), "grabadas 120");
        EXPECT_TRUE(a.pedir(QStringLiteral("graba %1 1").arg(tag('X'))).startsWith(QStringLiteral("grabadas 0 error 11:")));
        EXPECT_EQ(a.pedir(QStringLiteral("reabre")), "abierta");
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

} // namespace
