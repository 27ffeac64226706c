/*
 * Builds and runs the tree lookup dialog. Mostrar copies the statement, the returned field and the
 * tick mode in, loads the tree, runs the dialog modally and copies the chosen value or the ticked
 * values back. Form_Load and Nueva Busqueda choose between the families statement and the
 * statement as given, and hand it to ArbolConsulta, which returns the nodes flat, each with the
 * index of its parent; armar turns them into items kept in m_nodos. The search box moves the
 * current node by prefix, F5 in the box narrows Sql and reloads, and ticking a node copies its
 * state down to its descendants.
 */
#include "Lib_FrmCons3Tree.h"
#include "BusquedaF5.h"
#include "data/DB_Dll.h"
#include "data/TratarError.h"
#include "platform/suite/CodigosTecla.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// How many levels below a ticked node the tick is copied: 1 is the children, 6 the sixth
// generation. Deeper descendants keep their own state.
constexpr int kNivelesMarcados = 6;
}

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    setWindowTitle(QStringLiteral("Consulta..."));
    resize(600, 480);
    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    picFields->setGeometry(8, 8, 584, 30);
    lblFieldName = new QLabel(QStringLiteral("Buscar"), picFields);
    lblFieldName->setObjectName(QStringLiteral("lblFieldName"));
    lblFieldName->setGeometry(0, 4, 60, 22);
    auto* caja = new QComboBox(picFields);
    caja->setObjectName(QStringLiteral("CmbSearch"));
    caja->setProperty("Index", 0);
    caja->setEditable(true);
    // Typed text only searches; pressing Enter in the box never adds it to the box's list.
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja->setGeometry(64, 0, 520, 26);
    CmbSearch.push_back(caja);
    TreeV = new QTreeWidget(this);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setHeaderHidden(true);
    TreeV->setGeometry(8, 44, 584, 370);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(0, 420, 600, 60);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(8, 8, 113, 33);
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(243, 8, 113, 33);
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
    CmdNueva->setGeometry(479, 8, 113, 33);
    // Only Aceptar stays default, so Enter presses Aceptar and not a focused Cancelar or Nueva
    // Busqueda.
    for (QPushButton* b : {CmdCancelar, CmdNueva})
        b->setAutoDefault(false);

    connect(CmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdCancelar_Click);
    connect(CmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdNueva_Click);
    connect(TreeV, &QTreeWidget::itemDoubleClicked, this, [this] { CmdAceptar_Click(); });
    // Every change to an item emits itemChanged, not only a tick. armar blocks the signals while
    // it builds, and m_propagando stops the propagation's own ticks from coming back here.
    connect(TreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* nodo) { TreeV_NodeCheck(nodo); });
    connect(caja, &QComboBox::editTextChanged, this, [this] { CmbSearch_Change(); });
    caja->installEventFilter(this);
    // In an editable combo box the keys reach the line edit, so the filter sits on both to see F5
    // and the arrows.
    caja->lineEdit()->installEventFilter(this);
}

void Lib_FrmCons3Tree::Form_Load()
{
    // An empty list, not an absent one, so accepting with ticks can append to it and accepting
    // with nothing ticked returns an empty list.
    Valores = QStringList();
    TreeV->clear();
    m_nodos.clear();
    if (ArbolConsulta::EsDeFamilias(Sql))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias()
{
    // Sql is replaced here, so a later F5 narrows, and Nueva Busqueda reloads, the families
    // statement.
    Sql = ArbolConsulta::SentenciaFamilias();
    armar(true);
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico()
{
    armar(false);
}

void Lib_FrmCons3Tree::armar(bool familias)
{
    TreeV->clear();
    m_nodos.clear();
    ArbolConsulta arbol(gDB());
    const QString rutina = familias ? QStringLiteral("ArmarTreeVFamilias") : QStringLiteral("ArmarTreeVAutomatico");
    // armar looks up each node's parent in m_nodos by Padre, so every parent must come before its
    // children; a negative Padre makes a top-level item.
    const std::vector<NodoArbol> nodos = arbol.Armar(Sql, familias, ModGlobal::ManejadorTratarError(rutina));
    // Without the blocker, setting Unchecked on each new item would run TreeV_NodeCheck once per
    // node.
    const QSignalBlocker bloqueo(TreeV);
    for (const NodoArbol& n : nodos) {
        auto* item = n.Padre < 0 ? new QTreeWidgetItem(TreeV) : new QTreeWidgetItem(m_nodos[size_t(n.Padre)]);
        item->setText(0, n.Texto);
        item->setData(0, Qt::UserRole, n.Clave);
        if (CheckBoxes) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        m_nodos.push_back(item);
    }
    // The first node is the root, expanded so the first level shows.
    m_nodos.front()->setExpanded(true);
    // The first row under the root is the current one, so Enter right after the
    // tree is built (F5 in a field and Enter, F5 in the box and Enter) takes it.
    TreeV->setCurrentItem(m_nodos.size() > 1 ? m_nodos[1] : m_nodos.front());
}

// Node texts read "code - description"; a text without a hyphen is all description. The first node
// in creation order whose code or description starts with the typed text, case ignored, becomes
// current. Example: "mar" finds "12 - Martillos" through its description.
void Lib_FrmCons3Tree::CmbSearch_Change()
{
    const QString texto = CmbSearch[0]->currentText();
    for (QTreeWidgetItem* nodo : m_nodos) {
        const QString t = nodo->text(0);
        const int guion = int(t.indexOf(QLatin1Char('-')));
        const QString codigo = guion < 0 ? QString() : t.left(guion).trimmed();
        const QString descripcion = guion < 0 ? t.trimmed() : t.mid(guion + 1).trimmed();
        if (codigo.startsWith(texto, Qt::CaseInsensitive) || descripcion.startsWith(texto, Qt::CaseInsensitive)) {
            TreeV->setCurrentItem(nodo);
            TreeV->scrollToItem(nodo);
            return;
        }
    }
}

void Lib_FrmCons3Tree::CmdAceptar_Click()
{
    ArbolConsulta arbol(gDB());
    if (!CheckBoxes) {
        QTreeWidgetItem* nodo = TreeV->currentItem();
        // The stored key without its first character is the code handed to ArbolConsulta. With no
        // current node it is empty, and if ValorElegido returns nothing, ValorDevuelto keeps its
        // earlier value.
        const QString codigo = nodo ? nodo->data(0, Qt::UserRole).toString().mid(1) : QString();
        if (const auto valor = arbol.ValorElegido(CampoDevuelto, codigo))
            ValorDevuelto = *valor;
    } else {
        if (!Valores)
            Valores = QStringList();
        // Values go in creation order, so a parent's value comes before its children's.
        for (QTreeWidgetItem* nodo : m_nodos)
            if (nodo->checkState(0) == Qt::Checked)
                if (const auto valor = arbol.ValorMarcado(CampoDevuelto, nodo->data(0, Qt::UserRole).toString().mid(1)))
                    Valores->append(*valor);
    }
    done(QDialog::Accepted);
}

// The results are cleared, so Valores is empty after a cancel (absent), while an accept with
// nothing ticked leaves an empty list.
void Lib_FrmCons3Tree::CmdCancelar_Click()
{
    ValorDevuelto.clear();
    CmpsDevueltos.reset();
    Valores.reset();
    done(QDialog::Rejected);
}

// Escape ends here, so it clears the results the same way Cancelar does.
void Lib_FrmCons3Tree::reject()
{
    CmdCancelar_Click();
}

// Unlike Form_Load, this keeps Valores as it is.
void Lib_FrmCons3Tree::CmdNueva_Click()
{
    if (ArbolConsulta::EsDeFamilias(Sql))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::TreeV_NodeCheck(QTreeWidgetItem* nodo)
{
    if (m_propagando || !CheckBoxes)
        return;
    m_propagando = true;
    const Qt::CheckState estado = nodo->checkState(0);
    // A depth-first walk with an explicit stack; each entry carries its level below the ticked
    // node, which starts at 0.
    std::vector<std::pair<QTreeWidgetItem*, int>> pendientes{{nodo, 0}};
    while (!pendientes.empty()) {
        const auto [actual, nivel] = pendientes.back();
        pendientes.pop_back();
        if (nivel >= kNivelesMarcados)
            continue;
        for (int i = 0; i < actual->childCount(); ++i) {
            actual->child(i)->setCheckState(0, estado);
            pendientes.push_back({actual->child(i), nivel + 1});
        }
    }
    m_propagando = false;
}

bool Lib_FrmCons3Tree::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && (objeto == CmbSearch[0] || objeto == CmbSearch[0]->lineEdit())) {
        const int KeyCode = teclas::desdeQt(static_cast<QKeyEvent*>(evento)->key());
        if (KeyCode == teclas::vbKeyF5) {
            // The narrowed statement is built from the current Sql, so each F5 narrows what the
            // last one left. The box is then cleared, and returning true keeps F5 from the combo
            // box.
            Sql = NarrowF5Arbol(Sql, CmbSearch[0]->currentText());
            CmbSearch[0]->setEditText(QString());
            Form_Load();
            return true;
        }
        if (KeyCode == teclas::vbKeyDown || KeyCode == teclas::vbKeyUp || KeyCode == teclas::vbKeyPageDown
            || KeyCode == teclas::vbKeyPageUp) {
            TreeV->setFocus();
            // The key is consumed, so the first press only moves the focus and leaves the current
            // node where it was.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Lib_FrmCons3Tree::closeEvent(QCloseEvent* evento)
{
    // The items are deleted and m_nodos is emptied together, so no pointer to a deleted item stays
    // behind.
    TreeV->clear();
    m_nodos.clear();
    QDialog::closeEvent(evento);
}

void Lib_FrmCons3Tree::Mostrar(ConsultaArbol& c)
{
    // A stack dialog under the active window; it is destroyed when Mostrar returns.
    Lib_FrmCons3Tree d(QApplication::activeWindow());
    d.Sql = c.Sql;
    d.CampoDevuelto = c.CampoDevuelto;
    d.CheckBoxes = c.CheckBoxes;
    d.Form_Load();
    // The tree opens in its search box: typing searches, the arrows go to the
    // tree and Enter takes the current row.
    d.CmbSearch[0]->setFocus();
    d.exec();
    // Copied back on accept and cancel alike; after a cancel they are empty and absent.
    c.ValorDevuelto = d.ValorDevuelto;
    c.Valores = d.Valores;
}
