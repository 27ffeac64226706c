// A confirmed piece survives the station's process dying right after: a child
// process runs the real screen, confirms one piece, says so and is killed with
// SIGKILL; the piece must be in the database with its sequence.
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The child run is told apart by this variable in its environment. Without it, the disabled test
// skips itself.
constexpr char kMarcaHijo[] = "STATION_TEST_PESADA_HIJO";
// The child prints this prefix, then the new row's id and a newline; the parent reads the id back
// from that line.
constexpr char kAviso[] = "CONFIRMADA ";

TEST(PesadaDurable, LaPiezaConfirmadaSobreviveAUnSigkill)
{
    DemoDatabase db;
    ASSERT_TRUE(db.isValid());
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kMarcaHijo), QStringLiteral("1"));
    entorno.insert(QStringLiteral("STATION_DATA_DIR"), db.folder());
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The test binary starts itself again, filtered to the disabled child test, which gtest only
    // runs with --gtest_also_run_disabled_tests.
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=PesadaDurable.DISABLED_HijoConfirmaUnaPieza"),
                QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(hijo.waitForStarted());

    QByteArray salida;
    QElapsedTimer espera;
    espera.start();
    // Waits for the prefix and a complete line, so the id is never read cut short. It stops after
    // 60 seconds, or as soon as the child is no longer running.
    while (!salida.contains(kAviso) || !salida.endsWith('\n')) {
        if (espera.elapsed() > 60000 || hijo.state() == QProcess::NotRunning)
            break;
        hijo.waitForReadyRead(200);
        salida += hijo.readAllStandardOutput();
    }
    const int desde = int(salida.indexOf(kAviso));
    ASSERT_GE(desde, 0) << "the child never confirmed the piece:\n" << salida.constData();
    ::kill(pid_t(hijo.processId()), SIGKILL); // the moment the handler returned
    hijo.waitForFinished();
    EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit);

    // sizeof counts the terminating zero, hence the minus one. For "CONFIRMADA 14\n", resto starts
    // at "14\n" and the id is 14.
    const QByteArray resto = salida.mid(desde + int(sizeof(kAviso)) - 1);
    const qint64 id = resto.left(resto.indexOf('\n')).trimmed().toLongLong();
    ASSERT_GT(id, 0);
    ado::Connection cn = db.open();
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT SECUENCIA, KG, IDPREPARACION FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(id));
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(0).Value().toLong(), 6);
    // The weight typed as "20,5" with a decimal comma must be stored as 20.5.
    EXPECT_DOUBLE_EQ(rs.Fields(1).Value().toDouble(), 20.5);
    EXPECT_EQ(rs.Fields(2).Value().toLong(), 2);
}

// The child's part: started only by the test above, on the database it prepared.
TEST(PesadaDurable, DISABLED_HijoConfirmaUnaPieza)
{
    if (!qEnvironmentVariableIsSet(kMarcaHijo))
        GTEST_SKIP() << "runs only as the child of LaPiezaConfirmadaSobreviveAUnSigkill";
    QTemporaryDir carpeta;
    FijarCarpetaPrograma(carpeta.path());
    TestDialogs dialogos;
    frmCuartDesp pantalla;
    pantalla.Form_Load(QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;"));
    pantalla.ChkImprimir->setChecked(false);
    pantalla.txtfields[3]->setText(QStringLiteral("10110"));
    pantalla.txtfields[2]->setText(QStringLiteral("20,5"));
    pantalla.CmdAgregar_Click();
    // The new piece's id is taken as the highest one after the confirmation.
    const long id = long(gDB().gCnn.Execute(QStringLiteral("SELECT MAX(ID) FROM V_MV_TROPA_CUARTEODESP")).Fields(0).Value().toLong());
    std::printf("%s%ld\n", kAviso, id);
    // A piped stdout is buffered, so without the flush the parent could wait out its full minute
    // and the kill would lose the line.
    std::fflush(stdout);
    // The child only ends through the parent's SIGKILL, so nothing after the confirmation can
    // complete the write.
    for (;;)
        QThread::msleep(100); // killed here
}

} // namespace
