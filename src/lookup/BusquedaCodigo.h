#pragma once
// The as-you-type lookup list of a code field: a small frame with the text being
// searched and up to fifty rows of the table (code, description) whose code
// starts with the text or whose description contains it. The search runs 150 ms
// after the last key, so a burst of keys searches once. Up and Down move, Enter
// chooses the row (Elegido), Esc closes the list; the table's columns come from
// the lookups' field map, and the rows from the main connection.
#include <QFrame>
#include <QString>

class CeldasGrilla;
class QLineEdit;
class QTableView;
class QTimer;

class BusquedaCodigo : public QFrame {
    Q_OBJECT
public:
    explicit BusquedaCodigo(QWidget* parent = nullptr);

    QString Tabla;   // table searched
    QString Buscar;  // text to search
    // The field's text before the key being pressed (its screen writes it on key
    // down), so the key's release can tell whether the key changed the text.
    QString TextoAnterior;

    // Searches Buscar in Tabla (after the pause) and shows the list; CodigoAnt
    // becomes the text searched.
    void Busqueda();
    QString CodigoAnt() const { return m_codigoAnt; }
    // The table exists and the field map gives it a code and a description column.
    bool BusquedaDisponible(const QString& tabla) const;

    // The code of the current row ("" with no rows), and of the row chosen last.
    QString CodigoActual() const;
    QString CodigoElegido() const { return m_elegido; }
    // Searches run so far (the pause folds a burst of keys into one).
    int BusquedasHechas() const { return m_busquedas; }
    // Runs a pending search now.
    void BuscarAhora();

signals:
    void Elegido();
    // The text being searched changed by a key typed in the list.
    void TextoBuscado(const QString& texto);
    void Cerrado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void buscar();
    void elegir();
    void cerrar();

    QLineEdit* m_texto;
    QTableView* m_lista;
    CeldasGrilla* m_filas;
    QTimer* m_pausa;
    QString m_codigoAnt;
    QString m_elegido;
    int m_busquedas = 0;
};
