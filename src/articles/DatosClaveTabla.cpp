/*
 * Maps a replicated table's name to the columns that identify one of its rows, in key order.
 * ClavesTabla drops one leading "@admin_", walks kReglas from the top and lets the first matching
 * rule decide. Coincide tells whether a rule fits the name, and Columnas builds that rule's column
 * list. DatosClaveTabla spreads the same list over eight output texts. A name that no rule
 * matches, an empty one included, has no key columns.
 */
#include "DatosClaveTabla.h"
#include <iterator>

namespace ModGruposEmp {

namespace {

// How a rule reads its `nombres` text. A Prefijo rule whose `claves` is empty gives an empty list,
// so a table under it has no key even though it matched and stopped the search.
enum class Tipo {
    Nombres,  // the name is one of `nombres`: the columns of `claves`
    Derivada, // the name is one of `nombres`: "ID" + the name from `desde` on, then `claves`
    Prefijo,  // the name begins with `nombres`: the columns of `claves` (none: no key)
};

// One row of the map. `desde` and `sinS` are read only by Derivada rules; Nombres and Prefijo rows
// leave them at their defaults.
struct Regla {
    Tipo tipo;
    const char* nombres; // "|"-separated names, or the prefix
    const char* claves;  // ","-separated columns
    int desde = 0;       // Derivada: first character of the name kept
    bool sinS = true;    // Derivada: one final "S" (either case) dropped
};

// Tried in this order; the first rule that matches decides. Names listed before a
// prefix row take precedence over that prefix's default.
const Regla kReglas[] = {
    {Tipo::Nombres, "V_TA_CategoriaArticulo", "IdCategoria"},
    {Tipo::Nombres, "s_ta_equiv", "IDARTICULO,IDUNIDAD,IDUNIDAD_EQUIV"},
    {Tipo::Nombres, "V_MA_ARTCATREL", "IDARTICULO,IDCATEGORIA"},
    {Tipo::Nombres, "V_TA_INTERODBC", "Proveedor"},
    {Tipo::Nombres, "AC_VENTASDIARIA|AC_VENTASMES", "UNEGOCIO,FECHA,IDARTICULO"},
    {Tipo::Nombres, "ta_cai", "cuenta,cai,vencimiento,tc,Sucursal,Letra"},
    {Tipo::Nombres, "V_TA_Cpte", "CODIGO,TALONARIO"},
    {Tipo::Nombres, "V_TA_PERCEPCION", "IDPERCEPCION"},
    {Tipo::Nombres, "V_TA_RETENCIONES", "IDRETENCION"},
    {Tipo::Nombres, "V_ta_PoliticaPrecios", "codigo"},
    {Tipo::Nombres, "V_TA_TarifaFlete", "IdTarifaFlete"},
    {Tipo::Nombres, "V_TA_UnidadNegocio", "Codigo"},
    {Tipo::Nombres, "V_TA_FAMILIAS", "IdFamilia"},
    {Tipo::Nombres, "V_TA_FAMILIAS_USUARIOS", "GrupoUser,IdFamilia"},
    // "V_TA_" names whose key is named after the table, three with fixed names.
    {Tipo::Nombres, "V_TA_CPRA_VTA", "IDCOND_CPRA_VTA"},
    {Tipo::Nombres, "V_TA_TipoArticulo", "IDTIPO"},
    {Tipo::Nombres, "V_TA_Cajas", "IDCajas"},
    {Tipo::Derivada,
     "V_TA_Bancos|V_TA_MotivoVta|V_TA_MotivoCpra|V_TA_Deposito|V_TA_Tecnicos|V_TA_Tareas|V_TA_Unidad|V_TA_Rubros|"
     "V_TA_MotivoStock|V_TA_CATEGORIA|V_TA_DESTINO|V_TA_ORIGEN",
     "", 5},
    {Tipo::Derivada,
     "P_TA_NIVELESTUDIO|P_TA_CONOCIMIENTOS|P_TA_Categorizacion|P_TA_CentroMedico|P_TA_FormasDePago|P_MA_Empresas|"
     "P_TA_ZONARESIDENCIA|P_TA_ObraSocial|P_TA_MotivoEgreso|P_TA_Grupos|P_TA_EstadoBusqueda|P_TA_IDIOMAS|P_TA_TITULOs|"
     "P_TA_ESTADOPOSTULANTE|P_TA_Parentesco|P_TA_EstadoCivil",
     "", 5},
    {Tipo::Derivada, "P_TA_Areas", "", 5, false},
    {Tipo::Nombres, "P_SINDICATOS", "IdSindicato"},
    {Tipo::Derivada, "P_TA_Funciones", "", 5, false},
    {Tipo::Nombres, "TA_TipoArticulo", "IDTIPO"},
    {Tipo::Derivada, "TA_Categoria|TA_Deposito|TA_MotivoStock|TA_Rubros", "", 3},
    {Tipo::Nombres, "P_MA_Clientes", "IDCLIENTE"},
    {Tipo::Nombres, "TA_Cpte", "CODIGO,DESCRIPCION"},
    {Tipo::Derivada, "V_MA_ARTICULOS", "", 5},
    {Tipo::Derivada, "MA_ARTICULOS", "DESCRIPCION", 3},
    {Tipo::Nombres, "MA_MODELOS", "TIPO_REG,NOMBRE,SECUENCIA"},
    {Tipo::Nombres, "MA_CHOFERES", "CODIGO,NOMBRES"},
    {Tipo::Nombres, "MA_DESTINATARIOS", "CODIGO,NOMBRE"},
    {Tipo::Nombres, "MA_VEHICULOS", "PATENTE,MODELO"},
    {Tipo::Nombres, "MA_CONTACTOS_CUENTAS", "IDCONTACTO,CUENTA"},
    {Tipo::Nombres, "MA_CONTACTOS", "IDCONTACTO"},
    {Tipo::Nombres, "MV_EJERCICIOS", "PERIODO"},
    {Tipo::Nombres, "TA_USUARIOS", "NOMBRE,GRUPO"},
    {Tipo::Nombres, "MV_APLICACION", "CUENTA,TC,SUCURSAL,NUMERO,LETRA,TCO_ORIGEN,IDCOMPROBANTE_ORIGEN,IDCOMPROBANTE_PRINT"},
    {Tipo::Nombres, "MV_ASIENTOS", "CUENTA,SECUENCIA,TC,SUCURSAL,NUMERO,LETRA,[NUMERO ASIENTO],MES_OPERATIVO"},
    {Tipo::Nombres, "MV_ASIENTOSCCOSTO", "PERIODO,MES_OPERATIVO,[NUMERO ASIENTO],CUENTA,SECUENCIA,CCOSTO,TIPO_REG"},
    {Tipo::Nombres, "MA_CUENTASCCOSTO", "CODIGO,CCOSTO"},
    {Tipo::Nombres, "MA_CUENTASCCOSTO_UNEG", "CODIGO,CCOSTO,UNEGOCIO"},
    {Tipo::Nombres, "MA_CUENTAS_CCDIST", "ID"},
    {Tipo::Nombres, "TA_REPORTES", "NOMBRE"},
    // Other "TA_" tables: CODIGO unless named here.
    {Tipo::Nombres, "ta_configuracion", "Clave"},
    {Tipo::Nombres, "ta_cotizacion", "FECHA_HORA"},
    {Tipo::Nombres, "ta_config_form", "Formulario,Usuario,TipoObjeto,Nombre"},
    {Tipo::Nombres, "TA_CONFIG_IMP_CPTE", "tc,letra,usuario"},
    {Tipo::Nombres, "TA_LOGOS", "IDLOGO"},
    {Tipo::Nombres, "ta_cuentasiva", "CFI_IVARI"},
    {Tipo::Nombres, "ta_menu", "Menu,Clave"},
    {Tipo::Nombres, "TA_RANGOS_DATOS_ADIC", "DESCRIPCION"},
    {Tipo::Nombres, "TA_TAREAS", "USUARIO,SISTEMA,TAREA"},
    {Tipo::Nombres, "TA_VISTAS", "Nombre,Campo,TipoVista"},
    {Tipo::Nombres, "TA_MONEDAS_BILLETE", "CUENTA,DENOMINACION"},
    {Tipo::Prefijo, "TA_", "CODIGO"},
    // Other "MA_" tables, by their first six characters.
    {Tipo::Prefijo, "MA_PRO", "Codigo,Razon_Social"},
    {Tipo::Prefijo, "MA_VEN", "Codigo,Razon_Social"},
    {Tipo::Prefijo, "MA_TRA", "Codigo,Razon_Social"},
    {Tipo::Prefijo, "MA_AGE", "Codigo,Razon_Social"},
    {Tipo::Prefijo, "MA_CLI", "Codigo,Codigo_sucursal"},
    {Tipo::Prefijo, "MA_CON", "id"},
    {Tipo::Nombres, "MA_CUENTAS_USUARIOS", "GrupoUser,Cuenta"},
    {Tipo::Nombres, "MA_CUENTAS", "codigo"},
    {Tipo::Nombres, "MA_CUENTASSUC", "CODIGO,SUCURSAL"},
    {Tipo::Nombres, "MA_CUENTAS_AUTOCPTES", "CUENTA,SUCURSALCUENTA"},
    {Tipo::Nombres, "MA_CUENTAS_SALDOS", "CUENTA,IDVENDEDOR"},
    {Tipo::Prefijo, "MA_CUE", "CODIGO"},
    {Tipo::Prefijo, "MA_EST", "ID"},
    {Tipo::Nombres, "MA_ClavePIN", "CUENTA,MOTIVO,FECHASOLICITUD"},
    {Tipo::Nombres, "MA_SUBDIARIOSCOMPROBANTES", "SUBDIARIO,TC"},
    {Tipo::Nombres, "MA_CALENDARIO", "FECHA"},
    {Tipo::Nombres, "MA_CASH_CONTROL|MA_CASH-DETALLE|MA_CASH_PROYECTADO|MA_CASH_CTAS_PRINCIPALES", "ID"},
    {Tipo::Nombres, "MA_CASH-GRUPO", "CODIGO_CASH"},
    {Tipo::Prefijo, "MA_", "Codigo"},
    {Tipo::Prefijo, "[MA_CA", "Codigo,nombre"},
    {Tipo::Prefijo, "[MA", ""},
    {Tipo::Prefijo, "MV_PRO", "ID,ASUNTO"},
    {Tipo::Prefijo, "MV_AGE", "ID"},
    {Tipo::Prefijo, "MV_", ""},
    {Tipo::Nombres, "v_ta_input_compras", "IdMotivoCpra,CondIva"},
    {Tipo::Nombres, "v_ta_input_ventas", "IdMotivoVta,CondIva"},
    {Tipo::Nombres, "v_ta_colores", "Color"},
    {Tipo::Nombres, "v_ta_ctrl_chequeras", "idbanco,Serie,Talonario"},
    {Tipo::Nombres, "v_ta_cuentascomision", "id"},
    {Tipo::Nombres, "v_ta_interfaces", "nombre"},
    {Tipo::Nombres, "V_TA_Interfaces_Detalle", "INTERFACE,NOMBRE_CAMPO"},
    {Tipo::Nombres, "V_TA_Interfaces_asignacionCampos", "INTERFACE,CAMPO_ORIGEN,CAMPO_TABLA,TABLA_ORIGEN,CAMPO"},
    {Tipo::Nombres, "V_TA_Interfaces_EquiSueldo", "TIPO,SECUENCIA"},
    {Tipo::Nombres, "V_TA_Interfaces_Equivalencia", "INTERFACE,CAMPO_ORIGEN,CAMPO"},
    {Tipo::Nombres, "V_TA_INTERFACES_FILTROS", "NOMBRE_INTERFACE,CAMPO"},
    {Tipo::Nombres, "v_ta_vendedores|v_ta_vendedorescm", "idvendedor"},
    {Tipo::Nombres, "P_MA_FAMILIAR", "IDEMPRESA,LEGAJO,APELLIDO,NOMBRE"},
    {Tipo::Nombres, "P_MA_LEGAJOS", "IDEMPRESA,LEGAJO"},
    {Tipo::Nombres, "V_MA_INSUMOS", "IDARTICULO,IDARTICULOINSUMO"},
    {Tipo::Nombres, "V_MA_PRECIOS", "IDLISTA,TipoLista,IDARTICULO"},
    {Tipo::Nombres, "V_MA_PRECIOSCAB", "IDLISTA,TIPOLISTA"},
    {Tipo::Nombres, "V_MV_STATUS", "TC,IDCOMPROBANTE,IDTAREA,FECHAHORA"},
    {Tipo::Nombres, "V_MV_CPTE", "TC,IDCOMPROBANTE,IDCOMPLEMENTO"},
    {Tipo::Nombres, "V_MV_CPTE_ELECTRONICOS", "TC,IDCOMPROBANTE,IDREQUERIMIENTO"},
    {Tipo::Nombres, "V_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA"},
    {Tipo::Nombres, "V_MV_CPTEACCIONES", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO_ACCION,FECHAHORA,SYSTEMUSER"},
    {Tipo::Nombres, "V_MV_CPTEDOC", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,DOCUMENTO"},
    {Tipo::Nombres, "V_MV_CPTEENCOMISION", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,IMPORTE"},
    {Tipo::Nombres, "V_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,SECUENCIA"},
    {Tipo::Nombres, "V_MV_CPTETAREAS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDTAREA,SECUENCIA"},
    {Tipo::Nombres, "V_MV_CPTETERCEROS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,DETALLE"},
    {Tipo::Nombres, "C_MV_CPTE", "TC,IDCOMPROBANTE,CUENTA"},
    {Tipo::Nombres, "C_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,CUENTA,TIPO_OBS"},
    {Tipo::Nombres, "C_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,CUENTA,IDARTICULO,CANTIDAD"},
    {Tipo::Nombres, "C_MV_CPTETAREAS", "TC,IDCOMPROBANTE,CUENTA,IDTAREA,HORAS"},
    {Tipo::Nombres, "P_MV_CTROLHORARIOS", "IDEMPRESA,LEGAJO,FECHAOPERATIVA"},
    {Tipo::Nombres, "P_MV_LIQUIDACIONES", "EMPRESA,NRO_LiQ,LEGAJO,PRIORIDAD,CONCEPTO"},
    {Tipo::Nombres, "P_MV_LIQUIDACIONESCAB", "EMPRESA,NRO_LiQ,LEGAJO"},
    {Tipo::Nombres, "V_MV_COMANDA", "COMANDA,IDCOMPROBANTE,IDCOMPROBANTEG"},
    {Tipo::Nombres, "V_MV_PRECIOSHIS", "FECHAHORA,IDARTICULO,USUARIO"},
    {Tipo::Nombres, "V_MV_STOCK", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,IDARTICULO"},
};

// True when the table name fits the rule, ignoring letter case: for Prefijo it only has to begin
// with the text, otherwise it must equal one of the "|"-separated names in full.
bool Coincide(const Regla& r, const QString& tabla)
{
    const QString nombres = QString::fromLatin1(r.nombres);
    if (r.tipo == Tipo::Prefijo)
        return tabla.startsWith(nombres, Qt::CaseInsensitive);
    // A rule with a single name and no "|" splits into a one-element list, so both cases go
    // through the same loop.
    const QStringList lista = nombres.split(QLatin1Char('|'));
    for (const QString& n : lista)
        if (tabla.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Builds the rule's columns for this table: for Derivada, a column made from the name itself, then
// the fixed `claves` in order. For example, "MA_ARTICULOS" (desde 3) gives "ARTICULOS", then
// "ARTICULO" once the S is dropped, so the result is "IDARTICULO", "DESCRIPCION". "P_TA_Areas"
// (sinS false) keeps its S and gives "IDAreas".
QStringList Columnas(const Regla& r, const QString& tabla)
{
    QStringList claves;
    if (r.tipo == Tipo::Derivada) {
        // The letters come from the caller's name, not from the rule, so "v_ta_rubros" gives
        // "IDrubro" while "V_TA_Rubros" gives "IDRubro". Only one trailing S is dropped, in either
        // case.
        QString resto = tabla.mid(r.desde);
        if (r.sinS && resto.endsWith(QLatin1Char('S'), Qt::CaseInsensitive))
            resto.chop(1);
        claves << QStringLiteral("ID") + resto;
    }
    // An empty `claves` adds nothing, which leaves a Derivada rule with just its derived column.
    // Column texts such as "[NUMERO ASIENTO]" are returned exactly as written, brackets included.
    if (*r.claves)
        claves << QString::fromLatin1(r.claves).split(QLatin1Char(','));
    return claves;
}

} // namespace

// Returns the key columns for the name by taking the first rule that matches. Because of that
// order, a listed name that sits above a prefix row (for example "TA_USUARIOS" above "TA_") gets
// its own columns instead of the prefix's default.
QStringList ClavesTabla(const QString& Tabla)
{
    static const QString kAdmin = QStringLiteral("@admin_");
    QString tabla = Tabla;
    // Only one "@admin_" is removed, compared in any case. The bare prefix with nothing after it
    // leaves an empty name, and that matches no rule.
    if (tabla.startsWith(kAdmin, Qt::CaseInsensitive))
        tabla.remove(0, kAdmin.size());
    // The list is searched on every call and nothing is cached. Whatever rule matches first
    // decides, even when a later row would match more exactly.
    for (const Regla& r : kReglas)
        if (Coincide(r, tabla))
            return Columnas(r, tabla);
    // No rule matched, so the table has no key.
    return {};
}

// The same answer as ClavesTabla, given as eight separate texts for callers that want fixed slots.
void DatosClaveTabla(const QString& Tabla, QString& Campo1, QString& Campo2, QString& Campo3, QString& Campo4,
                     QString& Campo5, QString& Campo6, QString& Campo7, QString& Campo8)
{
    const QStringList claves = ClavesTabla(Tabla);
    QString* campos[] = {&Campo1, &Campo2, &Campo3, &Campo4, &Campo5, &Campo6, &Campo7, &Campo8};
    // Every output is written. Slots after the last key column become "", and any columns past the
    // eighth are not passed back through this form.
    for (int i = 0; i < int(std::size(campos)); ++i)
        *campos[i] = i < claves.size() ? claves[i] : QString();
}

} // namespace ModGruposEmp
