/*
 * Maps a table's name to the fields a lookup on it shows and returns, then runs that lookup.
 * CamposDeTabla tries a static rule table, where the first matching rule wins, then falls back to
 * prefix rules, then applies one name override. ConsultaTabla writes that map into the caller's
 * strings. With the query-mask file present it hands Lib_ClsCons3 a lookup that uses a mask or
 * else a plain statement; otherwise it can run a plain select. In both cases it writes the chosen
 * code, and sometimes the extra value, back into the same strings.
 */
#include "Def_QConsulta.h"
#include "Lib_ClsCons3.h"
#include "startup/MascarasConsultas.h"
#include "platform/runtime/TextoSinMayusculas.h"
#include <QFileInfo>
#include <vector>

namespace Def_QConsulta {

namespace {

// A code derived from the table's name: "ID" + the name from position `desde`,
// without a final S unless the name is listed in `conS`.
struct Derivado {
    // Index where the derived code's suffix starts: five letters skip a prefix such as "V_TA_",
    // three skip "TA_".
    int desde = 0;
    bool quitaS = true;
};

// One row of the map. `nombres` match letter case ignored, and per-name entries in `descripciones`
// and `codigos` take precedence over `descripcion` and `codigo`. When `tablaNueva` is set, it
// replaces the table name in the result.
struct Regla {
    std::vector<const char*> nombres;
    const char* descripcion;
    const char* codigo; // nullptr: derived
    Derivado derivado;
    const char* extra;
    std::vector<std::pair<const char*, const char*>> descripciones = {}; // per-name description
    std::vector<std::pair<const char*, const char*>> codigos = {};       // per-name fixed code
    std::vector<const char*> conS = {};                                  // names that keep their final S
    const char* tablaNueva = nullptr;
};

const std::vector<Regla>& reglas()
{
    static const std::vector<Regla> r = {
        {{"vt_proveedores", "vt_clientes"}, "Razon_Social", "Codigo", {}, ""},
        {{"TA_COMPROBANTES", "V_TA_Cpte"}, "Descripcion", "Codigo", {}, "", {}, {}, {}, "VT_TA_Cpte"},
        {{"V_TA_PERCEPCION"}, "DESCRIPCION", "IDPERCEPCION", {}, ""},
        {{"V_TA_RETENCIONES"}, "DESCRIPCION", "IDRETENCION", {}, ""},
        {{"V_TA_UNIDADNEGOCIO"}, "DESCRIPCION", "CODIGO", {}, ""},
        {{"V_ta_PoliticaPrecios"}, "Descripcion", "codigo", {}, ""},
        {{"V_TA_CATEGORIAARTICULO"}, "DESCRIPCION", "idcategoria", {}, ""},
        {{"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
          "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CPRA_VTA",
          "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"},
         "DESCRIPCION", nullptr, {5, true}, "",
         {{"V_TA_Tecnicos", "NOMBRE"}},
         {{"V_TA_CPRA_VTA", "IDCOND_CPRA_VTA"}, {"V_TA_TipoArticulo", "IDTIPO"}, {"V_TA_Cajas", "IDCajas"}}},
        {{"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico", "P_TA_FormasDePago",
          "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso", "P_TA_Grupos",
          "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS", "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE",
          "P_TA_Parentesco", "P_TA_EstadoCivil"},
         "Descripcion", nullptr, {5, true}, "",
         {{"P_MA_Empresas", "NombreEmpresa"}}, {}, {"P_TA_Areas"}},
        {{"P_SINDICATOS"}, "Descripcion", "IdSindicato", {}, ""},
        {{"P_TA_Funciones"}, "DESCRIPCION", nullptr, {5, false}, ""},
        {{"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"},
         "DESCRIPCION", nullptr, {3, true}, "", {}, {{"TA_TipoArticulo", "IDTIPO"}}},
        {{"P_MA_Clientes"}, "RAZON_SOCIAL", "IDCLIENTE", {}, ""},
        {{"TA_Cpte"}, "DESCRIPCION", "CODIGO", {}, "DESCRIPCION"},
        {{"V_TA_VENDEDORES"}, "NOMBRE", "idvendedor", {}, "NOMBRE"},
        {{"V_MA_ARTICULOS"}, "DESCRIPCION", nullptr, {5, true}, "DESCRIPCION"},
        {{"V_MV_COTIZAR"}, "COT_OBSERVACIONES", "IDARTICULO", {}, "COT_OBSERVACIONES"},
        {{"MA_ARTICULOS"}, "DESCRIPCION", nullptr, {3, true}, "DESCRIPCION"},
        {{"MA_MODELOS"}, "NOMBRE", "NOMBRE", {}, "NOMBRE"},
        {{"MA_CHOFERES"}, "APELLIDO, NOMBRES", "CODIGO", {}, "NOMBRES"},
        {{"MA_DESTINATARIOS"}, "NOMBRE", "CODIGO", {}, "NOMBRE"},
        {{"MA_VEHICULOS"}, "PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", {}, "MODELO"},
        {{"MV_EJERCICIOS"}, "DESCRIPCION", "PERIODO", {}, "DESCRIPCION"},
        {{"TA_USUARIOS"}, "NOMBRE", "NOMBRE", {}, ""},
    };
    return r;
}

// Returns the value paired with `nombre`, letter case ignored, or nullptr when the name is not
// listed.
const char* buscar(const std::vector<std::pair<const char*, const char*>>& pares, const QString& nombre)
{
    for (const auto& [clave, valor] : pares)
        if (IgualSinMayusculas(nombre, clave))
            return valor;
    return nullptr;
}

// The `quitaS` argument decides, not d.quitaS, and only one trailing S or s is chopped. Example:
// "TA_Rubros" with desde 3 gives "Rubros", then "IDRubro".
QString derivar(const QString& tabla, const Derivado& d, bool quitaS)
{
    QString resto = tabla.mid(d.desde);
    if (quitaS && resto.endsWith(QLatin1Char('S'), Qt::CaseInsensitive))
        resto.chop(1);
    return QStringLiteral("ID") + resto;
}

} // namespace

// Starts from the caller's fields, so an unmatched, unprefixed name keeps them. A matched rule
// overwrites description, code and extra; extra may become "", as with vt_clientes. Only the
// vouchers' rule renames the table, to "VT_TA_Cpte".
CamposTabla CamposDeTabla(const QString& Tabla, const CamposTabla& Actuales)
{
    CamposTabla r = Actuales;
    r.Tabla = Tabla;
    bool cubierta = false;
    for (const Regla& regla : reglas()) {
        const bool coincide = std::any_of(regla.nombres.begin(), regla.nombres.end(),
                                          [&](const char* n) { return IgualSinMayusculas(Tabla, n); });
        if (!coincide)
            continue;
        const char* descripcion = buscar(regla.descripciones, Tabla);
        r.Descripcion = QString::fromLatin1(descripcion ? descripcion : regla.descripcion);
        // A per-name code beats the rule's fixed code, and both beat a derived one. For example,
        // "V_TA_TipoArticulo" gets "IDTIPO" instead of "IDTipoArticulo".
        if (const char* fijo = buscar(regla.codigos, Tabla))
            r.Codigo = QString::fromLatin1(fijo);
        else if (regla.codigo)
            r.Codigo = QString::fromLatin1(regla.codigo);
        else {
            // Names in conS keep their final S even when the rule strips it: "P_TA_Areas" gives
            // "IDAreas" while "P_TA_Grupos" gives "IDGrupo".
            const bool conS = std::any_of(regla.conS.begin(), regla.conS.end(), [&](const char* n) { return IgualSinMayusculas(Tabla, n); });
            r.Codigo = derivar(Tabla, regla.derivado, regla.derivado.quitaS && !conS);
        }
        r.Extra = QString::fromLatin1(regla.extra);
        if (regla.tablaNueva)
            r.Tabla = QString::fromLatin1(regla.tablaNueva);
        cubierta = true;
        break;
    }
    // No rule listed the name, so prefixes decide, compared in upper case. "MA_CLIENTES" returns
    // Codigo_sucursal as extra, and "MA_BANCOS" gets Descripcion, Codigo, Descripcion. An MV_ name
    // not starting MV_PRO, or a name with no listed prefix, keeps the caller's fields.
    if (!cubierta) {
        const QString tres = Tabla.left(3).toUpper();
        const QString seis = Tabla.left(6).toUpper();
        const auto fijar = [&](const char* d, const char* c, const char* e) {
            r.Descripcion = QString::fromLatin1(d);
            r.Codigo = QString::fromLatin1(c);
            r.Extra = QString::fromLatin1(e);
        };
        if (tres == QLatin1String("TA_"))
            fijar("DESCRIPCION", "CODIGO", "DESCRIPCION");
        else if (tres == QLatin1String("MA_")) {
            if (seis == QLatin1String("MA_PRO") || seis == QLatin1String("MA_VEN") || seis == QLatin1String("MA_TRA")
                || seis == QLatin1String("MA_CON") || seis == QLatin1String("MA_AGE"))
                fijar("Razon_Social", "Codigo", "Razon_Social");
            else if (seis == QLatin1String("MA_CLI"))
                fijar("Razon_Social", "Codigo", "Codigo_sucursal");
            else
                fijar("Descripcion", "Codigo", "Descripcion");
        } else if (tres == QLatin1String("[MA") && seis == QLatin1String("[MA_CA"))
            fijar("nombre", "Codigo", "nombre");
        else if (tres == QLatin1String("MV_") && seis == QLatin1String("MV_PRO"))
            fijar("ASUNTO", "ID", "ASUNTO");
    }
    // Runs after everything above, so it replaces the TA_ prefix fields this name would otherwise
    // get.
    if (IgualSinMayusculas(Tabla, "ta_codigospostales")) {
        r.Descripcion = QStringLiteral("LOCALIDAD");
        r.Codigo = QStringLiteral("cp");
        r.Extra = QStringLiteral("LOCALIDAD");
    }
    return r;
}

// Maps the fields first and writes them into the caller's strings even when no lookup runs. With
// neither the mask file nor UsarSelect, the call only returns the mapped names.
void ConsultaTabla(QString& Tabla, QString& CampoDescripcion, QString& CampoCodigo, QString& CampoExtra,
                   bool UsarSelect, QString& Filtro, Lib_ClsCons3& consulta)
{
    const CamposTabla c = CamposDeTabla(Tabla, {Tabla, CampoDescripcion, CampoCodigo, CampoExtra});
    Tabla = c.Tabla;
    CampoDescripcion = c.Descripcion;
    CampoCodigo = c.Codigo;
    CampoExtra = c.Extra;

    // This program is none of the suite's programs that skip the mask lookup.
    const bool conMascaras = QFileInfo::exists(RutaSinDistinguirMayusculas(consulta.gRutaMascaraConsultas));
    // This branch depends only on the mask file existing. gUsarMascarasConsultas later decides,
    // inside ConsultaSearch, whether a mask is actually searched for.
    if (conMascaras) {
        if (IgualSinMayusculas(Tabla, "VT_CLIENTES") || IgualSinMayusculas(Tabla, "VT_PROVEEDORES"))
            CampoCodigo = QStringLiteral("CODIGO");
        // This statement reaches ConsultaSearch as its optional statement, so it is shown only
        // when no mask matches the table. It is built with Filtro before EnvolverWhere rewrites
        // it.
        const QString simple = QStringLiteral("select ") + CampoDescripcion + QLatin1Char(',') + CampoCodigo
                               + QStringLiteral(" from ") + Tabla + QLatin1Char(' ') + Filtro;
        consulta.CampoDevuelto = CampoCodigo;
        // The extra field joins consulta's own CmpsDevueltos, which is also the list passed below.
        // ConsultaSearch empties it again when it finishes.
        if (!CampoExtra.isEmpty())
            consulta.CmpsDevueltos << CampoExtra;
        QString campoBusqueda;
        // Filtro goes by pointer, so it comes back rewritten by EnvolverWhere; the search field
        // found is discarded.
        consulta.ConsultaSearch(Tabla, &consulta.CmpsDevueltos, QString(), &campoBusqueda, &Filtro, simple);
        // With a choice, the code field's name is replaced by the chosen value and the extra by
        // the first returned value. With none, both come back empty.
        if (!consulta.ValorDevuelto.isEmpty()) {
            CampoCodigo = consulta.ValorDevuelto;
            if (consulta.Valores && !consulta.Valores->isEmpty())
                CampoExtra = consulta.Valores->first();
        } else {
            CampoCodigo.clear();
            CampoExtra.clear();
        }
        return;
    }
    if (!UsarSelect)
        return;
    // A blank description selects every column, as in "select  * ,CODIGO from TA_X ...".
    if (CampoDescripcion.trimmed().isEmpty())
        CampoDescripcion = QStringLiteral(" * ");
    consulta.CampoDevuelto = CampoCodigo;
    consulta.ConsultaSearch(QStringLiteral("select ") + CampoDescripcion + QLatin1Char(',') + CampoCodigo
                            + QStringLiteral(" from ") + Tabla + QLatin1Char(' ') + Filtro);
    // Only the code is written back here; CampoExtra keeps the mapped field name.
    CampoCodigo = consulta.ValorDevuelto.isEmpty() ? QString() : consulta.ValorDevuelto;
}

void ConsultaTabla(QString& Tabla, QString& CampoDescripcion, QString& CampoCodigo, QString& CampoExtra,
                   bool UsarSelect, QString& Filtro)
{
    // Uses the shared instance from gConsulta(), which is built on first use.
    ConsultaTabla(Tabla, CampoDescripcion, CampoCodigo, CampoExtra, UsarSelect, Filtro, gConsulta());
}

} // namespace Def_QConsulta
