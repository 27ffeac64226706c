#pragma once
// The search by partial text: from a table or view name it works out the entity
// (customers, suppliers, articles, contacts, accounts, streets, localities,
// addressees, e-mail events, tropas, technicians or any other table), builds a
// search whose key column holds the typed text (articles: holds it or begins with
// it), limited to the configured rows and narrowed by the table's mask condition and
// the caller's filter, and runs it through the lookup service.
//
// The typed text only ever lands inside the quoted pattern (DB_Dll::SQLLike); the
// caller's filter and the mask's condition are configuration and join as they are.
#include <QString>
#include <functional>

class Lib_ClsCons3;

namespace ModGlobal {

// What one search needs besides its arguments; ConsultaLikeDelPrograma() gives the
// program's own (gConsulta(), Cfg and the settings loaded at start-up).
struct EntornoConsultaLike {
    Lib_ClsCons3* consulta = nullptr;
    std::function<QString(const QString&)> cfg;
    QString tituloClientes;
    QString tituloProveedores;
    bool exigeClave = false;
    // The field list and first field of a table's mask (ModGlobal::CamposConsulta).
    std::function<void(const QString&, QString&, QString&)> campos;
    // The mask condition of a table; nullopt when the file has no record for it,
    // and the file's absence (`existe` false) tells the search to skip the masks.
    std::function<std::optional<QString>(const QString&, bool& existe)> condicionMascara;
    std::function<void(const QString&)> agregarMascarasTropa;
};
EntornoConsultaLike ConsultaLikeDelPrograma();

// The statement a search runs (the part that needs no dialog), and the returned
// column. `Mensaje` is set instead when the search must not run (no custom
// fields, no key typed); `SiguePese` tells that the lookup still runs after it.
struct SentenciaLike {
    QString Sql;
    QString CampoDevuelto;
    QString Mensaje;
    int EstiloMensaje = 0;
    bool ConCampos = false;  // the service's own CmpsDevueltos goes with the lookup
    bool Termina = false;    // the call ends after the message or this lookup (no result follow-up)
    QString TextoCambiado;   // articles: the caller's text with blanks made "%" (when it changes)
    bool CambiaTexto = false;
};

// `Tabla` as rewritten (STK_MA_ARTICULOS read as V_MA_ARTICULOS), `Recordada` as
// the caller gave it, `Filtro` already merged with the mask condition.
SentenciaLike ArmarSentenciaLike(const EntornoConsultaLike& entorno, const QString& Tabla, const QString& Recordada,
                                 const QString& Texto, bool SoloActivos, const QString& Filtro, int Limite,
                                 bool ConImagen);

void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int Reservado, bool SoloActivos,
                     const QString& Filtro, QString& Resultado2, QString& Resultado3, QString& Resultado4,
                     const EntornoConsultaLike& entorno);
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int Reservado = 0, bool SoloActivos = false,
                     const QString& Filtro = QString());
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int Reservado, bool SoloActivos,
                     const QString& Filtro, QString& Resultado2, QString& Resultado3, QString& Resultado4);

} // namespace ModGlobal
