/*
 * Writes a packing order's primary label run and its helpers. Tomadas builds one SQL condition for
 * the listed pieces the order still holds. The count in PiezasAEtiquetar and each write in Grabar
 * use that same condition, so the count the operator is shown, the pieces marked and the label
 * rows written all cover the same set. Grabar does every write inside one TransaccionGuardada, and
 * every refusal after Iniciar goes back through Deshacer or through RechazoDe with that
 * transaction. EntradaDeTexto, AgregarItem and TextoEtiqueta only read data or build text.
 */
#include "EtiquetasEmpaque.h"
#include "CortesEmpaque.h"
#include "OrdenEmpaque.h"
#include "data/DB_Dll.h"
#include "data/UsuarioSesion.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "data/TransaccionGuardada.h"
#include "platform/suite/UtilidadesComunes.h"
#include "stations/comun/MarcasStock.h"

// Keeps a reference to the connection, so the DB_Dll must outlive this object.
EtiquetasEmpaque::EtiquetasEmpaque(DB_Dll& db, QString usuario) : m_db(db), m_usuario(std::move(usuario)) {}

QString EtiquetasEmpaque::EntradaDeTexto(const QString& texto) const
{
    ado::Recordset rs;
    // The trimmed text must match an article's Descripcion; on a match the entry's code is that
    // article's IdArticulo.
    if (m_db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), texto.trimmed(), QStringLiteral("Descripcion"), &rs, Variant(8)))
        return cortes::Entrada(texto, gUtilidades().ValorATexto(rs.Fields(QStringLiteral("IdArticulo")).Value()));
    return cortes::Entrada(texto, QStringLiteral("*"));
}

QString EtiquetasEmpaque::AgregarItem(const QString& lista, const QString& item)
{
    // A blank list gives the item alone. Existing items are trimmed and compared without case:
    // adding "3c" to "6C , 3C" returns the list unchanged, while adding "12" to "6C" gives "6C ,
    // 12".
    if (lista.trimmed().isEmpty())
        return item;
    for (const QString& ya : lista.split(QStringLiteral(" , ")))
        if (ya.trimmed().compare(item, Qt::CaseInsensitive) == 0)
            return lista;
    return lista + QStringLiteral(" , ") + item;
}

QString EtiquetasEmpaque::TextoEtiqueta(const QString& articulo, bool congelado, bool alvacio) const
{
    // Reads one column of the article's row, looked up by IDARTICULO.
    auto dato = [&](const char* c) {
        return m_db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), articulo, QString::fromLatin1(c), QStringLiteral("IDARTICULO"))
            .toString();
    };
    // Frozen takes precedence over vacuum-packed.
    if (congelado)
        return dato("CodigoArtProveedor").trimmed();
    QString texto = dato("DescripAbrev");
    // The text keeps everything after the first slash, so "A/B/C" becomes "B/C". A text without a
    // slash is kept whole.
    if (alvacio && texto.contains(QLatin1Char('/')))
        texto = texto.section(QLatin1Char('/'), 1);
    return texto.trimmed();
}

QString EtiquetasEmpaque::Tomadas(const Corrida& c)
{
    // Ovine pieces are stamped in the stock table and bovine ones in the quartering output table.
    const MarcasStock::Tabla tabla = c.ovino ? MarcasStock::Tabla::Stock : MarcasStock::Tabla::Salida;
    QString tomadas = MarcasStock::TomadaPor(DescripcionEstacion::Empaque(), tabla, QString::number(c.orden));
    QStringList ids;
    for (const qint64 id : c.piezas)
        ids << QString::number(id);
    // An empty list adds "1 = 0", so the condition matches no row rather than forming "ID IN ()".
    // The pieces 12 and 40 give " AND ID IN (12,40)".
    tomadas += ids.isEmpty() ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND ID IN (") + ids.join(u',') + u')';
    return tomadas;
}

std::optional<int> EtiquetasEmpaque::PiezasAEtiquetar(const Corrida& c) const
{
    const MarcasStock::Tabla tabla = c.ovino ? MarcasStock::Tabla::Stock : MarcasStock::Tabla::Salida;
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + MarcasStock::NombreTabla(tabla) + QStringLiteral(" WHERE ")
                            + Tomadas(c),
                        rs);
    // A failed read gives nullopt, which callers keep apart from a count of zero.
    if (LecturaFallida(m_db, nullptr, {}, &rs))
        return std::nullopt;
    // No row counts as zero.
    const int n = rs.EOF_() ? 0 : int(rs.Fields(0).Value().toLong());
    m_db.CierraRecordset(rs);
    return n;
}

std::optional<Rechazo> EtiquetasEmpaque::Grabar(const Corrida& c, int* etiquetas) const
{
    const QString codigo = cortes::Codigo(c.corte);
    const QString n = QString::number(c.orden);
    // Only the 6C and 3C cuts are not ordinary. Article codes and "*" are ordinary.
    const bool ordinario = !Corte6(codigo) && !Corte3(codigo);
    TransaccionGuardada transaccion(m_db);
    // Checked after each write. A refusal it returns ends the run, and it is given the
    // transaction.
    auto negada = [&] { return RechazoDe(m_db, &transaccion); };
    if (!transaccion.Iniciar())
        return negada();
    // The pieces the run labels, counted inside the run once it needs them.
    std::optional<int> piezas;
    // Shared by both count reads: it rolls back and refuses the run with a critical message.
    const auto sinCuenta = [&] {
        transaccion.Deshacer();
        return Rechazo(QStringLiteral("No se pudieron contar las piezas de la orden ") + n
                           + QStringLiteral(": no se grabo nada y no se imprime ninguna etiqueta."),
                       ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso"));
    };
    if (c.anunciadas) {
        // The operator was told how many pieces the run labels: when another
        // station took or released one since, nothing is written or printed.
        const std::optional<int> ahora = PiezasAEtiquetar(c);
        // A count that can't be read refuses the run before any write.
        if (!ahora)
            return sinCuenta();
        // Kept so the lot check below needs no second read.
        piezas = ahora;
        // If the operator was told 12 and the order now holds 11, the run is rolled back and
        // refused.
        if (*ahora != *c.anunciadas) {
            transaccion.Deshacer();
            return Rechazo(QStringLiteral("Las piezas de la orden ") + n + QStringLiteral(" cambiaron mientras se confirmaba: ahora se etiquetarian ")
                               + QString::number(*ahora) + QStringLiteral(" piezas, no ") + QString::number(*c.anunciadas)
                               + QStringLiteral(". No se grabo nada; vuelva a imprimir las etiquetas."),
                           ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
        }
    }
    // Runs before the first write of the run.
    EnviarUsuarioSesion(m_db, m_usuario);
    if (!c.finalizada) {
        // A result from Crear means the header couldn't be made: the run rolls back and returns
        // that refusal.
        if (auto r = OrdenEmpaque(m_db, m_usuario).Cabeceras().Crear(c.orden)) {
            transaccion.Deshacer();
            return r;
        }
        // Closes the header with the cut code in CONTROLADOPOR and the server's date.
        m_db.EjecutaConsultaSQL(SentenciaSQL::Actualizar(QStringLiteral("V_MV_TROPA_EMPAQUE_CAB"))
                                    .texto(QStringLiteral("CONTROLADOPOR"), Variant(codigo))
                                    .fecha(QStringLiteral("FECHA_FINALIZACION"), ModGlobal::FechaServidor())
                                    .dondeNumero(QStringLiteral("IDPREPARACION"), Variant(c.orden))
                                    .sql(m_db));
        if (auto r = negada())
            return r;
    }
    // The listed pieces the order holds now, as the statements below find them:
    // a piece another order took since the list was loaded is neither marked nor
    // labelled.
    const MarcasStock::Tabla tabla = c.ovino ? MarcasStock::Tabla::Stock : MarcasStock::Tabla::Salida;
    // Built once and used by the marking update, the lot check and the label insert alike.
    const QString tomadas = Tomadas(c);
    if (!c.ovino) {
        ado::Recordset rs;
        // One matching row's current item list is the base of the new list written to every
        // matching row. A base of "6C" with cut "3C" gives "6C , 3C" on all of them.
        m_db.AbrirRecordset(QStringLiteral("SELECT TOP 1 Etiquetas FROM V_MV_TROPA_CUARTEODESP WHERE ") + tomadas, rs);
        // A list that could not be read is not written over: nothing of the run stays.
        if (auto r = LecturaFallida(m_db, &transaccion,
                                    Rechazo(QStringLiteral("No se pudo leer la lista de etiquetas de las piezas de la orden ") + n
                                                + QStringLiteral(": no se grabo nada y no se imprime ninguna etiqueta."),
                                            ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso")),
                                    &rs))
            return r;
        // With no row the base is empty, so the new list is the cut code alone.
        const QString actual = !rs.EOF_() ? gUtilidades().ValorATexto(rs.Fields(0).Value()) : QString();
        m_db.CierraRecordset(rs);
        // The flags are stored as 0 or 1; the packing date comes from the workstation's clock.
        m_db.EjecutaConsultaSQL(SentenciaSQL::Actualizar(QStringLiteral("V_MV_TROPA_CUARTEODESP"))
                                    .numero(QStringLiteral("CONGELADO"), Variant(int(c.congelado)))
                                    .numero(QStringLiteral("ALVACIO"), Variant(int(c.alvacio)))
                                    .fecha(QStringLiteral("FechaEmpaque"), QDateTime::currentDateTime(), false)
                                    .texto(QStringLiteral("Etiquetas"), Variant(AgregarItem(actual, codigo)))
                                    .donde(tomadas)
                                    .sql(m_db));
        if (auto r = negada())
            return r;
    }
    if (ordinario && !c.tropa) {
        // An ordinary cut's label rows name the lot. Without one, an order that
        // holds pieces cannot be labelled and nothing of the run stays; one that
        // holds none has no row to write (nor a lot's earlier rows to replace)
        // and is closed as any other.
        if (!piezas)
            piezas = PiezasAEtiquetar(c);
        if (!piezas)
            return sinCuenta();
        // With zero pieces the check passes, no rows are written and the order is still closed at
        // commit.
        if (*piezas > 0) {
            transaccion.Deshacer();
            return Rechazo(QStringLiteral("La tropa de la orden no es un numero valido: no se grabo nada y no se imprime "
                                          "ninguna etiqueta."),
                           ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
        }
    }
    // Stays zero for 6C, 3C or a run without a lot, so `etiquetas` then receives 0.
    long escritas = 0;
    if (ordinario && c.tropa) {
        const QString tipo = QStringLiteral("EMPAQUE PRIMARIA");
        // Removes this lot's earlier rows for the same order and type, so repeating the run
        // replaces its label rows instead of adding to them.
        m_db.EjecutaConsultaSQL(SentenciaSQL::Borrar(QStringLiteral("V_MV_TROPA_AUX"))
                                    .dondeNumero(QStringLiteral("idTropa"), Variant(*c.tropa))
                                    .dondeTexto(QStringLiteral("clasif4"), Variant(n))
                                    .dondeTexto(QStringLiteral("Tipo"), Variant(tipo))
                                    .sql(m_db));
        if (auto r = negada())
            return r;
        // One label row for every piece the order holds, in one statement.
        const QString origen = MarcasStock::NombreTabla(tabla);
        // porCadaFila inserts one row per matching piece. Pagina holds the total matching count on
        // each row, usuario holds "machine|user", clasif holds the date field's day and Clasif3
        // today's date. `escritas` receives the number of rows written.
        m_db.EjecutaConsultaSQL(SentenciaSQL::Insertar(QStringLiteral("V_MV_TROPA_AUX"))
                                    .numero(QStringLiteral("idTropa"), Variant(*c.tropa))
                                    .texto(QStringLiteral("usuario"), Variant(c.maquina + QStringLiteral("|") + m_usuario))
                                    .texto(QStringLiteral("clasif4"), Variant(n))
                                    .texto(QStringLiteral("clasif"), Variant(c.fecha.toString(QStringLiteral("yyyy-MM-dd"))))
                                    .numero(QStringLiteral("col2"), Variant(int(c.alvacio)))
                                    .numero(QStringLiteral("col3"), Variant(int(c.congelado)))
                                    .texto(QStringLiteral("clasif2"), Variant(cortes::Descripcion(c.corte)))
                                    .texto(QStringLiteral("Clasif3"), Variant(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
                                    .literal(QStringLiteral("Pagina"),
                                             QStringLiteral("(SELECT COUNT(*) FROM ") + origen + QStringLiteral(" WHERE ") + tomadas
                                                 + QLatin1Char(')'))
                                    .texto(QStringLiteral("Tipo"), Variant(tipo))
                                    .porCadaFila(origen, tomadas)
                                    .sql(m_db),
                                &escritas);
        if (auto r = negada())
            return r;
    }
    // A failed commit is refused with the connection's reason, or with a generic message when it
    // gives none.
    if (!transaccion.Confirmar())
        return RechazoDe(m_db).value_or(Rechazo(QStringLiteral("No se pudo confirmar la corrida de etiquetas: no se grabo nada.")));
    // The count is optional and never reported below zero.
    if (etiquetas)
        *etiquetas = int(std::max<long>(escritas, 0));
    return std::nullopt;
}
