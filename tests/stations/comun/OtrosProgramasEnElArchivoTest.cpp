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
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <unistd.h>
#include <utility>

namespace {

constexpr char kMarcaEstacionHija[] = "STATION_TEST_ESTACION_HIJA";
const QString kEstacionHija = QStringLiteral("RegistroPiezaEstacionHija.DISABLED_PesaLoQueLePiden");

// A piece refused, as the station tells it.
bool rechazada(const QString& respuesta) { return respuesta.startsWith(QStringLiteral("registradas 0 rechazo: ")); }

// The README's recovery: the file kept beside `archivo` under `fin` and its
// journal, where there is one, copied side by side as scratch copies, and the
// engine's check of the two. Returns the scratch file.
QString rescatar(const QString& archivo, const QString& fin = QStringLiteral(".apartado"))
{
    const QString rescate = archivo + QStringLiteral(".rescate") + fin;
    EXPECT_TRUE(QFile::copy(archivo + fin, rescate)) << qPrintable(fin);
    if (const QString diario = archivo + QStringLiteral("-wal") + fin; QFile::exists(diario)) {
        EXPECT_TRUE(QFile::copy(diario, rescate + QStringLiteral("-wal"))) << qPrintable(fin);
    }
    EXPECT_EQ(ConsultaDeOtroPrograma(rescate, "PRAGMA integrity_check"), "ok") << qPrintable(fin);
    return rescate;
}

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

// The two routes to the file: the embedded engine, and the SQLite ODBC driver.
struct Ruta {
    const char* nombre;
    bool odbc;
};
const Ruta kRutas[] = {{"embedded", false}, {"ODBC", true}};

QProcessEnvironment entornoDe(const DemoDatabase& base, const Ruta& ruta)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("STATION_TEST_BASE"), base.name());
    if (ruta.odbc)
        entorno.insert(QStringLiteral("STATION_ODBC_SQLITE"), QStringLiteral("1"));
    else
        entorno.remove(QStringLiteral("STATION_ODBC_SQLITE"));
    return entorno;
}

QByteArray bytesDe(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program writing the file anew as `cp` or a shell's `>` does, held where
// the test says: the file cut to nothing (or, as a tool that sizes it first does,
// to nothing and then to its whole size, zero bytes) and its first bytes written,
// then the rest. The same file throughout (every station's open handle of it).
class EscrituraEnCurso {
public:
    EscrituraEnCurso(const QString& archivo, QByteArray bytes) : m_archivo(archivo), m_bytes(std::move(bytes)) {}
    bool empezar(qint64 hasta, bool primeroElTamano = false)
    {
        m_hecho = std::min<qint64>(hasta, m_bytes.size());
        m_destino.setFileName(m_archivo);
        return m_destino.open(QIODevice::WriteOnly | QIODevice::Truncate) && (!primeroElTamano || m_destino.resize(m_bytes.size()))
               && m_destino.write(m_bytes.left(m_hecho)) == m_hecho && m_destino.flush();
    }
    bool terminar()
    {
        const bool hecho = m_destino.write(m_bytes.mid(m_hecho)) == m_bytes.size() - m_hecho;
        m_destino.close();
        return hecho;
    }

private:
    QString m_archivo;
    QByteArray m_bytes;
    qint64 m_hecho = 0;
    QFile m_destino;
};

// The tables of the file as another program lists them.
QString tablasDe(const QString& archivo)
{
    return ConsultaDeOtroPrograma(archivo, "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                           "WHERE type = 'table' ORDER BY name)");
}

struct Corte {
    const char* nombre;
    int estaciones;
    qint64 (*queda)(qint64 tamano); // what the file holds while it is written anew
    enum Vuelta { SusBytes, UnaCopiaAnterior, Nada } vuelta; // what is written into it then
    bool primeroElTamano = false; // the writer sizes the file first: the rest are zero bytes
};

void PrintTo(const Corte& corte, std::ostream* os) { *os << corte.nombre; }

class ArchivoAMedioEscribir : public ::testing::TestWithParam<std::tuple<Corte, Ruta>> {};

// Stations record; another program starts writing the file anew (cut to nothing,
// or to part of it, or sized with its header not written yet) and stops
// half-way: each station's next piece is refused as the file the station cannot
// tell about, with nothing set aside, and connecting again is refused naming the
// file and the journal beside it, with nothing written into it; then the rest of
// the bytes come. The file's own bytes back: the stations connect again and
// record on, and every piece they were told was recorded is in the file, none
// given twice, every table there. A copy taken before the last pieces written
// instead: caught as a copy written over the file, as ever (what the copy lacks is
// set aside), and what is recorded after connecting anew is kept. Nothing written
// back: the file stays empty and its journal beside it holds every piece.
TEST_P(ArchivoAMedioEscribir, NoEsPruebaDeNadaYLoGrabadoQuedaEnElArchivo)
{
    const auto& [corte, ruta] = GetParam();
    DemoDatabase base;
    ASSERT_TRUE(base.isValid());
    const QString archivo = base.file();
    const QString tablas = tablasDe(archivo);
    const QString copia = archivo + QStringLiteral(".copia");
    if (corte.vuelta == Corte::UnaCopiaAnterior) {
        ASSERT_TRUE(CopiaPorElMotor(archivo, copia));
    }
    const QProcessEnvironment entorno = entornoDe(base, ruta);
    std::vector<std::unique_ptr<HijoConOrdenes>> estaciones;
    const auto clave = [&](int estacion, int parte) { return QStringLiteral("M%1%2").arg(QLatin1Char(char('A' + estacion))).arg(parte); };
    for (int e = 0; e < corte.estaciones; ++e) {
        estaciones.push_back(std::make_unique<HijoConOrdenes>());
        ASSERT_EQ(estaciones.back()->iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
        EXPECT_EQ(estaciones.back()->pedir(QStringLiteral("pesa %1 5").arg(clave(e, 1))), "registradas 5");
    }
    std::vector<QStringList> antes;
    for (auto& estacion : estaciones)
        antes.push_back(dadasPor(*estacion));
    const QByteArray propios = bytesDe(archivo); // taken just before, nothing checkpointed since
    ASSERT_FALSE(propios.isEmpty());
    EscrituraEnCurso escritura(archivo, corte.vuelta == Corte::UnaCopiaAnterior ? bytesDe(copia) : propios);
    ASSERT_TRUE(escritura.empezar(corte.queda(propios.size()), corte.primeroElTamano));
    const qint64 enCurso = corte.primeroElTamano ? propios.size() : corte.queda(propios.size());
    // The next piece is refused at its write, or, where a read of the station met
    // the file first, the station asks the operator whether to connect again,
    // which is answered once the file is whole (or "No" when it stays empty).
    std::vector<bool> preguntando;
    for (int e = 0; e < corte.estaciones; ++e) {
        HijoConOrdenes& estacion = *estaciones[std::size_t(e)];
        const QString rechazo = estacion.pedir(QStringLiteral("pesa %1 1").arg(clave(e, 0)));
        preguntando.push_back(rechazo.startsWith(QStringLiteral("pregunta: ")));
        if (preguntando.back()) {
            EXPECT_TRUE(rechazo.contains(QStringLiteral("Se perdio la conexion con la base de datos"))) << qPrintable(rechazo);
            continue;
        }
        EXPECT_TRUE(rechazo.startsWith(QStringLiteral("registradas 0 rechazo: ")) && rechazo.contains(QStringLiteral("no pudo comprobar")))
            << qPrintable(rechazo);
        const QString apertura = estacion.pedir(QStringLiteral("reconecta"));
        EXPECT_TRUE(apertura.startsWith(QStringLiteral("no abre: ")) && apertura.contains(archivo)
                    && apertura.contains(QStringLiteral("vacio o incompleto"))
                    && apertura.contains(QStringLiteral("en su diario (%1-wal)").arg(archivo)))
            << qPrintable(apertura);
    }
    EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
    EXPECT_EQ(QFile(archivo).size(), enCurso) << "written into while another program writes it";
    std::vector<QStringList> dadas(std::size_t(corte.estaciones));
    if (corte.vuelta == Corte::Nada) {
        for (int e = 0; e < corte.estaciones; ++e) {
            HijoConOrdenes& estacion = *estaciones[std::size_t(e)];
            dadas[std::size_t(e)] = antes[std::size_t(e)];
            if (preguntando[std::size_t(e)]) {
                estacion.enviar(QStringLiteral("no")); // the program ends
                estacion.terminar();
                continue;
            }
            EXPECT_EQ(estacion.pedir(QStringLiteral("cierra")), "cerrada");
            EXPECT_TRUE(estacion.terminar());
        }
        // Every station gone from the file left empty: the journal stays beside
        // it, whole; with the file's bytes back it gives every piece.
        EXPECT_EQ(QFile(archivo).size(), 0);
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
        ASSERT_TRUE(QFile::exists(archivo + QStringLiteral("-wal")));
        ASSERT_TRUE(escritura.terminar());
    } else {
        ASSERT_TRUE(escritura.terminar());
        for (int e = 0; e < corte.estaciones; ++e) {
            HijoConOrdenes& estacion = *estaciones[std::size_t(e)];
            if (preguntando[std::size_t(e)]) {
                QString respuesta;
                do {
                    estacion.enviar(QStringLiteral("si"));
                    respuesta = estacion.recibir();
                } while (respuesta.startsWith(QStringLiteral("pregunta: ")));
                EXPECT_EQ(respuesta, "registradas 1");
            } else {
                EXPECT_EQ(estacion.pedir(QStringLiteral("reconecta")), "abierta");
            }
            EXPECT_EQ(estacion.pedir(QStringLiteral("pesa %1 3").arg(clave(e, 2))), "registradas 3");
            dadas[std::size_t(e)] = dadasPor(estacion);
            EXPECT_EQ(estacion.pedir(QStringLiteral("cierra")), "cerrada");
            EXPECT_TRUE(estacion.terminar());
        }
    }
    EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(tablasDe(archivo).toStdString(), tablas.toStdString());
    QStringList todas;
    for (int e = 0; e < corte.estaciones; ++e) {
        SCOPED_TRACE(e);
        const QString propias = QStringLiteral("M%1").arg(QLatin1Char(char('A' + e)));
        if (corte.vuelta == Corte::UnaCopiaAnterior) {
            // What the copy lacks is in the journal set aside; what was recorded
            // after connecting anew is in the file.
            EXPECT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
            EXPECT_EQ(piezasEnElArchivo(archivo, propias).toStdString(), dadas[std::size_t(e)].mid(5).join(u' ').toStdString());
        } else {
            EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
            EXPECT_EQ(piezasEnElArchivo(archivo, propias).toStdString(), dadas[std::size_t(e)].join(u' ').toStdString());
            todas << dadas[std::size_t(e)];
        }
    }
    EXPECT_EQ(repetidas(todas).toStdString(), "");
}

const Corte kCortes[] = {
    {"CortadoANadaVuelvenSusBytes", 1, [](qint64) { return qint64(0); }, Corte::SusBytes},
    {"CortadoMasCortoQueUnaCabeceraVuelvenSusBytes", 1, [](qint64) { return qint64(50); }, Corte::SusBytes},
    {"DosEstacionesEscritoHastaLaMitadVuelvenSusBytes", 2, [](qint64 t) { return t / 2; }, Corte::SusBytes},
    {"CortadoANadaVuelveUnaCopiaAnterior", 1, [](qint64) { return qint64(0); }, Corte::UnaCopiaAnterior},
    {"VaciadoYDejadoVacio", 1, [](qint64) { return qint64(0); }, Corte::Nada},
    {"DosEstacionesDimensionadoSinEscribirVuelvenSusBytes", 2, [](qint64) { return qint64(0); }, Corte::SusBytes, true},
    {"DosEstacionesDimensionadoEscritoHastaLaMitadVuelvenSusBytes", 2, [](qint64 t) { return t / 2; }, Corte::SusBytes, true},
};
INSTANTIATE_TEST_SUITE_P(Cortes, ArchivoAMedioEscribir, ::testing::Combine(::testing::ValuesIn(kCortes), ::testing::ValuesIn(kRutas)),
                         [](const ::testing::TestParamInfo<std::tuple<Corte, Ruta>>& info) {
                             return std::string(std::get<0>(info.param).nombre) + '_' + (std::get<1>(info.param).odbc ? "ODBC" : "Embebido");
                         });

void PrintTo(const Ruta& ruta, std::ostream* os) { *os << ruta.nombre; }

class EnUnaRuta : public ::testing::TestWithParam<Ruta> {};

// A copy of the file's bytes taken before a checkpoint (in WAL mode, as the
// stations keep it) is written over the file two stations have open: both
// stations' next piece is refused, and both connect again at the same moment
// (each setting the journal of before the copy aside as it closes) and record on.
// A journal one of them began after connecting again is never set aside by the
// other: every piece recorded after connecting again is in the file, and every
// station's next piece is recorded.
TEST_P(EnUnaRuta, DosEstacionesRechazadasALaVezVuelvenAConectarYCierranSinApartarLoNuevo)
{
    const Ruta& ruta = GetParam();
    for (int vuelta = 1; vuelta <= 4; ++vuelta) {
        SCOPED_TRACE(vuelta);
        DemoDatabase base;
        ASSERT_TRUE(base.isValid());
        const QString archivo = base.file();
        const QString copia = archivo + QStringLiteral(".copia");
        const QProcessEnvironment entorno = entornoDe(base, ruta);
        HijoConOrdenes estaciones[2];
        const auto clave = [&](int estacion, int parte) { return QStringLiteral("R%1%2").arg(QLatin1Char(char('A' + estacion))).arg(parte); };
        const auto pesar = [&](int parte, int piezas) {
            for (int e = 0; e < 2; ++e)
                EXPECT_EQ(estaciones[e].pedir(QStringLiteral("pesa %1 %2").arg(clave(e, parte)).arg(piezas)),
                          QStringLiteral("registradas %1").arg(piezas));
        };
        for (HijoConOrdenes& estacion : estaciones)
            ASSERT_EQ(estacion.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
        pesar(1, 5);
        ASSERT_TRUE(OtroProgramaEjecuta(archivo, "PRAGMA wal_checkpoint(PASSIVE)"));
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(archivo, copia));
        pesar(3, 3);
        ASSERT_TRUE(OtroProgramaEjecuta(archivo, "PRAGMA wal_checkpoint(PASSIVE)"));
        // Each station looks at the file as the checkpoint left it, under the log
        // begun anew (the first commit after the checkpoint begins it, after its
        // own look: a copy written before the station looks under the new log is
        // what the README says no station can tell).
        pesar(4, 1);
        pesar(5, 1);
        ASSERT_TRUE(CopiaEncima(copia, archivo));
        for (HijoConOrdenes& estacion : estaciones) {
            const QString rechazo = estacion.pedir(QStringLiteral("pesa X 1"));
            EXPECT_TRUE(rechazo.startsWith(QStringLiteral("registradas 0 rechazo: "))) << qPrintable(rechazo);
        }
        for (const char* orden : {"reconecta", "pesa %1 20"}) {
            for (int e = 0; e < 2; ++e)
                estaciones[e].enviar(QString::fromLatin1(orden).replace(QStringLiteral("%1"), clave(e, 2)));
            for (int e = 0; e < 2; ++e)
                EXPECT_EQ(estaciones[e].recibir(), std::strcmp(orden, "reconecta") == 0 ? "abierta" : "registradas 20") << e;
        }
        std::vector<QStringList> dadas;
        for (HijoConOrdenes& estacion : estaciones)
            dadas.push_back(dadasPor(estacion));
        for (HijoConOrdenes& estacion : estaciones)
            estacion.enviar(QStringLiteral("cierra"));
        for (HijoConOrdenes& estacion : estaciones) {
            EXPECT_EQ(estacion.recibir(), "cerrada");
            EXPECT_TRUE(estacion.terminar());
        }
        EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
        for (int e = 0; e < 2; ++e)
            EXPECT_EQ(piezasEnElArchivo(archivo, clave(e, 2)).toStdString(), dadas[std::size_t(e)].mid(10).join(u' ').toStdString()) << e;
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado2")));
    }
}

// The file's own bytes copied back onto it (taken just before, nothing
// checkpointed since) by plant IT's tools, which cut the file first, while one or
// three stations record on a file large enough that the copy takes a while: a
// station that meets the file in the middle of the copy is refused and connects
// again once it is whole; every piece a station was told was recorded is in the
// file, none given twice, nothing set aside, every table there.
TEST_P(EnUnaRuta, SusPropiosBytesCopiadosEncimaMientrasGrabanNoQuitanNada)
{
    const Ruta& ruta = GetParam();
    const struct {
        const char* nombre;
        QStringList orden; // with {propia} and {archivo}
    } herramientas[] = {
        {"cp", {QStringLiteral("cp"), QStringLiteral("{propia}"), QStringLiteral("{archivo}")}},
        {"cp --preserve=all", {QStringLiteral("cp"), QStringLiteral("--preserve=all"), QStringLiteral("{propia}"), QStringLiteral("{archivo}")}},
        {"cat", {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("cat \"$0\" > \"$1\""), QStringLiteral("{propia}"), QStringLiteral("{archivo}")}},
    };
    int n = 0;
    for (const auto& herramienta : herramientas) {
        for (int cuantas : {1, 3}) {
            SCOPED_TRACE(std::string(herramienta.nombre) + ", stations: " + std::to_string(cuantas));
            ++n;
            DemoDatabase base;
            ASSERT_TRUE(base.isValid());
            const QString archivo = base.file();
            ASSERT_TRUE(OtroProgramaEjecuta(archivo, "CREATE TABLE RELLENO (x BLOB); INSERT INTO RELLENO SELECT zeroblob(3000) "
                                                     "FROM (WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                                                     "WHERE i < 3000) SELECT i FROM c)"));
            const QString tablas = tablasDe(archivo);
            const QProcessEnvironment entorno = entornoDe(base, ruta);
            std::vector<std::unique_ptr<HijoConOrdenes>> estaciones;
            const auto clave = [&](int estacion) { return QStringLiteral("C%1%2").arg(n).arg(QLatin1Char(char('A' + estacion))); };
            for (int e = 0; e < cuantas; ++e) {
                estaciones.push_back(std::make_unique<HijoConOrdenes>());
                ASSERT_EQ(estaciones.back()->iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
                EXPECT_EQ(estaciones.back()->pedir(QStringLiteral("pesa ") + clave(e) + QStringLiteral("0 3")), "registradas 3");
            }
            const QString propia = archivo + QStringLiteral(".propia");
            ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("cp"), {QStringLiteral("--preserve=all"), archivo, propia}));
            for (int e = 0; e < cuantas; ++e)
                estaciones[std::size_t(e)]->enviar(QStringLiteral("pesa ") + clave(e) + QStringLiteral("1 25"));
            QStringList argumentos = herramienta.orden.mid(1);
            argumentos.replaceInStrings(QStringLiteral("{propia}"), propia).replaceInStrings(QStringLiteral("{archivo}"), archivo);
            ASSERT_TRUE(ProgramaDelSistema(herramienta.orden.front(), argumentos));
            std::vector<QStringList> dadas;
            for (int e = 0; e < cuantas; ++e) {
                HijoConOrdenes& estacion = *estaciones[std::size_t(e)];
                QString respuesta = estacion.recibir();
                // A read that met the file in the middle of the copy: the
                // station asks whether to connect again, answered now that the
                // copy is done.
                while (respuesta.startsWith(QStringLiteral("pregunta: "))) {
                    estacion.enviar(QStringLiteral("si"));
                    respuesta = estacion.recibir();
                }
                const int registradas = respuesta.section(u' ', 1, 1).toInt();
                if (registradas < 25) {
                    EXPECT_TRUE(respuesta.contains(QStringLiteral("no pudo comprobar"))) << qPrintable(respuesta);
                    EXPECT_EQ(estacion.pedir(QStringLiteral("reconecta")), "abierta");
                    EXPECT_EQ(estacion.pedir(QStringLiteral("pesa ") + clave(e) + QStringLiteral("2 %1").arg(25 - registradas)),
                              QStringLiteral("registradas %1").arg(25 - registradas));
                }
                dadas.push_back(dadasPor(estacion));
                EXPECT_EQ(dadas.back().size(), 3 + 25);
                EXPECT_EQ(estacion.pedir(QStringLiteral("cierra")), "cerrada");
                EXPECT_TRUE(estacion.terminar());
            }
            EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
            EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
            EXPECT_EQ(tablasDe(archivo).toStdString(), tablas.toStdString());
            QStringList todas;
            for (int e = 0; e < cuantas; ++e) {
                EXPECT_EQ(piezasEnElArchivo(archivo, clave(e)).toStdString(), dadas[std::size_t(e)].join(u' ').toStdString()) << e;
                todas << dadas[std::size_t(e)];
            }
            EXPECT_EQ(repetidas(todas).toStdString(), "");
        }
    }
}

// A copy written over the open file while station A records (its journal kept on
// the older bytes, beside the file); station L starts and is held as its engine
// has read that journal (the log opened, its index mapped), before the station
// looks at the journal beside the file. Meanwhile A's next piece is refused, A
// sets that journal aside and connects again, beginning one of its own; or A
// closes, L goes on finding no journal beside the file, and only then does A
// connect again. L then records into the journal the file has now, never into
// the one set aside: every piece either station was told was recorded since A
// connected again is in the file, and one journal was set aside. Both where the
// stations tell the journal their engine writes by its handle, and where they
// cannot read the handle and note it by its path.
TEST_P(EnUnaRuta, UnaEstacionQueAbreMientrasOtraApartaElDiarioGrabaEnElDelArchivo)
{
    const Ruta& ruta = GetParam();
    // The journal noted by its path; A connects again once L went on.
    const std::pair<bool, bool> casos[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& [porSuRuta, vuelveDespues] : casos) {
        SCOPED_TRACE(porSuRuta ? "journal noted by its path" : "journal told by the engine's handle");
        SCOPED_TRACE(vuelveDespues ? "A connects again once L went on" : "A connects again before L goes on");
        DemoDatabase base;
        ASSERT_TRUE(base.isValid());
        const QString archivo = base.file();
        const QString copia = archivo + QStringLiteral(".copia");
        QProcessEnvironment entorno = entornoDe(base, ruta);
        if (porSuRuta)
            entorno.insert(QStringLiteral("STATION_TEST_VFS"), QStringLiteral("de-paso"));
        HijoConOrdenes a;
        ASSERT_EQ(a.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
        EXPECT_EQ(a.pedir(QStringLiteral("pesa JA1 5")), "registradas 5");
        ASSERT_TRUE(CopiaPorElMotor(archivo, copia));
        EXPECT_EQ(a.pedir(QStringLiteral("pesa JA2 5")), "registradas 5");
        ASSERT_TRUE(CopiaEncima(copia, archivo));
        QProcessEnvironment entornoL = entorno;
        entornoL.insert(QStringLiteral("STATION_TEST_PARADA"), QStringLiteral("indice"));
        HijoConOrdenes l;
        ASSERT_EQ(l.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entornoL), "parada indice");
        const QString rechazo = a.pedir(QStringLiteral("pesa JA3 1"));
        EXPECT_TRUE(rechazo.startsWith(QStringLiteral("registradas 0 rechazo: "))) << qPrintable(rechazo);
        if (vuelveDespues) {
            EXPECT_EQ(a.pedir(QStringLiteral("cierra")), "cerrada");
            EXPECT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
            EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal")));
            EXPECT_EQ(l.pedir(QStringLiteral("sigue")), "abierta");
        }
        EXPECT_EQ(a.pedir(QStringLiteral("reconecta")), "abierta");
        EXPECT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
        EXPECT_EQ(a.pedir(QStringLiteral("pesa JA4 2")), "registradas 2");
        if (!vuelveDespues) {
            EXPECT_EQ(l.pedir(QStringLiteral("sigue")), "abierta");
        }
        EXPECT_EQ(l.pedir(QStringLiteral("pesa JL1 9")), "registradas 9");
        EXPECT_EQ(a.pedir(QStringLiteral("pesa JA5 3")), "registradas 3");
        const QStringList dadasA = dadasPor(a);
        const QStringList dadasL = dadasPor(l);
        for (HijoConOrdenes* estacion : {&a, &l}) {
            EXPECT_EQ(estacion->pedir(QStringLiteral("cierra")), "cerrada");
            EXPECT_TRUE(estacion->terminar());
        }
        EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("JL")).toStdString(), dadasL.join(u' ').toStdString());
        EXPECT_EQ((piezasEnElArchivo(archivo, QStringLiteral("JA4")) + u' ' + piezasEnElArchivo(archivo, QStringLiteral("JA5"))).toStdString(),
                  dadasA.mid(10).join(u' ').toStdString());
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado2")));
    }
}

// Station W records; another program writes the file's own bytes back in place
// after sizing it first (its end still zero bytes) and station A starts on it
// then; the rest of the bytes come. A, which read the file half-written, cannot
// tell what came since: its piece is refused, it sets nothing aside, connects
// again and records. W's journal stays with the file: every piece either
// station was told was recorded is in the file, none given twice.
TEST_P(EnUnaRuta, UnaEstacionQueAbreSobreUnArchivoAMedioEscribirNoApartaElDiarioDeOtra)
{
    const Ruta& ruta = GetParam();
    DemoDatabase base;
    ASSERT_TRUE(base.isValid());
    const QString archivo = base.file();
    const QProcessEnvironment entorno = entornoDe(base, ruta);
    HijoConOrdenes w;
    ASSERT_EQ(w.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
    EXPECT_EQ(w.pedir(QStringLiteral("pesa JW1 5")), "registradas 5");
    const QByteArray propios = bytesDe(archivo);
    EscrituraEnCurso escritura(archivo, propios);
    ASSERT_TRUE(escritura.empezar(propios.size() / 2, true));
    HijoConOrdenes a;
    const QString apertura = a.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno);
    ASSERT_TRUE(escritura.terminar());
    ASSERT_EQ(bytesDe(archivo), propios);
    if (apertura != u"abierta") { // refused as a file being written, nothing written into it
        EXPECT_TRUE(apertura.contains(QStringLiteral("vacio o incompleto"))) << qPrintable(apertura);
        EXPECT_EQ(a.pedir(QStringLiteral("reconecta")), "abierta");
    }
    QString pieza = a.pedir(QStringLiteral("pesa JA1 3"));
    if (pieza != u"registradas 3") {
        EXPECT_TRUE(pieza.startsWith(QStringLiteral("registradas 0 rechazo: ")) && pieza.contains(QStringLiteral("no pudo comprobar")))
            << qPrintable(pieza);
        EXPECT_EQ(a.pedir(QStringLiteral("reconecta")), "abierta");
        EXPECT_EQ(a.pedir(QStringLiteral("pesa JA1 3")), "registradas 3");
    }
    EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
    EXPECT_EQ(w.pedir(QStringLiteral("pesa JW2 4")), "registradas 4");
    EXPECT_EQ(a.pedir(QStringLiteral("pesa JA2 2")), "registradas 2");
    const QStringList dadasW = dadasPor(w);
    const QStringList dadasA = dadasPor(a);
    for (HijoConOrdenes* estacion : {&w, &a}) {
        EXPECT_EQ(estacion->pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_TRUE(estacion->terminar());
    }
    EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
    EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(dadasW.size() + dadasA.size(), 5 + 4 + 3 + 2);
    EXPECT_EQ(repetidas(dadasW + dadasA).toStdString(), "");
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("JW")).toStdString(), dadasW.join(u' ').toStdString());
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("JA")).toStdString(), dadasA.join(u' ').toStdString());
}

// Another program sets the file's time while a station reads the file whole to
// judge its bytes (its time changed once before, so the station's next piece
// reads it; the station held at that read): a touch, or the time put back as it
// was before, is no write, and the station reads the file again and records the
// piece. A file whose size changes during that read is being written: the piece
// is refused as the file the station cannot tell about, nothing set aside, and
// with the file's own bytes back the station connects again and records on.
// Every piece the station was told was recorded is in the file.
TEST_P(EnUnaRuta, UnTiempoPuestoMientrasLeeElArchivoNoLoRechaza)
{
    const Ruta& ruta = GetParam();
    const struct {
        const char* nombre;
        std::function<bool(const QString& archivo, const struct timespec (&antes)[2])> hacer;
        bool rechazada; // the piece read so is refused
    } casos[] = {
        {"touch", [](const QString& archivo, const struct timespec (&)[2]) { return ProgramaDelSistema(QStringLiteral("touch"), {archivo}); }, false},
        {"its times put back",
         [](const QString& archivo, const struct timespec (&antes)[2]) {
             return ::utimensat(AT_FDCWD, QFile::encodeName(archivo).constData(), antes, 0) == 0;
         },
         false},
        {"grown by a page",
         [](const QString& archivo, const struct timespec (&)[2]) { return QFile::resize(archivo, QFile(archivo).size() + 4096); },
         true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        DemoDatabase base;
        ASSERT_TRUE(base.isValid());
        const QString archivo = base.file();
        const qint64 tamano = QFile(archivo).size();
        HijoConOrdenes estacion;
        ASSERT_EQ(estacion.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entornoDe(base, ruta)), "abierta");
        EXPECT_EQ(estacion.pedir(QStringLiteral("pesa JT1 5")), "registradas 5");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(archivo).constData(), &st), 0);
        const struct timespec antes[2] = {st.st_atim, st.st_mtim};
        ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("+1 minute"), archivo}));
        EXPECT_EQ(estacion.pedir(QStringLiteral("para lectura")), "armada");
        ASSERT_EQ(estacion.pedir(QStringLiteral("pesa JT2 1")), "parada lectura");
        ASSERT_TRUE(caso.hacer(archivo, antes));
        const QString pieza = estacion.pedir(QStringLiteral("sigue"));
        if (caso.rechazada) {
            EXPECT_TRUE(pieza.startsWith(QStringLiteral("registradas 0 rechazo: ")) && pieza.contains(QStringLiteral("no pudo comprobar")))
                << qPrintable(pieza);
            EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
            ASSERT_TRUE(QFile::resize(archivo, tamano));
            EXPECT_EQ(estacion.pedir(QStringLiteral("reconecta")), "abierta");
            EXPECT_EQ(estacion.pedir(QStringLiteral("pesa JT3 1")), "registradas 1");
        } else {
            EXPECT_EQ(pieza.toStdString(), "registradas 1");
        }
        EXPECT_EQ(estacion.pedir(QStringLiteral("pesa JT4 3")), "registradas 3");
        const QStringList dadas = dadasPor(estacion);
        EXPECT_EQ(estacion.pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_TRUE(estacion.terminar());
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
        EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(dadas.size(), 5 + 1 + 3);
        EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("JT")).toStdString(), dadas.join(u' ').toStdString());
    }
}

// Another database (of another size) renamed over the file, or the file deleted,
// while a station reads the file whole to judge its bytes after another program's
// checkpoint (the station held at that read): the piece is refused as the file
// that went, not as one the station cannot tell about, and the station keeps the
// file that went with its journal as a pair at once, before it connects again.
// Killed then, it holds nothing back: a station started on the file there opens
// and records on it, which keeps its own rows, and the pair gives back every
// piece the first was told was recorded.
TEST_P(EnUnaRuta, UnArchivoQueSeVaMientrasLoLeeQuedaGuardado)
{
    for (const bool borrado : {false, true}) {
        SCOPED_TRACE(borrado ? "deleted" : "another database renamed over it");
        DemoDatabase base;
        ASSERT_TRUE(base.isValid());
        const QString archivo = base.file();
        const QString otra = archivo + QStringLiteral(".otra");
        const QProcessEnvironment entorno = entornoDe(base, GetParam());
        ASSERT_TRUE(CopiaPorElMotor(archivo, otra));
        ASSERT_TRUE(OtroProgramaEjecuta(otra, "CREATE TABLE PROPIA (X); INSERT INTO PROPIA VALUES (1), (2)"));
        HijoConOrdenes estacion;
        ASSERT_EQ(estacion.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
        EXPECT_EQ(estacion.pedir(QStringLiteral("pesa LA1 8")), "registradas 8");
        const QStringList antes = dadasPor(estacion);
        ASSERT_TRUE(OtroProgramaEjecuta(archivo, "PRAGMA wal_checkpoint(PASSIVE)"));
        EXPECT_EQ(estacion.pedir(QStringLiteral("para lectura")), "armada");
        ASSERT_EQ(estacion.pedir(QStringLiteral("pesa LX0 1")), "parada lectura");
        if (borrado) {
            ASSERT_TRUE(QFile::remove(archivo));
        } else {
            ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {otra, archivo}));
        }
        const QString pieza = estacion.pedir(QStringLiteral("sigue"));
        EXPECT_TRUE(rechazada(pieza) && !pieza.contains(QStringLiteral("no pudo comprobar"))) << qPrintable(pieza);
        EXPECT_TRUE(QFile::exists(archivo + QStringLiteral(".apartado")));
        EXPECT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
        estacion.matar();
        if (borrado) {
            ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {otra, archivo}));
        }
        HijoConOrdenes nueva;
        ASSERT_EQ(nueva.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
        EXPECT_EQ(nueva.pedir(QStringLiteral("pesa LB1 3")), "registradas 3");
        const QStringList dadas = dadasPor(nueva);
        EXPECT_EQ(nueva.pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_TRUE(nueva.terminar());
        EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "SELECT group_concat(X) FROM PROPIA"), "1,2");
        EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("LB")).toStdString(), dadas.join(u' ').toStdString());
        EXPECT_EQ(piezasEnElArchivo(rescatar(archivo), QStringLiteral("LA")).toStdString(), antes.join(u' ').toStdString());
    }
}

// Another file put at the database's path while one or two stations have it open
// and have recorded since: by rename (`mv`, or a sync or backup tool that writes a
// temporary file beside the target and renames it over, as QSaveFile does), or the
// file deleted and a copy put back; on a file whose last page holds data, or one
// whose last page the engine left zero bytes. Each station's next piece is refused
// as a lost connection; the station connects again and records on. The file's own
// bytes (copied just before, nothing copied into the file since): the journal
// stays with it, and every piece a station was told was recorded is in the file,
// none given twice, nothing kept beside it. Any other file (a copy taken before
// the pieces, or before a checkpoint of another program or of a station, another
// database, a symbolic link, even one to the file itself) keeps its own bytes,
// and a file deleted stays so: the file that went
// is kept beside the path with its journal as a pair (the journal alone holding
// nothing, the file alone), what was recorded after connecting again is in the
// file, and the pair, copied side by side as the README's recovery does, gives
// back every piece recorded before.
TEST_P(EnUnaRuta, UnArchivoPuestoEnSuLugarNoQuitaLoGrabado)
{
    const Ruta& ruta = GetParam();
    // SusBytesAntesConMv: the file's own bytes copied after the pieces, before
    // another program's work (or a station's), and renamed over after it.
    // OtraBaseConMv: the copy taken before the pieces, given rows of its own.
    // EnlaceACopiaAnterior, EnlaceAlMismoArchivo: a symbolic link renamed over the
    // path, to the copy taken before the pieces, or to the open file under a second
    // name: a station that connects through it keeps its journal beside the link's
    // target, so the journal beside the path serves nobody.
    enum Puesto {
        SusBytesConMv,
        SusBytesAntesConMv,
        SusBytesPorUnTemporal,
        CopiaAnteriorConMv,
        OtraBaseConMv,
        BorradoYCopiaAnterior,
        EnlaceACopiaAnterior,
        EnlaceAlMismoArchivo,
    };
    const struct {
        const char* nombre;
        Puesto puesto;
        int estaciones;
        const char* otroPrograma = nullptr; // after the pieces: another program's work and checkpoint
        bool piezaDespues = false;          // then each station records one piece more
        bool puntoPropio = false;           // then station A records until its own checkpoint wrote the file
        bool apartado = false;              // the file that went is kept with its journal
        bool soloElArchivo = false;         // ... the journal held nothing: the file alone
        bool ceros = false;                 // the file's last page is zero bytes
    } casos[] = {
        {.nombre = "own bytes, mv, 1 station", .puesto = SusBytesConMv, .estaciones = 1},
        {.nombre = "own bytes, mv, 2 stations", .puesto = SusBytesConMv, .estaciones = 2},
        {.nombre = "own bytes, a temporary file renamed over it, 1 station", .puesto = SusBytesPorUnTemporal, .estaciones = 1},
        {.nombre = "own bytes after a checkpoint, a temporary file renamed over it, 2 stations",
         .puesto = SusBytesPorUnTemporal, .estaciones = 2, .otroPrograma = "PRAGMA wal_checkpoint(PASSIVE)"},
        {.nombre = "own bytes, mv, 2 stations, last page zero", .puesto = SusBytesConMv, .estaciones = 2, .ceros = true},
        {.nombre = "the engine's backup taken before the pieces, nothing copied into the file since, mv, 1 station",
         .puesto = CopiaAnteriorConMv, .estaciones = 1},
        {.nombre = "an older copy, a checkpoint since, mv, 2 stations", .puesto = CopiaAnteriorConMv, .estaciones = 2,
         .otroPrograma = "PRAGMA wal_checkpoint(PASSIVE)", .apartado = true},
        {.nombre = "an older copy, another program's rows and the log begun anew since, mv, 1 station",
         .puesto = CopiaAnteriorConMv, .estaciones = 1,
         .otroPrograma = "CREATE TABLE AJENA (X); INSERT INTO AJENA VALUES (1); PRAGMA wal_checkpoint(TRUNCATE)",
         .piezaDespues = true, .apartado = true},
        {.nombre = "an older copy, a checkpoint since, mv, 2 stations, last page zero", .puesto = CopiaAnteriorConMv,
         .estaciones = 2, .otroPrograma = "PRAGMA wal_checkpoint(PASSIVE)", .apartado = true, .ceros = true},
        {.nombre = "another database with rows of its own, mv, 1 station, last page zero", .puesto = OtraBaseConMv,
         .estaciones = 1, .apartado = true, .ceros = true},
        {.nombre = "deleted, then an older copy put back", .puesto = BorradoYCopiaAnterior, .estaciones = 1, .apartado = true},
        {.nombre = "own bytes copied, a checkpoint that empties the log, then mv, 1 station", .puesto = SusBytesAntesConMv,
         .estaciones = 1, .otroPrograma = "PRAGMA wal_checkpoint(TRUNCATE)", .apartado = true, .soloElArchivo = true},
        {.nombre = "own bytes copied, a checkpoint that empties the log, then mv, 2 stations, last page zero",
         .puesto = SusBytesAntesConMv, .estaciones = 2, .otroPrograma = "PRAGMA wal_checkpoint(TRUNCATE)", .apartado = true,
         .soloElArchivo = true, .ceros = true},
        {.nombre = "own bytes copied, a station's own checkpoint, then mv, 2 stations, last page zero",
         .puesto = SusBytesAntesConMv, .estaciones = 2, .puntoPropio = true, .apartado = true, .ceros = true},
        {.nombre = "a link to the engine's backup taken before the pieces, 1 station", .puesto = EnlaceACopiaAnterior,
         .estaciones = 1, .apartado = true},
        {.nombre = "a link to the open file under a second name, 2 stations", .puesto = EnlaceAlMismoArchivo,
         .estaciones = 2, .apartado = true},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ++n;
        DemoDatabase base;
        ASSERT_TRUE(base.isValid());
        const QString archivo = base.file();
        const QString anterior = archivo + QStringLiteral(".anterior");
        const QString puesta = archivo + QStringLiteral(".puesta");
        if (caso.ceros) {
            ASSERT_TRUE(DejarUltimaPaginaEnCeros(archivo));
        }
        const QProcessEnvironment entorno = entornoDe(base, ruta);
        const auto clave = [&](int e, int parte) { return QStringLiteral("N%1%2%3").arg(n).arg(QLatin1Char(char('A' + e))).arg(parte); };
        std::vector<std::unique_ptr<HijoConOrdenes>> estaciones;
        for (int e = 0; e < caso.estaciones; ++e) {
            estaciones.push_back(std::make_unique<HijoConOrdenes>());
            ASSERT_EQ(estaciones.back()->iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
        }
        ASSERT_TRUE(CopiaPorElMotor(archivo, anterior));
        for (int e = 0; e < caso.estaciones; ++e)
            EXPECT_EQ(estaciones[std::size_t(e)]->pedir(QStringLiteral("pesa %1 5").arg(clave(e, 1))), "registradas 5");
        if (caso.puesto == SusBytesAntesConMv) {
            ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("cp"), {QStringLiteral("--preserve=all"), archivo, puesta}));
        }
        if (caso.otroPrograma) {
            ASSERT_TRUE(OtroProgramaEjecuta(archivo, caso.otroPrograma));
        }
        for (int e = 0; caso.piezaDespues && e < caso.estaciones; ++e)
            EXPECT_EQ(estaciones[std::size_t(e)]->pedir(QStringLiteral("pesa %1 1").arg(clave(e, 3))), "registradas 1");
        if (caso.puntoPropio) {
            // A thousand pages in the log make the station copy it into the file.
            EXPECT_EQ(estaciones[0]->pedir(QStringLiteral("pesa %1 300").arg(clave(0, 4))), "registradas 300");
            ASSERT_NE(bytesDe(archivo), bytesDe(puesta)) << "no checkpoint of the station's wrote the file";
        }
        std::vector<QStringList> antes;
        for (auto& estacion : estaciones)
            antes.push_back(dadasPor(*estacion));
        switch (caso.puesto) {
        case SusBytesConMv:
            ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("cp"), {QStringLiteral("--preserve=all"), archivo, puesta}));
            [[fallthrough]];
        case SusBytesAntesConMv:
            ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {puesta, archivo}));
            break;
        case SusBytesPorUnTemporal: {
            const QByteArray propios = bytesDe(archivo);
            QSaveFile temporal(archivo);
            ASSERT_TRUE(temporal.open(QIODevice::WriteOnly));
            ASSERT_EQ(temporal.write(propios), propios.size());
            ASSERT_TRUE(temporal.commit());
            break;
        }
        case OtraBaseConMv:
            ASSERT_TRUE(QFile::copy(anterior, puesta));
            ASSERT_TRUE(OtroProgramaEjecuta(puesta, "CREATE TABLE PROPIA (X); INSERT INTO PROPIA VALUES (1), (2)"));
            ASSERT_TRUE(DejarUltimaPaginaEnCeros(puesta));
            ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {puesta, archivo}));
            break;
        case CopiaAnteriorConMv:
            ASSERT_TRUE(QFile::copy(anterior, puesta));
            ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {puesta, archivo}));
            break;
        case BorradoYCopiaAnterior:
            ASSERT_TRUE(QFile::remove(archivo));
            break;
        case EnlaceACopiaAnterior:
        case EnlaceAlMismoArchivo: {
            const QString destino = caso.puesto == EnlaceACopiaAnterior ? anterior : archivo + QStringLiteral(".mismo");
            if (caso.puesto == EnlaceAlMismoArchivo) {
                ASSERT_EQ(::link(QFile::encodeName(archivo).constData(), QFile::encodeName(destino).constData()), 0);
            }
            ASSERT_TRUE(QFile::link(QFileInfo(destino).fileName(), puesta));
            ASSERT_EQ(std::rename(QFile::encodeName(puesta).constData(), QFile::encodeName(archivo).constData()), 0);
            break;
        }
        }
        std::vector<QStringList> dadas;
        for (int e = 0; e < caso.estaciones; ++e) {
            HijoConOrdenes& estacion = *estaciones[std::size_t(e)];
            const QString rechazo = estacion.pedir(QStringLiteral("pesa %1 1").arg(clave(e, 0)));
            EXPECT_TRUE(rechazo.startsWith(QStringLiteral("registradas 0 rechazo: "))) << qPrintable(rechazo);
            if (caso.puesto == BorradoYCopiaAnterior) {
                const QString apertura = estacion.pedir(QStringLiteral("reconecta"));
                EXPECT_TRUE(apertura.startsWith(QStringLiteral("no abre: "))) << qPrintable(apertura);
                EXPECT_FALSE(QFile::exists(archivo)) << "a station made a database";
                ASSERT_TRUE(QFile::copy(anterior, archivo));
            }
            EXPECT_EQ(estacion.pedir(QStringLiteral("reconecta")), "abierta");
            EXPECT_EQ(estacion.pedir(QStringLiteral("pesa %1 3").arg(clave(e, 2))), "registradas 3");
        }
        for (auto& estacion : estaciones) {
            dadas.push_back(dadasPor(*estacion));
            EXPECT_EQ(estacion->pedir(QStringLiteral("cierra")), "cerrada");
            EXPECT_TRUE(estacion->terminar());
        }
        EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
        if (caso.puesto == OtraBaseConMv) {
            EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "SELECT group_concat(X) FROM PROPIA"), "1,2");
        }
        // One pair, or none.
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral(".apartado2")));
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado2")));
        const QString apartado = archivo + QStringLiteral("-wal.apartado");
        if (!caso.apartado) {
            EXPECT_FALSE(QFile::exists(apartado));
            EXPECT_FALSE(QFile::exists(archivo + QStringLiteral(".apartado")));
            QStringList todas;
            for (int e = 0; e < caso.estaciones; ++e) {
                EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("N%1%2").arg(n).arg(QLatin1Char(char('A' + e)))).toStdString(),
                          dadas[std::size_t(e)].join(u' ').toStdString())
                    << e;
                todas << dadas[std::size_t(e)];
            }
            EXPECT_EQ(repetidas(todas).toStdString(), "");
            continue;
        }
        ASSERT_EQ(QFile::exists(apartado), !caso.soloElArchivo);
        ASSERT_TRUE(QFile::exists(archivo + QStringLiteral(".apartado")));
        const QString rescate = rescatar(archivo);
        const QString antesDe = QStringLiteral("N%1").arg(n);
        for (int e = 0; e < caso.estaciones; ++e) {
            SCOPED_TRACE(e);
            const QString propias = antesDe + QLatin1Char(char('A' + e));
            const int previas = int(antes[std::size_t(e)].size());
            EXPECT_EQ(piezasEnElArchivo(archivo, clave(e, 1)).toStdString(), "");
            EXPECT_EQ(piezasEnElArchivo(archivo, clave(e, 2)).toStdString(), dadas[std::size_t(e)].mid(previas).join(u' ').toStdString());
            EXPECT_EQ(piezasEnElArchivo(rescate, propias).toStdString(), antes[std::size_t(e)].join(u' ').toStdString());
        }
    }
}

// Plant IT takes the engine's backup of the file two stations record on, corrects
// a piece in it and adds one, and renames it over the open file: the copy keeps
// what plant IT wrote (the journal is not applied over it), the stations' next
// pieces are refused as a lost connection and they record on on the copy, the
// file that went is kept beside the path with its journal, and the file reads
// whole.
TEST_P(EnUnaRuta, LaCorreccionDeSistemasPuestaEncimaSeQuedaComoLaEscribio)
{
    DemoDatabase base;
    ASSERT_TRUE(base.isValid());
    const QString archivo = base.file();
    const QString copia = archivo + QStringLiteral(".x");
    const QProcessEnvironment entorno = entornoDe(base, GetParam());
    HijoConOrdenes a;
    HijoConOrdenes b;
    ASSERT_EQ(a.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
    ASSERT_EQ(b.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
    EXPECT_EQ(a.pedir(QStringLiteral("pesa CA1 10")), "registradas 10");
    EXPECT_EQ(b.pedir(QStringLiteral("pesa CB1 10")), "registradas 10");
    ASSERT_TRUE(CopiaPorElMotor(archivo, copia));
    ASSERT_TRUE(OtroProgramaEjecuta(copia, "UPDATE V_MV_TROPA_CUARTEODESP SET OBSERVACIONES = 'corregida por sistemas' "
                                           "WHERE ClaveRomaneo = 'CA10005';"
                                           "INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, ORDEN, "
                                           "SECUENCIA, IDARTICULO, KG, ClaveRomaneo) SELECT IDPREPARACION, IDTROPA, IDPLANILLA, "
                                           "ORDEN, 900, IDARTICULO, 1.5, 'AGREGADA' FROM V_MV_TROPA_CUARTEODESP "
                                           "WHERE ClaveRomaneo = 'CA10001'"));
    ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {copia, archivo}));
    for (HijoConOrdenes* estacion : {&a, &b}) {
        const QString rechazo = estacion->pedir(QStringLiteral("pesa CX0 1"));
        EXPECT_TRUE(rechazo.startsWith(QStringLiteral("registradas 0 rechazo: "))) << qPrintable(rechazo);
        EXPECT_EQ(estacion->pedir(QStringLiteral("reconecta")), "abierta");
    }
    EXPECT_EQ(a.pedir(QStringLiteral("pesa CA2 1")), "registradas 1");
    EXPECT_EQ(b.pedir(QStringLiteral("pesa CB2 1")), "registradas 1");
    const QStringList dadasA = dadasPor(a);
    const QStringList dadasB = dadasPor(b);
    for (HijoConOrdenes* estacion : {&a, &b}) {
        EXPECT_EQ(estacion->pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_TRUE(estacion->terminar());
    }
    EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "SELECT OBSERVACIONES FROM V_MV_TROPA_CUARTEODESP WHERE ClaveRomaneo = 'CA10005'"),
              "corregida por sistemas");
    EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "SELECT count(*) FROM V_MV_TROPA_CUARTEODESP WHERE ClaveRomaneo = 'AGREGADA'"), "1");
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("CA")).toStdString(), dadasA.join(u' ').toStdString());
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("CB")).toStdString(), dadasB.join(u' ').toStdString());
    EXPECT_TRUE(QFile::exists(archivo + QStringLiteral(".apartado")));
    EXPECT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
}

// Station A records; another database is renamed over the file A has open. A
// station started then is refused as it opens, saying that the journal beside
// the file is still the file's that went (it would read the file under it):
// nothing written. A's next piece is refused, A keeps the file that went with its
// journal and connects again; the new station then opens and records. Every piece
// told recorded is in the file or in the pair, and the file keeps its own rows.
TEST_P(EnUnaRuta, UnaEstacionNuevaNoAbreConElDiarioDelArchivoQueSeFue)
{
    DemoDatabase base;
    ASSERT_TRUE(base.isValid());
    const QString archivo = base.file();
    const QString puesta = archivo + QStringLiteral(".puesta");
    const QProcessEnvironment entorno = entornoDe(base, GetParam());
    ASSERT_TRUE(CopiaPorElMotor(archivo, puesta));
    ASSERT_TRUE(OtroProgramaEjecuta(puesta, "CREATE TABLE PROPIA (X); INSERT INTO PROPIA VALUES (1), (2)"));
    HijoConOrdenes a;
    ASSERT_EQ(a.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
    EXPECT_EQ(a.pedir(QStringLiteral("pesa DA1 5")), "registradas 5");
    const QStringList antes = dadasPor(a);
    ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {puesta, archivo}));
    HijoConOrdenes nueva;
    const QString rechazo = nueva.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno);
    EXPECT_TRUE(rechazo.startsWith(QStringLiteral("no abre: ")) && rechazo.contains(QStringLiteral("es todavia de ese archivo")))
        << qPrintable(rechazo);
    EXPECT_TRUE(nueva.terminar());
    EXPECT_TRUE(rechazada(a.pedir(QStringLiteral("pesa DX0 1"))));
    EXPECT_EQ(a.pedir(QStringLiteral("reconecta")), "abierta");
    EXPECT_EQ(a.pedir(QStringLiteral("pesa DA2 3")), "registradas 3");
    HijoConOrdenes d;
    ASSERT_EQ(d.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
    EXPECT_EQ(d.pedir(QStringLiteral("pesa DD1 2")), "registradas 2");
    const QStringList dadasA = dadasPor(a);
    const QStringList dadasD = dadasPor(d);
    for (HijoConOrdenes* estacion : {&a, &d}) {
        EXPECT_EQ(estacion->pedir(QStringLiteral("cierra")), "cerrada");
        EXPECT_TRUE(estacion->terminar());
    }
    EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "SELECT group_concat(X) FROM PROPIA"), "1,2");
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("DA")).toStdString(), dadasA.mid(antes.size()).join(u' ').toStdString());
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("DD")).toStdString(), dadasD.join(u' ').toStdString());
    ASSERT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
    const QString rescate = rescatar(archivo);
    EXPECT_EQ(piezasEnElArchivo(rescate, QStringLiteral("DA")).toStdString(), antes.join(u' ').toStdString());
}

// Two stations on a demo file of their own, five pieces recorded by each ("UA1",
// "UB1"); `puesta`: the name a copy is made under before it is renamed over.
struct DosEstacionesConPiezas {
    DemoDatabase base;
    QString archivo;
    QString puesta;
    HijoConOrdenes a;
    HijoConOrdenes b;

    void abrir(const Ruta& ruta)
    {
        ASSERT_TRUE(base.isValid());
        archivo = base.file();
        puesta = archivo + QStringLiteral(".puesta");
        const QProcessEnvironment entorno = entornoDe(base, ruta);
        ASSERT_EQ(a.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
        ASSERT_EQ(b.iniciarPrueba(kEstacionHija, kMarcaEstacionHija, entorno), "abierta");
        EXPECT_EQ(a.pedir(QStringLiteral("pesa UA1 5")), "registradas 5");
        EXPECT_EQ(b.pedir(QStringLiteral("pesa UB1 5")), "registradas 5");
    }

    // The file's own bytes renamed back over it; `sigue` connects again under the
    // journal, which fits, and records 3 pieces ("<clave>2"); another program
    // adds a table, and its checkpoint writes the file and begins the log anew;
    // `sigue` records one more ("<clave>3").
    void susBytesDeVueltaYUnDiarioNuevo(HijoConOrdenes& sigue, const QString& clave)
    {
        ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("cp"), {QStringLiteral("--preserve=all"), archivo, puesta}));
        ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {puesta, archivo}));
        EXPECT_TRUE(rechazada(sigue.pedir(QStringLiteral("pesa %10 1").arg(clave))));
        EXPECT_EQ(sigue.pedir(QStringLiteral("reconecta")), "abierta");
        EXPECT_EQ(sigue.pedir(QStringLiteral("pesa %12 3").arg(clave)), "registradas 3");
        ASSERT_TRUE(OtroProgramaEjecuta(archivo, "CREATE TABLE AJENA (X); INSERT INTO AJENA VALUES (1); PRAGMA wal_checkpoint(RESTART)"));
        EXPECT_EQ(sigue.pedir(QStringLiteral("pesa %13 1").arg(clave)), "registradas 1");
    }


    // Closes `estaciones`, after asking each what it was told it recorded
    // (returned in their order); the file then reads whole.
    std::vector<QStringList> cerrar(std::initializer_list<HijoConOrdenes*> estaciones)
    {
        std::vector<QStringList> dadas;
        for (HijoConOrdenes* estacion : estaciones)
            dadas.push_back(dadasPor(*estacion));
        for (HijoConOrdenes* estacion : estaciones) {
            EXPECT_EQ(estacion->pedir(QStringLiteral("cierra")), "cerrada");
            EXPECT_TRUE(estacion->terminar());
        }
        EXPECT_EQ(ConsultaDeOtroPrograma(archivo, "PRAGMA integrity_check"), "ok");
        return dadas;
    }
};

// The file moved elsewhere while two stations have it open, nothing put at the
// path: each station's next piece is refused, and the first keeps copies of the
// file and its journal beside the path as a pair, once (the journal stays, for
// the moved file). Killed then, the stations leave every piece told recorded in
// the pair; with the file moved back instead, they connect again and record on,
// every piece in the file. Their folder moved away with the journal, a new one
// made in its place with a copy of the file: the pair is kept in the new one.
TEST_P(EnUnaRuta, UnArchivoMovidoQuedaCopiadoConSuDiario)
{
    enum Movida { Fuera, Vuelve, Carpeta };
    for (const Movida movida : {Fuera, Vuelve, Carpeta}) {
        SCOPED_TRACE(movida == Fuera ? "stations killed" : movida == Vuelve ? "moved back" : "the folder moved, a copy put in a new one");
        DosEstacionesConPiezas d;
        ASSERT_NO_FATAL_FAILURE(d.abrir(GetParam()));
        auto& [base, archivo, puesta, a, b] = d;
        const QString carpeta = QFileInfo(archivo).absolutePath();
        const QString vieja = carpeta + QStringLiteral(".vieja");
        const QString movido = archivo + QStringLiteral(".movido");
        const QStringList antesA = dadasPor(a);
        const QStringList antesB = dadasPor(b);
        if (movida == Carpeta) {
            ASSERT_EQ(std::rename(QFile::encodeName(carpeta).constData(), QFile::encodeName(vieja).constData()), 0);
            ASSERT_TRUE(QDir().mkdir(carpeta));
            ASSERT_TRUE(QFile::copy(vieja + QLatin1Char('/') + QFileInfo(archivo).fileName(), archivo));
        } else {
            ASSERT_EQ(std::rename(QFile::encodeName(archivo).constData(), QFile::encodeName(movido).constData()), 0);
        }
        for (HijoConOrdenes* estacion : {&a, &b})
            EXPECT_TRUE(rechazada(estacion->pedir(QStringLiteral("pesa UX1 1"))));
        EXPECT_TRUE(QFile::exists(archivo + QStringLiteral(".apartado")));
        EXPECT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral(".apartado2")));
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado2")));
        if (movida != Vuelve) {
            a.matar();
            b.matar();
            const QString rescate = rescatar(archivo);
            EXPECT_EQ(piezasEnElArchivo(rescate, QStringLiteral("UA")).toStdString(), antesA.join(u' ').toStdString());
            EXPECT_EQ(piezasEnElArchivo(rescate, QStringLiteral("UB")).toStdString(), antesB.join(u' ').toStdString());
            QDir(vieja).removeRecursively();
            continue;
        }
        ASSERT_EQ(std::rename(QFile::encodeName(movido).constData(), QFile::encodeName(archivo).constData()), 0);
        for (HijoConOrdenes* estacion : {&a, &b}) {
            EXPECT_EQ(estacion->pedir(QStringLiteral("reconecta")), "abierta");
            EXPECT_EQ(estacion->pedir(QStringLiteral("pesa %1 2").arg(estacion == &a ? "UA2" : "UB2")), "registradas 2");
        }
        const std::vector<QStringList> dadas = d.cerrar({&a, &b});
        EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("UA")).toStdString(), dadas[0].join(u' ').toStdString());
        EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("UB")).toStdString(), dadas[1].join(u' ').toStdString());
    }
}

// Two stations. Another program adds a table, the file's own bytes are copied
// (without it: it is in the journal), the other program's checkpoint begins the
// log anew, station B records a piece (on the file that then goes), and the copy
// is renamed over. Station A last looked before that log was begun, and no
// connection is on the file put there: A keeps the file that went with the log as
// a pair, and a copy of the file put there with a copy of the log (whichever file
// the frames were written on), then connects again and records on; so does B.
// Every piece told recorded is in the file or in the pair.
TEST_P(EnUnaRuta, UnDiarioEmpezadoDeNuevoSobreElArchivoQueSeFueSeApartaConEl)
{
    DosEstacionesConPiezas d;
    ASSERT_NO_FATAL_FAILURE(d.abrir(GetParam()));
    auto& [base, archivo, puesta, a, b] = d;
    ASSERT_TRUE(OtroProgramaEjecuta(archivo, "CREATE TABLE AJENA (X); INSERT INTO AJENA VALUES (1)"));
    ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("cp"), {QStringLiteral("--preserve=all"), archivo, puesta}));
    ASSERT_TRUE(OtroProgramaEjecuta(archivo, "PRAGMA wal_checkpoint(RESTART)"));
    EXPECT_EQ(b.pedir(QStringLiteral("pesa UB2 1")), "registradas 1");
    const QStringList antesA = dadasPor(a);
    const QStringList antesB = dadasPor(b);
    ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {puesta, archivo}));
    for (HijoConOrdenes* estacion : {&a, &b}) {
        EXPECT_TRUE(rechazada(estacion->pedir(QStringLiteral("pesa UX0 1"))));
        EXPECT_EQ(estacion->pedir(QStringLiteral("reconecta")), "abierta");
    }
    EXPECT_EQ(a.pedir(QStringLiteral("pesa UA3 3")), "registradas 3");
    EXPECT_EQ(b.pedir(QStringLiteral("pesa UB3 3")), "registradas 3");
    const std::vector<QStringList> dadas = d.cerrar({&a, &b});
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("UA3")).toStdString(), dadas[0].mid(antesA.size()).join(u' ').toStdString());
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("UB3")).toStdString(), dadas[1].mid(antesB.size()).join(u' ').toStdString());
    ASSERT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
    const QString rescate = rescatar(archivo);
    EXPECT_EQ(piezasEnElArchivo(rescate, QStringLiteral("UA")).toStdString(), antesA.join(u' ').toStdString());
    EXPECT_EQ(piezasEnElArchivo(rescate, QStringLiteral("UB")).toStdString(), antesB.join(u' ').toStdString());
    EXPECT_TRUE(QFile::exists(archivo + QStringLiteral(".apartado2")));
    EXPECT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado2")));
}

// Two stations. The file's own bytes are renamed back over it: station B connects
// again under the journal, which stays with them, and records on; another program
// adds a table and its checkpoint begins the log anew, and B records again.
// Station A, idle since before all that, finds another file at the path, a log
// begun anew, and B on that file: the log is that file's, and stays with it; A
// keeps the file that went beside the path, connects again and records on at
// once. Every piece told recorded is in the file, no journal set aside.
TEST_P(EnUnaRuta, UnDiarioEmpezadoDeNuevoSobreElArchivoPuestoSigueConEl)
{
    DosEstacionesConPiezas d;
    ASSERT_NO_FATAL_FAILURE(d.abrir(GetParam()));
    auto& [base, archivo, puesta, a, b] = d;
    ASSERT_NO_FATAL_FAILURE(d.susBytesDeVueltaYUnDiarioNuevo(b, QStringLiteral("UB")));
    EXPECT_TRUE(rechazada(a.pedir(QStringLiteral("pesa UA0 1"))));
    EXPECT_EQ(a.pedir(QStringLiteral("reconecta")), "abierta");
    EXPECT_EQ(a.pedir(QStringLiteral("pesa UA3 3")), "registradas 3");
    EXPECT_EQ(b.pedir(QStringLiteral("pesa UB4 1")), "registradas 1");
    const std::vector<QStringList> dadas = d.cerrar({&a, &b});
    EXPECT_TRUE(QFile::exists(archivo + QStringLiteral(".apartado")));
    EXPECT_FALSE(QFile::exists(archivo + QStringLiteral("-wal.apartado")));
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("UA")).toStdString(), dadas[0].join(u' ').toStdString());
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("UB")).toStdString(), dadas[1].join(u' ').toStdString());
}

// Two stations. The file's own bytes are renamed back over it: station A connects
// again under the journal, which stays with them, and records on; another program
// adds a table and its checkpoint writes the file and begins the log anew; A
// records again and ends without closing (killed). Station B, idle since before
// all that, finds no connection on the file at the path: whose the log's frames
// are nothing tells, so B keeps the file that went with the log as a pair, and a
// copy of the file there with a copy of the log as a second pair, sets the log
// aside and records on at once on the file as it is. Every piece told recorded is
// in the file or in the second pair.
TEST_P(EnUnaRuta, UnDiarioDeUnaEstacionQueTerminoSinCerrarQuedaGuardadoConSuArchivo)
{
    DosEstacionesConPiezas d;
    ASSERT_NO_FATAL_FAILURE(d.abrir(GetParam()));
    auto& [base, archivo, puesta, a, b] = d;
    ASSERT_NO_FATAL_FAILURE(d.susBytesDeVueltaYUnDiarioNuevo(a, QStringLiteral("UA")));
    const QStringList dadasA = dadasPor(a);
    a.matar();
    EXPECT_TRUE(rechazada(b.pedir(QStringLiteral("pesa UB0 1"))));
    EXPECT_EQ(b.pedir(QStringLiteral("reconecta")), "abierta");
    EXPECT_EQ(b.pedir(QStringLiteral("pesa UB3 3")), "registradas 3");
    const std::vector<QStringList> dadas = d.cerrar({&b});
    // A's last piece was in the log begun anew on the file put there.
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("UA")).toStdString(), dadasA.mid(0, dadasA.size() - 1).join(u' ').toStdString());
    EXPECT_EQ(piezasEnElArchivo(archivo, QStringLiteral("UB")).toStdString(), dadas[0].join(u' ').toStdString());
    ASSERT_TRUE(QFile::exists(archivo + QStringLiteral("-wal.apartado2")));
    const QString rescate = rescatar(archivo, QStringLiteral(".apartado2"));
    EXPECT_EQ(piezasEnElArchivo(rescate, QStringLiteral("UA")).toStdString(), dadasA.join(u' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Rutas, EnUnaRuta, ::testing::ValuesIn(kRutas),
                         [](const ::testing::TestParamInfo<Ruta>& info) { return std::string(info.param.odbc ? "ODBC" : "Embebido"); });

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
