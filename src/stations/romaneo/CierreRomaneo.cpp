#include "CierreRomaneo.h"
#include "data/TextoErrorBase.h"
#include "CabezasTropa.h"
#include "ComprobantesStock.h"
#include "ResolucionArticulo.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <memory>
#include <set>
#include <vector>

namespace {

struct Animal {
    qint64 planilla = 0;
    QString categoria; // as read, untrimmed
    double kgd = 0;
    double kgi = 0;
};

// A failed statement ends the closing: its description, everything rolled back.
struct Fallo {
    QString descripcion;
};

} // namespace

QString ResultadoCierre::Mensaje() const
{
    switch (estado) {
    case Estado::Cerrada:
        return QStringLiteral("Romaneo de la tropa %1 finalizado. %2 IR: %3")
            .arg(tropa, comprobantes.size() > 1 ? QStringLiteral("Comprobantes") : QStringLiteral("Comprobante"),
                 comprobantes.join(QStringLiteral(", ")));
    case Estado::Incompleta:
        return QStringLiteral("El romaneo de la tropa %1 no esta completo: se esperan %2 cabezas y hay %3 pesadas en "
                              "ambas medias. No se finalizo.")
            .arg(tropa)
            .arg(cabezasEsperadas)
            .arg(cabezasPesadas);
    case Estado::YaCerrada: return QStringLiteral("El romaneo de la tropa %1 ya estaba finalizado.").arg(tropa);
    case Estado::SinRomaneo: return QStringLiteral("La tropa %1 no tiene romaneo.").arg(tropa);
    case Estado::TropaInexistente: return QStringLiteral("La tropa '%1' no existe.").arg(tropa);
    case Estado::PiezasTomadas:
        return QStringLiteral("Hay medias reses de la tropa %1 tomadas por un cuarteo o un empaque: no se puede rehacer "
                              "su stock. No se finalizo.")
            .arg(tropa);
    case Estado::Fallida:
        return QStringLiteral("No se pudo finalizar el romaneo de la tropa %1: %2").arg(tropa, descripcion);
    }
    return QString();
}

int ResultadoCierre::Icono() const
{
    return estado == Estado::Cerrada ? ui::vbInformation : estado == Estado::Fallida ? ui::vbCritical : ui::vbExclamation;
}

CierreRomaneo::CierreRomaneo(DB_Dll& db) : m_db(db) {}

CierreRomaneo::CierreRomaneo(DB_Dll& db, ResolucionArticulo& articulos) : m_db(db), m_articulos(&articulos) {}

ResultadoCierre CierreRomaneo::FinalizaRomaneo(const QString& tropa)
{
    return FinalizaRomaneo(tropa, CabezasTropa(m_db).cantidadCabezas(tropa));
}

ResultadoCierre CierreRomaneo::FinalizaRomaneo(const QString& tropaTexto, int cabezasEsperadas)
{
    using Estado = ResultadoCierre::Estado;
    ResultadoCierre r;
    r.tropa = tropaTexto.trimmed();
    r.cabezasEsperadas = cabezasEsperadas;
    qint64 numeroTropa = 0;
    if (!parseWholeNumber(r.tropa, &numeroTropa) || numeroTropa <= 0) {
        r.estado = Estado::TropaInexistente;
        return r;
    }
    const QString tropa = QString::number(numeroTropa);
    UtilidadesComunes& util = gUtilidades();
    std::unique_ptr<ResolucionArticulo> propia;
    if (!m_articulos)
        propia = std::make_unique<ResolucionArticulo>(m_db);
    ResolucionArticulo& articulos = m_articulos ? *m_articulos : *propia;

    // One server time for every date the closing writes.
    const QDateTime ahora = ModGlobal::FechaServidor();

    TransaccionGuardada transaccion(m_db);
    auto revisar = [&] {
        if (const std::optional<ado::Error> error = PrimerError(m_db))
            throw Fallo{TextoErrorBase(*error)};
    };
    auto ejecutar = [&](const QString& sentencia, long* afectadas = nullptr) {
        m_db.EjecutaConsultaSQL(sentencia, afectadas);
        revisar();
    };
    auto consultar = [&](const QString& sentencia) {
        ado::Recordset rs;
        m_db.EjecutaConsultaSQL(sentencia, nullptr, &rs);
        revisar();
        return rs;
    };
    auto hayFila = [](const ado::Recordset& rs) { return rs.State() != 0 && !rs.EOF_(); };
    auto texto = [&](const ado::Recordset& rs, const char* campo) { return util.ValorATexto(rs.Fields(campo).Value()); };

    try {
        // The write lock is taken here, so two closings never read the same voucher
        // number and the lot cannot be closed by another station meanwhile.
        if (!transaccion.Iniciar())
            revisar();

        // On a plant server the lot row and its list stay locked until the end, as
        // the embedded engine's write lock keeps them.
        ado::Recordset lote = consultar(QStringLiteral("SELECT comprador, fechahorafinromaneo FROM V_MV_TROPA "
                                                       "WITH (UPDLOCK, HOLDLOCK) WHERE IDTROPA=")
                                        + tropa);
        if (!hayFila(lote)) {
            r.estado = Estado::TropaInexistente;
            return r;
        }
        if (!lote.Fields("fechahorafinromaneo").Value().isNull()) {
            r.estado = Estado::YaCerrada;
            return r;
        }
        const QString comprador = texto(lote, "comprador");

        std::vector<Animal> animales;
        ado::Recordset filas = consultar(QStringLiteral("SELECT IdPLanilla, Categoria, kgd, kgi FROM "
                                                        "V_MV_TROPA_ROMANEO WITH (HOLDLOCK) WHERE IDTROPA=")
                                         + tropa + QStringLiteral(" ORDER BY IdPLanilla, secuencia"));
        for (; hayFila(filas); filas.MoveNext()) {
            Animal a;
            a.planilla = qint64(filas.Fields("IdPLanilla").Value().toDouble());
            a.categoria = texto(filas, "Categoria");
            a.kgd = filas.Fields("kgd").Value().toDouble();
            a.kgi = filas.Fields("kgi").Value().toDouble();
            animales.push_back(a);
        }
        if (animales.empty()) {
            r.estado = Estado::SinRomaneo;
            return r;
        }

        // Every animal weighed on both sides, and as many as expected.
        bool faltaMedia = false;
        for (const Animal& a : animales) {
            if (a.kgd > 0 && a.kgi > 0)
                ++r.cabezasPesadas;
            else
                faltaMedia = true;
        }
        if (faltaMedia || r.cabezasPesadas != cabezasEsperadas) {
            r.estado = Estado::Incompleta;
            return r;
        }

        std::set<qint64> planillas;
        for (const Animal& a : animales)
            planillas.insert(a.planilla);
        QStringList listaPlanillas;
        for (qint64 p : planillas)
            listaPlanillas << QString::number(p);

        // Stock rows a run or a packing order holds are not ours to replace.
        ado::Recordset tomadas = consultar(
            QStringLiteral("SELECT COUNT(*) AS tomadas FROM V_MV_TROPA_STOCK WHERE IDTROPA=") + tropa
            + QStringLiteral(" AND IDPLANILLA IN (") + listaPlanillas.join(QLatin1Char(','))
            + QStringLiteral(") AND LTRIM(RTRIM(ISNULL(NROREMITO,''))) <> ''"));
        if (hayFila(tomadas) && tomadas.Fields("tomadas").Value().toDouble() > 0) {
            r.estado = Estado::PiezasTomadas;
            return r;
        }

        // Category articles: each missing one is created once.
        std::set<QString> vistas;
        for (const Animal& a : animales) {
            if (!vistas.insert(a.categoria).second)
                continue;
            QString codigo = util.AlinearDerecha(a.categoria, 25);
            if (articulos.ExisteArticulo(codigo))
                continue;
            ado::Recordset familia = consultar(QStringLiteral("SELECT Descripcion FROM V_TA_FAMILIAS WHERE "
                                                              "LTRIM(RTRIM(IdFamilia)) = ")
                                               + m_db.SQLValue(Variant(a.categoria.trimmed())));
            const QString descripcion = hayFila(familia) ? texto(familia, "Descripcion") : QString();
            ejecutar(SentenciaSQL::Insertar(QStringLiteral("V_MA_ARTICULOS"))
                         .texto(QStringLiteral("IdArticulo"), Variant(util.AlinearDerecha(a.categoria, 25)))
                         .texto(QStringLiteral("Descripcion"), Variant(descripcion))
                         .texto(QStringLiteral("IdUnidad"), Variant(util.AlinearDerecha(QStringLiteral("KG"), 4)))
                         .numero(QStringLiteral("UsaSerie"), Variant(0))
                         .numero(QStringLiteral("UsaLote"), Variant(0))
                         .numero(QStringLiteral("Exento"), Variant(0))
                         .numero(QStringLiteral("Suspendido"), Variant(0))
                         .sql(m_db));
        }

        // Half-carcass stock: replaced per sheet, one row per half of every animal
        // just checked (the write lock keeps the list as read), right half first.
        QString script;
        for (qint64 p : planillas)
            script += QStringLiteral("\r\nDELETE FROM V_MV_TROPA_STOCK WHERE IDPLANILLA=") + QString::number(p)
                      + QStringLiteral(" AND IDTROPA=") + tropa;
        const QString comunes = QStringLiteral("SELECT IdPLanilla, IDTROPA, ")
                                + m_db.SQLValue(Variant(util.CortarTexto(comprador, 15)))
                                + QStringLiteral(" AS comprador, LTRIM(RTRIM(Categoria)) AS categoria, secuencia, ");
        const QString resto = QStringLiteral(" AS fecha, ");
        script += QStringLiteral("\r\nINSERT INTO V_MV_TROPA_STOCK (idPlanilla,idTropa,comprador,categoria,secuencia,kg,"
                                 "fecha,lado) ")
                  + comunes + QStringLiteral("kgd AS kg, ") + m_db.SQLFecha(ahora) + resto
                  + QStringLiteral("'D' AS lado FROM V_MV_TROPA_ROMANEO WHERE IDTROPA=") + tropa
                  + QStringLiteral(" UNION ALL ") + comunes + QStringLiteral("kgi, ") + m_db.SQLFecha(ahora)
                  + QStringLiteral(", 'I' FROM V_MV_TROPA_ROMANEO WHERE IDTROPA=") + tropa
                  + QStringLiteral(" ORDER BY 1, 5, 8");
        ejecutar(script);

        // The packages unit, found whatever its alignment; a new one, like the
        // category articles' unit, takes the code form of every unit (right-aligned
        // in 4), so articles and vouchers never end up on two codes of one unit.
        ado::Recordset bultos = consultar(QStringLiteral("SELECT IdUnidad FROM V_TA_UNIDAD WHERE LTRIM(RTRIM(IDUNIDAD)) = 'BL'"));
        if (!hayFila(bultos))
            ejecutar(SentenciaSQL::Insertar(QStringLiteral("V_TA_UNIDAD"))
                         .texto(QStringLiteral("IdUnidad"), Variant(util.AlinearDerecha(QStringLiteral("BL"), 4)))
                         .texto(QStringLiteral("Descripcion"), Variant(QStringLiteral("BULTOS")))
                         .fecha(QStringLiteral("FechaHora_Grabacion"), ahora)
                         .sql(m_db));

        // The voucher's business unit is the buyer's.
        QString unidadNegocio = QStringLiteral("   1");
        if (!comprador.trimmed().isEmpty()) {
            ado::Recordset c = consultar(QStringLiteral("SELECT UNEGOCIO FROM V_TA_COMPRADORES WHERE LTRIM(RTRIM(Codigo)) = ")
                                         + m_db.SQLValue(Variant(comprador.trimmed())));
            const QString u = hayFila(c) ? texto(c, "UNEGOCIO").trimmed() : QString();
            if (!u.isEmpty())
                unidadNegocio = util.AlinearDerecha(u, 4);
        }

        // One "IR" voucher per sheet, consecutive numbers after the series' highest.
        ado::Recordset maximo = consultar(ComprobantesStock::kConsultaUltimo);
        const QString ultimo = hayFila(maximo) ? texto(maximo, "IDCOMPROBANTE") : QStringLiteral("000100000000X");
        QString comprobantes;
        int paso = 0;
        for (qint64 p : planillas) {
            const std::optional<QString> numero = ComprobantesStock::Siguiente(ultimo, ++paso);
            if (!numero)
                throw Fallo{QStringLiteral("el numero de comprobante IR siguiente a %1 no cabe en la serie").arg(ultimo)};
            r.comprobantes << *numero;
            const QString planilla = QString::number(p);
            ado::Recordset hoja = consultar(
                QStringLiteral("SELECT FECHAHORA FROM V_MV_TROPA_PLANILLA WHERE IDPLANILLAMATANZA=") + planilla);
            const QDateTime fechaHoja = hayFila(hoja) ? hoja.Fields("FECHAHORA").Value().toDateTime() : QDateTime();
            ado::Recordset totales = consultar(QStringLiteral("SELECT categoria,COUNT(*) As Cantidad, SUM(kg) AS KG FROM "
                                                              "V_MV_TROPA_STOCK WHERE IDTROPA=")
                                               + tropa + QStringLiteral(" AND IDPLANILLA=") + planilla
                                               + QStringLiteral(" GROUP BY CATEGORIA"));
            for (; hayFila(totales); totales.MoveNext()) {
                ComprobantesStock::Renglon renglon;
                renglon.numero = *numero;
                renglon.fecha = fechaHoja;
                renglon.categoria = texto(totales, "categoria");
                renglon.kilos = totales.Fields("KG").Value().toDouble();
                renglon.medias = long(totales.Fields("Cantidad").Value().toDouble());
                renglon.controladoPor = tropa + QLatin1Char('-') + planilla;
                renglon.unidadNegocio = unidadNegocio;
                comprobantes += ComprobantesStock::Insercion(m_db, renglon);
            }
        }
        if (!comprobantes.isEmpty())
            ejecutar(comprobantes);

        // The stamp last: a lot closed meanwhile changes no row, and all is undone.
        long estampadas = 0;
        ejecutar(SentenciaSQL::Actualizar(QStringLiteral("V_MV_TROPA"))
                     .fecha(QStringLiteral("fechahorafinromaneo"), ahora)
                     .dondeNumero(QStringLiteral("idtropa"), Variant(numeroTropa))
                     .donde(QStringLiteral("fechahorafinromaneo IS NULL"))
                     .sql(m_db),
                 &estampadas);
        if (estampadas < 1) {
            r.comprobantes.clear();
            r.estado = Estado::YaCerrada;
            return r;
        }
        if (!transaccion.Confirmar())
            throw Fallo{QStringLiteral("la transaccion ya no estaba abierta")};
        revisar();
        r.estado = Estado::Cerrada;
    } catch (const Fallo& f) {
        transaccion.Deshacer();
        r.comprobantes.clear();
        r.estado = Estado::Fallida;
        r.descripcion = f.descripcion;
    } catch (const std::exception& e) {
        transaccion.Deshacer();
        r.comprobantes.clear();
        r.estado = Estado::Fallida;
        r.descripcion = TextoErrorBase(RuntimeError::from(e));
    }
    return r;
}
