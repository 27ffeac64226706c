#pragma once
// Passes one change of a master table on to the other databases of the business:
// every active point of sale of V_TA_TPV that takes that class of table, then the
// group company named by the settings. The row is read from the main database and
// written into each target as INSERT, UPDATE or DELETE. Each target is changed in
// one transaction of its own: it ends fully changed or untouched, and a target that
// fails (named to the operator, one AUX_ERR row) does not stop the others.
#include "data/DB_Dll.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ModGruposEmp {

class Replicacion {
public:
    // A setting's VALOR, its valoraux through `aux` when given (group "DATOS").
    using Ajuste = std::function<QString(const QString& clave, QString* aux)>;

    Replicacion(DB_Dll& principal, Ajuste ajuste);

    // Operacion 1 or 2 copies the row (insert where missing, update where present),
    // 3 deletes it; Clave1..6 are the key values as SQL literals in the order of the
    // table's key map. Runs after the caller's own commit.
    void ActualizaGEmpresas(QString Tabla, int Operacion, const QString& Clave1, const QString& Clave2 = QString(),
                            const QString& Clave3 = QString(), const QString& Clave4 = QString(),
                            const QString& Clave5 = QString(), const QString& Clave6 = QString(),
                            const QString& Filtro = QString());

    // Whether changes of the table go to the group company.
    bool ReplicaTabla(const QString& Tabla);
    // The row condition: " WHERE ..." or "".
    static QString Condicion(const QString& Tabla, const QStringList& claves, const QString& Filtro);
    // A value as an SQL literal of `db`'s backend: NULL only for a real NULL, numbers
    // with ".", flags 0/1, dates through the data layer's date helper, texts quoted.
    static QString Literal(DB_Dll& db, const Variant& valor, long tipo);
    // The table's columns on `db` in schema order, without the names to leave out.
    static QStringList VerificaCampos(const QString& Tabla, DB_Dll& db, const QStringList& sinCampos);
    // The target's connection text and login for a server and database (the login
    // never shown or logged).
    void ConectarEmpresaGrupo(QString Servidor, QString Base);

    DB_Dll& gDBGrupo() { return *m_grupo; }

private:
    // One target; false when it refused (already reported).
    bool Replicar(const QString& Tabla, int Operacion, const QString& tipos, const QString& W);
    void Reportar(const QString& sentencia, const QString& Tabla, const QString& descripcion, long numero);
    QString Cfg(const QString& clave) { return m_ajuste(clave, nullptr); }

    DB_Dll& m_db;
    Ajuste m_ajuste;
    std::unique_ptr<DB_Dll> m_grupo;
};

// The program's replication on gDB and its settings.
void ActualizaGEmpresas(const QString& Tabla, int Operacion, const QString& Clave1, const QString& Clave2 = QString(),
                        const QString& Clave3 = QString(), const QString& Clave4 = QString(),
                        const QString& Clave5 = QString(), const QString& Clave6 = QString(),
                        const QString& Filtro = QString());

} // namespace ModGruposEmp
