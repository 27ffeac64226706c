#include "TablasEstacion.h"

TablasEstacion TablasEstacion::Cuarteo()
{
    return {QStringLiteral("V_MV_TROPA_CUARTEODESP"), QStringLiteral("V_MV_TROPA_CUARTEO_CAB"), QStringLiteral("frmCuartDesp"),
            QStringLiteral("CUARTEO"), MarcasStock::Estacion::Cuarteo};
}

TablasEstacion TablasEstacion::Empaque()
{
    return {QStringLiteral("V_MV_TROPA_EMPAQUE"), QStringLiteral("V_MV_TROPA_EMPAQUE_CAB"), QStringLiteral("frmEmpaque2024"),
            QStringLiteral("EMPAQUE"), MarcasStock::Estacion::Empaque};
}
