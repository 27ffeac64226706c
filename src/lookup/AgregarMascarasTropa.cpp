#include "AgregarMascarasTropa.h"
#include "AnchosConsulta.h"
#include "data/CarpetaPrograma.h"
#include "startup/MascarasConsultas.h"

namespace ModGlobal {

namespace {

void agregar(const QString& tabla, const char* nombre, const char* campos, const char* anchos)
{
    // The one mask file the start-up and the lookups read.
    QString ruta = gAjustesConsulta().gRutaMascaraConsultas;
    if (ruta.isEmpty())
        ruta = CarpetaPrograma() + QStringLiteral("consultas.cvl");
    try {
        AgregarMascaraConsulta(ruta, {QString::fromLatin1(nombre), tabla, QString::fromLatin1(campos), QString()});
    } catch (const std::exception&) {
        return;
    }
    GrabarAnchosConsulta(tabla, QString::fromLatin1(anchos));
}

} // namespace

void AgregarMascarasTropa(const QString& tabla)
{
    if (tabla.compare(QStringLiteral("v_mv_tropa"), Qt::CaseInsensitive) == 0)
        agregar(tabla, "TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|",
                "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|");
    if (tabla.compare(QStringLiteral("V_MV_TROPA_STOCK"), Qt::CaseInsensitive) != 0)
        return;
    agregar(tabla, "TROPA_STOCK", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|",
            "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|");
}

} // namespace ModGlobal
