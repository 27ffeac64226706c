// Stations recording in processes of their own with the station's own recording
// code (the child of RegistroPesadaTest.cpp), while another program does to the
// database file what leaves its contents as they were (ManosAjenas.h): after every
// station closed, each piece a station was told was recorded is in the file, with
// the identity and sequence it was given, none given twice, and no journal was
// set aside. A file reached under a second name (a hard link in another folder,
// the file alone mounted onto another path) is refused as a station opens it.
#include "ArchivoDeBase.h"
#include "DemoDatabase.h"
#include "HijoConOrdenes.h"
#include "ManosAjenas.h"
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <unistd.h>

namespace {

constexpr char kMarcaEstacionHija[] = "STATION_TEST_ESTACION_HIJA";
const QString kEstacionHija = QStringLiteral("RegistroPiezaEstacionHija.DISABLED_PesaLoQueLePiden");

// The pieces whose input piece key begins with `clave`, as the file holds them:
// "ID:SECUENCIA" in the order of their identities, as a station lists what it gave.
QString piezasEnElArchivo(const QString& archivo, const QString& clave)
{
    const QByteArray sql = QStringLiteral("SELECT ifnull(group_concat(x, ' '), '') FROM (SELECT ID || ':' || SECUENCIA AS x "
                                          "FROM V_MV_TROPA_CUARTEODESP WHERE ClaveRomaneo GLOB '%1[0-9]*' ORDER BY ID)")
                               .arg(clave)
                               .toUtf8();
    return ConsultaDeOtroPrograma(archivo, sql.constData());
}

// A station's list of what it gave ("dadas ID:SECUENCIA ..."), without its word.
QStringList dadasPor(HijoConOrdenes& estacion)
{
    const QString lista = estacion.pedir(QStringLiteral("dadas"));
    EXPECT_TRUE(lista.startsWith(QStringLiteral("dadas"))) << qPrintable(lista);
    return lista.mid(6).split(u' ', Qt::SkipEmptyParts);
}

// No identity and no sequence twice among the pieces given ("ID:SECUENCIA").
QString repetidas(const QStringList& dadas)
{
    QSet<QString> ids, secuencias;
    QStringList dobles;
    for (const QString& d : dadas) {
        const QString id = d.section(u':', 0, 0), secuencia = d.section(u':', 1, 1);
        if (ids.contains(id))
            dobles << QStringLiteral("id ") + id;
        if (secuencias.contains(secuencia))
            dobles << QStringLiteral("secuencia ") + secuencia;
        ids.insert(id);
        secuencias.insert(secuencia);
    }
    return dobles.join(QStringLiteral(", "));
}

struct Ronda {
    const char* nombre;
    int estaciones;
    bool puntoDeControl; // another program's checkpoint, then more pieces, before the change
    int cierranSinMas;   // the first stations close right after the change; the others record, then close
};

void PrintTo(const Ronda& ronda, std::ostream* os) { *os << ronda.nombre; }

class ArchivoTocado : public ::testing::TestWithParam<Ronda> {};

// Each station records; another program does its work on the file; the first
// stations close at once (a plain close: the last station to close copies the
// journal into the file), the others record again, then close.
TEST_P(ArchivoTocado, NadaQueDejeLoQueGuardaComoEstabaQuitaUnaPieza)
{
    const Ronda& ronda = GetParam();
    int n = 0;
    for (const ManoAjena& mano : ManosQueNoQuitanNada()) {
        SCOPED_TRACE(mano.nombre);
        ++n;
        DemoDatabase base;
        ASSERT_TRUE(base.isValid());
        const QString archivo = base.file();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("STATION_TEST_BASE"), base.name());
        std::vector<std::unique_ptr<HijoConOrdenes>> estaciones;
        const auto clave = [&](int estacion, int parte) {
            return QStringLiteral("K%1%2%3").arg(n).arg(QLatin1Char(char('A' + estacion))).arg(parte);
        };
        const auto pesar = [&](int estacion, int parte, int piezas) {
            EXPECT_EQ(estaciones[std::size_t(estacion)]->pedir(QStringLiteral("pesa %1 %2").arg(clave(estacion, parte)).arg(piezas)),
                      QStringLiteral("registradas %1").arg(piezas))
                << "station " << estacion << ", part " << parte;
        };
        for (int e = 0; e < ronda.estaciones; ++e) {
            estaciones.push_back(std::make_unique<HijoConOrdenes>());
            ASSERT_EQ(estaciones.back()->iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
            pesar(e, 1, 5);
        }
        if (ronda.puntoDeControl) {
            ASSERT_TRUE(OtroProgramaEjecuta(archivo, "PRAGMA wal_checkpoint(PASSIVE)"));
            for (int e = 0; e < ronda.estaciones; ++e)
                pesar(e, 2, 3);
        }
        ASSERT_TRUE(mano.hacer(archivo));
        std::vector<QStringList> dadas(std::size_t(ronda.estaciones));
        for (int e = 0; e < ronda.estaciones; ++e) {
            HijoConOrdenes& estacion = *estaciones[std::size_t(e)];
            if (e >= ronda.cierranSinMas)
                pesar(e, 3, 5);
            dadas[std::size_t(e)] = dadasPor(estacion);
            EXPECT_EQ(estacion.pedir(QStringLiteral("cierra")), "cerrada");
            EXPECT_TRUE(estacion.terminar());
        }
        // Every station closed: what they were told is in the file itself.
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal"))) << "a journal left beside the file";
        EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
        QStringList todas;
        for (int e = 0; e < ronda.estaciones; ++e) {
            SCOPED_TRACE(e);
            const QString propias = QStringLiteral("K%1%2").arg(n).arg(QLatin1Char(char('A' + e)));
            EXPECT_EQ(piezasEnElArchivo(archivo, propias).toStdString(), dadas[std::size_t(e)].join(u' ').toStdString());
            todas << dadas[std::size_t(e)];
        }
        EXPECT_EQ(repetidas(todas).toStdString(), "");
    }
}

const Ronda kRondas[] = {
    {"UnaEstacionGrabaDespues", 1, false, 0},
    {"UnaEstacionCierraSinMas", 1, false, 1},
    {"DosEstacionesTrasUnPuntoDeControlUnaCierraSinMas", 2, true, 1},
    {"TresEstacionesUnaCierraSinMas", 3, false, 1},
};
INSTANTIATE_TEST_SUITE_P(Rondas, ArchivoTocado, ::testing::ValuesIn(kRondas),
                         [](const ::testing::TestParamInfo<Ronda>& info) { return std::string(info.param.nombre); });

// The second name a test gives the database file, and takes away again.
struct SegundoNombre {
    // "" when it was given; else why this machine cannot give it.
    std::function<QString(const QString& archivo, const QString& otro)> dar;
    std::function<bool(const QString& otro)> quitar;
};

// Station A records on the file; the file gets a second name in another folder;
// station B, whose data folder holds that name, is refused as it opens, naming
// both paths, and records nothing; A records on, but is refused too when it
// connects again while the second name exists; once it is gone, A connects
// again and records. Every piece A was told was recorded is in the file.
void dosNombres(const SegundoNombre& segundo)
{
    DemoDatabase base;
    ASSERT_TRUE(base.isValid());
    QTemporaryDir otraCarpeta;
    ASSERT_TRUE(otraCarpeta.isValid());
    const QString archivo = base.file();
    const QString otro = QDir(otraCarpeta.path()).filePath(QFileInfo(archivo).fileName());
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("STATION_TEST_BASE"), base.name());
    HijoConOrdenes a;
    ASSERT_EQ(a.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
    EXPECT_EQ(a.pedir(QStringLiteral("pesa A1 20")), "registradas 20");
    if (const QString motivo = segundo.dar(archivo, otro); !motivo.isEmpty()) {
        a.terminar();
        GTEST_SKIP() << motivo.toStdString();
    }
    struct Quitar {
        const SegundoNombre& segundo;
        const QString& otro;
        bool hecho = false;
        bool ahora() { return hecho = hecho || segundo.quitar(otro); }
        ~Quitar() { ahora(); }
    } quitar{segundo, otro};
    QProcessEnvironment entornoB = entorno;
    entornoB.insert(QStringLiteral("STATION_DATA_DIR"), otraCarpeta.path());
    HijoConOrdenes b;
    const QString rechazoB = b.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entornoB);
    EXPECT_TRUE(rechazoB.startsWith(QStringLiteral("no abre: ")) && rechazoB.contains(archivo) && rechazoB.contains(otro)
                && rechazoB.contains(QStringLiteral("es el mismo archivo que")))
        << qPrintable(rechazoB);
    EXPECT_TRUE(b.terminar());
    EXPECT_EQ(a.pedir(QStringLiteral("pesa A2 20")), "registradas 20");
    const QString rechazoA = a.pedir(QStringLiteral("reconecta"));
    // The other name is found while its mount is in the table; a hard link nobody
    // has open is only known by the file's link count, and the text says so.
    EXPECT_TRUE(rechazoA.startsWith(QStringLiteral("no abre: ")) && rechazoA.contains(archivo)
                && (rechazoA.contains(otro) || rechazoA.contains(QStringLiteral("no pudo encontrar"))))
        << qPrintable(rechazoA);
    ASSERT_TRUE(quitar.ahora());
    EXPECT_EQ(a.pedir(QStringLiteral("reconecta")), "abierta");
    EXPECT_EQ(a.pedir(QStringLiteral("pesa A3 20")), "registradas 20");
    const QStringList dadas = dadasPor(a);
    EXPECT_EQ(a.pedir(QStringLiteral("cierra")), "cerrada");
    EXPECT_TRUE(a.terminar());
    EXPECT_FALSE(QFile::exists(otro + QStringLiteral("-wal")));
    EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(dadas.size(), 60);
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("A")).toStdString(), dadas.join(u' ').toStdString());
}

TEST(DosNombresParaUnArchivo, UnEnlaceDuroEnOtraCarpetaSeRechazaAlAbrir)
{
    dosNombres({[](const QString& archivo, const QString& otro) {
                    return ::link(QFile::encodeName(archivo).constData(), QFile::encodeName(otro).constData()) == 0
                               ? QString()
                               : QStringLiteral("failed: link() %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
                },
                [](const QString& otro) { return QFile::remove(otro); }});
}

TEST(DosNombresParaUnArchivo, ElArchivoSoloMontadoEnOtraCarpetaSeRechazaAlAbrir)
{
    dosNombres({[](const QString& archivo, const QString& otro) {
                    QFile destino(otro); // a mount point for a file is a file
                    if (!destino.open(QIODevice::WriteOnly))
                        return QStringLiteral("failed: cannot make %1").arg(otro);
                    destino.close();
                    QProcess mount;
                    mount.setProcessChannelMode(QProcess::MergedChannels);
                    mount.start(QStringLiteral("mount"), {QStringLiteral("--bind"), archivo, otro});
                    if (mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0)
                        return QString();
                    return QStringLiteral("no bind mount on this machine: mount --bind says: ")
                           + QString::fromLocal8Bit(mount.readAll()).trimmed() + mount.errorString();
                },
                [](const QString& otro) { return ProgramaDelSistema(QStringLiteral("umount"), {otro}); }});
}

} // namespace
