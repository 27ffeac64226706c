#include "modTropas.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "data/TransaccionGuardada.h"
#include "platform/ui/Dialogs.h"
#include "startup/GlobalesInicio.h"
#include "stations/comun/DescripcionEstacion.h"
#include <QStringList>

namespace modTropas {

namespace {

constexpr int kPesosPorFila = 10;

// Where a sheet takes its weights: the rows of the run or order (`condicion` on
// `tabla`), grouped by article alone or also by lot and sheet. A primary packing
// sheet carries its order in `corral`, the others in `secuencia`.
struct Hoja {
    QString tabla;
    QString condicion;
    bool porLote = true;
    bool enCorral = false;
};

struct Grupo {
    Variant articulo; // as stored: right-aligned, leading blanks kept
    Variant tropa;
    Variant planilla;
};

// "= value" for a condition on the group's own value; a missing one (Null)
// needs IS NULL, since "= NULL" matches nothing.
QString igualA(DB_Dll& db, const Variant& valor, const QString& tipo)
{
    return valor.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ") + db.SQLValue(valor, tipo);
}

// Up to ten weights of one group, and the insert that writes them.
class FilaPlanilla {
public:
    bool vacia() const { return m_cantidad == 0; }
    bool llena() const { return m_cantidad == kPesosPorFila; }

    void agregar(DB_Dll& db, const QString& kilos)
    {
        ++m_cantidad;
        m_valores += QLatin1Char(',') + db.SQLValue(Variant(kilos), QStringLiteral("@"));
        m_columnas += QStringLiteral(",COL") + QString::number(m_cantidad);
        m_total = m_total + gUtilidades().TextoAMoneda(kilos);
    }

    QString insert(DB_Dll& db, qint32 idPreparacion, const Grupo& grupo, const QString& usuario, bool enCorral) const
    {
        return QStringLiteral("INSERT INTO V_MV_TROPA_AUX (")
               + (enCorral ? QStringLiteral("corral,usuarioPlanilla,secuencia") : QStringLiteral("secuencia,usuarioPlanilla,corral"))
               + QStringLiteral(", IDTROPA,IDPLANILLA,USUARIO,IDARTICULO, COL13 ,BULTOS ")
               + m_columnas + QStringLiteral(") VALUES (") + QString::number(idPreparacion) + QLatin1Char(',')
               + QStringLiteral("0") + QLatin1Char(',') + db.SQLValue(Variant(QString())) + QLatin1Char(',')
               + db.SQLValue(grupo.tropa, QStringLiteral("@")) + QLatin1Char(',')
               + db.SQLValue(grupo.planilla, QStringLiteral("@")) + QLatin1Char(',') + db.SQLValue(Variant(usuario))
               + QLatin1Char(',') + db.SQLValue(Variant(gUtilidades().ValorATexto(grupo.articulo))) + QLatin1Char(',')
               + QString::number(m_cantidad) + QLatin1Char(',') + db.SQLValue(Variant(m_total), QStringLiteral("@"))
               + m_valores + QLatin1Char(')');
    }

private:
    int m_cantidad = 0;
    Money m_total;
    QString m_valores;
    QString m_columnas;
};

// The run's groups, read before any weight so that one query is open at a time.
bool leerGrupos(DB_Dll& db, const Hoja& hoja, std::vector<Grupo>& grupos)
{
    const QString columnas = hoja.porLote ? QStringLiteral("IDARTICULO,idTropa,idplanilla") : QStringLiteral("IDARTICULO");
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + hoja.tabla + QStringLiteral(" WHERE ")
                          + hoja.condicion + QStringLiteral(" GROUP BY ") + columnas,
                      rs);
    if (rs.State() == 0)
        return false; // the connection object's dialog has told the operator
    for (; !rs.EOF_(); rs.MoveNext())
        grupos.push_back({rs.Fields(QStringLiteral("IDARTICULO")).Value(),
                          hoja.porLote ? rs.Fields(QStringLiteral("idTropa")).Value() : Variant::null(),
                          hoja.porLote ? rs.Fields(QStringLiteral("idplanilla")).Value() : Variant::null()});
    db.CierraRecordset(rs);
    return true;
}

// The group's weights become its rows of the script. Only the group's own pieces
// are read (its article as GROUP BY saw it, its lot and its sheet), so a weight
// is never listed under two groups.
bool agregarFilasGrupo(DB_Dll& db, qint32 idPreparacion, const Hoja& hoja, const Grupo& grupo, const QString& usuario,
                       QStringList& script)
{
    ado::Recordset rs;
    const QString lote = hoja.porLote ? QStringLiteral(" AND IDTROPA") + igualA(db, grupo.tropa, QStringLiteral("@"))
                                            + QStringLiteral(" AND IDPLANILLA") + igualA(db, grupo.planilla, QStringLiteral("@"))
                                      : QString();
    db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + hoja.tabla + QStringLiteral(" WHERE IDARTICULO")
                          + igualA(db, grupo.articulo, QStringLiteral("'")) + QStringLiteral(" and  ") + hoja.condicion + lote,
                      rs);
    if (rs.State() == 0)
        return false;
    FilaPlanilla fila;
    for (; !rs.EOF_(); rs.MoveNext()) {
        fila.agregar(db, gUtilidades().ValorATexto(rs.Fields(QStringLiteral("kg")).Value()));
        if (fila.llena()) {
            script << fila.insert(db, idPreparacion, grupo, usuario, hoja.enCorral);
            fila = FilaPlanilla();
        }
    }
    if (!fila.vacia())
        script << fila.insert(db, idPreparacion, grupo, usuario, hoja.enCorral);
    db.CierraRecordset(rs);
    return true;
}

bool armarPlanilla(qint32 idPreparacion, const Hoja& hoja)
{
    DB_Dll& db = gDB();
    const QString usuario = gSeccionIni + QStringLiteral("_X");
    QStringList script;
    script << QStringLiteral("DELETE FROM V_MV_TROPA_AUX WHERE USUARIO=") + db.SQLValue(Variant(usuario));

    std::vector<Grupo> grupos;
    if (!leerGrupos(db, hoja, grupos))
        return false;
    for (const Grupo& grupo : grupos)
        if (!agregarFilasGrupo(db, idPreparacion, hoja, grupo, usuario, script))
            return false;

    // Old rows out and new rows in as one change: another print never sees half a sheet.
    TransaccionGuardada transaccion(db);
    const Rechazo aviso(QString(), ui::vbOKOnly + ui::vbCritical, QStringLiteral("Error"));
    if (transaccion.Iniciar())
        db.EjecutaConsultaSQL(script.join(QStringLiteral("\r\n")));
    if (Rechazada(db, &transaccion, aviso))
        return false;
    transaccion.Confirmar();
    return !Rechazada(db, nullptr, aviso);
}

} // namespace

bool ArmarPlanillaCuarteo(qint32 idPreparacion)
{
    return armarPlanilla(idPreparacion, {QStringLiteral("V_MV_TROPA_CUARTEODESP"),
                                         QStringLiteral("IDPREPARACION = ") + QString::number(idPreparacion)});
}

bool ArmarPlanillaEmpaque(qint32 idPreparacion, bool secundario)
{
    const QString n = QString::number(idPreparacion);
    if (secundario)
        return armarPlanilla(idPreparacion, {QStringLiteral("V_MV_TROPA_EMPAQUE"), QStringLiteral("IdPreparacion = ") + n});
    // The quartering pieces the order holds (its number in IDCOMPROBANTE, packing's TC mark).
    return armarPlanilla(idPreparacion, {QStringLiteral("V_MV_TROPA_CUARTEODESP"),
                                         QStringLiteral("LTRIM(RTRIM(IDCOMPROBANTE)) = '") + n + QStringLiteral("' AND TC = '")
                                             + DescripcionEstacion::Empaque().marcaTc + QStringLiteral("'"),
                                         false, true});
}

} // namespace modTropas
