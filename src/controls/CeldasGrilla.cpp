/*
 * A Qt table model that keeps each row's cell texts in one string, with m_fines holding every
 * cell's running end offset in it. Per-cell colours, text colours and bold flags sit in parallel
 * arrays of rows times columns that stay empty until some cell departs from the standard value.
 * While llenando() holds, new rows are only stored: m_publicadas counts the rows the views know,
 * changes to known rows set m_pendiente, and publicar later announces both at once. Other
 * structural changes publish first, and every change must keep all parallel arrays the same shape.
 */
#include "CeldasGrilla.h"
#include "ColorVB.h"
#include <QFont>
#include <QVarLengthArray>
#include <algorithm>
#include <numeric>

namespace {

// The per-cell arrays hold filas * columnas values, row after row. The optional
// ones (colours, bold faces) are empty while every cell has the standard value.

// Rows [desde, desde + cuantas) of `columnas` cells inserted with the standard value.
template <typename T>
void insertarFilas(std::vector<T>& celdas, bool siempre, int columnas, int desde, int cuantas)
{
    // Arrays passed with siempre grow in every case; the optional ones stay empty while they are.
    // T() is the standard value: 0 for ends and colours, false for bold, a default Fila, an empty
    // text or icon.
    if (!siempre && celdas.empty())
        return;
    const size_t nuevas = size_t(cuantas) * size_t(columnas);
    if (size_t(desde) * size_t(columnas) == celdas.size())
        celdas.resize(celdas.size() + nuevas); // rows added at the end, the common case
    else
        celdas.insert(celdas.begin() + std::ptrdiff_t(desde) * columnas, nuevas, T());
}

template <typename T>
void quitarFilas(std::vector<T>& celdas, int columnas, int desde, int cuantas)
{
    // An empty optional array stays empty; the others hold every row.
    if (celdas.empty())
        return;
    const auto inicio = celdas.begin() + std::ptrdiff_t(desde) * columnas;
    celdas.erase(inicio, inicio + std::ptrdiff_t(cuantas) * columnas);
}

// The rows of `filas` cells each at `antes` columns, made `nuevas` columns wide.
template <typename T>
void cambiarColumnas(std::vector<T>& celdas, bool siempre, int filas, int antes, int nuevas)
{
    // Each row's kept cells move to the new stride, new cells take T(), and dropped ones are lost:
    // for 2 rows going from 3 to 2 columns, cells 3 and 4 move to 2 and 3.
    if (!siempre && celdas.empty())
        return;
    std::vector<T> otras(size_t(filas) * size_t(nuevas));
    const int comunes = std::min(antes, nuevas);
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < comunes; ++c)
            otras[size_t(f) * size_t(nuevas) + size_t(c)] = std::move(celdas[size_t(f) * size_t(antes) + size_t(c)]);
    celdas = std::move(otras);
}

// The rows put in the order `orden` gives (orden[i]: the row that goes to place i).
template <typename T>
void ordenar(std::vector<T>& celdas, int columnas, const std::vector<int>& orden)
{
    // orden {2, 0, 1} puts row 2 first, then rows 0 and 1; each row moves as a block of columnas
    // cells.
    if (celdas.empty())
        return;
    std::vector<T> otras(celdas.size());
    for (size_t i = 0; i < orden.size(); ++i)
        std::move(celdas.begin() + std::ptrdiff_t(orden[i]) * columnas,
                  celdas.begin() + std::ptrdiff_t(orden[i] + 1) * columnas, otras.begin() + std::ptrdiff_t(i) * columnas);
    celdas = std::move(otras);
}

// An optional array made whole (every cell standard) before a cell gets its own value.
template <typename T>
std::vector<T>& completa(std::vector<T>& celdas, size_t tamano)
{
    // Any size other than tamano, normally an empty array, is replaced by a full array of standard
    // values.
    if (celdas.size() != tamano)
        celdas.assign(tamano, T());
    return celdas;
}

} // namespace

CeldasGrilla::CeldasGrilla(QObject* parent) : QAbstractTableModel(parent) {}

// rowCount reports m_publicadas, so rows held back during a fill stay invisible to the views; as a
// flat table, children get nothing.
int CeldasGrilla::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : m_publicadas; }
int CeldasGrilla::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : m_columnas; }

QVariant CeldasGrilla::data(const QModelIndex& indice, int rol) const
{
    // Stored rows beyond m_publicadas answer nothing until published.
    if (!indice.isValid() || indice.row() >= m_publicadas || indice.column() >= m_columnas)
        return {};
    const int c = indice.column();
    const quint32 propio = color(indice.row(), c);
    const Fila& fila = m_filas[size_t(indice.row())];
    switch (rol) {
    case Qt::CheckStateRole:
        if (m_marcable && c == 0)
            return fila.marcada ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole: {
        const quint32 letra = colorLetra(indice.row(), c);
        // The cell's own text colour wins over the row's; a cell value of 0 counts as none, so the
        // row colour shows.
        if (letra != 0)
            return QBrush(colorVB(letra));
        if (fila.colorTexto)
            return QBrush(colorVB(*fila.colorTexto));
        return {};
    }
    case Qt::FontRole:
        // Bold when either the row or the cell says so.
        if (fila.negrita || negritaCelda(indice.row(), c)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::DecorationRole:
        // Icons are per row and shown only in column 0.
        if (c == 0 && !m_iconos.empty() && !m_iconos[size_t(indice.row())].isNull())
            return m_iconos[size_t(indice.row())];
        return {};
    case Qt::DisplayRole:
    case Qt::EditRole:
        return texto(indice.row(), c);
    case kRolColor:
        // kRolColor gives the raw value, 0 included, where BackgroundRole gives nothing for 0.
        return propio;
    case Qt::BackgroundRole:
        if (propio != 0)
            return QBrush(colorVB(propio));
        // Without its own colour, column 0 takes m_fondoFijo and the other columns the view's
        // default.
        return c == 0 ? QVariant(m_fondoFijo) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant CeldasGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && seccion >= 0 && seccion < m_columnas && rol == Qt::BackgroundRole)
        return colorTitulo(seccion) != 0 ? QVariant(QBrush(colorVB(colorTitulo(seccion)))) : QVariant();
    // Titles answer only the display and edit roles; other orientations and sections go to the
    // base class.
    if (orientacion == Qt::Horizontal && seccion >= 0 && seccion < m_columnas)
        return rol == Qt::DisplayRole || rol == Qt::EditRole ? QVariant(m_titulos[size_t(seccion)]) : QVariant();
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

Qt::ItemFlags CeldasGrilla::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_marcable && indice.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool CeldasGrilla::setData(const QModelIndex& indice, const QVariant& valor, int rol)
{
    // Only the check mark of column 0 can be edited through the views.
    if (rol != Qt::CheckStateRole || !m_marcable || !indice.isValid() || indice.column() != 0)
        return false;
    // Any state but Checked, partial included, clears the mark.
    setMarcada(indice.row(), valor.toInt() == Qt::Checked);
    return true;
}

void CeldasGrilla::sort(int columna, Qt::SortOrder orden)
{
    if (columna < 0 || columna >= m_columnas)
        return;
    // Held-back rows are published first, so the sort covers every stored row and the views know
    // them all.
    publicar();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> lugares(static_cast<size_t>(filas()));
    std::iota(lugares.begin(), lugares.end(), 0);
    // The sort orders row numbers, not rows. stable_sort keeps equal texts in their order, and the
    // descending test uses r > 0 rather than a negation, so ties stay in place there too.
    std::stable_sort(lugares.begin(), lugares.end(), [&](int a, int b) {
        const int r = vista(a, columna).compare(vista(b, columna), Qt::CaseInsensitive);
        return orden == Qt::AscendingOrder ? r < 0 : r > 0;
    });
    // Every parallel array gets the same permutation, per-cell ones in blocks of m_columnas and
    // per-row ones singly; ends are offsets into their own row's text, so they stay valid when
    // moved with it.
    ordenar(m_fines, m_columnas, lugares);
    ordenar(m_textosFila, 1, lugares);
    ordenar(m_colores, m_columnas, lugares);
    ordenar(m_letras, m_columnas, lugares);
    ordenar(m_negritas, m_columnas, lugares);
    ordenar(m_filas, 1, lugares);
    ordenar(m_iconos, 1, lugares);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CeldasGrilla::setMarcable(bool marcable)
{
    if (m_marcable == marcable)
        return;
    m_marcable = marcable;
    // Only column 0 of the published rows shows the check mark.
    if (m_publicadas > 0 && m_columnas > 0)
        emit dataChanged(index(0, 0), index(m_publicadas - 1, 0), {Qt::CheckStateRole});
}

bool CeldasGrilla::marcada(int fila) const
{
    return fila >= 0 && fila < filas() && m_filas[size_t(fila)].marcada;
}

void CeldasGrilla::setMarcada(int fila, bool marcada)
{
    if (fila < 0 || fila >= filas() || m_filas[size_t(fila)].marcada == marcada)
        return;
    m_filas[size_t(fila)].marcada = marcada;
    if (m_columnas > 0)
        celdaCambiada(fila, 0, {Qt::CheckStateRole});
}

std::optional<quint32> CeldasGrilla::colorTextoFila(int fila) const
{
    return fila >= 0 && fila < filas() ? m_filas[size_t(fila)].colorTexto : std::nullopt;
}

bool CeldasGrilla::negritaFila(int fila) const
{
    return fila >= 0 && fila < filas() && m_filas[size_t(fila)].negrita;
}

void CeldasGrilla::setColorTextoFila(int fila, std::optional<quint32> color, bool negrita)
{
    if (fila < 0 || fila >= filas())
        return;
    Fila& f = m_filas[size_t(fila)];
    f.colorTexto = color;
    f.negrita = negrita;
    // Unpublished rows need no notice; during a fill only the pending flag is set.
    if (fila < m_publicadas && m_columnas > 0) {
        if (llenando())
            m_pendiente = true;
        else
            emit dataChanged(index(fila, 0), index(fila, m_columnas - 1), {Qt::ForegroundRole, Qt::FontRole});
    }
}

void CeldasGrilla::setIconoFila(int fila, const QIcon& icono)
{
    if (fila < 0 || fila >= filas())
        return;
    // Clearing an icon while no row has one keeps the array empty.
    if (m_iconos.empty() && icono.isNull())
        return;
    completa(m_iconos, size_t(filas()))[size_t(fila)] = icono;
    if (m_columnas > 0)
        celdaCambiada(fila, 0, {Qt::DecorationRole});
}

quint32 CeldasGrilla::colorLetra(int fila, int columna) const
{
    return valida(fila, columna) && !m_letras.empty() ? m_letras[celda(fila, columna)] : 0;
}

void CeldasGrilla::setColorLetra(int fila, int columna, quint32 color)
{
    // Colour 0 while no cell has a text colour keeps the array empty; m_fines.size() is rows times
    // columns, the size every per-cell array takes.
    if (!valida(fila, columna) || (m_letras.empty() && color == 0))
        return;
    completa(m_letras, m_fines.size())[celda(fila, columna)] = color;
    celdaCambiada(fila, columna, {Qt::ForegroundRole});
}

bool CeldasGrilla::valida(int fila, int columna) const
{
    return fila >= 0 && fila < filas() && columna >= 0 && columna < m_columnas;
}

void CeldasGrilla::cambiarFilas(int desde, int cuantas)
{
    // A negative count takes rows out. Rows come one at a time while a grid
    // fills: the arrays grow by doubling, so a long run is not copied over once
    // per row, and keep their room when rows go, for the next load.
    if (cuantas > 0) {
        insertarFilas(m_fines, true, m_columnas, desde, cuantas); // empty rows: every cell ends at 0
        insertarFilas(m_textosFila, true, 1, desde, cuantas);
        // The optional arrays grow only when already in use, so each one is either empty or has
        // one entry per cell.
        insertarFilas(m_colores, false, m_columnas, desde, cuantas);
        insertarFilas(m_letras, false, m_columnas, desde, cuantas);
        insertarFilas(m_negritas, false, m_columnas, desde, cuantas);
        insertarFilas(m_filas, true, 1, desde, cuantas);
        insertarFilas(m_iconos, false, 1, desde, cuantas);
    } else {
        quitarFilas(m_fines, m_columnas, desde, -cuantas);
        quitarFilas(m_textosFila, 1, desde, -cuantas);
        quitarFilas(m_colores, m_columnas, desde, -cuantas);
        quitarFilas(m_letras, m_columnas, desde, -cuantas);
        quitarFilas(m_negritas, m_columnas, desde, -cuantas);
        m_filas.erase(m_filas.begin() + desde, m_filas.begin() + desde - cuantas);
        quitarFilas(m_iconos, 1, desde, -cuantas);
    }
}

void CeldasGrilla::setFilas(int nuevas)
{
    nuevas = qMax(0, nuevas);
    if (nuevas == filas())
        return;
    // Rows added during a fill are only stored; publicar announces them later in one insertion.
    if (nuevas > filas() && llenando()) {
        cambiarFilas(filas(), nuevas - filas());
        return;
    }
    // Publishing first makes the ranges below count from rows the views already know.
    publicar();
    const int antes = filas();
    if (nuevas > antes) {
        beginInsertRows({}, antes, nuevas - 1);
        cambiarFilas(antes, nuevas - antes);
        m_publicadas = filas();
        endInsertRows();
    } else {
        beginRemoveRows({}, nuevas, antes - 1);
        // A negative count removes rows: going from 10 rows to 7 calls cambiarFilas(7, -3).
        cambiarFilas(nuevas, nuevas - antes);
        m_publicadas = filas();
        endRemoveRows();
    }
}

void CeldasGrilla::setColumnas(int nuevas)
{
    nuevas = qMax(0, nuevas);
    if (nuevas == m_columnas)
        return;
    publicar();
    const int antes = m_columnas;
    const auto ajustar = [&] {
        cambiarColumnasTexto(antes, nuevas);
        cambiarColumnas(m_colores, false, filas(), antes, nuevas);
        cambiarColumnas(m_letras, false, filas(), antes, nuevas);
        cambiarColumnas(m_negritas, false, filas(), antes, nuevas);
        m_columnas = nuevas;
        m_titulos.resize(size_t(nuevas));
        // Heading colours are only cut, never grown, since colorTitulo reads a missing entry as 0.
        if (m_coloresTitulo.size() > size_t(nuevas))
            m_coloresTitulo.resize(size_t(nuevas));
    };
    if (nuevas > antes) {
        beginInsertColumns({}, antes, nuevas - 1);
        ajustar();
        endInsertColumns();
        // New columns come with their (empty) headings, which the views hear of.
        emit headerDataChanged(Qt::Horizontal, antes, nuevas - 1);
    } else {
        beginRemoveColumns({}, nuevas, antes - 1);
        ajustar();
        endRemoveColumns();
    }
}

void CeldasGrilla::insertarFila(int fila)
{
    // fila may equal the row count, which inserts at the end.
    if (fila < 0 || fila > filas())
        return;
    publicar();
    beginInsertRows({}, fila, fila);
    cambiarFilas(fila, 1);
    m_publicadas = filas();
    endInsertRows();
}

void CeldasGrilla::quitarFila(int fila)
{
    if (fila < 0 || fila >= filas())
        return;
    publicar();
    beginRemoveRows({}, fila, fila);
    cambiarFilas(fila, -1);
    m_publicadas = filas();
    endRemoveRows();
}

QString CeldasGrilla::titulo(int columna) const
{
    return columna >= 0 && columna < m_columnas ? m_titulos[size_t(columna)] : QString();
}

void CeldasGrilla::setTitulo(int columna, const QString& texto)
{
    if (columna < 0 || columna >= m_columnas || m_titulos[size_t(columna)] == texto)
        return;
    m_titulos[size_t(columna)] = texto;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

QString CeldasGrilla::texto(int fila, int columna) const
{
    if (!valida(fila, columna))
        return QString();
    const QStringView v = vista(fila, columna);
    return v.isEmpty() ? QString() : v.toString();
}

void CeldasGrilla::setTexto(int fila, int columna, const QString& texto)
{
    if (!valida(fila, columna))
        return;
    const QStringView actual = vista(fila, columna);
    if (actual == QStringView(texto))
        return;
    // Cells of a row lie next to each other, so the previous index holds the previous cell's end.
    const int inicio = columna == 0 ? 0 : m_fines[celda(fila, columna) - 1];
    const int cambio = int(texto.size() - actual.size());
    m_textosFila[size_t(fila)].replace(inicio, actual.size(), texto);
    // The replacement shifts the end of this cell and of every later one: ends {2, 5} over
    // "abcde", with cell 0 set to "xyz", become {3, 6} over "xyzcde".
    for (int c = columna; c < m_columnas; ++c)
        m_fines[celda(fila, c)] += cambio;
    celdaCambiada(fila, columna, {Qt::DisplayRole, Qt::EditRole});
}

void CeldasGrilla::setTextosFila(int fila, std::vector<QString>&& textos)
{
    // Up to 16 views need no heap; they point into textos, which outlives the call.
    const QVarLengthArray<QStringView, 16> vistas(textos.begin(), textos.end());
    setTextosFila(fila, vistas.data(), int(vistas.size()));
}

void CeldasGrilla::setTextosFila(int fila, const QStringView* textos, int cuantas)
{
    if (fila < 0 || fila >= filas())
        return;
    // Texts beyond the column count are ignored; missing ones leave their cells empty.
    cuantas = std::clamp(cuantas, 0, m_columnas);
    qsizetype largo = 0;
    for (int c = 0; c < cuantas; ++c)
        largo += textos[c].size();
    QString fila_;
    if (largo > 0) {
        // One allocation of the exact total; every character is written below, so it need not be
        // initialized.
        fila_ = QString(largo, Qt::Uninitialized);
        QChar* destino = fila_.data();
        for (int c = 0; c < cuantas; ++c) {
            // Cells are a few characters: a plain loop costs less than a copy call each.
            const QChar* origen = textos[c].data();
            for (qsizetype i = 0, n = textos[c].size(); i < n; ++i)
                *destino++ = origen[i];
        }
    }
    int fin = 0;
    int* fines = m_fines.data() + celda(fila, 0);
    // Ends are running totals: texts {"ab", "", "c"} in four columns give ends {2, 2, 3, 3}.
    for (int c = 0; c < m_columnas; ++c) {
        if (c < cuantas)
            fin += int(textos[c].size());
        fines[c] = fin;
    }
    m_textosFila[size_t(fila)] = std::move(fila_);
    if (m_columnas > 0 && fila < m_publicadas) {
        if (llenando())
            m_pendiente = true;
        else
            emit dataChanged(index(fila, 0), index(fila, m_columnas - 1), {Qt::DisplayRole, Qt::EditRole});
    }
}

QStringView CeldasGrilla::vista(int fila, int columna) const
{
    const size_t i = celda(fila, columna);
    const int inicio = columna == 0 ? 0 : m_fines[i - 1];
    // A cell runs from the previous cell's end to its own: with ends {2, 2, 3}, column 1 is empty
    // at offset 2.
    return QStringView(m_textosFila[size_t(fila)]).mid(inicio, m_fines[i] - inicio);
}

void CeldasGrilla::cambiarColumnasTexto(int antes, int nuevas)
{
    // Cells that stay keep where they end; new ones are empty, at the row's end;
    // the texts of cells that go are cut off.
    std::vector<int> fines(size_t(filas()) * size_t(nuevas));
    for (int f = 0; f < filas(); ++f) {
        // The last cell's end is the row's whole length; with no columns it is 0.
        const int largo = antes > 0 ? m_fines[size_t(f) * size_t(antes) + size_t(antes) - 1] : 0;
        for (int c = 0; c < nuevas; ++c)
            fines[size_t(f) * size_t(nuevas) + size_t(c)] = c < antes ? m_fines[size_t(f) * size_t(antes) + size_t(c)] : largo;
        // queda is the new row length: "abcdef" with ends {2, 4, 6} cut to two columns keeps ends
        // {2, 4} and "abcd", while widening {2, 4} to four columns gives {2, 4, 4, 4}.
        const int queda = nuevas == 0 ? 0 : fines[size_t(f) * size_t(nuevas) + size_t(nuevas) - 1];
        if (queda < largo)
            m_textosFila[size_t(f)].truncate(queda);
    }
    m_fines = std::move(fines);
}

quint32 CeldasGrilla::color(int fila, int columna) const
{
    return valida(fila, columna) && !m_colores.empty() ? m_colores[celda(fila, columna)] : 0;
}

void CeldasGrilla::setColor(int fila, int columna, quint32 color)
{
    if (!valida(fila, columna) || (m_colores.empty() && color == 0))
        return;
    // The first non-zero colour makes the array whole before the equality test.
    quint32& actual = completa(m_colores, m_fines.size())[celda(fila, columna)];
    if (actual == color)
        return;
    actual = color;
    celdaCambiada(fila, columna, {Qt::BackgroundRole, kRolColor});
}

void CeldasGrilla::setColorFila(int fila, quint32 color)
{
    // Column 0 must exist, so a grid without columns takes no row colour.
    if (!valida(fila, 0) || (m_colores.empty() && color == 0))
        return;
    quint32* celdas = completa(m_colores, m_fines.size()).data() + celda(fila, 0);
    int primera = m_columnas;
    int ultima = -1;
    // Only cells that actually change count, and the notice spans the first to the last of them:
    // with only columns 2 and 4 different, cells 2 to 4.
    for (int c = 0; c < m_columnas; ++c) {
        if (celdas[c] != color) {
            celdas[c] = color;
            primera = std::min(primera, c);
            ultima = c;
        }
    }
    if (ultima < 0 || fila >= m_publicadas)
        return; // nothing changed, or the views hear of the row when it is published
    if (llenando()) {
        m_pendiente = true;
        return;
    }
    emit dataChanged(index(fila, primera), index(fila, ultima), {Qt::BackgroundRole, kRolColor});
}

void CeldasGrilla::limpiar()
{
    // Rows and columns stay; every text, colour, icon, mark and title goes. Publishing first lets
    // the closing notice cover every row.
    publicar();
    bool titulos = false;
    for (QString& t : m_titulos) {
        titulos = titulos || !t.isEmpty();
        t.clear();
    }
    titulos = titulos || !m_coloresTitulo.empty();
    m_coloresTitulo.clear();
    if (titulos)
        emit headerDataChanged(Qt::Horizontal, 0, m_columnas - 1);
    for (QString& t : m_textosFila)
        t.clear();
    // Ends of 0 keep the array's shape with every cell empty.
    std::fill(m_fines.begin(), m_fines.end(), 0);
    m_colores.clear();
    m_letras.clear();
    m_negritas.clear();
    m_iconos.clear();
    for (Fila& f : m_filas) {
        f.colorTexto.reset();
        f.negrita = false;
        f.marcada = false;
    }
    if (filas() > 0 && m_columnas > 0)
        emit dataChanged(index(0, 0), index(filas() - 1, m_columnas - 1));
}

void CeldasGrilla::celdaCambiada(int fila, int columna, std::initializer_list<int> roles)
{
    if (fila >= m_publicadas)
        return; // the views hear of the row when it is published
    if (llenando()) {
        m_pendiente = true;
        return;
    }
    const QModelIndex i = index(fila, columna);
    emit dataChanged(i, i, QList<int>(roles));
}

void CeldasGrilla::terminarLlenado()
{
    // Extra calls at 0 do nothing; only the call that brings m_llenando to 0 publishes.
    if (m_llenando > 0 && --m_llenando == 0)
        publicar();
}

void CeldasGrilla::publicar()
{
    // The views read newly inserted rows fresh, so pending changes concern only rows known before:
    // with 5 known and 3 held back, rows 5 to 7 are inserted and rows 0 to 4 refreshed.
    const int conocidas = m_publicadas;
    if (filas() > m_publicadas) {
        beginInsertRows({}, m_publicadas, filas() - 1);
        m_publicadas = filas();
        endInsertRows();
    }
    if (m_pendiente) {
        m_pendiente = false;
        if (conocidas > 0 && m_columnas > 0)
            emit dataChanged(index(0, 0), index(conocidas - 1, m_columnas - 1));
    }
}

bool CeldasGrilla::negritaCelda(int fila, int columna) const
{
    return valida(fila, columna) && !m_negritas.empty() && m_negritas[celda(fila, columna)];
}

void CeldasGrilla::setNegritaCelda(int fila, int columna, bool negrita)
{
    // Clearing bold on a cell while the array is empty returns here, so the array stays empty.
    if (!valida(fila, columna) || negritaCelda(fila, columna) == negrita)
        return;
    completa(m_negritas, m_fines.size())[celda(fila, columna)] = negrita;
    celdaCambiada(fila, columna, {Qt::FontRole});
}

quint32 CeldasGrilla::colorTitulo(int columna) const
{
    // Columns past the stored colours read as 0.
    return columna >= 0 && size_t(columna) < m_coloresTitulo.size() ? m_coloresTitulo[size_t(columna)] : 0;
}

void CeldasGrilla::setColorTitulo(int columna, quint32 color)
{
    if (columna < 0 || columna >= m_columnas || colorTitulo(columna) == color)
        return;
    // The first heading colour grows the array to the full column count.
    if (m_coloresTitulo.size() < size_t(m_columnas))
        m_coloresTitulo.resize(size_t(m_columnas), 0);
    m_coloresTitulo[size_t(columna)] = color;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}
