#pragma once
// The lookup service: the one object through which a screen asks the operator to
// pick a row of a table, a view or a statement. The caller sets CampoDevuelto (and
// CmpsDevueltos, Checks, UsaCantidades when needed), calls ConsultaSearch, then
// reads ValorDevuelto ("" when cancelled), Valores and Cantidades. The service
// builds the statement (query-mask file, the table's own columns or the caller's
// statement), shows the list dialog (or the tree dialog) modally and resets its
// request fields afterwards.
//
// One lookup at a time: a lookup, menu or chooser asked while one is open (a timer
// of the calling screen fires inside the modal dialog) returns "" at once.
#include "DialogosConsulta.h"
#include "platform/runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class DB_Dll;
struct AjustesConsulta;

class Lib_ClsCons3 {
public:
    // Reads a setting of group "DATOS" as ModGlobal::Cfg does (" " for a missing row).
    using LectorAjuste = std::function<QString(const QString&)>;

    // The connection the automatic statement reads columns through, the settings
    // reader, and the start-up's mask settings. "MostrarStockenConsultas",
    // "Stk_Nivel1".."Stk_Nivel4" and "UsaConsultaLike" are read here, once;
    // "TopConsArt" at every lookup.
    Lib_ClsCons3(DB_Dll& db, LectorAjuste cfg, const AjustesConsulta& ajustes);
    // The same on the program's main connection as it stands at each use (gDB()
    // may be released and made again while this object lives).
    Lib_ClsCons3(LectorAjuste cfg, const AjustesConsulta& ajustes);

    // ---- Public fields, in slot order ---------------------------------------------
    Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    QStringList CmpsDevueltos;
    std::optional<QStringList> Valores = QStringList();
    std::optional<QStringList> Cantidades;
    bool Checks = false;
    QString ValorDevuelto;
    QString gConnString;
    QString gRutaMascaraConsultas;
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    QString CampoDevuelto;

    // ---- Members ------------------------------------------------------------------
    // Tick list of `Opc` (each option's first character "1" starts it ticked); the
    // ticked texts come back in Valores. Always returns "".
    QString CheckOpciones(const QString& Titulo, const QStringList& CmpsDevueltosArg, const QVariantList& Opc);
    // Single choice among the texts of `Opc`; "" when cancelled. When element 0 of
    // `Opc` is itself a list, that list holds the options.
    QString MenuOpciones(const QString& Titulo, const QVariantList& Opc);
    // `Sql`: a table or view name, or a complete statement (anything holding
    // "SELECT"). `CmpsDevueltosArg`: the caller's fields collection (normally this
    // object's own); `CampoBusqueda` and `Where` come back as the service used them.
    void ConsultaSearch(QString Sql, QStringList* CmpsDevueltosArg = nullptr, const QString& Clave = QString(),
                        QString* CampoBusqueda = nullptr, QString* Where = nullptr,
                        const QString& SentenciaOpcional = QString(), bool TreeView = false,
                        const QString& ValoresDefault = QString());
    void GrabaConsultaDefault() {}
    // Single choice among the lines of a text file; "" when the file is missing or
    // nothing was chosen. `Separador` is accepted and not used.
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString& Separador = QString());

    // The statement ConsultaSearch would show for these arguments (nullopt: the
    // mask asks to be configured). `CampoBusqueda` and `Where` come back changed.
    std::optional<QString> ArmarSentencia(const QString& Sql, QString& CampoBusqueda, QString& Where,
                                          const QString& SentenciaOpcional);

    bool ConsultaAbierta() const { return m_abierta; }

private:
    QString automatica(const QString& Sql, int limite, QString& CampoBusqueda, const QString& Where,
                       const QString& SentenciaOpcional);
    void reiniciar(QStringList* CmpsDevueltosArg);
    QString elegir(const QString& Titulo, std::vector<ConsultaLista::Opcion> filas, int medida, bool marcas);

    DB_Dll& db() const { return m_db ? *m_db : gDBActual(); }
    static DB_Dll& gDBActual();

    DB_Dll* m_db = nullptr;
    LectorAjuste m_cfg;
    bool m_usaLike = false;
    bool m_abierta = false;
};

// The program-wide lookup service, created on first use from gDB(), ModGlobal::Cfg
// and gAjustesConsulta().
Lib_ClsCons3& gConsulta();
// Releases it (tests); the next gConsulta() builds a new one.
void LiberarGConsulta();
