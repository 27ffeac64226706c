#pragma once
// The lookups of the station's entry fields (F5 or "Consultar"), chosen by the tag
// of the field that last had the focus: free stock halves for the piece-key field
// (the chosen half comes back as its piece key), articles for the product field,
// lots, families, and any other table through the table-driven launcher. Values
// typed by the operator enter the statements only as parsed numbers.
#include <QString>
#include <optional>

class DB_Dll;
class Lib_ClsCons3;

class ConsultaCampoCuarteo {
public:
    ConsultaCampoCuarteo(DB_Dll& db, Lib_ClsCons3& consulta);

    // The free halves heavier than 1 kg, newest first, of the lot when `lote`
    // holds one. nullopt when `lote` holds text that is no whole number.
    static std::optional<QString> SentenciaPiezas(const QString& lote);

    // "PIEZA": the chosen half's piece key (side letter and slaughter-list id), or
    // its stock id when its slaughter-list row is missing; "" when nothing was
    // chosen or nothing could be asked.
    QString Pieza(const QString& lote);
    // "V_MA_ARTICULOS": the chosen article's code.
    QString Articulo();
    // "V_MV_TROPA_PLANILLA": the chosen lot; its slaughter sheet in `planilla`.
    QString Lote(const QString& lote, bool edita, QString& planilla);
    // "V_TA_FAMILIAS": the chosen family.
    QString Familia();
    // Any other tag: the table-driven launcher on the tag as table name.
    QString Tabla(const QString& tag);

private:
    DB_Dll& m_db;
    Lib_ClsCons3& m_consulta;
};
