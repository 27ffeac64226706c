// Writing an article that exists (or that the screen validated as new): one
// script of statements inside the save's transaction, then the picture and the
// replication after the commit.
#include "CodigosArticulo.h"
#include "GrabacionArticulo.h"
#include "data/DB_Dll.h"
#include "data/Sentencias.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "platform/runtime/TextoSinMayusculas.h"

using namespace Articulos;

namespace {

const QString kComilla = QStringLiteral("'");
const QString kNumero = QStringLiteral("@");

QString Moneda(const QString& texto)
{
    return gUtilidades().TextoAMoneda(texto).toPlainString();
}

} // namespace

ResultadoGrabacion GrabacionArticulo::ActualizarDatos(DatosArticulo& d)
{
    return Grabar(d, [&](const Clases& c, bool esRetail, ResultadoGrabacion& r) { Actualizar(d, c, esRetail, r); });
}

void GrabacionArticulo::Actualizar(DatosArticulo& d, const Clases& c, bool esRetail, ResultadoGrabacion& r)
{
    bool grabado = false;
    r.HayError = false;
    r.CampoFoco.clear();
    const std::vector<Step> pasos = {[&] {
        const QString tipoLista = EsCompras ? QStringLiteral("C") : QStringLiteral("V");
        QString idListaPrecio = d.pIdLista;
        m_campoEnCurso.clear();
        try {
            TransaccionGuardada transaccion(m_db);
            transaccion.Iniciar();
            Clasificacion(d, true);

            const QString codigo = d.IdArticulo.trimmed();
            if (d.Pesable == 1 && d.Codigo.trimmed().isEmpty())
                d.Codigo = CodigoBalanza(codigo, d.LongitudCodigo);
            const QString codigo25 = Alinear25(codigo);

            // The article row: one pair per entry field in the screen's order.
            std::vector<CampoValor> campos;
            QStringList lineas{QString()};
            bool nueva = true;
            auto par = [&](const QString& campo, const QString& columna, const QString& valor, const QString& tipo) {
                m_campoEnCurso = campo;
                ModGlobal::AgregarCampo(campos, m_db, columna, valor, tipo, nueva);
                nueva = false;
            };
            par(QStringLiteral("IdArticulo"), QStringLiteral("IdArticulo"), codigo25, kComilla);
            par(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), d.Descripcion.trimmed(), kComilla);
            par(QStringLiteral("Precio"), QStringLiteral("Precio") + c.venta, d.Precio.trimmed(), kNumero);
            par(QStringLiteral("IdUnidad"), QStringLiteral("IdUnidad"), Alinear4(d.IdUnidad), kComilla);
            par(QStringLiteral("IdRubro"), QStringLiteral("IdRubro"), Alinear4(d.IdRubro), kComilla);
            par(QStringLiteral("IdTipo"), QStringLiteral("IdTipo"), Alinear4(d.IdTipo), kComilla);
            par(QStringLiteral("IdFamilia"), QStringLiteral("IdFamilia"), d.IdFamilia.trimmed(), kComilla);
            if (esRetail)
                par(QStringLiteral("Costo"), QStringLiteral("Precio") + c.proveedor, d.Costo.trimmed(), kNumero);
            par(QStringLiteral("Costo"), QStringLiteral("Costo"), d.Costo.trimmed(), kNumero);
            par(QStringLiteral("Codigo"), QStringLiteral("CodigoBarra"), Alinear25(d.Codigo), kComilla);
            par(QStringLiteral("TasaIVA"), QStringLiteral("TasaIVA"), d.TasaIVA.trimmed(), kNumero);
            par(QStringLiteral("CodigoArtProveedor"), QStringLiteral("CodigoArtProveedor"), Alinear25(d.CodigoArtProveedor),
                kComilla);
            par(QStringLiteral("CuentaProveedor"), QStringLiteral("CuentaProveedor"), d.CuentaProveedor.trimmed(), kComilla);
            par(QStringLiteral("RutaImagen"), QStringLiteral("RutaImagen"), d.RutaImagen.trimmed(), kComilla);
            m_campoEnCurso.clear();
            par(QString(), QStringLiteral("Exento"), d.Exento != 0 ? QStringLiteral("1") : QStringLiteral("0"), kComilla);
            par(QString(), QStringLiteral("Pesable"), d.Pesable != 0 ? QStringLiteral("1") : QStringLiteral("0"), kComilla);
            if (d.ArticuloExiste || d.ArticuloNuevo) {
                par(QString(), QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), kComilla);
                ModGlobal::ArmarSentencia(campos, lineas, QStringLiteral("v_ma_articulos"), d.ArticuloExiste,
                                          QStringLiteral(" Where IdArticulo = ") + Texto(codigo25), false);
            }

            // The article's row of the sale list: updated when it has one, else inserted.
            const QString condicionArticulo = QStringLiteral(" Where IdArticulo = ") + Texto(codigo25);
            auto filaLista = [&](const QString& lista) {
                return Valor(QStringLiteral("SELECT IDARTICULO FROM V_MA_PRECIOS WHERE IDLISTA=") + Texto(lista)
                             + QStringLiteral(" AND IDARTICULO=") + Texto(codigo25))
                    .has_value();
            };
            auto nombreLista = [&](const QString& lista) {
                return m_db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), lista, QStringLiteral("Nombre"),
                                       QStringLiteral("IdLista"), Variant(8), QString(), true, false)
                    .toString();
            };
            if (d.ArticuloExiste) {
                d.pIdLista = EsCompras ? QString() : Cfg(QStringLiteral("Duve_ListaPR"));
                idListaPrecio = d.pIdLista;
                if (!idListaPrecio.trimmed().isEmpty()) {
                    const QString lista = Alinear4(idListaPrecio);
                    const QString nombre = nombreLista(lista);
                    nueva = true;
                    if (filaLista(lista)) {
                        par(QString(), QStringLiteral("NOMBRE"), nombre, kComilla);
                        par(QString(), QStringLiteral("PRECIO") + c.venta, Moneda(d.Precio), kNumero);
                        par(QString(), QStringLiteral("IDMONEDA"), QStringLiteral("   1"), kComilla);
                        par(QString(), QStringLiteral("Costo"), d.Costo.trimmed(), kNumero);
                        if (esRetail)
                            par(QString(), QStringLiteral("Precio") + c.proveedor, d.Costo.trimmed(), kNumero);
                        par(QString(), QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), kNumero);
                        par(QString(), QStringLiteral("TIPOLISTA"), tipoLista, kComilla);
                        par(QString(), QStringLiteral("UTILIDAD"), d.Utl_P1.trimmed(), kNumero);
                        par(QString(), QStringLiteral("DESCRIPCIONARTICULO"), d.Descripcion, kComilla);
                        par(QString(), QStringLiteral("RUBRO"), Alinear4(d.IdRubro), kComilla);
                        par(QString(), QStringLiteral("Idunidad"), Alinear4(d.IdUnidad), kComilla);
                        ModGlobal::ArmarSentencia(campos, lineas, QStringLiteral("V_MA_PRECIOS"), true,
                                                  condicionArticulo + QStringLiteral(" AND IDLISTA = ") + Texto(lista),
                                                  false);
                    } else {
                        par(QString(), QStringLiteral("IDLISTA"), lista, kComilla);
                        par(QString(), QStringLiteral("NOMBRE"), nombre, kComilla);
                        par(QString(), QStringLiteral("IDARTICULO"), codigo25, kComilla);
                        par(QString(), QStringLiteral("COSTO"), Moneda(d.Costo), kNumero);
                        par(QString(), QStringLiteral("PRECIO") + c.venta, Moneda(d.Precio), kNumero);
                        par(QString(), QStringLiteral("UTILIDAD"), d.Utl_P1.trimmed(), kNumero);
                        par(QString(), QStringLiteral("IDMONEDA"), QStringLiteral("   1"), kComilla);
                        par(QString(), QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), kNumero);
                        par(QString(), QStringLiteral("TIPOLISTA"), tipoLista, kComilla);
                        par(QString(), QStringLiteral("DESCRIPCIONARTICULO"), d.Descripcion, kComilla);
                        par(QString(), QStringLiteral("RUBRO"), Alinear4(d.IdRubro), kComilla);
                        par(QString(), QStringLiteral("Idunidad"), Alinear4(d.IdUnidad), kComilla);
                        ModGlobal::ArmarSentencia(campos, lineas, QStringLiteral("V_MA_PRECIOS"), false, QString(), false);
                    }
                }
            }

            // A new article shares the unit equivalences other articles mark for all.
            if (d.ArticuloNuevo) {
                const QString unidad = Texto(Alinear4(d.IdUnidad));
                const QString otro = QStringLiteral("(IDARTICULO <> ") + Texto(codigo25);
                ado::Recordset rs;
                m_db.AbrirRecordset(QStringLiteral("SELECT IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE FROM S_TA_EQUIV WHERE ") + otro
                                        + QStringLiteral(" AND IDUNIDAD=") + unidad + QStringLiteral(" AND PARATODOS=1) OR ")
                                        + otro + QStringLiteral(" AND IDUNIDAD_EQUIV=") + unidad
                                        + QStringLiteral(" AND PARATODOS=1) GROUP BY IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE"),
                                    rs);
                for (; rs.State() != ado::adStateClosed && !rs.EOF_(); rs.MoveNext()) {
                    const QString de = gUtilidades().ValorATexto(rs.Fields("IDUNIDAD").Value());
                    const QString a = gUtilidades().ValorATexto(rs.Fields("IDUNIDAD_EQUIV").Value());
                    lineas << QStringLiteral("delete s_ta_equiv where idarticulo = ") + Texto(codigo25)
                                  + QStringLiteral(" and idunidad = ") + Texto(de) + QStringLiteral(" and IDUNIDAD_EQUIV = ")
                                  + Texto(a);
                    nueva = true;
                    par(QString(), QStringLiteral("IdArticulo"), codigo25, kComilla);
                    par(QString(), QStringLiteral("IdUnidad"), de, kComilla);
                    par(QString(), QStringLiteral("IDUNIDAD_EQUIV"), a, kComilla);
                    par(QString(), QStringLiteral("Coeficiente"), gUtilidades().ValorATexto(rs.Fields("COEFICIENTE").Value()),
                        kNumero);
                    par(QString(), QStringLiteral("PARATODOS"), QStringLiteral("1"), kComilla);
                    ModGlobal::ArmarSentencia(campos, lineas, QStringLiteral("S_TA_EQUIV"), false, QString(), false);
                }
                m_db.CierraRecordset(rs);
            }

            bool fallo = false;
            long nativo = 0;
            QString lote, mensaje;
            ModGlobal::GActualizarDatoScript(m_db, lineas, fallo, nativo, false, false, lote, mensaje, true);
            if (fallo)
                throw Fallo{}; // the script showed its errors and rolled the save back

            // A new article's sale-list row, when the list has none for it yet.
            if (d.ArticuloNuevo && !idListaPrecio.trimmed().isEmpty()) {
                const QString lista = Alinear4(idListaPrecio);
                if (!filaLista(lista)) {
                    QStringList segunda{QString()};
                    nueva = true;
                    par(QString(), QStringLiteral("IDLISTA"), lista, kComilla);
                    par(QString(), QStringLiteral("NOMBRE"), nombreLista(lista), kComilla);
                    par(QString(), QStringLiteral("IDARTICULO"), codigo25, kComilla);
                    par(QString(), QStringLiteral("COSTO"), Moneda(d.Costo), kNumero);
                    par(QString(), QStringLiteral("PRECIO") + c.venta, Moneda(d.Precio), kNumero);
                    par(QString(), QStringLiteral("IDMONEDA"), QStringLiteral("   1"), kComilla);
                    par(QString(), QStringLiteral("TIPOLISTA"), tipoLista, kComilla);
                    par(QString(), QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), kNumero);
                    par(QString(), QStringLiteral("DESCRIPCIONARTICULO"), d.Descripcion, kComilla);
                    par(QString(), QStringLiteral("RUBRO"), Alinear4(d.IdRubro), kComilla);
                    par(QString(), QStringLiteral("Idunidad"), Alinear4(d.IdUnidad), kComilla);
                    ModGlobal::ArmarSentencia(campos, segunda, QStringLiteral("V_MA_PRECIOS"), false, QString(), false);
                    ModGlobal::GActualizarDatoScript(m_db, segunda, fallo, nativo, false, false, lote, mensaje, true);
                    if (fallo)
                        throw Fallo{};
                }
            }

            // The automatic bar code is the row's own number.
            if (Cfg(QStringLiteral("CodigoBarraAutomatico")).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0) {
                if (const auto id = Valor(QStringLiteral("SELECT ID FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Texto(codigo25)))
                    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET DesdeTrigger = 1, CodigoBarra = ")
                             + Texto(Alinear25(gUtilidades().ValorATexto(*id))) + QStringLiteral(" WHERE IDARTICULO = ")
                             + Texto(codigo25));
            }
            transaccion.Confirmar();
            Informar(); // a refused commit
        } catch (const Fallo& f) {
            Mostrar(f); // the guard has rolled the save back
            grabado = false;
            return;
        }
        grabado = true;
    }};

    const auto manejador = [&](const RuntimeError& e) -> int {
        gUtilidades().IndicarEspera(false);
        const int respuesta = ModGlobal::TratarErrorActualizacion(e, m_campoEnCurso);
        if (respuesta != 3 && respuesta != 4 && respuesta != 5)
            r.CampoFoco = m_campoEnCurso;
        return respuesta;
    };
    runSteps(ErrorMode::Dialog, manejador, pasos);
    m_campoEnCurso.clear();
    r.HayError = !grabado;
    if (grabado)
        DespuesDeGrabar(d);
}

void GrabacionArticulo::DespuesDeGrabar(DatosArticulo& d)
{
    const QString codigo = d.IdArticulo.trimmed();
    const QString codigo25 = Alinear25(codigo);
    if (d.HayImagen && CodigoSirveParaImagen(codigo)) {
        QString carpeta = d.CarpetaImagenes;
        const QString ruta = d.RutaImagen.trimmed();
        try {
            if (!ruta.isEmpty()) {
                QString guardado;
                if (m_servicios.generarMiniaturas(carpeta, ruta, codigo, 0, guardado, true))
                    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Imagen = NULL, DesdeTrigger = 1, RutaImagen = ")
                             + Texto(guardado) + QStringLiteral(" WHERE IDARTICULO = ") + Texto(codigo25));
            } else {
                m_servicios.borrarImagenes(carpeta, codigo, 0);
            }
        } catch (const Fallo& f) {
            Mostrar(f); // the article is saved; only its picture columns were refused
        }
    }
    m_servicios.actualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2, QLatin1Char('\'') + codigo25 + QLatin1Char('\''));
}
