#include "MotorGrilla.h"
#include "platform/runtime/Format.h"
#include "data/DB_Dll.h"
#include "data/RegistroErrores.h"
#include "data/SentenciaRechazada.h"
#include "data/TratarError.h"
#include "platform/ado/ReadCut.h"
#include "platform/ado/sqlite/Tokenizer.h"
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <climits>

namespace {


bool esTipoNumero(long t)
{
    switch (t) {
    case 2: case 3: case 4: case 5: case 6: case 11: case 14: case 16: case 17: case 18: case 19: case 20:
    case 21: case 131: case 139:
        return true;
    default:
        return false;
    }
}

bool esTipoFecha(long t) { return t == 135 || t == 133 || t == 7 || t == 134; }

QString sinCorchetes(QString s)
{
    s = s.trimmed();
    if (s.startsWith(u'[') && s.endsWith(u']'))
        s = s.mid(1, s.size() - 2);
    return s;
}

// A day the operator typed (day first); invalid when it names no day.
QDate diaEscrito(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const char* f : {"d/M/yyyy", "d/M/yyyy H:mm", "d/M/yyyy H:mm:ss", "d-M-yyyy", "d.M.yyyy", "d/M/yy"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt.date();
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d.year() < 100 ? d.addYears(2000) : d;
    }
    return {};
}

} // namespace

MotorGrilla::MotorGrilla(DB_Dll& db, CaraGrilla cara) : m_db(db), m_cara(cara) {}

QString MotorGrilla::Clave() const
{
    return mPrimaryKey.trimmed().isEmpty() ? QStringLiteral("ID") : mPrimaryKey.trimmed();
}

bool MotorGrilla::EsOracle() const { return m_db.gProveedor.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive); }

void MotorGrilla::Preparar()
{
    if (mPrimaryKey.trimmed().isEmpty())
        mPrimaryKey = QStringLiteral("ID");
    m_partes = SentenciaGrilla::Separar(mSql);
    mTabla = m_partes.tabla;
    mTotalRegistros = 0;
    mPaginaActual = 1;
    mUltimaPagina = 0;
    mFiltro.clear();
    mColsFecha.clear();
    m_firma.clear();
    m_paginaBorde = 0;
    m_camposTabla.clear();
    m_tablaSondeada = false;
}

const std::vector<CampoGrilla>& MotorGrilla::CamposTabla()
{
    const SentenciaGrilla& p = m_partes;
    if (p.SinPaginar() || p.desde.trimmed().isEmpty())
        return m_campos;
    if (!m_tablaSondeada) {
        m_tablaSondeada = true;
        const QString sonda = EsOracle() ? QStringLiteral("SELECT * FROM ") + p.desde + QStringLiteral(" WHERE ROWNUM <= 1")
                                         : QStringLiteral("SELECT TOP 1 * FROM ") + p.desde;
        Leido leido;
        if (Abrir(sonda, leido, 1))
            for (const CampoGrilla& c : leido.campos)
                if (c.tipo != 203 && c.tipo != 205)
                    m_camposTabla.push_back(c);
    }
    return m_camposTabla.empty() ? m_campos : m_camposTabla;
}

bool MotorGrilla::Abrir(const QString& sql, Leido& salida, long limite, bool* completa)
{
    salida = {};
    ado::Recordset rs;
    // The operator may stop a long read while the engine reads: a count or a page
    // of the rows read so far would show as whole, so none is kept.
    std::optional<ado::ReadCut> corte;
    if (Cancelado)
        corte.emplace(Cancelado);
    const auto cortada = [&] {
        if (!corte || !corte->cut())
            return false;
        if (rs.State() != 0)
            m_db.CierraRecordset(rs);
        Cortada = true;
        return true;
    };
    m_db.AbrirRecordset(sql, rs);
    if (cortada())
        return false;
    if (rs.State() == 0 || PrimerError(m_db)) {
        const std::optional<ado::Error> error = PrimerError(m_db);
        if (!completa || !error || error->NativeError() != 207)
            return false;
        // A page statement the server refuses for a column name: the host's own
        // statement, whole. Logged, so a wrong alias does not go unnoticed.
        RegistroErrores::AgregarLinea(ModGlobal::CarpetaRegistroGlobal() + RegistroErrores::kNombreRegistro,
                                      RegistroErrores::LineaRegistro(QDateTime::currentDateTime(), QStringLiteral("CargarGrid"),
                                                                     error->Description(), 0));
        m_db.gCnn.Errors().Clear();
        m_db.AbrirRecordset(mSql, rs);
        if (cortada() || rs.State() == 0 || PrimerError(m_db))
            return false;
        *completa = true;
    }
    const ado::Fields campos = rs.Fields();
    for (int i = 0; i < campos.Count(); ++i) {
        const ado::Field f = campos.Item(i);
        salida.campos.push_back({f.Name(), f.Type(), f.DefinedSize()});
    }
    while (!rs.EOF_() && (limite <= 0 || long(salida.filas.size()) < limite)) {
        std::vector<Variant> fila;
        fila.reserve(salida.campos.size());
        for (int i = 0; i < campos.Count(); ++i)
            fila.push_back(campos.Item(i).Value());
        salida.filas.push_back(std::move(fila));
        rs.MoveNext();
    }
    m_db.CierraRecordset(rs);
    return true;
}

QString MotorGrilla::ExpandirAlias(const QString& Lista) const
{
    if (m_partes.alias.empty())
        return Lista;
    QStringList items;
    QString actual;
    int nivel = 0;
    bool corchete = false, comilla = false;
    for (QChar c : Lista) {
        if (comilla) {
            comilla = c != u'\'';
        } else if (corchete) {
            corchete = c != u']';
        } else if (c == u'\'') {
            comilla = true;
        } else if (c == u'[') {
            corchete = true;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (c == u',' && nivel == 0) {
            items << actual;
            actual.clear();
            continue;
        }
        actual += c;
    }
    items << actual;
    for (QString& item : items) {
        const QString nombre = item.trimmed();
        const QString e = m_partes.EquiCampo(nombre, false);
        if (e.compare(nombre, Qt::CaseInsensitive) != 0)
            item = QLatin1Char(' ') + e + QStringLiteral(" AS ") + nombre;
    }
    return items.join(QLatin1Char(','));
}

QStringList MotorGrilla::CargarCampos(bool* ok)
{
    if (ok)
        *ok = false;
    const SentenciaGrilla& p = m_partes;
    QString sonda;
    if (p.tieneExec || p.tieneTop || !p.esSelect || p.tieneUnion) {
        sonda = mSql;
    } else if (EsOracle()) {
        sonda = QStringLiteral("SELECT * FROM (") + p.cabeza + QLatin1Char(' ') + p.lista + QStringLiteral(" FROM ")
              + p.desde + (p.donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + p.donde) + QLatin1Char(' ')
              + p.resto + QStringLiteral(") WHERE ROWNUM <= 1");
    } else {
        sonda = p.cabeza + QStringLiteral(" TOP 1 ") + p.lista + QStringLiteral(" FROM ") + p.desde
              + (p.donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + p.donde) + QLatin1Char(' ') + p.resto;
    }
    Leido leido;
    if (!Abrir(sonda, leido, 1))
        return {};

    m_campos.clear();
    m_decimales.clear();
    mCampos.clear();
    mListaCampos.clear();
    QStringList nombres;
    const QString estilo = QString::number(mFormatDate);
    for (int i = 0; i < int(leido.campos.size()); ++i) {
        const CampoGrilla& c = leido.campos[size_t(i)];
        if (c.tipo == 203 || c.tipo == 205)
            continue;
        m_campos.push_back(c);
        nombres << c.nombre;
        const QString corchete = QLatin1Char('[') + c.nombre + QLatin1Char(']');
        const QString expresion = m_partes.EquiCampo(corchete, false);
        const bool esAlias = expresion.compare(corchete, Qt::CaseInsensitive) != 0;
        QString entrada = corchete;
        if (esTipoFecha(c.tipo)) {
            mColsFecha += QLatin1Char('|') + QString::number(i) + QLatin1Char('|');
            entrada = QStringLiteral("CONVERT(NVARCHAR,") + expresion + QLatin1Char(',') + estilo + QStringLiteral(") AS ")
                    + corchete;
        } else if (c.esNumerico() && m_cara.decimales && !esAlias) {
            entrada = QStringLiteral("CONVERT(decimal(14,2),") + corchete + QStringLiteral(") AS ") + corchete;
            m_decimales.push_back(c.nombre);
        }
        mCampos += (mCampos.isEmpty() ? QString() : QStringLiteral(", ")) + entrada;
        mListaCampos += (mListaCampos.isEmpty() ? QString() : QStringLiteral(", ")) + corchete;
    }
    const QString k = Clave();
    bool tieneClave = false;
    for (const CampoGrilla& c : m_campos)
        tieneClave = tieneClave || c.nombre.compare(sinCorchetes(k), Qt::CaseInsensitive) == 0;
    if (!m_cara.claveSoloSiFalta || !tieneClave) {
        mCampos += (mCampos.isEmpty() ? QString() : QStringLiteral(", ")) + k;
        mListaCampos += (mListaCampos.isEmpty() ? QString() : QStringLiteral(", ")) + k;
    }
    if (!mCamposSel.trimmed().isEmpty())
        ElegirCampos(NombresDeLista(mCamposSel));
    if (!mCamposSel.isEmpty()) {
        nombres = NombresDeLista(mCamposOrden);
        nombres.removeLast(); // the key
    }
    if (ok)
        *ok = true;
    return nombres;
}

QStringList MotorGrilla::NombresDeLista(const QString& lista)
{
    QStringList r;
    try {
        for (const auto& t : ado::sqlite::tokenize(lista)) {
            if (t.is(ado::sqlite::Tok::QuotedName))
                r << t.content();
            else if (t.is(ado::sqlite::Tok::Word))
                r << t.text.toString();
        }
    } catch (const ado::sqlite::TokenizeError&) {
        return {};
    }
    return r;
}

QString MotorGrilla::CodificarLista(const QString& camposSel)
{
    QString r;
    bool corchete = false;
    for (QChar c : camposSel) {
        if (corchete) {
            corchete = c != u']';
            r += c;
        } else if (c == u'[') {
            corchete = true;
            r += c;
        } else if (c == u',') {
            r += u'|';
        } else if (!c.isSpace()) {
            r += c;
        }
    }
    return r;
}

void MotorGrilla::ElegirCampos(const QStringList& nombres)
{
    const QString k = Clave();
    const QString estilo = QString::number(mFormatDate);
    QStringList usados;
    QString sel, orden;
    for (const QString& n : nombres) {
        if (n.compare(sinCorchetes(k), Qt::CaseInsensitive) == 0 || usados.contains(n, Qt::CaseInsensitive))
            continue;
        const auto mismo = [&](const CampoGrilla& x) { return x.nombre.compare(n, Qt::CaseInsensitive) == 0; };
        std::vector<CampoGrilla>::const_iterator c = std::find_if(m_campos.cbegin(), m_campos.cend(), mismo);
        if (c == m_campos.cend()) {
            // A column of the table the statement does not select (an empty
            // choice in the chooser shows them all).
            const std::vector<CampoGrilla>& tabla = CamposTabla();
            c = std::find_if(tabla.begin(), tabla.end(), mismo);
            if (c == tabla.end())
                continue;
        }
        usados << c->nombre;
        const QString corchete = QLatin1Char('[') + c->nombre + QLatin1Char(']');
        QString entrada = corchete;
        if (esTipoFecha(c->tipo))
            entrada = QStringLiteral("CONVERT(NVARCHAR,") + m_partes.EquiCampo(corchete, false) + QLatin1Char(',') + estilo
                    + QStringLiteral(") AS ") + corchete;
        sel += (sel.isEmpty() ? QString() : QStringLiteral(", ")) + entrada;
        orden += (orden.isEmpty() ? QString() : QStringLiteral(", ")) + corchete;
    }
    if (usados.isEmpty()) {
        mCamposSel.clear();
        mCamposOrden.clear();
        return;
    }
    mCamposSel = sel + QStringLiteral(", ") + k;
    mCamposOrden = orden + QStringLiteral(", ") + k;
}

QString MotorGrilla::Lista() const { return ExpandirAlias(mCamposSel.isEmpty() ? mCampos : mCamposSel); }

QString MotorGrilla::Condiciones(const QString& extra) const
{
    QStringList c;
    if (!m_partes.donde.trimmed().isEmpty())
        c << QLatin1Char('(') + m_partes.donde + QLatin1Char(')');
    if (!mFiltro.trimmed().isEmpty())
        c << QLatin1Char('(') + mFiltro + QLatin1Char(')');
    if (!extra.isEmpty())
        c << extra;
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

QString MotorGrilla::SentenciaFiltrada() const
{
    const SentenciaGrilla& p = m_partes;
    if (!p.esSelect || p.tieneExec || p.tieneUnion)
        return mSql;
    QString s = p.cabeza + QLatin1Char(' ') + p.lista + QStringLiteral(" FROM ") + p.desde + Condiciones(QString());
    if (!p.resto.isEmpty())
        s += QLatin1Char(' ') + p.resto;
    if (!mOrderBy.trimmed().isEmpty())
        s += QLatin1Char(' ') + mOrderBy.trimmed();
    else if (!p.orden.isEmpty())
        s += QStringLiteral(" ORDER BY ") + p.orden;
    return s;
}

int MotorGrilla::Paginas() const
{
    if (mTotalRegistros <= 0)
        return 0;
    if (mPageSize <= 0)
        return 1;
    return int(std::min<long long>(INT_MAX, (mTotalRegistros + mPageSize - 1) / mPageSize));
}

bool MotorGrilla::Contar()
{
    if (mTotalRegistros == 0) {
        const SentenciaGrilla& p = m_partes;
        mSqlActual = SentenciaFiltrada();
        Leido leido;
        if (!p.esSelect || p.tieneExec || p.tieneUnion) {
            if (!Abrir(mSqlActual, leido))
                return false;
            mTotalRegistros = long(leido.filas.size());
        } else {
            QString cuenta;
            if (p.SinPaginar()) {
                QString interna = p.cabeza + QLatin1Char(' ') + p.lista + QStringLiteral(" FROM ") + p.desde
                                + Condiciones(QString()) + QLatin1Char(' ') + p.resto;
                if (p.tieneTop && !p.orden.isEmpty())
                    interna += QStringLiteral(" ORDER BY ") + p.orden;
                cuenta = QStringLiteral("SELECT COUNT(*) FROM (") + interna + (EsOracle() ? QStringLiteral(") Cuenta")
                                                                                          : QStringLiteral(") AS Cuenta"));
            } else {
                cuenta = QStringLiteral("SELECT COUNT(*) FROM ") + p.desde + Condiciones(QString());
            }
            if (!Abrir(cuenta, leido, 1))
                return false;
            mTotalRegistros = leido.filas.empty() ? 0 : long(leido.filas[0][0].toDouble());
        }
        if (mTotalRegistros == 0)
            mFiltro.clear(); // a search that finds nothing is dropped
    }
    mUltimaPagina = Paginas();
    if (mPaginaActual > mUltimaPagina)
        mPaginaActual = mUltimaPagina;
    return true;
}

std::vector<ItemOrden> MotorGrilla::ItemsOrden(bool* ok) const
{
    OrdenSeparado o = SepararOrden(mOrderBy.trimmed().isEmpty() ? QString() : mOrderBy);
    *ok = o.ok;
    const QString k = Clave();
    bool conClave = false;
    for (ItemOrden& i : o.items) {
        // An alias of the list sorts by its expression; the rows are ordered before
        // their columns are converted, so a date sorts as a date.
        i.expresion = m_partes.EquiCampo(i.expresion, false);
        const QString b = QLatin1Char('[') + sinCorchetes(i.expresion) + QLatin1Char(']');
        if (!i.expresion.startsWith(u'['))
            i.expresion = m_partes.EquiCampo(b, false) == b ? i.expresion : m_partes.EquiCampo(b, false);
        conClave = conClave || sinCorchetes(i.expresion).compare(sinCorchetes(k), Qt::CaseInsensitive) == 0;
    }
    if (!conClave)
        o.items.push_back({k, false});
    return o.items;
}

QString MotorGrilla::Literal(const Variant& v, long tipo) const
{
    if (esTipoFecha(tipo))
        return m_db.SQLFecha(v.toDateTime(), true);
    if (esTipoNumero(tipo))
        return const_cast<DB_Dll&>(m_db).SQLValue(v, QStringLiteral("@"));
    return const_cast<DB_Dll&>(m_db).SQLValue(Variant(v.toString()));
}

QString MotorGrilla::Seek(const std::vector<ItemOrden>& items, const Borde& b, bool despues) const
{
    QStringList o;
    for (size_t i = 0; i < items.size(); ++i) {
        QStringList y;
        for (size_t j = 0; j < i; ++j) {
            const QString& e = items[j].expresion;
            y << (b.valores[j].isNull() ? e + QStringLiteral(" IS NULL")
                                        : e + QStringLiteral(" = ") + Literal(b.valores[j], b.tipos[j]));
        }
        const QString& e = items[i].expresion;
        const bool subiendo = despues != items[i].desc;
        if (subiendo) {
            y << (b.valores[i].isNull() ? e + QStringLiteral(" IS NOT NULL")
                                        : e + QStringLiteral(" > ") + Literal(b.valores[i], b.tipos[i]));
        } else {
            if (b.valores[i].isNull())
                continue; // nothing lies below NULL
            y << QLatin1Char('(') + e + QStringLiteral(" < ") + Literal(b.valores[i], b.tipos[i]) + QStringLiteral(" OR ") + e
                     + QStringLiteral(" IS NULL)");
        }
        o << QLatin1Char('(') + y.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return o.isEmpty() ? QStringLiteral("1=0") : QLatin1Char('(') + o.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString MotorGrilla::Firma() const
{
    return Lista() + u'\n' + Condiciones(QString()) + u'\n' + mOrderBy + u'\n' + QString::number(mPageSize) + u'\n'
         + QString::number(mTotalRegistros);
}

MotorGrilla::Plan MotorGrilla::Planear(int q) const
{
    Plan plan;
    const long total = mTotalRegistros;
    plan.n = mPageSize > 0 ? mPageSize : std::max<long>(total, 1);
    q = std::max(q, 1);
    const long desdeFila = long(q - 1) * plan.n;
    bool ordenOk = true;
    plan.items = ItemsOrden(&ordenOk);
    const SentenciaGrilla& p = m_partes;
    if (p.SinPaginar() || !ordenOk) {
        plan.items.clear();
        plan.desde = desdeFila;
        if (p.SinPaginar())
            plan.sql = (!p.esSelect || p.tieneExec) ? mSql : SentenciaFiltrada();
        else
            plan.sql = EsOracle() ? QStringLiteral("SELECT * FROM (SELECT ") + Lista() + QStringLiteral(" FROM ") + p.desde
                                        + Condiciones(QString()) + QLatin1Char(' ') + mOrderBy
                                        + QStringLiteral(") WHERE ROWNUM <= ") + QString::number(desdeFila + plan.n)
                                  : QStringLiteral("SELECT TOP ") + QString::number(desdeFila + plan.n) + QLatin1Char(' ')
                                        + Lista() + QStringLiteral(" FROM ") + p.desde + Condiciones(QString()) + QLatin1Char(' ')
                                        + mOrderBy;
        plan.porOffset = true;
        return plan;
    }

    // The nearest known boundary: the start, the end, or the page last read.
    struct Opcion {
        long costo;
        const Borde* borde;
        bool adelante;
        long leer, desde; // rows read, first row kept (in forward order)
    };
    const long n = plan.n;
    std::vector<Opcion> opciones;
    opciones.push_back({desdeFila + n, nullptr, true, desdeFila + n, desdeFila});
    if (total > 0 && total - desdeFila > 0)
        opciones.push_back({total - desdeFila, nullptr, false, total - desdeFila, 0});
    if (m_firma == Firma() && m_paginaBorde > 0 && m_paginaBorde != q) {
        const long pb = m_paginaBorde;
        if (q > pb)
            opciones.push_back({(q - pb) * n, &m_ultima, true, (q - pb) * n, (q - pb - 1) * n});
        else
            opciones.push_back({(pb - q) * n, &m_primera, false, (pb - q) * n, 0});
    }
    const Opcion o = *std::min_element(opciones.begin(), opciones.end(),
                                       [](const Opcion& a, const Opcion& b) { return a.costo < b.costo; });
    plan.adelante = o.adelante;
    plan.desde = o.desde;

    QString lista = Lista();
    QString orden;
    for (size_t i = 0; i < plan.items.size(); ++i) {
        const QString alias = QStringLiteral("[PagOrden") + QString::number(i + 1) + QLatin1Char(']');
        lista += QStringLiteral(", ") + plan.items[i].expresion + QStringLiteral(" AS ") + alias;
        const bool desc = plan.items[i].desc == o.adelante;
        orden += (i ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) + alias + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        if (EsOracle())
            orden += desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
    }
    const QString seek = o.borde ? Seek(plan.items, *o.borde, o.adelante) : QString();
    // Oracle numbers the rows after ordering them: the ordered query is wrapped.
    plan.sql = EsOracle() ? QStringLiteral("SELECT * FROM (SELECT ") + lista + QStringLiteral(" FROM ") + p.desde + Condiciones(seek)
                                + orden + QStringLiteral(") WHERE ROWNUM <= ") + QString::number(o.leer)
                          : QStringLiteral("SELECT TOP ") + QString::number(o.leer) + QLatin1Char(' ') + lista
                                + QStringLiteral(" FROM ") + p.desde + Condiciones(seek) + orden;
    return plan;
}

QString MotorGrilla::SentenciaPagina(int pagina) const { return Planear(pagina).sql; }

PaginaGrilla MotorGrilla::LeerPagina(int q)
{
    PaginaGrilla r;
    if (mPrimaryKey.trimmed().isEmpty())
        mPrimaryKey = QStringLiteral("ID");
    const Plan plan = Planear(q);
    UtilidadesComunes util;
    const auto textos = [&](const Leido& l, size_t columnas, size_t a, size_t b, bool alReves) {
        r.titulos.clear();
        // Numbers as the station writes them for the operator (the regional
        // decimal separator); the columns shown as decimal(14,2) keep two places.
        std::vector<char> dosDecimales(columnas, 0);
        for (size_t c = 0; c < columnas; ++c) {
            r.titulos << l.campos[c].nombre;
            for (const QString& n : m_decimales)
                dosDecimales[c] = dosDecimales[c] || (mCamposSel.isEmpty() && n.compare(l.campos[c].nombre, Qt::CaseInsensitive) == 0);
        }
        for (size_t i = a; i < b && i < l.filas.size(); ++i) {
            const auto& fila = l.filas[alReves ? l.filas.size() - 1 - i : i];
            QStringList t;
            for (size_t c = 0; c < columnas; ++c) {
                const Variant& v = fila[c];
                const Variant::Type tipo = v.type();
                if (tipo == Variant::Double || tipo == Variant::Currency || tipo == Variant::Integer || tipo == Variant::Long)
                    t << (dosDecimales[c] ? Format(v, QStringLiteral("0.00")) : OperatorText(v));
                else
                    t << util.ValorATexto(v).trimmed();
            }
            r.filas.push_back(t);
        }
    };
    Leido l;
    if (!Abrir(plan.sql, l, 0, &r.completa))
        return r;
    r.ok = true;
    if (r.completa || plan.porOffset) {
        if (r.completa)
            textos(l, l.campos.size(), 0, l.filas.size(), false);
        else
            textos(l, l.campos.size(), size_t(plan.desde), size_t(plan.desde + plan.n), false);
        m_paginaBorde = 0;
        return r;
    }
    const size_t k = plan.items.size();
    const size_t columnas = l.campos.size() - k;
    const size_t a = size_t(plan.desde), b = std::min(l.filas.size(), size_t(plan.desde + plan.n));
    textos(l, columnas, a, b, !plan.adelante);
    if (a < b) {
        const auto borde = [&](size_t i) {
            const auto& fila = l.filas[!plan.adelante ? l.filas.size() - 1 - i : i];
            Borde x;
            for (size_t c = columnas; c < l.campos.size(); ++c) {
                x.valores.push_back(fila[c]);
                x.tipos.push_back(l.campos[c].tipo);
            }
            return x;
        };
        m_primera = borde(a);
        m_ultima = borde(b - 1);
        m_paginaBorde = q;
        m_firma = Firma();
    } else {
        m_paginaBorde = 0;
    }
    return r;
}

std::optional<QString> MotorGrilla::CondicionBusqueda(const QString& campo, const QStringList& encabezados,
                                                      const QString& texto, bool* fechaInvalida) const
{
    if (fechaInvalida)
        *fechaInvalida = false;
    const QDate dia = diaEscrito(texto);
    const auto parte = [&](const QString& nombre) -> std::optional<QString> {
        const QString e = m_partes.EquiCampo(QLatin1Char('[') + nombre + QLatin1Char(']'), false);
        const auto c = std::find_if(m_campos.begin(), m_campos.end(),
                                    [&](const CampoGrilla& x) { return x.nombre.compare(nombre, Qt::CaseInsensitive) == 0; });
        if (c != m_campos.end() && esTipoFecha(c->tipo)) {
            if (!dia.isValid())
                return std::nullopt;
            // The whole day, whatever time the rows carry.
            return QLatin1Char('(') + e + QStringLiteral(" >= ") + m_db.SQLFecha(QDateTime(dia, QTime(0, 0)), true)
                 + QStringLiteral(" AND ") + e + QStringLiteral(" < ") + m_db.SQLFecha(QDateTime(dia.addDays(1), QTime(0, 0)), true)
                 + QLatin1Char(')');
        }
        return QStringLiteral("CONVERT(NVARCHAR(4000),") + e + QStringLiteral(") LIKE '%") + DB_Dll::SQLLike(texto)
             + QStringLiteral("%'");
    };
    if (!campo.isEmpty()) {
        const std::optional<QString> c = parte(campo);
        if (!c && fechaInvalida)
            *fechaInvalida = true;
        return c;
    }
    QStringList o;
    for (const QString& h : encabezados)
        if (const std::optional<QString> c = parte(h))
            o << *c;
    return o.isEmpty() ? QString() : QLatin1Char('(') + o.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void MotorGrilla::AgregarFiltro(const QString& condicion)
{
    if (condicion.trimmed().isEmpty())
        return;
    mFiltro = mFiltro.trimmed().isEmpty() ? condicion : mFiltro + QStringLiteral(" and ") + condicion;
}

QString MotorGrilla::OrdenEnPalabras() const
{
    const OrdenSeparado orden = SepararOrden(mOrderBy);
    QStringList partes;
    for (const ItemOrden& i : orden.items) {
        QString nombre = m_partes.EquiCampo(QLatin1Char('[') + sinCorchetes(i.expresion.trimmed()) + QLatin1Char(']'), true);
        nombre = sinCorchetes(nombre);
        partes << nombre + (i.desc ? QStringLiteral(" descendente") : QStringLiteral(" ascendente"));
    }
    if (!orden.ok && partes.isEmpty() && !mOrderBy.trimmed().isEmpty())
        return mOrderBy.trimmed(); // an order the grid cannot read back: as written
    return partes.isEmpty() ? QStringLiteral("natural") : partes.join(QStringLiteral(", "));
}

void MotorGrilla::ArmarOrden(const QString& encabezado)
{
    if (mOrdenSent == 3)
        return;
    if (mOrdenSent == 0) {
        mOrderBy = m_partes.orden.isEmpty() ? QString() : QStringLiteral(" Order by ") + m_partes.orden;
        return;
    }
    if (encabezado.trimmed().isEmpty())
        return; // the ordinals' column names no field: the order stays
    const QString f = m_partes.EquiCampo(QLatin1Char('[') + encabezado + QLatin1Char(']'), false);
    const QString d = mOrdenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    if (mOrder == 1 || mOrderBy.trimmed().isEmpty()) {
        mOrderBy = QStringLiteral(" Order by ") + f + d;
        return;
    }
    // A column sorted again leaves its place and goes last with its new direction.
    const QString quitar[] = {f + QStringLiteral(" Asc ,"), QStringLiteral(", ") + f + QStringLiteral(" Asc "),
                              QStringLiteral(", ") + f + QStringLiteral(" Asc"), QLatin1Char(' ') + f + QStringLiteral(" Asc "),
                              QLatin1Char(' ') + f + QStringLiteral(" Asc"), f + QStringLiteral(" Desc ,"),
                              QStringLiteral(", ") + f + QStringLiteral(" Desc "), QStringLiteral(", ") + f + QStringLiteral(" Desc"),
                              QLatin1Char(' ') + f + QStringLiteral(" Desc "), QLatin1Char(' ') + f + QStringLiteral(" Desc")};
    for (const QString& t : quitar)
        mOrderBy.remove(t, Qt::CaseInsensitive);
    mOrderBy += (mOrderBy.trimmed().compare(QLatin1String("Order by"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" ") : QStringLiteral(", ")) + f + d;
}
