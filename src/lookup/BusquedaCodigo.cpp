/*
 * Runs the as-you-type code list. Each edit in the box stores the text in Buscar, emits
 * TextoBuscado and restarts a single-shot 150 ms timer; its timeout runs buscar, which refills the
 * two-column model from a TOP 50 LIKE query. Keys in the box or the list pass through the event
 * filter, which flushes a pending search before moving or choosing, so the row acted on belongs to
 * the current text. Choosing sets CodigoElegido and emits Elegido. Esc or focus leaving both
 * widgets emits Cerrado and hides, and hiding clears Tabla.
 */
#include "BusquedaCodigo.h"
#include "Def_QConsulta.h"
#include "ListaFilas.h"
#include "controls/CeldasGrilla.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/Espera.h"
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPausaMs = 150;
constexpr int kFilas = 50;

Def_QConsulta::CamposTabla camposDe(const QString& tabla)
{
    // Only the table name is passed; the other three parts are left empty.
    return Def_QConsulta::CamposDeTabla(tabla, {tabla, QString(), QString(), QString()});
}

} // namespace

BusquedaCodigo::BusquedaCodigo(QWidget* parent)
    : QFrame(parent), m_texto(new QLineEdit(this)), m_lista(new ListaFilas(this)), m_filas(new CeldasGrilla(this)),
      m_pausa(new QTimer(this))
{
    setObjectName(QStringLiteral("BusquedaCodigo1"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_texto->setObjectName(QStringLiteral("txtBuscar"));
    m_lista->setObjectName(QStringLiteral("lstResultados"));
    m_filas->setColumnas(2);
    m_filas->setTitulo(0, QStringLiteral("Codigo"));
    m_filas->setTitulo(1, QStringLiteral("Descripcion"));
    m_lista->setModel(m_filas);
    m_lista->horizontalHeader()->setStretchLastSection(true);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(1, 1, 1, 1);
    capa->setSpacing(1);
    capa->addWidget(m_texto);
    capa->addWidget(m_lista);
    m_pausa->setSingleShot(true);
    m_pausa->setInterval(kPausaMs);
    // A pause that ends while the program waits (a save waiting for the
    // database's lock) searches once the wait is over, not inside it.
    connect(m_pausa, &QTimer::timeout, this, [this] { kit::Espera::Despues(this, [this] { buscar(); }); });
    connect(m_lista, &QTableView::doubleClicked, this, &BusquedaCodigo::elegir);
    connect(m_texto, &QLineEdit::textEdited, this, [this](const QString& t) {
        Buscar = t;
        // CodigoAnt follows typing as well as Busqueda, so it always holds the text last searched
        // for.
        m_codigoAnt = t;
        emit TextoBuscado(t);
        m_pausa->start();
    });
    m_texto->installEventFilter(this);
    m_lista->installEventFilter(this);
    setFocusProxy(m_texto);
    // The list stays hidden until Busqueda shows it.
    hide();
}

bool BusquedaCodigo::BusquedaDisponible(const QString& tabla) const
{
    // A blank table is refused before the field map is read.
    if (tabla.trimmed().isEmpty())
        return false;
    const Def_QConsulta::CamposTabla c = camposDe(tabla);
    if (c.Codigo.isEmpty() || c.Descripcion.isEmpty())
        return false;
    return gDB().ExisteTablaDB(c.Tabla);
}

void BusquedaCodigo::Busqueda()
{
    m_codigoAnt = Buscar;
    // setText does not emit textEdited, so filling the box here raises no TextoBuscado.
    m_texto->setText(Buscar);
    show();
    raise();
    m_pausa->start();
}

void BusquedaCodigo::BuscarAhora()
{
    // Runs only when a search is pending; otherwise the rows already belong to the text.
    if (m_pausa->isActive()) {
        m_pausa->stop();
        buscar();
    }
}

void BusquedaCodigo::buscar()
{
    // Counted even when the table has no columns in the map and nothing is queried.
    ++m_busquedas;
    const Def_QConsulta::CamposTabla c = camposDe(Tabla);
    // Emptied first, so a table with no code or description column leaves an empty list.
    m_filas->setFilas(0);
    if (c.Codigo.isEmpty() || c.Descripcion.isEmpty())
        return;
    // Names come from the field map of a fixed table name; the text only ever
    // lands inside the quoted patterns.
    const QString patron = DB_Dll::SQLLike(Buscar.trimmed());
    // %2 appears twice. For example, "ab" gives "LTRIM(code) LIKE 'ab%' OR description LIKE
    // '%ab%'". LTRIM lets codes stored with leading blanks match by their start.
    const QString sql = QStringLiteral("SELECT TOP %1 %2, %3 FROM %4 with(nolock) WHERE LTRIM(%2) LIKE '%5%' OR %3 LIKE '%%5%' ORDER BY %2")
                            .arg(QString::number(kFilas), c.Codigo, c.Descripcion, c.Tabla, patron);
    ado::Recordset rs;
    DB_Dll& db = gDB();
    db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
    m_filas->iniciarLlenado();
    int fila = 0;
    // The State test in the loop makes a statement that failed to open give zero rows.
    for (; rs.State() != 0 && !rs.EOF_(); rs.MoveNext(), ++fila) {
        m_filas->setFilas(fila + 1);
        m_filas->setTextosFila(fila, {gUtilidades().ValorATexto(rs.Fields(0).Value()).trimmed(),
                                      gUtilidades().ValorATexto(rs.Fields(1).Value())});
    }
    m_filas->terminarLlenado();
    db.CierraRecordset(rs);
    // The first row is selected, so Enter chooses at once without a key press.
    if (fila > 0)
        m_lista->selectRow(0);
}

QString BusquedaCodigo::CodigoActual() const
{
    const QModelIndex i = m_lista->currentIndex();
    // No valid index or no rows gives "", which elegir takes as nothing chosen.
    if (!i.isValid() || m_filas->filas() == 0)
        return QString();
    return m_filas->texto(i.row(), 0);
}

void BusquedaCodigo::elegir()
{
    // Flushed first, so Enter or a double click right after typing chooses from the rows of the
    // current text.
    BuscarAhora();
    m_elegido = CodigoActual();
    // With nothing to choose the list stays open and no signal is sent.
    if (m_elegido.isEmpty())
        return;
    emit Elegido();
}

void BusquedaCodigo::hideEvent(QHideEvent* evento)
{
    // A closed list forgets its table: the next code field sets its own.
    m_pausa->stop();
    // Tabla is cleared, so each Busqueda needs its table set again.
    Tabla.clear();
    QFrame::hideEvent(evento);
}

void BusquedaCodigo::cerrar()
{
    m_pausa->stop();
    // The host gives the focus back first, so hiding moves it nowhere else.
    emit Cerrado();
    hide();
}

bool BusquedaCodigo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        switch (tecla->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            BuscarAhora();
            const int filas = m_filas->filas();
            // Up and Down are consumed even when there are no rows.
            if (filas == 0)
                return true;
            const int actual = m_lista->currentIndex().isValid() ? m_lista->currentIndex().row() : -1;
            // Example with 3 rows: with no current row (-1), Down gives 0 and Up gives -2, clamped
            // to 0; Down on row 2 stays on 2.
            const int nueva = std::clamp(actual + (tecla->key() == Qt::Key_Down ? 1 : -1), 0, filas - 1);
            m_lista->selectRow(nueva);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            elegir();
            return true;
        case Qt::Key_Escape:
            cerrar();
            return true;
        default:
            break;
        }
    } else if (evento->type() == QEvent::FocusOut) {
        // Leaving for a place outside the list closes it.
        QTimer::singleShot(0, this, [this] {
            QWidget* foco = QApplication::focusWidget();
            if (isVisible() && foco != m_texto && foco != m_lista)
                cerrar();
        });
    }
    // Keys not handled above, and every other event, go on to the default handling.
    return QFrame::eventFilter(objeto, evento);
}
