#pragma once
// What the list dialog shows for a statement: its columns (caption and width in
// characters) and its rows (cell texts, thumbnail, stock colour, tick), read in one
// pass over the statement. The dialog only draws the result, so every rule of the
// load is tested without a window.
#include "platform/runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class DB_Dll;

struct ColumnaConsulta {
    QString Campo;   // the field's name (the search box's field)
    QString Titulo;  // the caption (price classes take their configured names)
    int Caracteres;  // width: this many letters "X"
    int Tope = 60;   // a wider cell widens the column up to this many letters
};

struct FilaConsulta {
    std::vector<QString> Celdas;
    QString IdArticulo;        // trimmed, when thumbnails are on
    QString RutaMiniatura;     // the thumbnail file that exists for the row, else ""
    std::optional<quint32> Color; // stock colour (0x00BBGGRR), bold with it
    bool Marcada = false;
};

struct ParametrosCarga {
    QString Sql;
    QString CampoDevuelto;
    QString ValoresDefault;
    bool CheckBoxes = false;
    QString MuestraStock;
    Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
};

struct ResultadoCarga {
    std::vector<ColumnaConsulta> Columnas;
    std::vector<FilaConsulta> Filas;
    QString TablaConsulta;
    bool EsConsultaArticulos = false;
    bool ConImagenes = false; // thumbnails on (setting and an article statement)
};

class CargaConsulta {
public:
    // Reads a setting and its auxiliary value as ModGlobal::Cfg does.
    using LectorAjuste = std::function<QString(const QString& clave, QString& aux)>;
    CargaConsulta(DB_Dll& db, LectorAjuste cfg);

    // Runs the statement (nothing for a blank one) and builds what the dialog shows.
    ResultadoCarga Cargar(const ParametrosCarga& p);

    // The table named after the statement's first FROM, up to the next blank.
    static QString TablaDeSentencia(const QString& Sql);
    // The colour of an article row: reorder point 0 and stock above 0 -> nivel 1;
    // stock above a positive reorder point -> 2; below it -> 3; else 4.
    static const Variant& NivelStock(double puntoPedido, double stock, const ParametrosCarga& p);
    // True when `valor` is one of the values listed in ValoresDefault.
    static bool EnValoresDefault(const QString& valor, const QString& ValoresDefault);

private:
    DB_Dll& m_db;
    LectorAjuste m_cfg;
};
