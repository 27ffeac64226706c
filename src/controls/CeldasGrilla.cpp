#include "CeldasGrilla.h"
#include "ColorVB.h"
#include <QFont>
#include <algorithm>

CeldasGrilla::CeldasGrilla(QObject* parent) : QAbstractTableModel(parent) {}

int CeldasGrilla::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : m_publicadas; }
int CeldasGrilla::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : m_columnas; }

QVariant CeldasGrilla::data(const QModelIndex& indice, int rol) const
{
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
        const quint32 letra = fila.letra.empty() ? 0 : fila.letra[size_t(c)];
        if (letra != 0)
            return QBrush(colorVB(letra));
        if (fila.colorTexto)
            return QBrush(colorVB(*fila.colorTexto));
        return {};
    }
    case Qt::FontRole:
        if (fila.negrita || (!fila.negritas.empty() && fila.negritas[size_t(c)])) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::DecorationRole:
        if (c == 0 && !fila.icono.isNull())
            return fila.icono;
        return {};
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_filas[size_t(indice.row())].texto[size_t(c)];
    case kRolColor:
        return propio;
    case Qt::BackgroundRole:
        if (propio != 0)
            return QBrush(colorVB(propio));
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
    if (rol != Qt::CheckStateRole || !m_marcable || !indice.isValid() || indice.column() != 0)
        return false;
    setMarcada(indice.row(), valor.toInt() == Qt::Checked);
    return true;
}

void CeldasGrilla::sort(int columna, Qt::SortOrder orden)
{
    if (columna < 0 || columna >= m_columnas)
        return;
    publicar();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::stable_sort(m_filas.begin(), m_filas.end(), [&](const Fila& a, const Fila& b) {
        const int r = a.texto[size_t(columna)].compare(b.texto[size_t(columna)], Qt::CaseInsensitive);
        return orden == Qt::AscendingOrder ? r < 0 : r > 0;
    });
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CeldasGrilla::setMarcable(bool marcable)
{
    if (m_marcable == marcable)
        return;
    m_marcable = marcable;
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
    m_filas[size_t(fila)].icono = icono;
    if (m_columnas > 0)
        celdaCambiada(fila, 0, {Qt::DecorationRole});
}

quint32 CeldasGrilla::colorLetra(int fila, int columna) const
{
    if (!valida(fila, columna))
        return 0;
    const std::vector<quint32>& letra = m_filas[size_t(fila)].letra;
    return letra.empty() ? 0 : letra[size_t(columna)];
}

void CeldasGrilla::setColorLetra(int fila, int columna, quint32 color)
{
    if (!valida(fila, columna))
        return;
    std::vector<quint32>& letra = m_filas[size_t(fila)].letra;
    if (letra.empty()) {
        if (color == 0)
            return;
        letra.assign(size_t(m_columnas), 0);
    }
    letra[size_t(columna)] = color;
    celdaCambiada(fila, columna, {Qt::ForegroundRole});
}

bool CeldasGrilla::valida(int fila, int columna) const
{
    return fila >= 0 && fila < filas() && columna >= 0 && columna < m_columnas;
}

void CeldasGrilla::setFilas(int nuevas)
{
    nuevas = qMax(0, nuevas);
    if (nuevas == filas())
        return;
    if (nuevas > filas() && llenando()) {
        // Rows come one at a time while a grid fills: the room grows by doubling,
        // so a long run is not copied over once per row.
        if (m_filas.capacity() < size_t(nuevas))
            m_filas.reserve(std::max(size_t(nuevas), m_filas.capacity() * 2));
        while (filas() < nuevas)
            m_filas.push_back(filaVacia());
        return;
    }
    publicar();
    if (nuevas > filas()) {
        beginInsertRows({}, filas(), nuevas - 1);
        while (filas() < nuevas)
            m_filas.push_back(filaVacia());
        m_publicadas = filas();
        endInsertRows();
    } else {
        beginRemoveRows({}, nuevas, filas() - 1);
        m_filas.resize(size_t(nuevas));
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
        m_columnas = nuevas;
        m_titulos.resize(size_t(nuevas));
        for (Fila& f : m_filas) {
            f.texto.resize(size_t(nuevas));
            if (!f.color.empty())
                f.color.resize(size_t(nuevas), 0);
            if (!f.letra.empty())
                f.letra.resize(size_t(nuevas), 0);
            if (!f.negritas.empty())
                f.negritas.resize(size_t(nuevas), false);
        }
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
    if (fila < 0 || fila > filas())
        return;
    publicar();
    beginInsertRows({}, fila, fila);
    m_filas.insert(m_filas.begin() + fila, filaVacia());
    m_publicadas = filas();
    endInsertRows();
}

void CeldasGrilla::quitarFila(int fila)
{
    if (fila < 0 || fila >= filas())
        return;
    publicar();
    beginRemoveRows({}, fila, fila);
    m_filas.erase(m_filas.begin() + fila);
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
    return valida(fila, columna) ? m_filas[size_t(fila)].texto[size_t(columna)] : QString();
}

void CeldasGrilla::setTexto(int fila, int columna, const QString& texto)
{
    if (!valida(fila, columna))
        return;
    QString& celda = m_filas[size_t(fila)].texto[size_t(columna)];
    if (celda == texto)
        return;
    celda = texto;
    celdaCambiada(fila, columna, {Qt::DisplayRole, Qt::EditRole});
}

void CeldasGrilla::setTextosFila(int fila, std::vector<QString>&& textos)
{
    if (fila < 0 || fila >= filas())
        return;
    textos.resize(size_t(m_columnas));
    m_filas[size_t(fila)].texto = std::move(textos);
    if (m_columnas > 0 && fila < m_publicadas) {
        if (llenando())
            m_pendiente = true;
        else
            emit dataChanged(index(fila, 0), index(fila, m_columnas - 1), {Qt::DisplayRole, Qt::EditRole});
    }
}

quint32 CeldasGrilla::color(int fila, int columna) const
{
    if (!valida(fila, columna))
        return 0;
    const std::vector<quint32>& colores = m_filas[size_t(fila)].color;
    return colores.empty() ? 0 : colores[size_t(columna)];
}

void CeldasGrilla::setColor(int fila, int columna, quint32 color)
{
    if (!valida(fila, columna))
        return;
    std::vector<quint32>& colores = m_filas[size_t(fila)].color;
    if (colores.empty()) {
        if (color == 0)
            return;
        colores.assign(size_t(m_columnas), 0);
    }
    if (colores[size_t(columna)] == color)
        return;
    colores[size_t(columna)] = color;
    celdaCambiada(fila, columna, {Qt::BackgroundRole, kRolColor});
}

void CeldasGrilla::limpiar()
{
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
    for (Fila& f : m_filas) {
        for (QString& t : f.texto)
            t.clear();
        f.color.clear();
        f.letra.clear();
        f.negritas.clear();
        f.colorTexto.reset();
        f.negrita = false;
        f.marcada = false;
        f.icono = QIcon();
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
    if (m_llenando > 0 && --m_llenando == 0)
        publicar();
}

void CeldasGrilla::publicar()
{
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
    if (!valida(fila, columna))
        return false;
    const Fila& f = m_filas[size_t(fila)];
    return !f.negritas.empty() && f.negritas[size_t(columna)];
}

void CeldasGrilla::setNegritaCelda(int fila, int columna, bool negrita)
{
    if (!valida(fila, columna) || negritaCelda(fila, columna) == negrita)
        return;
    Fila& f = m_filas[size_t(fila)];
    if (f.negritas.size() != size_t(m_columnas))
        f.negritas.resize(size_t(m_columnas), false);
    f.negritas[size_t(columna)] = negrita;
    celdaCambiada(fila, columna, {Qt::FontRole});
}

quint32 CeldasGrilla::colorTitulo(int columna) const
{
    return columna >= 0 && size_t(columna) < m_coloresTitulo.size() ? m_coloresTitulo[size_t(columna)] : 0;
}

void CeldasGrilla::setColorTitulo(int columna, quint32 color)
{
    if (columna < 0 || columna >= m_columnas || colorTitulo(columna) == color)
        return;
    if (m_coloresTitulo.size() < size_t(m_columnas))
        m_coloresTitulo.resize(size_t(m_columnas), 0);
    m_coloresTitulo[size_t(columna)] = color;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}
