#include "CuentasClienteProveedor.h"
#include "data/TextoErrorBase.h"
#include "accounting/ast.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "data/TransaccionGuardada.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"

namespace {

const QString kVistaClientes = QStringLiteral("VT_CLIENTES");
const QString kVistaProveedores = QStringLiteral("VT_PROVEEDORES");
const QString kUnoEn4 = QStringLiteral("   1");
const QString kNoSeLeyo = QStringLiteral("No se pudieron leer las cuentas: la cuenta no se dio de alta.");

QString enCuatro(const QString& texto)
{
    return gUtilidades().AlinearDerecha(texto, Variant(4));
}

bool enBlanco(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

// A purchase default: trimmed, "" or "0" count as "1".
QString defectoCompra(const QString& valor)
{
    const QString v = valor.trimmed();
    return (v.isEmpty() || v == QLatin1String("0")) ? QStringLiteral("1") : v;
}

// Code length of the structure: the leading levels that have digits, stopping
// before the first empty level from the heading on (0 when the chapter or the
// sub-chapter is empty).
int largoCodigo()
{
    if (ast::gDigitosCapitulo == 0 || ast::gDigitosSubCapitulo == 0)
        return 0;
    if (ast::gDigitosRubro == 0)
        return ast::gPosSubCapitulo;
    if (ast::gDigitosSubRubro == 0)
        return ast::gPosRubro;
    if (ast::gDigitosCuenta == 0)
        return ast::gPosSubRubro;
    if (ast::gDigitosSubCuenta == 0)
        return ast::gPosCuenta;
    return ast::gPosSubCuenta;
}

} // namespace

AjustesDetalleCuenta AjustesDetalleCuenta::Leer()
{
    AjustesDetalleCuenta a;
    a.listaPrecios = ModGlobal::Cfg(QStringLiteral("DUVE_LISTAPR"));
    a.clasePrecio = ModGlobal::Cfg(QStringLiteral("ClaseDePrecioDefault"));
    a.motivoVentas = ModGlobal::Cfg(QStringLiteral("MotivoVentasDefault"));
    a.condicionVenta = ModGlobal::Cfg(QStringLiteral("CondicionVentaDefault"));
    a.motivoCompras = ModGlobal::Cfg(QStringLiteral("MotivoComprasDefault"));
    a.condicionCompra = ModGlobal::Cfg(QStringLiteral("CondicionCompraDefault"));
    return a;
}

CuentasClienteProveedor::CuentasClienteProveedor(DB_Dll& db, QString tituloClientes, QString tituloProveedores)
    : m_db(db), m_tituloClientes(std::move(tituloClientes)), m_tituloProveedores(std::move(tituloProveedores))
{
}

QString CuentasClienteProveedor::UltimoClienteProveedor(const QString& Titulo, bool EsProveedor)
{
    return siguienteCodigo(Titulo, EsProveedor, nullptr);
}

QString CuentasClienteProveedor::siguienteCodigo(const QString& Titulo, bool EsProveedor, int* largoEstructura)
{
    int largo = 0;
    QString maximo;
    QString resultado;
    const QString vista = EsProveedor ? kVistaProveedores : kVistaClientes;
    const int largoTitulo = Titulo.trimmed().size();
    const StepsOutcome fin = runSteps(
        ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("UltimoClienteProveedor")),
        {
            [&] {
                ast::CargaDigitosCuentas();
                ast::CargaPosicionesCuentas();
                largo = largoCodigo();
            },
            [&] {
                // Read under the write lock of the caller's transaction: on a server the
                // hints hold the range until the commit, so two stations never share a code.
                ado::Recordset rs;
                m_db.AbrirRecordset(QStringLiteral("SELECT MAX(CODIGO) AS CODIGO FROM ") + vista
                                        + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) WHERE CODIGO LIKE '")
                                        + DB_Dll::SQLLike(Titulo) + QStringLiteral("%' "),
                                    rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
                maximo = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("CODIGO")).Value()).trimmed();
                m_db.CierraRecordset(rs);
            },
            [&] {
                const int ancho = largo - largoTitulo;
                if (ancho < 0)
                    throw RuntimeError(ErrorEstandar::ArgumentoNoValido, QStringLiteral("UltimoClienteProveedor"));
                const double cola = Val(maximo.mid(largoTitulo));
                const QString numero = QString::number(static_cast<qint64>(cola) + 1);
                resultado = Titulo + (numero.size() < ancho ? numero.rightJustified(ancho, QLatin1Char('0')) : numero);
            },
        });
    if (!fin.completed)
        return QString();
    if (largoEstructura)
        *largoEstructura = largo;
    return resultado;
}

QString CuentasClienteProveedor::cuentaPorDocumento(const QString& vista, const QString& documento)
{
    // A blank tax id (or its dashed form "--") names no one.
    if (documento.isEmpty() || documento == QLatin1String("--"))
        return QString();
    ado::Recordset rs;
    if (!m_db.ExisteEnTabla(vista, documento, QStringLiteral("NUMERO_DOCUMENTO"), &rs, Variant(8), QString(), true))
        return QString();
    const QString codigo = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("Codigo")).Value());
    m_db.CierraRecordset(rs);
    return codigo;
}

std::vector<ColumnaDetalle> CuentasClienteProveedor::DetallesCliente(const QString& codigo, const DatosCuenta& d,
                                                                     bool automatico, const AjustesDetalleCuenta& a)
{
    const auto o = [](const QString& v, const QString& siBlanco) { return enBlanco(v) ? siBlanco : v; };
    return {
        {QStringLiteral("CODIGO"), codigo},
        {QStringLiteral("CONTACTO"), automatico ? QString() : d.FANTASIA},
        {QStringLiteral("IDCOND_CPRA_VTA"), enCuatro(a.condicionVenta)},
        {QStringLiteral("IdLISTA"), a.listaPrecios},
        {QStringLiteral("CLASE"), a.clasePrecio},
        {QStringLiteral("IDMOTIVOVTA"), enCuatro(a.motivoVentas)},
        {QStringLiteral("CALLE"), automatico ? QStringLiteral(".") : o(d.CALLE, QStringLiteral(".")).left(50)},
        {QStringLiteral("CPOSTAL"), automatico ? QStringLiteral("1") : o(d.CPOSTAL, QStringLiteral("1"))},
        {QStringLiteral("LOCALIDAD"), automatico ? QStringLiteral(".") : o(d.LOCALIDAD, QStringLiteral("."))},
        {QStringLiteral("PROVINCIA"), enBlanco(d.PROVINCIA) ? kUnoEn4 : enCuatro(d.PROVINCIA)},
        {QStringLiteral("PAIS"), kUnoEn4},
        {QStringLiteral("DOCUMENTO_TIPO"), automatico ? QStringLiteral("3") : o(d.DOCUMENTOTIPO, kUnoEn4)},
        {QStringLiteral("NUMERO_DOCUMENTO"), automatico ? QStringLiteral("99999999995") : d.NUMERO_DOCUMENTO},
        {QStringLiteral("IVA"), automatico ? QStringLiteral("3") : o(d.IVA, kUnoEn4)},
        {QStringLiteral("MAIL"), automatico ? QString() : d.MAIL},
        {QStringLiteral("FAX"), automatico ? QString() : d.FAX.trimmed()},
    };
}

std::vector<ColumnaDetalle> CuentasClienteProveedor::DetallesProveedor(const QString& codigo, const DatosCuenta& d,
                                                                       bool automatico, const AjustesDetalleCuenta& a)
{
    const auto o = [](const QString& v, const QString& siBlanco) { return enBlanco(v) ? siBlanco : v; };
    // Settled by mode first; then an exactly empty value takes its default.
    const auto vacio = [](const QString& v, const QString& siVacio) { return v.isEmpty() ? siVacio : v; };
    return {
        {QStringLiteral("CODIGO"), codigo},
        {QStringLiteral("CONTACTO"), vacio(automatico ? QString() : d.FANTASIA, QStringLiteral("."))},
        {QStringLiteral("IDCOND_CPRA_VTA"), enCuatro(defectoCompra(a.condicionCompra))},
        {QStringLiteral("IdLISTA"), QString()},
        {QStringLiteral("CLASE"), QString()},
        {QStringLiteral("IdMotivoCpra"), enCuatro(defectoCompra(a.motivoCompras))},
        {QStringLiteral("CALLE"), vacio(automatico ? QStringLiteral(".") : d.CALLE.left(50), QStringLiteral("."))},
        {QStringLiteral("CPOSTAL"), vacio(automatico ? QStringLiteral("1") : d.CPOSTAL, QStringLiteral("1"))},
        {QStringLiteral("LOCALIDAD"), vacio(automatico ? QStringLiteral(".") : d.LOCALIDAD, QStringLiteral("."))},
        {QStringLiteral("PROVINCIA"),
         vacio(automatico ? kUnoEn4 : (enBlanco(d.PROVINCIA) ? kUnoEn4 : enCuatro(d.PROVINCIA)), kUnoEn4)},
        {QStringLiteral("PAIS"), kUnoEn4},
        {QStringLiteral("DOCUMENTO_TIPO"), vacio(automatico ? kUnoEn4 : o(d.DOCUMENTOTIPO, kUnoEn4), kUnoEn4)},
        {QStringLiteral("NUMERO_DOCUMENTO"),
         vacio(automatico ? QStringLiteral("11111") : d.NUMERO_DOCUMENTO, QStringLiteral("111"))},
        {QStringLiteral("IVA"), vacio(automatico ? kUnoEn4 : o(d.IVA, kUnoEn4), kUnoEn4)},
        {QStringLiteral("FCC_Sin_OC"), QStringLiteral("1"), true},
        {QStringLiteral("FAX"), automatico ? QString() : d.FAX.trimmed()},
    };
}

ResultadoCuenta CuentasClienteProveedor::AgregarCliente(const DatosCuenta& datos, bool ConsFinal)
{
    return agregar(datos, ConsFinal, false);
}

ResultadoCuenta CuentasClienteProveedor::AgregarProveedor(const DatosCuenta& datos, bool ProveedoresVarios)
{
    return agregar(datos, ProveedoresVarios, true);
}

ResultadoCuenta CuentasClienteProveedor::agregar(const DatosCuenta& datos, bool automatico, bool proveedor)
{
    ResultadoCuenta r;
    const QString nombre = automatico ? (proveedor ? QStringLiteral("Proveedores Varios") : QStringLiteral("Consumidor Final"))
                                      : datos.CONTACTO;
    const QString vista = proveedor ? kVistaProveedores : kVistaClientes;
    const QString titulo = proveedor ? m_tituloProveedores : m_tituloClientes;
    const AjustesDetalleCuenta ajustes = AjustesDetalleCuenta::Leer();

    // Lookups, code, checks and both rows under one transaction, which holds the
    // database's write lock: the code read is the code written, and a refused
    // details row leaves no account behind.
    TransaccionGuardada transaccion(m_db);
    if (!transaccion.Iniciar()) {
        r.rechazo = RechazoDe(m_db, &transaccion);
        return r;
    }

    // A lookup that fails is never taken for "no such account": the account is
    // not made, and nothing of it stays.
    const auto noLeida = [&] { return LecturaFallida(m_db, &transaccion, Rechazo(kNoSeLeyo)); };
    const QString documento = datos.NUMERO_DOCUMENTO.trimmed();
    QString existente = cuentaPorDocumento(vista, documento);
    if ((r.rechazo = noLeida()))
        return r;
    if (existente.isEmpty()) {
        // The same number written the other way: without separators when it has
        // all thirteen characters, else with its two dashes.
        const QString otra = documento.size() == 13
                                 ? gUtilidades().QuitarCaracteres(documento, QStringLiteral("-"), QStringLiteral("/"),
                                                                  QStringLiteral("."))
                                 : documento.left(2) + QLatin1Char('-') + documento.mid(2, 8) + QLatin1Char('-')
                                       + documento.right(1);
        existente = cuentaPorDocumento(vista, documento.isEmpty() ? QString() : otra);
        if ((r.rechazo = noLeida()))
            return r;
    }
    if (!existente.isEmpty()) {
        r.codigo = existente;
        return r;
    }

    for (int intento = 0; intento < 2; ++intento) {
        int largo = 0;
        const QString codigo = siguienteCodigo(titulo, proveedor, &largo);
        if (codigo.isEmpty())
            return r;
        if (largo > 0 && codigo.size() > largo) {
            r.rechazo = Rechazo(QStringLiteral("La cuenta ") + codigo + QStringLiteral(" excede los ")
                                + QString::number(largo)
                                + QStringLiteral(" digitos de la estructura de cuentas: no se dio de alta"));
            return r;
        }
        const bool tomada = m_db.ExisteEnTabla(QStringLiteral("@Admin_MA_CUENTAS"), codigo, QStringLiteral("Codigo"));
        if ((r.rechazo = noLeida()))
            return r;
        if (tomada) {
            r.rechazo = Rechazo(QStringLiteral("La cuenta ") + codigo + QStringLiteral(" ya existe: no se dio de alta"));
            return r;
        }

        const QString cuenta = SentenciaSQL::Insertar(QStringLiteral("MA_CUENTAS"))
                                   .texto(QStringLiteral("CODIGO"), Variant(codigo))
                                   .numero(QStringLiteral("DV"), Variant(0))
                                   .texto(QStringLiteral("DESCRIPCION"), Variant(nombre))
                                   .numero(QStringLiteral("TITULO"), Variant(0))
                                   .numero(QStringLiteral("AJUSTE"), Variant(0))
                                   .numero(QStringLiteral("INDICE"), Variant(0))
                                   .numero(QStringLiteral("BLOQUEO"), Variant(0))
                                   .numero(QStringLiteral("LIBRO_IVA_COMPRAS"), Variant(0))
                                   .numero(QStringLiteral("LIBRO_IVA_VENTAS"), Variant(1))
                                   .numero(QStringLiteral("BIENES"), Variant(0))
                                   .numero(QStringLiteral("DADA_DE_BAJA"), Variant(0))
                                   .texto(QStringLiteral("TIPOVISTA"), Variant(proveedor ? QStringLiteral("PR") : QStringLiteral("CL")))
                                   .numero(QStringLiteral("CAJAYBANCO"), Variant(0))
                                   .sql(m_db);
        m_db.EjecutaConsultaSQL(cuenta);
        // A code taken meanwhile by a writer that ignores the lock: computed once more.
        if (intento == 0 && ClaveDuplicada(m_db))
            continue;
        r.rechazo = RechazoDe(m_db, &transaccion);
        if (r.rechazo)
            return r;

        const bool conDetalles = m_db.ExisteEnTabla(QStringLiteral("MA_CUENTASADIC"), codigo, QStringLiteral("Codigo"));
        if ((r.rechazo = noLeida()))
            return r;
        if (!conDetalles) {
            SentenciaSQL detalles = SentenciaSQL::Insertar(QStringLiteral("MA_CUENTASADIC"));
            for (const ColumnaDetalle& c : proveedor ? DetallesProveedor(codigo, datos, automatico, ajustes)
                                                     : DetallesCliente(codigo, datos, automatico, ajustes)) {
                if (c.numero)
                    detalles.numero(c.columna, Variant(c.valor.toInt()));
                else
                    detalles.texto(c.columna, Variant(c.valor));
            }
            m_db.EjecutaConsultaSQL(detalles.sql(m_db));
            r.rechazo = RechazoDe(m_db, &transaccion);
            if (r.rechazo)
                return r;
        }
        if (!transaccion.Confirmar()) {
            r.rechazo = Rechazo(PrimerError(m_db) ? TextoErrorBase(*PrimerError(m_db))
                                                  : QStringLiteral("No se pudo confirmar el alta de la cuenta"));
            return r;
        }
        r.codigo = codigo;
        r.creada = true;
        return r;
    }
    return r;
}
