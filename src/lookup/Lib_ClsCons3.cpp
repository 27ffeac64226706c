/*
 * Runs a lookup end to end. ArmarSentencia turns a table name or statement into the statement to
 * show: a given SELECT, a query-mask record, or an automatic statement built from the table's
 * columns. ConsultaSearch passes it with the stock and search settings to the installed list or
 * tree dialog, copies the choice into ValorDevuelto, Valores and Cantidades, then resets the
 * per-call request fields. The chooser methods reuse the list dialog over given texts, and one
 * flag turns away any lookup started while another is showing.
 */
#include "Lib_ClsCons3.h"
#include "SentenciasConsulta.h"
#include "data/DB_Dll.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include "startup/MascarasConsultas.h"
#include "startup/UtilidadesCompartidas.h"
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <memory>

namespace {

// An unset level becomes 0 rather than an empty text.
Variant nivelStock(const QString& valor)
{
    return valor.isEmpty() ? Variant(0) : Variant(valor);
}

// Matches SELECT anywhere, letter case ignored, so a name that merely contains it is also treated
// as a statement.
bool esSelect(const QString& sql)
{
    return sql.contains(QStringLiteral("SELECT"), Qt::CaseInsensitive);
}

} // namespace

Lib_ClsCons3::Lib_ClsCons3(DB_Dll& db, LectorAjuste cfg, const AjustesConsulta& ajustes)
    : Lib_ClsCons3(std::move(cfg), ajustes)
{
    m_db = &db;
}

DB_Dll& Lib_ClsCons3::gDBActual()
{
    return gDB();
}

// Settings are read once, here. UsaConsultaLike is on only for "SI" in any letter case: "si" turns
// it on, "S" does not.
Lib_ClsCons3::Lib_ClsCons3(LectorAjuste cfg, const AjustesConsulta& ajustes) : m_cfg(std::move(cfg))
{
    gConnString = ajustes.gConnString;
    gUsarMascarasConsultas = ajustes.gUsarMascarasConsultas;
    gRutaMascaraConsultas = ajustes.gRutaMascaraConsultas;
    MuestraStock = m_cfg(QStringLiteral("MostrarStockenConsultas"));
    StkNivel1 = nivelStock(m_cfg(QStringLiteral("Stk_Nivel1")));
    StkNivel2 = nivelStock(m_cfg(QStringLiteral("Stk_Nivel2")));
    StkNivel3 = nivelStock(m_cfg(QStringLiteral("Stk_Nivel3")));
    StkNivel4 = nivelStock(m_cfg(QStringLiteral("Stk_Nivel4")));
    m_usaLike = m_cfg(QStringLiteral("UsaConsultaLike")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

// A given optional statement wins outright and leaves CampoBusqueda as it was. Otherwise the
// table's columns feed ListaAutomatica, which also chooses the search field.
QString Lib_ClsCons3::automatica(const QString& Sql, int limite, QString& CampoBusqueda, const QString& Where,
                                 const QString& SentenciaOpcional)
{
    if (!SentenciaOpcional.isEmpty())
        return SentenciaOpcional;
    QStringList columnas;
    if (!SentenciasConsulta::TieneListaFija(Sql)) {
        // Only the column names are needed: one row is enough. A failed read leaves
        // the list short (the connection object reports an unreadable table).
        ado::Recordset rs;
        try {
            db().AbrirRecordset(QStringLiteral("select top 1 * from ") + Sql, rs, nullptr, 0, 1);
            if (rs.State() != 0) {
                const ado::Fields campos = rs.Fields();
                for (int i = 0; i < campos.Count(); ++i)
                    columnas << campos[i].Name();
            }
        } catch (const std::exception&) {
        }
        // Closing runs even after a failed open, and its own error is ignored.
        try {
            db().CierraRecordset(rs);
        } catch (const std::exception&) {
        }
    }
    const SentenciasConsulta::CamposAutomaticos campos = SentenciasConsulta::ListaAutomatica(Sql, columnas);
    CampoBusqueda = campos.CampoBusqueda;
    return SentenciasConsulta::Automatica(Sql, limite, campos, Where);
}

// The Where is wrapped first and written back to the caller, and the row limit is read from
// TopConsArt. Then a statement containing SELECT is used as given, else a matching mask, else the
// automatic statement. Only the select and mask builders can yield no statement, since automatica
// always returns a text.
std::optional<QString> Lib_ClsCons3::ArmarSentencia(const QString& Sql, QString& CampoBusqueda, QString& Where,
                                                    const QString& SentenciaOpcional)
{
    Where = SentenciasConsulta::EnvolverWhere(Where);
    const int limite = SentenciasConsulta::LimiteFilas(m_cfg(QStringLiteral("TopConsArt")));
    if (esSelect(Sql))
        return SentenciasConsulta::DesdeSelect(Sql, Where);
    if (gUsarMascarasConsultas) {
        std::optional<RegistroMascaraConsulta> registro;
        // A mask matches when its cleaned table name equals the trimmed request, letter case
        // ignored; the callback returns true only for that record.
        const QString buscada = Sql.trimmed();
        // A missing file is read as no mask: the automatic statement follows.
        LeerMascarasConsultas(gRutaMascaraConsultas, [&](const RegistroMascaraConsulta& r) {
            if (r.TablaLimpia().compare(buscada, Qt::CaseInsensitive) != 0)
                return false;
            registro = r;
            return true;
        });
        if (registro)
            return SentenciasConsulta::DesdeMascara(*registro, limite, CampoBusqueda, Where);
    }
    return automatica(Sql, limite, CampoBusqueda, Where, SentenciaOpcional);
}

// Clears the per-call request (returned field, extra fields and checkbox mode), including the
// caller's list, so the next lookup starts from defaults.
void Lib_ClsCons3::reiniciar(QStringList* CmpsDevueltosArg)
{
    CampoDevuelto.clear();
    if (CmpsDevueltosArg)
        CmpsDevueltosArg->clear();
    CmpsDevueltos.clear();
    Checks = false;
}

void Lib_ClsCons3::ConsultaSearch(QString Sql, QStringList* CmpsDevueltosArg, const QString& Clave,
                                  QString* CampoBusqueda, QString* Where, const QString& SentenciaOpcional,
                                  bool TreeView, const QString& ValoresDefault)
{
    // A lookup asked while one is showing returns at once with ValorDevuelto cleared. It leaves
    // the request fields and Valores untouched.
    if (m_abierta) {
        // The open lookup keeps its own request; this caller gets nothing.
        ValorDevuelto.clear();
        return;
    }
    ui::ReentryGuard abierta(m_abierta);
    // Null pointers are allowed: local copies are used and written back only where a pointer was
    // given, even when no statement results.
    QString campoBusqueda = CampoBusqueda ? *CampoBusqueda : QString();
    QString where = Where ? *Where : QString();
    const std::optional<QString> sentencia = ArmarSentencia(Sql, campoBusqueda, where, SentenciaOpcional);
    if (CampoBusqueda)
        *CampoBusqueda = campoBusqueda;
    if (Where)
        *Where = where;
    if (!sentencia) {
        ui::MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"), ui::vbOKOnly | ui::vbInformation,
                   QStringLiteral("Aviso al operador"));
        ValorDevuelto.clear();
        reiniciar(CmpsDevueltosArg);
        return;
    }

    // Valores is reset before the dialog so a cancel leaves none; Cantidades keeps its previous
    // value on this path.
    if (TreeView) {
        ConsultaArbol arbol;
        arbol.Sql = *sentencia;
        arbol.CampoDevuelto = CampoDevuelto;
        arbol.CheckBoxes = Checks;
        Valores.reset();
        MostrarArbol(arbol);
        ValorDevuelto = arbol.ValorDevuelto;
        Valores = arbol.Valores;
        reiniciar(CmpsDevueltosArg);
        return;
    }

    ConsultaLista lista;
    lista.StkNivel1 = StkNivel1;
    lista.StkNivel2 = StkNivel2;
    lista.StkNivel3 = StkNivel3;
    lista.StkNivel4 = StkNivel4;
    lista.MuestraStock = MuestraStock;
    lista.CfgUsaConsultaLIKE = m_usaLike;
    // OrdenarPorLwv is set exactly when the statement text contains no ORDER BY anywhere.
    lista.OrdenarPorLwv = !sentencia->contains(QStringLiteral("ORDER BY"), Qt::CaseInsensitive);
    lista.FiltroInicial = Clave;
    lista.CampoBusqueda = campoBusqueda;
    if (gConnString.isEmpty())
        gConnString = db().gConnString;
    lista.Sql = *sentencia;
    lista.gConnString = gConnString;
    lista.CampoDevuelto = CampoDevuelto;
    lista.CheckBoxes = Checks;
    lista.UsaCantidades = UsaCantidades;
    lista.ValoresDefault = ValoresDefault;
    Valores.reset();
    Cantidades.reset();
    if (CmpsDevueltosArg)
        lista.CmpsDevueltos = *CmpsDevueltosArg;
    MostrarLista(lista);
    Checks = false;
    Valores = lista.Valores;
    Cantidades = lista.Cantidades;
    ValorDevuelto = lista.ValorDevuelto;
    reiniciar(CmpsDevueltosArg);
}

// Shows the list dialog as a chooser, with Titulo as the returned column. With marks, the ticked
// texts come back only in Valores and the return is "". Without marks, the chosen text is
// returned, and a nested call returns "" without showing anything.
QString Lib_ClsCons3::elegir(const QString& Titulo, std::vector<ConsultaLista::Opcion> filas, int medida, bool marcas)
{
    if (m_abierta)
        return QString();
    ui::ReentryGuard abierta(m_abierta);
    ConsultaLista lista;
    lista.CampoDevuelto = Titulo;
    lista.CheckBoxes = marcas;
    lista.Elegir = ConsultaLista::Opciones{Titulo, std::move(filas), medida};
    MostrarLista(lista);
    if (marcas) {
        Valores = lista.Valores;
        return QString();
    }
    return lista.ValorDevuelto;
}

namespace {

// Accepts the texts either flat or as one QVariantList or QStringList in the first element; in the
// nested case, later elements are ignored. For example, {QStringList{"A","B"}} gives "A" and "B".
QStringList textosOpciones(const QVariantList& Opc)
{
    QVariantList lista = Opc;
    if (!lista.isEmpty() && lista.first().canConvert<QVariantList>() && lista.first().typeId() == QMetaType::QVariantList)
        lista = lista.first().toList();
    else if (!lista.isEmpty() && lista.first().typeId() == QMetaType::QStringList)
        lista = QVariantList(lista.first().toStringList().cbegin(), lista.first().toStringList().cend());
    QStringList textos;
    for (const QVariant& v : lista)
        textos << v.toString();
    return textos;
}

} // namespace

// medida is the longer of the title and the longest text: title "Elija" with texts "Sí" and "No"
// gives 5.
QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QVariantList& Opc)
{
    std::vector<ConsultaLista::Opcion> filas;
    int medida = int(Titulo.size());
    for (const QString& t : textosOpciones(Opc)) {
        filas.push_back({t, false});
        medida = std::max(medida, int(t.size()));
    }
    return elegir(Titulo, std::move(filas), medida, false);
}

QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, const QStringList&, const QVariantList& Opc)
{
    std::vector<ConsultaLista::Opcion> filas;
    int medida = int(Titulo.size());
    for (const QString& t : textosOpciones(Opc)) {
        // The first character of each text is its mark: "1Rojo" shows "Rojo" ticked and "0Azul"
        // shows "Azul" unticked. medida still counts that marker character.
        filas.push_back({t.mid(1), t.startsWith(QLatin1Char('1'))});
        medida = std::max(medida, int(t.size()));
    }
    return elegir(Titulo, std::move(filas), medida, true);
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString&)
{
    if (m_abierta)
        return QString();
    // Existence is checked on the name as given, but the file is opened with double quotes
    // removed. A file that exists but cannot be opened yields an empty chooser.
    if (!ModGlobal::ExisteArchivo(QueArchivo)) {
        ui::MsgBox(QStringLiteral("No existe el archivo ") + QueArchivo + QStringLiteral(" que desea consultar consulta "),
                   ui::vbOKOnly, QCoreApplication::applicationName());
        return QString();
    }
    QFile archivo(QString(QueArchivo).remove(QLatin1Char('"')));
    std::vector<ConsultaLista::Opcion> filas;
    int medida = int(Titulo.size());
    if (archivo.open(QIODevice::ReadOnly)) {
        // Single-byte text; a line ends at CR, CR LF or LF.
        const QString texto = QString::fromLatin1(archivo.readAll());
        QStringList lineas = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        // A final line ending leaves one empty piece, which is dropped here: "a\nb\n" gives two
        // rows, while blank lines inside the file stay.
        if (!lineas.isEmpty() && lineas.last().isEmpty())
            lineas.removeLast();
        for (const QString& linea : lineas) {
            filas.push_back({linea, false});
            medida = std::max(medida, int(linea.size()));
        }
    }
    return elegir(Titulo, std::move(filas), medida, false);
}

namespace {
std::unique_ptr<Lib_ClsCons3>& instancia()
{
    static std::unique_ptr<Lib_ClsCons3> c;
    return c;
}
} // namespace

// Built on first use from ModGlobal::Cfg and gAjustesConsulta(), with the constructor that takes
// no connection.
Lib_ClsCons3& gConsulta()
{
    auto& c = instancia();
    if (!c)
        c = std::make_unique<Lib_ClsCons3>([](const QString& clave) { return ModGlobal::Cfg(clave); },
                                           gAjustesConsulta());
    return *c;
}

// Destroys the shared instance; the next gConsulta() builds a fresh one that reads the settings
// again.
void LiberarGConsulta()
{
    instancia().reset();
}
