#pragma once
// The page engine of both paged grids (CvDbGrid on the program's connection,
// CvDbGridUDB on its own), without widgets: it takes the host statement apart,
// probes its columns, counts the filtered rows, reads one page, builds the
// search condition and the order text, and keeps the chosen column list. The
// faces hold one and show what it returns.
//
// Pages are read by seeking: the rows are ordered by the order items and the key
// (as tie-break), and a page is read from a known boundary row of the page next
// to it (or from either end), so a page costs the rows it shows whatever its
// number. NULLs sort first going up and last going down, as the server sorts
// them. An order it cannot take apart pages by counting rows from the start, and
// statements the grid cannot cut (joins, groupings, procedures, DISTINCT, TOP)
// are read whole and cut here.
#include "SentenciaGrilla.h"
#include "platform/runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class DB_Dll;

// What tells the two faces apart inside the engine.
struct CaraGrilla {
    // CvDbGrid: numeric columns shown as decimal(14,2), the key appended only when
    // the list lacks it. CvDbGridUDB: neither.
    bool decimales = true;
    bool claveSoloSiFalta = true;
};

struct CampoGrilla {
    QString nombre;
    long tipo = 0;
    long tamano = 0;
    bool esFecha() const { return tipo == 135 || tipo == 133 || tipo == 7; }
    bool esNumerico() const { return tipo == 131 || tipo == 6; }
};

struct PaginaGrilla {
    bool ok = false;              // false: the statement failed (its box was shown)
    bool completa = false;        // the page statement was refused for a column name: all rows
    QStringList titulos;
    std::vector<QStringList> filas;
};

class MotorGrilla {
public:
    MotorGrilla(DB_Dll& db, CaraGrilla cara);

    // ---- State (the controls' properties and private items) ----
    QString mSql;
    QString mPrimaryKey = QStringLiteral("ID");
    long mPageSize = 4000;
    int mFormatDate = 103;
    int mFind = 2;
    int mOrder = 1;
    QString mOrderBy;
    int mOrdenSent = 0;
    QString mCampos;       // SELECT list of every column
    QString mCamposSel;    // SELECT list of the chosen columns ("" = all)
    QString mListaCampos;  // bracketed names of every column, key last
    QString mCamposOrden;  // bracketed names of the chosen columns, key last
    QString mOrdinalSel;
    QString mColsFecha;    // "|n|" per date column
    QString mFiltro;       // search condition ("" = none)
    QString mSqlActual;    // the filtered statement last counted
    QString mTabla;
    long mTotalRegistros = 0;
    int mPaginaActual = 1;
    int mUltimaPagina = 0;

    // Asked while the engine reads a statement's rows (every ado::ReadCut's
    // number of rows); true stops the reading, and what it read is dropped: the
    // read fails and Cortada says why.
    std::function<bool()> Cancelado;
    // A read of the engine was stopped by Cancelado since this was last cleared:
    // no count or page of it was kept.
    bool Cortada = false;

    const SentenciaGrilla& Partes() const { return m_partes; }
    const std::vector<CampoGrilla>& Campos() const { return m_campos; }
    DB_Dll& db() const { return m_db; }

    // Takes mSql apart and resets the load state (the start of LoadCvDBGrid).
    void Preparar();
    // Probes the statement (one row at most) and rebuilds the column lists; the
    // chosen list is reduced to probed columns. Returns the search-field names
    // (without "Todos"); false in `ok` when the probe failed.
    QStringList CargarCampos(bool* ok = nullptr);
    // Counts the filtered rows when mTotalRegistros is 0 (a count of 0 drops the
    // search) and sets mUltimaPagina and mPaginaActual within it. False when the
    // count failed.
    bool Contar();
    int Paginas() const;
    // The rows of page `pagina` (1-based) in the current order.
    PaginaGrilla LeerPagina(int pagina);
    // The statement LeerPagina would run now for that page.
    QString SentenciaPagina(int pagina) const;

    // EquiCampo of the host statement.
    QString EquiCampo(const QString& Campo, bool Equivalencia) const { return m_partes.EquiCampo(Campo, Equivalencia); }
    // Each bracketed alias of a SELECT list replaced by its expression AS alias.
    QString ExpandirAlias(const QString& Lista) const;

    // The search over all pages: the condition for `texto` on the field
    // `campo` ("" = every column of `encabezados`). nullopt with `fechaInvalida`
    // when a single date field gets a text that is no date; "" when no column can
    // take the text.
    std::optional<QString> CondicionBusqueda(const QString& campo, const QStringList& encabezados,
                                             const QString& texto, bool* fechaInvalida) const;
    void AgregarFiltro(const QString& condicion);

    // The order text for the column headed `encabezado` (the current column).
    void ArmarOrden(const QString& encabezado);
    // The order in force as the operator reads it: each column by its heading and
    // "ascendente" or "descendente" ("Descripcion ascendente, Codigo descendente"),
    // "natural" when there is none.
    QString OrdenEnPalabras() const;

    // The chosen columns from names (a saved VALOR, a form-state or chooser list):
    // only columns of the statement or of its table survive, dates converted
    // again, the key last.
    void ElegirCampos(const QStringList& nombres);
    // Every column of the statement's table (one row probed once per statement);
    // the statement's own columns when it reads more than one table or cannot be
    // cut into pages.
    const std::vector<CampoGrilla>& CamposTabla();
    // Bracketed and bare names of a list in order ("|" or "," separated).
    static QStringList NombresDeLista(const QString& lista);
    // VALOR of the saved row: "," as "|", blanks outside brackets removed.
    static QString CodificarLista(const QString& camposSel);

    // The filtered statement, ordered (what the query export runs).
    QString SentenciaFiltrada() const;

private:
    struct Borde {
        std::vector<Variant> valores;
        std::vector<long> tipos;
    };
    QString Clave() const;
    QString Lista() const;
    QString Condiciones(const QString& extra) const;
    bool EsOracle() const;
    QString Literal(const Variant& v, long tipo) const;
    QString Seek(const std::vector<ItemOrden>& items, const Borde& b, bool despues) const;
    std::vector<ItemOrden> ItemsOrden(bool* ok) const;
    struct Leido {
        std::vector<CampoGrilla> campos;
        std::vector<std::vector<Variant>> filas;
    };
    // Opens and reads the statement (at most `limite` rows when above 0). With
    // `reintentar207`, a statement refused for a column name runs mSql whole.
    bool Abrir(const QString& sql, Leido& salida, long limite = 0, bool* completa = nullptr);
    QString Firma() const;
    struct Plan {
        QString sql;
        std::vector<ItemOrden> items; // order items read back as the last columns
        long n = 0;                   // rows a page
        long desde = 0;               // first row kept, in forward order
        bool adelante = true;         // read forward (else backward, reversed here)
        bool porOffset = false;       // read from the start (or whole) and cut here
    };
    Plan Planear(int pagina) const;

    DB_Dll& m_db;
    CaraGrilla m_cara;
    SentenciaGrilla m_partes;
    std::vector<CampoGrilla> m_campos;
    std::vector<QString> m_decimales;       // columns shown with two decimals
    std::vector<CampoGrilla> m_camposTabla; // probed by CamposTabla(); empty = not yet
    bool m_tablaSondeada = false;
    // Boundaries of the page last read, valid while the firma stays the same.
    QString m_firma;
    int m_paginaBorde = 0;
    Borde m_primera, m_ultima;
};
