#include "EtiquetasEmpaque.h"
#include "CortesEmpaque.h"
#include "OrdenEmpaque.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/TransaccionGuardada.h"
#include "platform/suite/UtilidadesComunes.h"
#include "stations/comun/MarcasStock.h"

EtiquetasEmpaque::EtiquetasEmpaque(DB_Dll& db, QString usuario) : m_db(db), m_usuario(std::move(usuario)) {}

QString EtiquetasEmpaque::EntradaDeTexto(const QString& texto) const
{
    ado::Recordset rs;
    if (m_db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), texto.trimmed(), QStringLiteral("Descripcion"), &rs, Variant(8)))
        return cortes::Entrada(texto, gUtilidades().ValorATexto(rs.Fields(QStringLiteral("IdArticulo")).Value()));
    return cortes::Entrada(texto, QStringLiteral("*"));
}

QString EtiquetasEmpaque::AgregarItem(const QString& lista, const QString& item)
{
    if (lista.trimmed().isEmpty())
        return item;
    for (const QString& ya : lista.split(QStringLiteral(" , ")))
        if (ya.trimmed().compare(item, Qt::CaseInsensitive) == 0)
            return lista;
    return lista + QStringLiteral(" , ") + item;
}

QString EtiquetasEmpaque::TextoEtiqueta(const QString& articulo, bool congelado, bool alvacio) const
{
    auto dato = [&](const char* c) {
        return m_db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), articulo, QString::fromLatin1(c), QStringLiteral("IDARTICULO"))
            .toString();
    };
    if (congelado)
        return dato("CodigoArtProveedor").trimmed();
    QString texto = dato("DescripAbrev");
    if (alvacio && texto.contains(QLatin1Char('/')))
        texto = texto.section(QLatin1Char('/'), 1);
    return texto.trimmed();
}

std::optional<AvisoOperador> EtiquetasEmpaque::Grabar(const Corrida& c) const
{
    const QString codigo = cortes::Codigo(c.corte);
    const QString n = QString::number(c.orden);
    const QString nTexto = m_db.SQLValue(Variant(n));
    const bool ordinario = !Corte6(codigo) && !Corte3(codigo);
    if (ordinario && !c.tropa)
        return AvisoOperador{QStringLiteral("La tropa de la orden no es un numero valido: no se escriben las etiquetas"),
                             ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso")};
    TransaccionGuardada transaccion(m_db);
    auto negada = [&]() -> std::optional<AvisoOperador> {
        if (const std::optional<QString> texto = DeshacerSiRechazada(m_db, &transaccion))
            return AvisoOperador{*texto, ui::vbOKOnly, QString()};
        return std::nullopt;
    };
    transaccion.Iniciar();
    if (auto r = negada())
        return r;
    PreparacionEstacion::EnviarUsuarioSesion(m_db, m_usuario);
    if (!c.finalizada) {
        if (auto r = OrdenEmpaque(m_db, m_usuario).Nuevo(c.orden)) {
            transaccion.Deshacer();
            return r;
        }
        m_db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE_CAB SET   CONTROLADOPOR = ") + m_db.SQLValue(Variant(codigo))
                                + QStringLiteral(", FECHA_FINALIZACION = ") + m_db.SQLFecha(ModGlobal::FechaServidor())
                                + QStringLiteral(" WHERE IDPREPARACION = ") + n);
        if (auto r = negada())
            return r;
    }
    if (!c.ovino) {
        const QString held = MarcasStock::TomadaPor(MarcasStock::Estacion::Empaque, MarcasStock::Tabla::Salida, n);
        ado::Recordset rs;
        m_db.AbrirRecordset(QStringLiteral("SELECT TOP 1 Etiquetas FROM V_MV_TROPA_CUARTEODESP WHERE ") + held, rs);
        const QString actual = rs.State() != 0 && !rs.EOF_() ? gUtilidades().ValorATexto(rs.Fields(0).Value()) : QString();
        m_db.CierraRecordset(rs);
        m_db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET CONGELADO = ") + QString::number(int(c.congelado))
                                + QStringLiteral(", ALVACIO = ") + QString::number(int(c.alvacio))
                                + QStringLiteral(", FechaEmpaque = ") + m_db.SQLFecha(QDateTime::currentDateTime(), false)
                                + QStringLiteral(", Etiquetas = ") + m_db.SQLValue(Variant(AgregarItem(actual, codigo)))
                                + QStringLiteral("  WHERE ") + held);
        if (auto r = negada())
            return r;
    }
    if (ordinario) {
        const QString lote = QString::number(*c.tropa);
        m_db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM  V_MV_TROPA_AUX WHERE idTropa = ") + lote
                                + QStringLiteral(" AND clasif4 = ") + nTexto + QStringLiteral(" AND  Tipo = 'EMPAQUE PRIMARIA'"));
        if (auto r = negada())
            return r;
        const QString fila = QStringLiteral("INSERT V_MV_TROPA_AUX (idTropa , usuario, clasif4, clasif, col2,col3,clasif2,Clasif3 , "
                                            "Pagina, Tipo) VALUES  ( ")
                             + lote + QStringLiteral(" ,") + m_db.SQLValue(Variant(c.maquina + QStringLiteral("|") + m_usuario))
                             + QStringLiteral(" ,") + nTexto + QStringLiteral(",")
                             + m_db.SQLValue(Variant(c.fecha.toString(QStringLiteral("yyyy-MM-dd")))) + QStringLiteral(" ,")
                             + QString::number(int(c.alvacio)) + QStringLiteral(" , ") + QString::number(int(c.congelado))
                             + QStringLiteral(",") + m_db.SQLValue(Variant(cortes::Descripcion(c.corte))) + QStringLiteral(" , ")
                             + m_db.SQLValue(Variant(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
                             + QStringLiteral(" , ") + QString::number(c.piezas) + QStringLiteral("  , 'EMPAQUE PRIMARIA')");
        // One batch for all the pieces' rows.
        QStringList lote_filas;
        for (int i = 0; i < c.piezas; ++i)
            lote_filas << fila;
        if (!lote_filas.isEmpty())
            m_db.EjecutaConsultaSQL(lote_filas.join(QStringLiteral("\r\n")));
        if (auto r = negada())
            return r;
    }
    transaccion.Confirmar();
    return negada();
}
