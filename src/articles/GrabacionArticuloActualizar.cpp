// Writing an article that exists (or that the screen validated as new): one
// script of statements inside the save's transaction, then the picture and the
// replication after the commit.
#include "CodigosArticulo.h"
#include "GrabacionArticulo.h"
#include "data/DB_Dll.h"
#include "data/SentenciaSQL.h"
#include "data/Sentencias.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"

using namespace Articulos;

namespace {

// An amount as the price rows store it: the text read as currency.
Variant MonedaArticulo(const QString& texto)
{
    // The text goes through the currency conversion and back to plain text, so the price-list rows
    // get the converted amount; the article row's own Precio and Costo columns take the trimmed
    // text unconverted.
    return Variant(gUtilidades().TextoAMoneda(texto).toPlainString());
}

Variant Bandera(int valor)
{
    // Any nonzero flag is stored as 1. For example, -1 or 2 from the screen are both written as 1,
    // and 0 stays 0.
    return Variant(valor != 0 ? 1 : 0);
}

} // namespace

ResultadoGrabacion GrabacionArticulo::ActualizarDatos(DatosArticulo& d)
{
    // Grabar supplies the price classes and the retail flag; this lambda passes them on to
    // Actualizar together with the screen data.
    return Grabar(d, [&](const Clases& c, bool esRetail, ResultadoGrabacion& r) { Actualizar(d, c, esRetail, r); });
}

void GrabacionArticulo::Actualizar(DatosArticulo& d, const Clases& c, bool esRetail, ResultadoGrabacion& r)
{
    // The result is reset so that a refusal or error flag left by an earlier save cannot carry
    // over into this one.
    r = ResultadoGrabacion{};
    bool grabado = false;
    const std::vector<Step> pasos = {[&] {
        // The changed descriptions are asked about here, before EnTransaccion, because the
        // question shows a box; inside the transaction the box would wait on the operator while
        // the write lock is held.
        const Renombres renombres = DescripcionesCambiadas(d);
        // The body always answers true, so the transaction commits unless a statement is refused
        // or a box is held back; in that case everything rolls back and the refusal lands in
        // r.rechazo.
        r.rechazo = EnTransaccion([&] {
            EscribirActualizacion(d, c, esRetail, renombres);
            return true;
        });
        grabado = !r.rechazo;
    }};
    // Handles a run-time error that escapes the step. The wait indication is switched off before
    // the update error is reported.
    const auto manejador = [](const RuntimeError& e) -> int {
        gUtilidades().IndicarEspera(false);
        return ModGlobal::TratarErrorActualizacion(e, QString());
    };
    runSteps(ErrorMode::Dialog, manejador, pasos);
    r.HayError = !grabado;
    // The picture and the replication run only after a commit, outside the transaction.
    if (grabado)
        DespuesDeGrabar(d, r);
}

void GrabacionArticulo::EscribirActualizacion(DatosArticulo& d, const Clases& c, bool esRetail,
                                              const Renombres& renombres)
{
    const QString tipoLista = EsCompras ? QStringLiteral("C") : QStringLiteral("V");
    // A new article keeps the list the screen held on entry; an existing article re-reads it from
    // the configuration further down.
    QString idListaPrecio = d.pIdLista;
    // Classification rows are executed immediately, inside the transaction and before the script.
    // The aligned unit, rubro and type codes are written back into d, and the article row below
    // reads them from there.
    Clasificacion(d, true, renombres);

    const QString codigo = d.IdArticulo.trimmed();
    // A scale article with no bar code gets one built from its code and the configured length.
    if (d.Pesable == 1 && d.Codigo.trimmed().isEmpty())
        d.Codigo = CodigoBalanza(codigo, d.LongitudCodigo);
    const QString codigo25 = Alinear25(codigo);
    const QString articulos = QStringLiteral("v_ma_articulos");
    const QString precios = QStringLiteral("V_MA_PRECIOS");
    // Statements are collected as SQL text and sent together as one script by correr.
    QStringList lineas;
    const auto agregar = [&](const SentenciaSQL& s) { lineas << s.sql(m_db); };

    // The article row: one column per entry field in the screen's order, then the
    // two data check boxes.
    if (d.ArticuloExiste || d.ArticuloNuevo) {
        SentenciaSQL articulo = d.ArticuloExiste ? SentenciaSQL::Actualizar(articulos) : SentenciaSQL::Insertar(articulos);
        articulo.texto(QStringLiteral("IdArticulo"), Variant(codigo25))
            .texto(QStringLiteral("Descripcion"), Variant(d.Descripcion.trimmed()))
            .numero(QStringLiteral("Precio") + c.venta, Variant(d.Precio.trimmed()))
            .texto(QStringLiteral("IdUnidad"), Variant(Alinear4(d.IdUnidad)))
            .texto(QStringLiteral("IdRubro"), Variant(Alinear4(d.IdRubro)))
            .texto(QStringLiteral("IdTipo"), Variant(Alinear4(d.IdTipo)))
            .texto(QStringLiteral("IdFamilia"), Variant(d.IdFamilia.trimmed()));
        // In retail mode the supplier-class price column carries the cost.
        if (esRetail)
            articulo.numero(QStringLiteral("Precio") + c.proveedor, Variant(d.Costo.trimmed()));
        articulo.numero(QStringLiteral("Costo"), Variant(d.Costo.trimmed()))
            .texto(QStringLiteral("CodigoBarra"), Variant(Alinear25(d.Codigo)))
            .numero(QStringLiteral("TasaIVA"), Variant(d.TasaIVA.trimmed()))
            .texto(QStringLiteral("CodigoArtProveedor"), Variant(Alinear25(d.CodigoArtProveedor)))
            .texto(QStringLiteral("CuentaProveedor"), Variant(d.CuentaProveedor.trimmed()))
            .texto(QStringLiteral("RutaImagen"), Variant(d.RutaImagen.trimmed()))
            .numero(QStringLiteral("Exento"), Bandera(d.Exento))
            .numero(QStringLiteral("Pesable"), Bandera(d.Pesable))
            .numero(QStringLiteral("DESDETRIGGER"), Variant(0));
        if (d.ArticuloExiste)
            articulo.dondeTexto(QStringLiteral("IdArticulo"), Variant(codigo25));
        agregar(articulo);
    }

    // The article's row of the sale list: updated when it has one, else inserted.
    auto filaLista = [&](const QString& lista) {
        // This query runs at the moment filaLista is called, not when the script runs. Before the
        // script, it sees the table without this save's script statements.
        return Valor(QStringLiteral("SELECT IDARTICULO FROM V_MA_PRECIOS WHERE IDLISTA=") + Texto(lista)
                     + QStringLiteral(" AND IDARTICULO=") + Texto(codigo25))
            .has_value();
    };
    auto nombreLista = [&](const QString& lista) {
        return m_db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), lista, QStringLiteral("Nombre"),
                               QStringLiteral("IdLista"), Variant(8), QString(), true, false)
            .toString();
    };
    // The columns an inserted price row starts with.
    auto nuevaFila = [&](const QString& lista) {
        SentenciaSQL fila = SentenciaSQL::Insertar(precios);
        fila.texto(QStringLiteral("IDLISTA"), Variant(lista))
            .texto(QStringLiteral("NOMBRE"), Variant(nombreLista(lista)))
            .texto(QStringLiteral("IDARTICULO"), Variant(codigo25))
            .numero(QStringLiteral("COSTO"), MonedaArticulo(d.Costo))
            .numero(QStringLiteral("PRECIO") + c.venta, MonedaArticulo(d.Precio));
        return fila;
    };
    // The columns every price row ends with.
    auto datosArticulo = [&](SentenciaSQL& fila) {
        fila.texto(QStringLiteral("DESCRIPCIONARTICULO"), Variant(d.Descripcion))
            .texto(QStringLiteral("RUBRO"), Variant(Alinear4(d.IdRubro)))
            .texto(QStringLiteral("Idunidad"), Variant(Alinear4(d.IdUnidad)));
    };
    if (d.ArticuloExiste) {
        // The purchases program gets an empty list, so it writes no sale-list row for an existing
        // article.
        d.pIdLista = EsCompras ? QString() : Cfg(QStringLiteral("Duve_ListaPR"));
        idListaPrecio = d.pIdLista;
        if (!idListaPrecio.trimmed().isEmpty()) {
            const QString lista = Alinear4(idListaPrecio);
            // An existing price row is updated in place; otherwise a row is inserted, and it also
            // carries UTILIDAD.
            if (filaLista(lista)) {
                SentenciaSQL fila = SentenciaSQL::Actualizar(precios);
                fila.texto(QStringLiteral("NOMBRE"), Variant(nombreLista(lista)))
                    .numero(QStringLiteral("PRECIO") + c.venta, MonedaArticulo(d.Precio))
                    .texto(QStringLiteral("IDMONEDA"), Variant(QStringLiteral("   1")))
                    .numero(QStringLiteral("Costo"), Variant(d.Costo.trimmed()));
                if (esRetail)
                    fila.numero(QStringLiteral("Precio") + c.proveedor, Variant(d.Costo.trimmed()));
                fila.numero(QStringLiteral("DESDETRIGGER"), Variant(0))
                    .texto(QStringLiteral("TIPOLISTA"), Variant(tipoLista))
                    .numero(QStringLiteral("UTILIDAD"), Variant(d.Utl_P1.trimmed()));
                datosArticulo(fila);
                fila.dondeTexto(QStringLiteral("IdArticulo"), Variant(codigo25))
                    .dondeTexto(QStringLiteral("IDLISTA"), Variant(lista));
                agregar(fila);
            } else {
                SentenciaSQL fila = nuevaFila(lista);
                fila.numero(QStringLiteral("UTILIDAD"), Variant(d.Utl_P1.trimmed()))
                    .texto(QStringLiteral("IDMONEDA"), Variant(QStringLiteral("   1")))
                    .numero(QStringLiteral("DESDETRIGGER"), Variant(0))
                    .texto(QStringLiteral("TIPOLISTA"), Variant(tipoLista));
                datosArticulo(fila);
                agregar(fila);
            }
        }
    }

    // A new article shares the unit equivalences other articles mark for all.
    if (d.ArticuloNuevo) {
        const QString unidad = Texto(Alinear4(d.IdUnidad));
        const QString otro = QStringLiteral("(IDARTICULO <> ") + Texto(codigo25);
        ado::Recordset rs;
        // Selects equivalences of other articles, marked PARATODOS=1, that have this unit on
        // either side. GROUP BY keeps one row per unit pair and coefficient.
        m_db.AbrirRecordset(QStringLiteral("SELECT IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE FROM S_TA_EQUIV WHERE ") + otro
                                + QStringLiteral(" AND IDUNIDAD=") + unidad + QStringLiteral(" AND PARATODOS=1) OR ") + otro
                                + QStringLiteral(" AND IDUNIDAD_EQUIV=") + unidad
                                + QStringLiteral(" AND PARATODOS=1) GROUP BY IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE"),
                            rs);
        const QString equivalencias = QStringLiteral("S_TA_EQUIV");
        // If the query failed, the recordset is closed and the loop writes nothing.
        for (; rs.State() != ado::adStateClosed && !rs.EOF_(); rs.MoveNext()) {
            const Variant de(gUtilidades().ValorATexto(rs.Fields("IDUNIDAD").Value()));
            const Variant a(gUtilidades().ValorATexto(rs.Fields("IDUNIDAD_EQUIV").Value()));
            // Each pair is deleted for this article before it is inserted, so the article ends
            // with exactly one row per pair even if it already had one.
            agregar(SentenciaSQL::Borrar(equivalencias)
                        .dondeTexto(QStringLiteral("idarticulo"), Variant(codigo25))
                        .dondeTexto(QStringLiteral("idunidad"), de)
                        .dondeTexto(QStringLiteral("IDUNIDAD_EQUIV"), a));
            agregar(SentenciaSQL::Insertar(equivalencias)
                        .texto(QStringLiteral("IdArticulo"), Variant(codigo25))
                        .texto(QStringLiteral("IdUnidad"), de)
                        .texto(QStringLiteral("IDUNIDAD_EQUIV"), a)
                        .numero(QStringLiteral("Coeficiente"),
                                Variant(gUtilidades().ValorATexto(rs.Fields("COEFICIENTE").Value())))
                        .numero(QStringLiteral("PARATODOS"), Variant(1)));
        }
        m_db.CierraRecordset(rs);
    }

    // The script runs inside the save's transaction; a refusal rolls the whole
    // save back, and the box it shows is held back as the save's refusal.
    const auto correr = [&](const QStringList& guion) {
        bool fallo = false;
        long nativo = 0;
        QString lote, mensaje;
        // The script runs on the save's connection; fallo and mensaje report a refused statement.
        ModGlobal::GActualizarDatoScript(m_db, guion, fallo, nativo, false, false, lote, mensaje, true);
        // Held-back boxes are checked before fallo. A box held back during the script becomes the
        // save's refusal ahead of the script's own message.
        SinCajasRetenidas();
        if (fallo)
            throw Rechazo(mensaje, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso al Operador!"));
    };
    correr(lineas);

    // A new article's sale-list row, when the list has none for it yet.
    if (d.ArticuloNuevo && !idListaPrecio.trimmed().isEmpty()) {
        const QString lista = Alinear4(idListaPrecio);
        // For a new article the row is looked up only after the script has run. If the script's
        // statements left a row for this list and article, it is not inserted a second time.
        if (!filaLista(lista)) {
            SentenciaSQL fila = nuevaFila(lista);
            fila.texto(QStringLiteral("IDMONEDA"), Variant(QStringLiteral("   1")))
                .texto(QStringLiteral("TIPOLISTA"), Variant(tipoLista))
                .numero(QStringLiteral("DESDETRIGGER"), Variant(0));
            datosArticulo(fila);
            correr({fila.sql(m_db)});
        }
    }

    // The automatic bar code is the row's own number.
    if (Cfg(QStringLiteral("CodigoBarraAutomatico")).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0) {
        // The bar code becomes the row's ID, right-aligned to 25. If the row cannot be read, no
        // bar code is written.
        if (const auto id = Valor(QStringLiteral("SELECT ID FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Texto(codigo25)))
            Ejecutar(SentenciaSQL::Actualizar(QStringLiteral("V_MA_ARTICULOS"))
                         .numero(QStringLiteral("DesdeTrigger"), Variant(1))
                         .texto(QStringLiteral("CodigoBarra"), Variant(Alinear25(gUtilidades().ValorATexto(*id))))
                         .dondeTexto(QStringLiteral("IDARTICULO"), Variant(codigo25)));
    }
}

void GrabacionArticulo::DespuesDeGrabar(DatosArticulo& d, ResultadoGrabacion& r)
{
    const QString codigo = d.IdArticulo.trimmed();
    const QString codigo25 = Alinear25(codigo);
    // A picture is handled only when the screen marks one and the code is accepted for picture
    // file names.
    if (d.HayImagen && CodigoSirveParaImagen(codigo)) {
        QString carpeta = d.CarpetaImagenes;
        const QString ruta = d.RutaImagen.trimmed();
        try {
            if (!ruta.isEmpty()) {
                QString guardado;
                // When the thumbnails are generated, the Imagen column is set to NULL and
                // RutaImagen takes the path the service returns. This statement is outside the
                // committed transaction.
                if (m_servicios.generarMiniaturas(carpeta, ruta, codigo, 0, guardado, true))
                    Ejecutar(SentenciaSQL::Actualizar(QStringLiteral("V_MA_ARTICULOS"))
                                 .literal(QStringLiteral("Imagen"), QStringLiteral("NULL"))
                                 .numero(QStringLiteral("DesdeTrigger"), Variant(1))
                                 .texto(QStringLiteral("RutaImagen"), Variant(guardado))
                                 .dondeTexto(QStringLiteral("IDARTICULO"), Variant(codigo25)));
            } else {
                // An empty path removes the stored pictures of this code.
                m_servicios.borrarImagenes(carpeta, codigo, 0);
            }
        } catch (const Rechazo& no) {
            r.rechazo = no; // the article is saved; only its picture columns were refused
        }
    }
    // Replication runs whether or not the picture step was refused, and gets the code quoted as a
    // literal.
    m_servicios.actualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2, QLatin1Char('\'') + codigo25 + QLatin1Char('\''));
}
