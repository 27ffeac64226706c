#pragma once
// The article save on a fresh demo database: settings read from the database with
// the test's own values on top, stand-ins that record what they were asked, and
// scripted dialogs.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "articles/GrabacionArticulo.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"
#include "startup/ConfiguracionGlobal.h"
#include <QMap>
#include <gtest/gtest.h>
#include <memory>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The save wrote nothing and hands the screen a refusal whose text holds `texto`.
inline ::testing::AssertionResult Rechazada(const ResultadoGrabacion& r, const char* texto)
{
    if (!r.HayError)
        return ::testing::AssertionFailure() << "the save did not fail";
    if (!r.rechazo)
        return ::testing::AssertionFailure() << "no refusal to show";
    if (!r.rechazo->texto.contains(QString::fromUtf8(texto)))
        return ::testing::AssertionFailure() << "refused with \"" << r.rechazo->texto.toStdString() << '"';
    return ::testing::AssertionSuccess();
}

// Scripted dialogs that also fail the test on a box shown while a transaction is
// open on the connection: on the embedded engine every other station's writer
// would wait behind it.
class DialogosFueraDeTransaccion : public TestDialogs {
public:
    explicit DialogosFueraDeTransaccion(const DB_Dll& db) : m_db(db) {}
    int message(const QString& text, int style, const QString& title) override
    {
        EXPECT_FALSE(TransaccionGuardada::HayAbierta(m_db))
            << "a box while the save's transaction is open: " << text.toStdString();
        return TestDialogs::message(text, style, title);
    }

private:
    const DB_Dll& m_db;
};

class GrabacionEnPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        Regional::set(Regional::english());
        gCantidadDecimales = QStringLiteral("2");
        servicios.ActualizaGEmpresas = [this](const QString& tabla, int tipo, const QString& clave) {
            replicadas << tabla + QLatin1Char('|') + QString::number(tipo) + QLatin1Char('|') + clave;
        };
    }

    // The save as the screen builds it, on the given connection object.
    std::unique_ptr<GrabacionArticulo> Grabacion(DB_Dll& con)
    {
        auto g = std::make_unique<GrabacionArticulo>(
            con,
            [this](const QString& clave) {
                const auto it = cfg.constFind(clave.toUpper());
                return it != cfg.constEnd() ? *it : ModGlobal::Cfg(clave);
            },
            servicios);
        g->EsCompras = false;
        g->MostrarProceso = [this](const QString& t) { procesos << t; };
        g->MostrarCodigo = [this](const QString& t) { codigosMostrados << t; };
        return g;
    }
    std::unique_ptr<GrabacionArticulo> Grabacion() { return Grabacion(db); }

    // A new article as typed on the screen.
    static DatosArticulo Nuevo(const QString& descripcion)
    {
        DatosArticulo d;
        d.Descripcion = descripcion;
        d.Precio = QStringLiteral("130");
        d.Costo = QStringLiteral("100");
        d.Utl_P1 = QStringLiteral("30");
        d.IdRubro = QStringLiteral("B");
        d.IdTipo = QStringLiteral("20");
        d.IdUnidad = QStringLiteral("KG");
        d.TasaIVA = QStringLiteral("21");
        d.pIdLista = QStringLiteral("1");
        return d;
    }

    static QString A25(const QString& t) { return gUtilidades().AlinearDerecha(t, Variant(qint64(25))); }

    // Only the given article codes (right-aligned unless they start with "="), and no price rows.
    void SoloCodigos(const QStringList& codigos)
    {
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MA_ARTICULOS"));
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MA_PRECIOS"));
        for (const QString& c : codigos) {
            const QString id = c.startsWith(QLatin1Char('=')) ? c.mid(1) : A25(c);
            db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion) VALUES ('") + id
                                  + QStringLiteral("', 'PRUEBA ") + c + QStringLiteral("')"));
        }
        ASSERT_EQ(db.gCnn.Errors().Count(), 0);
    }

    QStringList Columna(const QString& sql) const { return demo.Columna(sql); }
    QStringList Fila(const QString& sql) const { return demo.Fila(sql); }

    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();
    QMap<QString, QString> cfg; // settings by upper-case key, over the database's
    ServiciosArticulo servicios;
    QStringList replicadas;
    QStringList procesos;
    QStringList codigosMostrados;
};
