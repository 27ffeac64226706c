#include "GrabacionArticulo.h"
#include "CodigosArticulo.h"
#include "ProgramaCompras.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/TransaccionGuardada.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "platform/runtime/TextoSinMayusculas.h"

using namespace Articulos;

namespace {

const QString kAtencion = QStringLiteral("Atención");

// A price class names price columns, so it may only be one or two digits.
bool ClaseValida(const QString& clase)
{
    return (clase.size() == 1 || clase.size() == 2) && EsCodigoNumerico(clase);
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

QString GrabacionArticulo::Numero(const QString& valor) const
{
    return m_db.SQLValue(Variant(valor), QStringLiteral("@"));
}

void GrabacionArticulo::Ejecutar(const QString& sql)
{
    m_db.EjecutaConsultaSQL(sql);
    Informar();
}

void GrabacionArticulo::Informar()
{
    ado::Errors& errores = m_db.gCnn.Errors();
    if (errores.Count() == 0)
        return;
    const QString descripcion = errores[0].Description();
    errores.Clear();
    throw Fallo{descripcion, ui::vbOKOnly, NombreEjecutable()};
}

void GrabacionArticulo::Mostrar(const Fallo& f)
{
    if (!f.mensaje.isEmpty())
        ui::MsgBox(f.mensaje, f.estilo, f.titulo);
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

bool GrabacionArticulo::LeerClases(Clases& c, bool& esRetail)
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
        if (!valor.isEmpty() && !ClaseValida(valor)) {
            ui::MsgBox(QStringLiteral("La configuracion ") + clave + QStringLiteral(" (\"") + valor
                           + QStringLiteral("\") debe ser una clase de precio de uno o dos digitos.\r\n"
                                            "No se grabo el articulo."),
                       ui::vbCritical, kAtencion);
            return false;
        }
    }
    if (esRetail && c.proveedor == c.venta) {
        ui::MsgBox(QStringLiteral("La clase de precio del proveedor (ClasePrecioListaProv = ") + c.proveedor
                       + QStringLiteral(") es igual a la clase de precio de venta (ClasePrecioVenta = ") + c.venta
                       + QStringLiteral(").\r\nNo se grabo el articulo."),
                   ui::vbCritical, kAtencion);
        return false;
    }
    return true;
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
    QuitarComillas(d);
    Clases c;
    bool esRetail = false;
    if (!LeerClases(c, esRetail)) {
        r.HayError = true;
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
        try {
            TransaccionGuardada transaccion(m_db);
            transaccion.Iniciar();
            Informar(); // the lock not had within the connection's time-out
            const QString codigo25 = BuscarNuevoCodigo(d);
            if (m_servicios.existeArticulo(codigo25)) {
                // Taken as an article code since the search: another station's new article.
                if (reintentable && CodigoTomado(codigo25))
                    continue; // the guard rolls the attempt back
                throw Fallo{QStringLiteral("Error al obtener el nuevo codigo ") + codigo25
                                + QStringLiteral("\r\nNo se pudo dar de alta automaticamente"),
                            ui::vbCritical, kAtencion};
            }
            Clasificacion(d, false);
            if (!InsertarArticulo(d, c, esRetail, codigo25, reintentable))
                continue; // the guard rolls the attempt back
            if (d.Pesable != 0 && d.Codigo.trimmed().isEmpty()) {
                d.Codigo = CodigoBalanza(codigo25, d.LongitudCodigo);
                Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET DesdeTrigger = 1, CodigoBarra = ")
                         + Texto(Alinear25(d.Codigo)) + QStringLiteral(" WHERE IDARTICULO = ") + Texto(codigo25));
            }
            ListaPrecios(d, c, codigo25);
            transaccion.Confirmar();
            Informar(); // a refused commit
            r.CodArtNuevo = codigo25;
        } catch (const Fallo& f) {
            Mostrar(f); // the guard has rolled the save back
            r.HayError = true;
            return r;
        }
        DespuesDeGrabar(d);
        return r;
    }
}

bool GrabacionArticulo::InsertarArticulo(DatosArticulo& d, const Clases& c, bool esRetail, const QString& codigo25,
                                         bool reintentable)
{
    const QString fecha = m_db.SQLFecha(ModGlobal::FechaServidor());
    QString columnas = QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo,DesdeTrigger,CodigoBarra,Descripcion,IdUnidad,"
                                      "UsaSerie,UsaLote,Exento,Suspendido,Pesable,idTipo,idRubro, fhultimocosto, fhalta, "
                                      "Costo, precio")
                       + c.venta;
    QString valores = Texto(codigo25) + QStringLiteral(",0,") + Texto(Alinear25(d.Codigo)) + QLatin1Char(',')
                      + Texto(d.Descripcion.trimmed()) + QLatin1Char(',') + Texto(Alinear4(d.IdUnidad))
                      + QStringLiteral(",0,0,") + (d.Exento != 0 ? QStringLiteral("1") : QStringLiteral("0"))
                      + QStringLiteral(",0,") + (d.Pesable != 0 ? QStringLiteral("1") : QStringLiteral("0"))
                      + QLatin1Char(',') + Texto(Alinear4(d.IdTipo)) + QLatin1Char(',') + Texto(Alinear4(d.IdRubro))
                      + QLatin1Char(',') + fecha + QLatin1Char(',') + fecha + QLatin1Char(',') + Numero(d.Costo)
                      + QLatin1Char(',') + Numero(d.Precio);
    if (esRetail) {
        columnas += QStringLiteral(", precio") + c.proveedor;
        valores += QLatin1Char(',') + Numero(d.Costo.trimmed());
    }
    columnas += QStringLiteral(", CuentaProveedor, CodigoArtProveedor,RutaImagen) VALUES (");
    valores += QLatin1Char(',') + Texto(d.CuentaProveedor.trimmed()) + QLatin1Char(',')
               + Texto(Alinear25(d.CodigoArtProveedor)) + QLatin1Char(',') + Texto(d.RutaImagen.trimmed())
               + QLatin1Char(')');
    m_db.EjecutaConsultaSQL(columnas + valores);
    ado::Errors& errores = m_db.gCnn.Errors();
    if (reintentable && errores.Count() > 0 && errores[0].NativeError() == 2627) {
        errores.Clear();
        return false;
    }
    Informar();
    return true;
}
