#pragma once
// The column chooser of both paged grids: the grid hands it every column (key
// last), the chosen ones and their positions; the operator ticks and orders the
// columns; the grid reads back whether it was cancelled, the ticked columns, their
// positions and the whole order. The key column is never listed but always
// returned last. Nothing ticked returns no selection: the grid then shows every
// column of its table. A square (Shape1) marks the close cross while the mouse is
// over it.
#include <QDialog>
#include <QString>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

struct EntradaCampo {
    QString texto;
    bool marcada = false;
};

class FrmCampos : public QDialog {
    Q_OBJECT
public:
    explicit FrmCampos(QWidget* parent = nullptr);

    QString gCampos;      // in: "[a]|[b]|ID|"
    QString gCamposSel;   // in: "[a], [b], ID"; out: "[a], [b], [ID]" or ""
    QString gOrdinalSel;  // out: "1|3|" or ""
    QString gCamposOrden; // out: every entry in list order, then the key
    bool Cancelar = false;

    // Form_Load and the modal show.
    void Mostrar();

    // The list the load builds (chosen columns first, ticked, in their order; the
    // others after them in the grid's order) and the key taken off the end.
    static std::vector<EntradaCampo> ListaInicial(const QString& gCampos, const QString& gCamposSel, QString& campoClave);
    // What "Aplicar" returns for a list.
    void Aplicar(const std::vector<EntradaCampo>& lista);

    QListWidget* LstLista;
    QToolButton* ImgSube;
    QToolButton* ImgBaja;
    QToolButton* ImgCancelar;
    QFrame* Shape1;
    QPushButton* CmdAll;
    QPushButton* CmdAplica;

    void CmdAplica_Click();
    void CmdAll_Click();
    void ImgSube_Click();
    void ImgBaja_Click();
    void ImgCancelar_Click();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    // Shape1's style: 1 shows the square around the close cross, 0 hides it.
    void MarcarCierre(int estilo);
    QLabel* m_label1 = nullptr;
    QString m_campoClave;
};
