#pragma once
// The expected head count of a lot: the heads its entry detail (V_MV_TROPA.
// DetalleIngreso) lists, one line per category "line,category,description,heads",
// lines separated by CR LF.
#include <QString>
#include <optional>

class DB_Dll;

class CabezasTropa {
public:
    explicit CabezasTropa(DB_Dll& db);

    // The heads of the category `cat` (blanks ignored, any case), or of every
    // category when `cat` is empty, in the detail text.
    static short SumaDetalle(const QString& detalle, const QString& cat = QString());

    // The heads of the lot's row (with the slaughter sheet when one is given); 0
    // when the lot is not a whole number or has no such row.
    short cantidadCabezas(const QString& codigoTropa, std::optional<double> IdPLanilla = std::nullopt,
                          const QString& cat = QString());

private:
    DB_Dll& m_db;
};
