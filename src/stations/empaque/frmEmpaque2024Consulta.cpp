// F5 and "Consultar": the lookup of the field focused last, by its tag; the value
// chosen goes through the same path as a typed one.
#include "frmEmpaque2024.h"
#include "data/DB_Dll.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"
#include <QLineEdit>

void frmEmpaque2024::ConsultarCampo()
{
    // Before the operator moved the focus: the field the window opened on.
    if (!CampoActivo)
        CampoActivo = campoAlAbrir();
    if (!CampoActivo)
        return;
    const QString tag = CampoActivo->property("Tag").toString().trimmed();
    auto es = [&](const char* t) { return tag.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    if (tag.isEmpty())
        return;
    Lib_ClsCons3& consulta = gConsulta();
    auto buscar = [&](const QString& devuelto, const QString& sql) {
        consulta.CampoDevuelto = devuelto;
        consulta.ConsultaSearch(sql, &consulta.CmpsDevueltos);
        return consulta.ValorDevuelto;
    };
    QString valor;
    if (es("V_MV_TROPA_EMPAQUE_CAB")) {
        valor = buscar(QStringLiteral("IDPREPARACION"),
                       QStringLiteral("SELECT IDPREPARACION,CONTROLADOPOR AS EMPAQUE, FECHA_INICIO FROM V_MV_TROPA_EMPAQUE_CAB "));
    } else if (es("PIEZA")) {
        const QString libre = MarcasStock::Libre(EsOvino ? MarcasStock::Tabla::Stock : MarcasStock::Tabla::Salida);
        valor = buscar(QStringLiteral("ID"),
                       EsOvino ? QStringLiteral("SELECT CATEGORIA, SECUENCIA,LADO, KG,FECHA, IDTROPA, IDPLANILLA, ID FROM "
                                                "V_MV_TROPA_STOCK WHERE ")
                                     + libre
                                     + QStringLiteral(" and  kg > 1  and  (CATEGORIA =  'BR' OR CATEGORIA = 'CO' OR "
                                                      "CATEGORIA = 'CP' OR CATEGORIA = 'CR' OR CATEGORIA = 'OV') ORDER BY FECHA DESC")
                               : QStringLiteral("SELECT IDARTICULO AS CATEGORIA, SECUENCIA, 'C' AS LADO, KG, FECHAELABORACION "
                                                "AS FECHA, IDTROPA, IDPLANILLA, ID FROM V_MV_TROPA_CUARTEODESP WHERE ")
                                     + libre + QStringLiteral(" and  kg > 1   ORDER BY FECHA DESC"));
        qint64 id = 0;
        if (!valor.trimmed().isEmpty() && !EsOvino) {
            valor = QStringLiteral("C") + valor.trimmed();
        } else if (!valor.trimmed().isEmpty()) {
            // An ovine stock piece is keyed by its side and its slaughter-list row;
            // without that row there is no key to write (its bare stock number
            // would name another row of the slaughter list), so nothing is written.
            QString clave;
            ado::Recordset stock;
            if (parseWholeNumber(valor, &id) && id > 0)
                gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK where id = ") + QString::number(id), stock);
            if (stock.State() != 0 && !stock.EOF_()) {
                auto v = [&](const char* c) { return stock.Fields(QString::fromLatin1(c)).Value(); };
                clave = obtieneClaveRomaneo(v("idtropa").toDouble(), v("IdPLanilla").toDouble(), v("secuencia").toDouble(),
                                            gUtilidades().ValorATexto(v("lado")));
            }
            valor = clave;
        }
    } else if (es("V_MA_ARTICULOS")) {
        ModificandoCaja = false;
        if (EsOvino) {
            valor = consulta
                        .MenuOpciones(QStringLiteral("PRODUCTOS              ."),
                                      {QStringLiteral("CUARTO DELANTERO                 COD"),
                                       QStringLiteral("CUARTO CENTRAL                   COC"),
                                       QStringLiteral("CUARTO TRASERO                   COT")})
                        .right(5)
                        .trimmed();
        } else {
            const QString tipo = ModGlobal::Cfg(QStringLiteral("TipoDesposte"));
            valor = buscar(QStringLiteral("idArticulo"),
                           QStringLiteral("SELECT idArticulo,Descripcion FROM V_MA_ARTICULOS  WHERE IDTIPO=")
                               + gDB().SQLValue(Variant(gUtilidades().AlinearDerecha(tipo, Variant(4))))
                               + QStringLiteral(" AND IDRUBRO=")
                               + gDB().SQLValue(Variant(gUtilidades().AlinearDerecha(QStringLiteral("B"), Variant(4)))));
        }
    } else {
        QString tabla = tag, descripcion, codigo, extra, filtro;
        Def_QConsulta::ConsultaTabla(tabla, descripcion, codigo, extra, true, filtro);
        valor = codigo;
    }
    valor = valor.trimmed();
    if (valor.isEmpty() || es("FECHA"))
        return;
    CampoActivo->setText(valor);
    if (es("PIEZA"))
        CmdCargar_Click();
    else
        CampoValida(CampoActivo);
}

QWidget* frmEmpaque2024::campoActivo() const
{
    return CampoActivo;
}
