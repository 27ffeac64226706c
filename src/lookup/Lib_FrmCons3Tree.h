#pragma once
// The tree variant of the lookup dialog ("Consulta..."): the rows of a statement as
// a tree of codes under one root. Typing finds a node by the beginning of its code
// or description, F5 narrows the rows by description, and accepting returns the
// selected node's code (looked up as the database stores it) or every ticked node.
#include "ArbolConsulta.h"
#include "DialogosConsulta.h"
#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Lib_FrmCons3Tree : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);

    QString Sql;
    QString CampoDevuelto;
    std::optional<QStringList> CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    QString ValorDevuelto;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    std::optional<QStringList> Valores;
    std::optional<QStringList> Cantidades;
    bool UsaCantidades = false;

    void ArmarTreeVFamilias();

    QTreeWidget* TreeV = nullptr;
    std::vector<QComboBox*> CmbSearch;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;
    QFrame* Frame1 = nullptr;
    QWidget* picFields = nullptr;
    QLabel* lblFieldName = nullptr;

    // The nodes in creation order, the root first.
    const std::vector<QTreeWidgetItem*>& Nodos() const { return m_nodos; }

    void Form_Load();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();

    static void Mostrar(ConsultaArbol& consulta);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void ArmarTreeVAutomatico();
    void armar(bool familias);
    void CmbSearch_Change();
    void TreeV_NodeCheck(QTreeWidgetItem* nodo);

    std::vector<QTreeWidgetItem*> m_nodos;
    bool m_propagando = false;
};
