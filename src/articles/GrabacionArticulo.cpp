#include "GrabacionArticulo.h"
#include "CodigosArticulo.h"
#include "NumerosArticulo.h"
#include "ProgramaCompras.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "data/TransaccionGuardada.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QScopeGuard>

using namespace Articulos;

namespace {

const QString kAtencion = QStringLiteral("Atención");
const QString kNoSeGrabo = QStringLiteral("No se grabo el articulo.");

// The one box of a save that did not commit: what the save says or, when a module
// it called was refused meanwhile (its box held back), that module's reason as
// well. It always says that the article was not saved; a bare refusal of the
// database gets the save's own box.
Rechazo rechazoDeLaGrabacion(const std::optional<Rechazo>& propio, const std::optional<Rechazo>& retenido)
{
    Rechazo r = propio ? *propio : *retenido;
    if (propio && retenido && !propio->texto.contains(retenido->texto)) {
        const QString motivo = QStringLiteral("Motivo: ") + retenido->texto.trimmed();
        const qsizetype fin = r.texto.lastIndexOf(kNoSeGrabo);
        r.texto = fin < 0 ? r.texto + QStringLiteral("\r\n") + motivo
                          : r.texto.left(fin) + motivo + QStringLiteral("\r\n") + r.texto.mid(fin);
    }
    if (!r.texto.contains(kNoSeGrabo))
        r.texto += QStringLiteral("\r\n") + kNoSeGrabo;
    if ((r.estilo & (ui::vbCritical | ui::vbQuestion | ui::vbInformation)) == 0) {
        r.estilo |= ui::vbCritical;
        r.titulo = kAtencion;
    }
    return r;
}

} // namespace

void QuitarComillas(DatosArticulo& d)
{
    for (QString* t : {&d.IdArticulo, &d.Descripcion, &d.Precio, &d.IdUnidad, &d.IdRubro, &d.IdTipo, &d.IdFamilia,
                       &d.Costo, &d.Codigo, &d.TasaIVA, &d.Utl_P1, &d.CodigoArtProveedor, &d.CuentaProveedor,
                       &d.RutaImagen, &d.DescRubro, &d.DescTipo, &d.DescUnidad})
        t->remove(QLatin1Char('\''));
}

GrabacionArticulo::GrabacionArticulo(DB_Dll& db, LectorCfg cfg, ServiciosArticulo servicios)
    : EsCompras(EsProgramaCompras()), m_db(db), m_cfg(std::move(cfg)), m_servicios(std::move(servicios))
{
}

// ---- Statement helpers ------------------------------------------------------------------

QString GrabacionArticulo::Cfg(const QString& clave) const
{
    return m_cfg ? m_cfg(clave) : QString();
}

QString GrabacionArticulo::Texto(const QString& valor) const
{
    return m_db.SQLValue(Variant(valor), QStringLiteral("'"));
}

void GrabacionArticulo::Ejecutar(const SentenciaSQL& sentencia)
{
    m_db.EjecutaConsultaSQL(sentencia.sql(m_db));
    Informar();
}

void GrabacionArticulo::Informar() const
{
    std::optional<Rechazo> no = RechazoDe(m_db, nullptr, Rechazo(QString(), ui::vbOKOnly, NombreEjecutable()));
    if (!no)
        return;
    m_db.gCnn.Errors().Clear();
    throw *std::move(no);
}

void GrabacionArticulo::SinCajasRetenidas() const
{
    if (m_cajas && m_cajas->Primera())
        throw *m_cajas->Primera();
}

std::optional<Rechazo> GrabacionArticulo::EnTransaccion(const std::function<bool()>& cuerpo)
{
    m_cajas.emplace();
    const auto soltar = qScopeGuard([this] { m_cajas.reset(); });
    try {
        TransaccionGuardada transaccion(m_db);
        if (!transaccion.Iniciar())
            Informar(); // the lock not had within the connection's time-out
        const bool confirmar = cuerpo();
        SinCajasRetenidas();
        if (!confirmar)
            return std::nullopt; // the guard rolls it back
        transaccion.Confirmar();
        Informar(); // a refused commit
    } catch (const Rechazo& no) {
        // The guard has rolled the save back: its refusal, with the reason a box
        // held back meanwhile gave.
        return rechazoDeLaGrabacion(no, m_cajas->Primera());
    } catch (const std::exception&) {
        if (m_cajas->Primera())
            return rechazoDeLaGrabacion(std::nullopt, m_cajas->Primera());
        throw;
    }
    return std::nullopt;
}

std::optional<Variant> GrabacionArticulo::Valor(const QString& sql) const
{
    ado::Recordset rs;
    m_db.AbrirRecordset(sql, rs);
    if (rs.State() == ado::adStateClosed)
        throw RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."),
                           QStringLiteral("GrabacionArticulo"));
    std::optional<Variant> v;
    if (!rs.EOF_() && !rs.Fields(0).Value().isNull())
        v = rs.Fields(0).Value();
    m_db.CierraRecordset(rs);
    return v;
}

std::optional<Rechazo> GrabacionArticulo::LeerClases(Clases& c, bool& esRetail) const
{
    esRetail = Cfg(QStringLiteral("RETAIL")).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    c.venta = Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    if (c.venta.isEmpty())
        c.venta = QStringLiteral("1");
    c.proveedor.clear();
    if (esRetail) {
        c.proveedor = Cfg(QStringLiteral("ClasePrecioListaProv")).trimmed();
        if (c.proveedor.isEmpty())
            c.proveedor = QStringLiteral("1");
    }
    for (const auto& [clave, valor] : {std::pair{QStringLiteral("ClasePrecioVenta"), c.venta},
                                       std::pair{QStringLiteral("ClasePrecioListaProv"), c.proveedor}}) {
        if (!valor.isEmpty() && !ClaseDePrecioValida(valor))
            return Rechazo(QStringLiteral("La configuracion ") + clave + QStringLiteral(" (\"") + valor
                               + QStringLiteral("\") debe ser una clase de precio de uno o dos digitos.\r\n"
                                                "No se grabo el articulo."),
                           ui::vbCritical, kAtencion);
    }
    if (esRetail && c.proveedor == c.venta)
        return Rechazo(QStringLiteral("La clase de precio del proveedor (ClasePrecioListaProv = ") + c.proveedor
                           + QStringLiteral(") es igual a la clase de precio de venta (ClasePrecioVenta = ") + c.venta
                           + QStringLiteral(").\r\nNo se grabo el articulo."),
                       ui::vbCritical, kAtencion);
    return std::nullopt;
}

ResultadoGrabacion GrabacionArticulo::Grabar(DatosArticulo& d,
                                             const std::function<void(const Clases&, bool, ResultadoGrabacion&)>& grabar)
{
    ResultadoGrabacion r;
    ui::ReentryGuard guardia(m_grabando);
    if (!guardia.entered()) {
        r.EnCurso = true;
        return r;
    }
    // The typed numbers as typed, before anything (quotes removed included)
    // could turn a text that is none into a number.
    if (std::optional<Rechazo> no = NumerosNoValidos(d)) {
        r.HayError = true;
        r.rechazo = std::move(no);
        return r;
    }
    QuitarComillas(d);
    Clases c;
    bool esRetail = false;
    if (std::optional<Rechazo> no = LeerClases(c, esRetail)) {
        r.HayError = true;
        r.rechazo = std::move(no);
        return r;
    }
    grabar(c, esRetail, r);
    return r;
}

// ---- Creation ------------------------------------------------------------------------------

ResultadoGrabacion GrabacionArticulo::AltaArticulos(DatosArticulo& d)
{
    return Grabar(d, [&](const Clases& c, bool esRetail, ResultadoGrabacion& r) { Alta(d, c, esRetail, r); });
}

void GrabacionArticulo::Alta(DatosArticulo& d, const Clases& c, bool esRetail, ResultadoGrabacion& r)
{
    bool terminado = false;
    const std::vector<Step> pasos = {[&] {
        r = ResultadoGrabacion{};
        const QString barra = d.Codigo.trimmed();
        const QString descripcion = d.Descripcion.trimmed();
        // An article that exists already is updated instead.
        if (!barra.isEmpty()) {
            if (const auto id = Valor(QStringLiteral("SELECT TOP 1 IDARTICULO FROM V_MA_ARTICULOS WHERE "
                                                     "LTRIM(RTRIM(CodigoBarra)) = ")
                                      + Texto(barra))) {
                d.ArticuloNuevo = false;
                d.ArticuloExiste = true;
                d.IdArticulo = id->toString().trimmed();
                Actualizar(d, c, esRetail, r);
                terminado = true;
                return;
            }
        } else if (!descripcion.isEmpty()) {
            if (const auto id = Valor(QStringLiteral("SELECT TOP 1 IDARTICULO FROM V_MA_ARTICULOS WHERE "
                                                     "LTRIM(RTRIM(Descripcion)) = ")
                                      + Texto(descripcion))) {
                const QString codigo = id->toString().trimmed();
                const int respuesta = ui::MsgBox(QStringLiteral("Ya existe el articulo ") + codigo
                                                     + QStringLiteral(" con la descripcion \"") + descripcion
                                                     + QStringLiteral("\".\r\n¿Desea actualizar ese articulo?"),
                                                 ui::vbYesNo + ui::vbQuestion, kAtencion);
                if (respuesta != ui::vbYes) {
                    r.HayError = true;
                    terminado = true;
                    return;
                }
                d.ArticuloNuevo = false;
                d.ArticuloExiste = true;
                d.IdArticulo = codigo;
                Actualizar(d, c, esRetail, r);
                terminado = true;
                return;
            }
            d.ArticuloNuevo = true;
            d.ArticuloExiste = false;
        }
        r = Crear(d, c, esRetail);
        terminado = true;
    }};
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("AltaArticulos")), pasos);
    if (!terminado)
        r.HayError = true;
}

ResultadoGrabacion GrabacionArticulo::Crear(DatosArticulo& d, const Clases& c, bool esRetail)
{
    ResultadoGrabacion r;
    const Renombres renombres = DescripcionesCambiadas(d);
    // The code is searched inside the save's transaction, so the search and the
    // insert are one unit. On the embedded engine BEGIN takes the write lock: a
    // second station creating an article waits for this one's commit and then
    // finds the next code. A server keeps no such lock while the code is searched,
    // so another station may still take it before the insert (its row found by
    // the check, or its duplicate key refusing the insert): the attempt is rolled
    // back and the search runs again, silently, a bounded number of times.
    // Every box comes after the rollback, never while the lock is held.
    for (int intento = 1;; ++intento) {
        const bool reintentable = intento < kIntentosCodigoNuevo;
        bool tomado = false;
        QString codigo25;
        r.rechazo = EnTransaccion([&] {
            codigo25 = BuscarNuevoCodigo(d);
            const bool existe = m_servicios.existeArticulo(codigo25);
            SinCajasRetenidas(); // the check itself failed: its error is the refusal
            if (existe) {
                // Taken as an article code since the search: another station's new article.
                tomado = reintentable && CodigoTomado(codigo25);
                if (tomado)
                    return false;
                throw Rechazo(QStringLiteral("Error al obtener el nuevo codigo ") + codigo25
                                  + QStringLiteral("\r\nNo se pudo dar de alta automaticamente"),
                              ui::vbCritical, kAtencion);
            }
            Clasificacion(d, false, renombres);
            tomado = !InsertarArticulo(d, c, esRetail, codigo25, reintentable);
            if (tomado)
                return false;
            if (d.Pesable != 0 && d.Codigo.trimmed().isEmpty()) {
                d.Codigo = CodigoBalanza(codigo25, d.LongitudCodigo);
                Ejecutar(SentenciaSQL::Actualizar(QStringLiteral("V_MA_ARTICULOS"))
                             .numero(QStringLiteral("DesdeTrigger"), Variant(1))
                             .texto(QStringLiteral("CodigoBarra"), Variant(Alinear25(d.Codigo)))
                             .dondeTexto(QStringLiteral("IDARTICULO"), Variant(codigo25)));
            }
            ListaPrecios(d, c, codigo25);
            return true;
        });
        if (r.rechazo) {
            r.HayError = true;
            return r;
        }
        if (tomado)
            continue; // rolled back: search anew
        r.CodArtNuevo = codigo25;
        DespuesDeGrabar(d, r);
        return r;
    }
}

bool GrabacionArticulo::InsertarArticulo(DatosArticulo& d, const Clases& c, bool esRetail, const QString& codigo25,
                                         bool reintentable)
{
    const QDateTime fecha = ModGlobal::FechaServidor();
    SentenciaSQL insercion = SentenciaSQL::Insertar(QStringLiteral("V_MA_ARTICULOS"));
    insercion.texto(QStringLiteral("IdArticulo"), Variant(codigo25))
        .numero(QStringLiteral("DesdeTrigger"), Variant(0))
        .texto(QStringLiteral("CodigoBarra"), Variant(Alinear25(d.Codigo)))
        .texto(QStringLiteral("Descripcion"), Variant(d.Descripcion.trimmed()))
        .texto(QStringLiteral("IdUnidad"), Variant(Alinear4(d.IdUnidad)))
        .numero(QStringLiteral("UsaSerie"), Variant(0))
        .numero(QStringLiteral("UsaLote"), Variant(0))
        .numero(QStringLiteral("Exento"), Variant(d.Exento != 0 ? 1 : 0))
        .numero(QStringLiteral("Suspendido"), Variant(0))
        .numero(QStringLiteral("Pesable"), Variant(d.Pesable != 0 ? 1 : 0))
        .texto(QStringLiteral("idTipo"), Variant(Alinear4(d.IdTipo)))
        .texto(QStringLiteral("idRubro"), Variant(Alinear4(d.IdRubro)))
        .fecha(QStringLiteral("fhultimocosto"), fecha)
        .fecha(QStringLiteral("fhalta"), fecha)
        .numero(QStringLiteral("Costo"), Variant(d.Costo))
        .numero(QStringLiteral("precio") + c.venta, Variant(d.Precio));
    if (esRetail)
        insercion.numero(QStringLiteral("precio") + c.proveedor, Variant(d.Costo.trimmed()));
    insercion.texto(QStringLiteral("CuentaProveedor"), Variant(d.CuentaProveedor.trimmed()))
        .texto(QStringLiteral("CodigoArtProveedor"), Variant(Alinear25(d.CodigoArtProveedor)))
        .texto(QStringLiteral("RutaImagen"), Variant(d.RutaImagen.trimmed()));
    m_db.EjecutaConsultaSQL(insercion.sql(m_db));
    if (reintentable && ClaveDuplicada(m_db)) {
        m_db.gCnn.Errors().Clear();
        return false;
    }
    Informar();
    return true;
}
