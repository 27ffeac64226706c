#pragma once
// The lookups of a weighing station's entry fields (F5 or "Consultar"), chosen by
// the tag of the field that last had the focus, for both stations: the free
// pieces a run takes for the piece-key field (the chosen piece comes back as its
// piece key), the articles for the product field, packing orders, lots, families,
// and any other table through the table-driven launcher. The station's
// description and the order's species say which pieces and articles are offered.
// Values typed by the operator enter the statements only as parsed numbers.
//
//   ConsultaCampoEstacion consulta(gDB(), gConsulta(), DescripcionEstacion::Cuarteo());
//   const ConsultaCampoEstacion::Eleccion e = consulta.Consultar(tag, {lote});
//   if (e.aviso) e.aviso->Mostrar(); else if (!e.valor.isEmpty()) ...write it...
#include "DescripcionEstacion.h"
#include "data/Rechazo.h"
#include <QString>
#include <optional>

class DB_Dll;
class Lib_ClsCons3;

class ConsultaCampoEstacion {
public:
    // What the screen knows when the lookup is asked for.
    struct Contexto {
        QString lote;         // the lot field: the lookups of halves and of lots keep to it
        bool edita = false;   // edit mode: the lot lookup offers finished lots too
        bool ovino = false;   // a run of halves where the station also takes output pieces (an ovine order)
        QString tipoDesposte; // the setting "TipoDesposte": a bovine order's articles
    };

    // The answer: the value for the field ("" when nothing was chosen or nothing
    // can be written), why nothing can be written when the operator should know,
    // and for the lot lookup the chosen lot's slaughter sheet.
    struct Eleccion {
        QString valor;
        std::optional<Rechazo> aviso;
        QString planilla;
    };

    ConsultaCampoEstacion(DB_Dll& db, Lib_ClsCons3& consulta, DescripcionEstacion estacion);

    // The lookup the tag (compared without regard to case) asks for. "FECHA"
    // runs the table-driven lookup and writes nothing back; an empty tag asks
    // nothing.
    Eleccion Consultar(const QString& tag, const Contexto& contexto);

    // The free halves heavier than 1 kg, newest first, meeting `condicion` when
    // one is given (the station's, DescripcionEstacion::condicionMedias), of the
    // lot when `lote` holds one. nullopt when `lote` holds text that is no whole
    // number.
    static std::optional<QString> SentenciaPiezas(const QString& lote, const QString& condicion = QString());

    // "PIEZA": the chosen piece's key. A half comes back as its side letter and
    // slaughter-list row; one whose slaughter-list row is missing has no key:
    // nothing is written and `aviso` says why. An output piece comes back as "C"
    // and its row.
    Eleccion Pieza(const Contexto& contexto);
    // "V_MA_ARTICULOS": the chosen article's code (for a run of halves, the
    // station's menu of products when it has one).
    Eleccion Articulo(const Contexto& contexto);
    // "V_MV_TROPA_EMPAQUE_CAB": the chosen packing order.
    QString Orden();
    // "V_MV_TROPA_PLANILLA": the chosen lot; its slaughter sheet in `planilla`.
    QString Lote(const QString& lote, bool edita, QString& planilla);
    // "V_TA_FAMILIAS": the chosen family.
    QString Familia();
    // Any other tag: the table-driven launcher on the tag as table name.
    QString Tabla(const QString& tag);

    // Why a chosen stock half cannot be loaded: no slaughter-list row gives it a key.
    static Rechazo AvisoSinRomaneo(qint64 idStock);

private:
    // The run takes quartering output pieces rather than halves.
    bool deSalida(const Contexto& contexto) const;
    // The key of stock half `idStock`: its side and its slaughter-list row.
    Eleccion claveDeStock(qint64 idStock);
    QString buscar(const QString& devuelto, const QString& sql);

    DB_Dll& m_db;
    Lib_ClsCons3& m_consulta;
    DescripcionEstacion m_estacion;
};
