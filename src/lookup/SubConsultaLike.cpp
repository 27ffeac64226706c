/*
 * Builds and runs the partial-text search of the lookup service. ConsultaLikeDelPrograma bundles
 * the program's globals, settings and mask readers into an EntornoConsultaLike. SubConsultaLike
 * uses it to merge the table's mask condition into the caller's filter, and ArmarSentenciaLike
 * then picks, by table name, the statement, the column to return and any message. SubConsultaLike
 * shows the message and runs the statement through the shared Lib_ClsCons3, whose CmpsDevueltos
 * list it fills for tropas and empties after each run. It then unpacks the returned value into up
 * to four results and sets Tabla back to the caller's name at the end of a run.
 */
#include "SubConsultaLike.h"
#include "AgregarMascarasTropa.h"
#include "CamposConsulta.h"
#include "Lib_ClsCons3.h"
#include "SentenciasConsulta.h"
#include "data/DB_Dll.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/MascarasConsultas.h"
#include "platform/runtime/TextoSinMayusculas.h"

namespace ModGlobal {

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");
const QString kSinCampos = QStringLiteral("No hay seleccionados campos personalizados para esta consulta");

} // namespace

EntornoConsultaLike ConsultaLikeDelPrograma()
{
    EntornoConsultaLike e;
    e.consulta = &gConsulta();
    e.cfg = [](const QString& clave) { return Cfg(clave); };
    // The titles and the key requirement are copied when the environment is built, while cfg and
    // the mask callbacks read the configuration each time they are called.
    e.tituloClientes = gTituloClientes;
    e.tituloProveedores = gTituloProveedores;
    e.exigeClave = gExigeClaveConsultaLike;
    e.campos = [](const QString& tabla, QString& campos, QString& primero) { CamposConsulta(tabla, campos, primero); };
    // existe is whatever LeerMascarasConsultas returns. The visitor records the condition of a
    // record whose cleaned table name equals the trimmed table, ignoring case, so the result stays
    // nullopt when no record matches.
    e.condicionMascara = [](const QString& tabla, bool& existe) {
        std::optional<QString> condicion;
        existe = LeerMascarasConsultas(gAjustesConsulta().gRutaMascaraConsultas, [&](const RegistroMascaraConsulta& r) {
            if (r.TablaLimpia().compare(tabla.trimmed(), Qt::CaseInsensitive) != 0)
                return false;
            condicion = r.WhereLimpio();
            return true;
        });
        return condicion;
    };
    e.agregarMascarasTropa = [](const QString& tabla) { AgregarMascarasTropa(tabla); };
    return e;
}

SentenciaLike ArmarSentenciaLike(const EntornoConsultaLike& entorno, const QString& Tabla, const QString& Recordada,
                                 const QString& Texto, bool SoloActivos, const QString& Filtro, int Limite,
                                 bool ConImagen)
{
    SentenciaLike r;
    QString filtro = Filtro;
    const QString n = QString::number(Limite);
    // A Texto made only of blanks still counts as typed, while the pattern is made from its
    // trimmed form.
    const bool conTexto = !Texto.isEmpty();
    const QString patron = DB_Dll::SQLLike(Texto.trimmed());
    QString campos, primero;
    // y and donde read filtro when they are called, not when they are defined, so a branch that
    // rewrites filtro must do so before it builds its statement.
    const auto y = [&] { return filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" AND "); };
    const auto donde = [&] { return filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE "); };
    // A field list of "*" means the mask picked no fields. The message is set, Termina is raised
    // and Sql is left empty, so the caller shows the message and runs nothing.
    const auto sinCampos = [&](const QString& texto) {
        if (campos.trimmed() != QLatin1String("*"))
            return false;
        r.Mensaje = texto;
        r.EstiloMensaje = ui::vbOKOnly | ui::vbCritical;
        r.Termina = true;
        return true;
    };

    if (IgualRecortadoSinMayusculas(Tabla, "VT_CLIENTES") || IgualRecortadoSinMayusculas(Tabla, "VT_CLIENTESvs")) {
        // Customers always have the written-off rows excluded, and this is appended to any filter
        // given.
        filtro = filtro.trimmed().isEmpty() ? QStringLiteral("Dada_De_Baja = 0") : filtro + QStringLiteral(" and Dada_De_Baja = 0");
        r.CampoDevuelto = QStringLiteral("CODIGO");
        entorno.campos(QStringLiteral("VT_CLIENTES"), campos, primero);
        // Unlike sinCampos, this case still builds a statement and leaves Termina false, so the
        // message is shown and the lookup then runs over VT_CLIENTES.
        if (campos.trimmed() == QLatin1String("*")) {
            // Every column of the customers, still only the ones not written off.
            r.Mensaje = QStringLiteral("No hay seleccionados campos personalizados para la consulta de Clientes");
            r.EstiloMensaje = ui::vbOKOnly | ui::vbCritical;
            r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos
                    + QStringLiteral(" FROM VT_CLIENTES  with(nolock) ") + donde() + filtro;
            return r;
        }
        // Typed text matches either the mask's first field or the document number, and the
        // statement reads the table as given, which may be VT_CLIENTESvs.
        if (conTexto)
            r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") + Tabla
                    + QStringLiteral(" with(nolock)  WHERE (") + primero + QStringLiteral(" LIKE '%") + patron
                    + QStringLiteral("%' OR NUMERO_DOCUMENTO LIKE '%") + patron + QStringLiteral("%') ") + y() + filtro;
        else
            r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") + Tabla
                    + QStringLiteral(" with(nolock)  ") + donde() + filtro;
        return r;
    }
    if (IgualRecortadoSinMayusculas(Tabla, "VT_PROVEEDORES")) {
        // Suppliers have the written-off rows excluded only when no filter came in.
        if (filtro.trimmed().isEmpty())
            filtro = QStringLiteral("Dada_De_Baja = 0");
        r.CampoDevuelto = QStringLiteral("CODIGO");
        entorno.campos(QStringLiteral("VT_PROVEEDORES"), campos, primero);
        if (sinCampos(QStringLiteral("No hay seleccionados campos personalizados para la consulta de Proveedores")))
            return r;
        r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) ")
                + (conTexto ? QStringLiteral("WHERE ") + primero + QStringLiteral(" LIKE '%") + patron + QStringLiteral("%'") + y()
                            : donde())
                + filtro;
        return r;
    }
    if (IgualRecortadoSinMayusculas(Tabla, "V_MA_ARTICULOS")) {
        // With the key setting on, an empty article search is refused before any field list is
        // read.
        if (entorno.exigeClave && Texto.trimmed().isEmpty()) {
            r.Mensaje = QStringLiteral("Atención, por la gran cantidad de Artículos existentes al consultar se debe "
                                       "ingresar al menos parte de la clave...");
            r.EstiloMensaje = ui::vbOKOnly | ui::vbQuestion;
            r.Termina = true;
            return r;
        }
        r.CampoDevuelto = QStringLiteral("IDARTICULO");
        r.ConCampos = true;
        // The price join is decided from the filter as it came in and is matched on the caller's
        // table name. Typed text with SoloActivos then replaces the whole filter, mask condition
        // included, so in that case the price-column swap below does not run.
        const bool conLista = filtro.contains(QStringLiteral("idlista"), Qt::CaseInsensitive);
        const QString union_ = conLista ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + Recordada
                                              + QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ")
                                        : QString();
        if (conTexto && SoloActivos)
            filtro = QStringLiteral("SUSPENDIDO = 0");
        entorno.campos(Recordada, campos, primero);
        // The image path is qualified with STK_MA_ARTICULOS when the field list already names that
        // table.
        if (ConImagen)
            campos += campos.contains(QStringLiteral("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
                          ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                          : QStringLiteral(",RutaImagen ");
        if (filtro.contains(QStringLiteral("idlista"), Qt::CaseInsensitive)) {
            campos = campos.replace(QStringLiteral("STK_MA_ARTICULOS.PRECIO"), QStringLiteral("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive).trimmed();
            campos = campos.replace(QStringLiteral("V_MA_ARTICULOS.PRECIO"), QStringLiteral("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive).trimmed();
        }
        // With the price list joined both tables have the column: the article's is meant.
        const QString columna = conLista ? Recordada + QStringLiteral(".IdArticulo") : QStringLiteral("IdArticulo");
        if (!conTexto) {
            r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") + Recordada
                    + QStringLiteral("  with(nolock) ") + union_
                    + (filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" where ")) + filtro;
            return r;
        }
        // With UsaConsultaLIKE set to SI the id may hold the text anywhere; otherwise the id must
        // begin with it.
        const bool usaLike = IgualRecortadoSinMayusculas(entorno.cfg(QStringLiteral("UsaConsultaLIKE")), "SI");
        if (usaLike) {
            QString texto = DB_Dll::SQLLike(Texto);
            // Outside SoloActivos each blank becomes a wildcard, so the words must match in order.
            // For example, "tor 10" gives LIKE '%tor%10%', and the caller's Texto becomes
            // "tor%10".
            if (!SoloActivos) {
                r.CambiaTexto = true;
                r.TextoCambiado = QString(Texto).replace(QLatin1Char(' '), QLatin1Char('%'));
                texto.replace(QLatin1Char(' '), QLatin1Char('%'));
            }
            r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") + Recordada
                    + QStringLiteral(" with(nolock)  ") + union_ + QStringLiteral(" WHERE ") + columna
                    + QStringLiteral(" LIKE '%") + texto.trimmed() + QStringLiteral("%' ") + y() + filtro;
        } else {
            r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") + Recordada
                    + QStringLiteral("  with(nolock) ") + union_ + QStringLiteral(" WHERE ") + columna
                    + QStringLiteral(" LIKE '") + patron + QStringLiteral("%' ") + y() + filtro;
        }
        return r;
    }
    if (IgualRecortadoSinMayusculas(Tabla, "MA_CONTACTOS")) {
        r.CampoDevuelto = QStringLiteral("idContacto");
        entorno.campos(QStringLiteral("MA_CONTACTOS"), campos, primero);
        if (sinCampos(kSinCampos))
            return r;
        r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM MA_CONTACTOS  with(nolock) ")
                + (conTexto ? QStringLiteral("WHERE ") + primero + QStringLiteral(" LIKE '%") + patron + QStringLiteral("%'") + y()
                            : donde())
                + filtro;
        return r;
    }
    // Accounts refuse a "*" list as other tables do, while streets and localities fall back to a
    // fixed column list and search field.
    if (IgualRecortadoSinMayusculas(Tabla, "MA_CUENTAS") || IgualRecortadoSinMayusculas(Tabla, "VT_MAPINFO_CALLES") || IgualRecortadoSinMayusculas(Tabla, "MAPINFO_LOCALIDADES")) {
        entorno.campos(Tabla, campos, primero);
        if (IgualRecortadoSinMayusculas(Tabla, "MA_CUENTAS")) {
            r.CampoDevuelto = QStringLiteral("CODIGO");
            if (sinCampos(kSinCampos))
                return r;
        } else if (IgualRecortadoSinMayusculas(Tabla, "VT_MAPINFO_CALLES")) {
            r.CampoDevuelto = QStringLiteral("STREET");
            if (primero.isEmpty())
                primero = QStringLiteral(" STREET ");
            if (campos.isEmpty() || campos == QLatin1String("*"))
                campos = QStringLiteral(" STREET ");
        } else {
            r.CampoDevuelto = QStringLiteral("LOCALIDAD");
            if (primero.isEmpty())
                primero = QStringLiteral(" LOCALIDAD ");
            if (campos.isEmpty() || campos == QLatin1String("*"))
                campos = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
        }
        r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") + Tabla
                + (conTexto ? QStringLiteral("  with(nolock)   WHERE ") + primero + QStringLiteral(" LIKE '%") + patron
                                  + QStringLiteral("%'") + y()
                            : QStringLiteral("  with(nolock) ") + donde())
                + filtro;
        return r;
    }
    if (IgualRecortadoSinMayusculas(Tabla, "MA_DESTINATARIOS")) {
        r.CampoDevuelto = QStringLiteral("ID");
        // Addressees ignore the mask and the row limit. The returned Id joins Cliente, Codigo and
        // Sucursal into one text that SubConsultaLike splits again by position.
        const QString cabeza = QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
        r.Sql = conTexto ? cabeza + QStringLiteral("WHERE Nombre LIKE '%") + patron + QStringLiteral("%'  ") + y() + filtro
                         : cabeza + donde() + filtro;
        return r;
    }
    if (IgualRecortadoSinMayusculas(Tabla, "V_MA_EMAIL")) {
        r.CampoDevuelto = QStringLiteral("EVENTO");
        entorno.campos(QStringLiteral("V_MA_EMAIL"), campos, primero);
        // An e-mail list of "*" becomes the Evento column, so this lookup never ends with the
        // no-fields message.
        if (campos == QLatin1String("*"))
            campos = QStringLiteral("Evento");
        if (primero.isEmpty())
            primero = QStringLiteral("Evento");
        r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM V_MA_EMAIL  with(nolock) ")
                + (conTexto ? QStringLiteral("WHERE ") + primero + QStringLiteral(" LIKE '%") + patron + QStringLiteral("%'") + y()
                            : donde())
                + filtro;
        return r;
    }
    if (IgualRecortadoSinMayusculas(Tabla, "V_MV_TROPA")) {
        r.CampoDevuelto = QStringLiteral("DTE");
        r.ConCampos = true;
        entorno.campos(QStringLiteral("V_MV_TROPA"), campos, primero);
        // Tropas always search DTe, whatever the mask's first field is, and the id column is
        // appended to the list so the row carries it back.
        primero = QStringLiteral("DTe");
        if (sinCampos(kSinCampos))
            return r;
        r.Sql = conTexto ? QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(", id FROM ") + Tabla
                               + QStringLiteral("  with(nolock) WHERE ") + primero + QStringLiteral(" LIKE '%") + patron
                               + QStringLiteral("%'") + y() + filtro
                         : QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(",id FROM ") + Tabla
                               + QStringLiteral("  with(nolock) ") + donde() + filtro;
        return r;
    }
    // Technicians and any other table.
    entorno.campos(Tabla, campos, primero);
    // Technicians return IDTECNICO, and any other table returns the mask's first field.
    r.CampoDevuelto = IgualRecortadoSinMayusculas(Tabla, "V_TA_TECNICOS") ? QStringLiteral("IDTECNICO") : primero;
    if (sinCampos(kSinCampos))
        return r;
    r.Sql = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") + Tabla
            + (conTexto ? QStringLiteral(" with(nolock)    WHERE ") + primero + QStringLiteral(" LIKE '%") + patron
                              + QStringLiteral("%'") + y()
                        : QStringLiteral(" with(nolock)  ") + donde())
            + filtro;
    return r;
}

void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int, bool SoloActivos, const QString& Filtro,
                     QString& Resultado2, QString& Resultado3, QString& Resultado4, const EntornoConsultaLike& entorno)
{
    Lib_ClsCons3& consulta = *entorno.consulta;
    // Only one lookup runs at a time: an open one empties Resultado and leaves Tabla and Texto
    // untouched.
    if (consulta.ConsultaAbierta()) {
        Resultado.clear();
        return;
    }
    const bool conImagen = IgualRecortadoSinMayusculas(entorno.cfg(QStringLiteral("ConsultaArticuloConImagen")), "SI");
    // recordada keeps the caller's name for the article branch's FROM clause and join, and for
    // setting Tabla back after the run.
    const QString recordada = Tabla;
    if (IgualRecortadoSinMayusculas(Tabla, "STK_MA_ARTICULOS"))
        Tabla = QStringLiteral("V_MA_ARTICULOS");
    // A text equal, ignoring case, to the customers' or suppliers' title counts as no text.
    if (Texto.compare(entorno.tituloClientes, Qt::CaseInsensitive) == 0)
        Texto.clear();
    if (Texto.compare(entorno.tituloProveedores, Qt::CaseInsensitive) == 0)
        Texto.clear();

    int limite = 0;
    QString filtro;
    // The loop makes at most two passes. With no mask file, the caller's filter stands. When a
    // record is found, its non-empty condition goes first and is joined to the filter by " and ",
    // or it becomes the filter when none came in. With no record on the first pass,
    // agregarMascarasTropa runs and the file is read once more. The limit and filter are read anew
    // on each pass.
    for (bool agregadas = false;;) {
        limite = SentenciasConsulta::LimiteFilas(entorno.cfg(QStringLiteral("TopConsArt")));
        filtro = Filtro;
        bool existe = false;
        const std::optional<QString> condicion = entorno.condicionMascara(Tabla, existe);
        if (!existe)
            break;
        if (condicion) {
            if (filtro.isEmpty())
                filtro = *condicion;
            else if (!condicion->isEmpty())
                filtro = *condicion + QStringLiteral(" and ") + filtro;
            break;
        }
        if (agregadas)
            break;
        entorno.agregarMascarasTropa(Tabla);
        agregadas = true;
    }

    // The lot lookup returns the lot's id too, after what the caller asked for.
    if (IgualRecortadoSinMayusculas(Tabla, "V_MV_TROPA"))
        consulta.CmpsDevueltos << QStringLiteral("DTE") << QStringLiteral("id");
    const SentenciaLike s = ArmarSentenciaLike(entorno, Tabla, recordada, Texto, SoloActivos, filtro, limite, conImagen);
    // The article branch may turn blanks into "%", and the caller gets that text back.
    if (s.CambiaTexto)
        Texto = s.TextoCambiado;
    // The message shows whether or not a statement follows. An empty Sql then ends the call and
    // drops the fields queued above.
    if (!s.Mensaje.isEmpty())
        ui::MsgBox(s.Mensaje, s.EstiloMensaje, kAviso);
    if (s.Sql.isEmpty()) {
        consulta.CmpsDevueltos.clear();
        return;
    }
    consulta.CampoDevuelto = s.CampoDevuelto;
    // Only lookups marked ConCampos pass the queued field list. The list is emptied afterwards
    // either way, so the next call starts with none.
    consulta.ConsultaSearch(s.Sql, s.ConCampos ? &consulta.CmpsDevueltos : nullptr);
    consulta.CmpsDevueltos.clear();
    Resultado = consulta.ValorDevuelto.trimmed();
    // The addressee Id is cut by position. Characters 0 to 3 go to Resultado4, 4 to 19 go to
    // Resultado and 20 to 25 go to Resultado2, each trimmed, and Resultado3 is emptied.
    if (IgualRecortadoSinMayusculas(Tabla, "MA_DESTINATARIOS") && !Resultado.isEmpty()) {
        const QString id = Resultado;
        Resultado = id.mid(4, 16).trimmed();
        Resultado2 = id.mid(20, 6).trimmed();
        Resultado3.clear();
        Resultado4 = id.left(4).trimmed();
    } else if (IgualRecortadoSinMayusculas(Tabla, "V_MV_TROPA") && !Resultado.isEmpty()) {
        // For tropas the second returned value, the id queued after DTE, goes to Resultado2 when
        // the service returned more than one value.
        if (consulta.Valores && consulta.Valores->size() > 1)
            Resultado2 = consulta.Valores->at(1);
    }
    Tabla = recordada;
}

// Runs the search with the program's own environment.
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int Reservado, bool SoloActivos,
                     const QString& Filtro, QString& Resultado2, QString& Resultado3, QString& Resultado4)
{
    SubConsultaLike(Tabla, Texto, Resultado, Reservado, SoloActivos, Filtro, Resultado2, Resultado3, Resultado4,
                    ConsultaLikeDelPrograma());
}

// Runs the search and discards the three extra results.
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int Reservado, bool SoloActivos,
                     const QString& Filtro)
{
    QString r2, r3, r4;
    SubConsultaLike(Tabla, Texto, Resultado, Reservado, SoloActivos, Filtro, r2, r3, r4);
}

} // namespace ModGlobal
