#pragma once
// Closing a lot's slaughter list (romaneo) into stock. When every animal of the lot
// is weighed on both sides and their count is the expected head count, one
// transaction creates the category articles that are missing, rebuilds the lot's
// half-carcass stock rows (one per half, per sheet of its slaughter list), makes
// sure the packages unit "BL" exists, enters the halves into stock with one "IR"
// voucher per sheet, and stamps the lot's end of romaneo. Anything refused or
// failed leaves the database as it was. Nothing is shown: the host shows the
// outcome.
#include <QString>
#include <QStringList>

class DB_Dll;
class ResolucionArticulo;

struct ResultadoCierre {
    enum class Estado {
        Cerrada,          // stamped; `comprobantes` holds the voucher numbers
        Incompleta,       // `cabezasEsperadas`, `cabezasPesadas` (both halves above 0 kg)
        YaCerrada,        // the lot's romaneo was closed before (or meanwhile)
        SinRomaneo,       // the lot has no slaughter-list rows
        TropaInexistente, // the lot is not a whole number, or has no row
        PiezasTomadas,    // a stock row to be rebuilt is held by a run or packing order
        Fallida,          // a statement failed: `descripcion` says why; all rolled back
    };
    Estado estado = Estado::Fallida;
    QString tropa;
    QStringList comprobantes;
    int cabezasEsperadas = 0;
    int cabezasPesadas = 0;
    QString descripcion;

    bool Cerrada() const { return estado == Estado::Cerrada; }
    // The text a host shows in its box, and the box's icon (information when
    // closed, critical when failed, exclamation for a refusal).
    QString Mensaje() const;
    int Icono() const;
};

class CierreRomaneo {
public:
    explicit CierreRomaneo(DB_Dll& db);
    // With the article resolution to use (the program's settings by default).
    CierreRomaneo(DB_Dll& db, ResolucionArticulo& articulos);

    ResultadoCierre FinalizaRomaneo(const QString& tropa, int cabezasEsperadas);
    // The same with the lot's expected heads from its entry detail (CabezasTropa),
    // as a station closes the lot it shows.
    ResultadoCierre FinalizaRomaneo(const QString& tropa);

private:
    DB_Dll& m_db;
    ResolucionArticulo* m_articulos = nullptr;
};
