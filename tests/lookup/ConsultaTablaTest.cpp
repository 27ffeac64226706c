// The table-driven launcher's field map.
#include "lookup/Def_QConsulta.h"
#include "TextoQt.h"
#include <gtest/gtest.h>

namespace {

// For each table, CamposDeTabla receives that table with "d", "c" and "e" as the fallback
// description, code and extra fields.
TEST(ConsultaTabla, MapaDeCampos)
{
    struct Caso {
        QString tabla;
        QString descripcion, codigo, extra, tablaFinal;
    };
    // Known tables replace some or all fields; TA_COMPROBANTES, for example, is turned into
    // VT_TA_Cpte. MA_VEHICULOS gets a four-field description and MA_CLIENTES an extra field
    // different from its description. MV_OTROS and OTRA keep every fallback unchanged.
    const Caso casos[] = {
        {"vt_clientes", "Razon_Social", "Codigo", "", "vt_clientes"},
        {"TA_COMPROBANTES", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
        {"v_ta_tecnicos", "NOMBRE", "IDtecnico", "", "v_ta_tecnicos"},
        {"V_TA_Cajas", "DESCRIPCION", "IDCajas", "", "V_TA_Cajas"},
        {"V_TA_Bancos", "DESCRIPCION", "IDBanco", "", "V_TA_Bancos"},
        {"V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", "", "V_TA_CPRA_VTA"},
        {"V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", "V_TA_TipoArticulo"},
        {"P_TA_Areas", "Descripcion", "IDAreas", "", "P_TA_Areas"},
        {"P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", "", "P_TA_IDIOMAS"},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", "", "P_MA_Empresas"},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", "", "P_TA_Funciones"},
        {"TA_Rubros", "DESCRIPCION", "IDRubro", "", "TA_Rubros"},
        {"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", "TA_TipoArticulo"},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", "V_MA_ARTICULOS"},
        {"MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", "MA_ARTICULOS"},
        {"MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO", "MA_VEHICULOS"},
        {"ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD", "ta_codigospostales"},
        {"TA_ZONAS", "DESCRIPCION", "CODIGO", "DESCRIPCION", "TA_ZONAS"},
        {"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion", "MA_CUENTAS"},
        {"MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social", "MA_CONTACTOS"},
        {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal", "MA_CLIENTES"},
        {"[MA_CAMIONES]", "nombre", "Codigo", "nombre", "[MA_CAMIONES]"},
        {"MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO", "MV_PROYECTOS"},
        {"MV_OTROS", "d", "c", "e", "MV_OTROS"},
        {"OTRA", "d", "c", "e", "OTRA"},
    };
    for (const Caso& c : casos) {
        // The fallback tuple carries the table itself, so an unmapped table comes back under its
        // own name.
        const auto r = Def_QConsulta::CamposDeTabla(c.tabla, {c.tabla, "d", "c", "e"});
        EXPECT_EQ(r.Descripcion, c.descripcion) << c.tabla.toStdString();
        EXPECT_EQ(r.Codigo, c.codigo) << c.tabla.toStdString();
        EXPECT_EQ(r.Extra, c.extra) << c.tabla.toStdString();
        EXPECT_EQ(r.Tabla, c.tablaFinal) << c.tabla.toStdString();
    }
}

} // namespace
