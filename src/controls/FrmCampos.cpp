/*
 * Runs the column chooser. Mostrar loads the list and shows it modally; CmdAplica_Click turns the
 * ticked, ordered list into the selection strings and closes the dialog; ImgCancelar_Click closes
 * it with Cancelar set. ListaInicial and Aplicar are the two ends of that path and work on plain
 * vectors, so they also run without the dialog on screen. The key column, the last name in
 * gCampos, is held in m_campoClave from the load to the apply. Mouse moves over the title row show
 * or hide the square behind the close cross.
 */
#include "FrmCampos.h"
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Brackets are removed anywhere in the text, not only at its ends, so "[a]" and "a" compare equal.
QString sinCorchetes(QString s) { return s.remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed(); }

} // namespace

FrmCampos::FrmCampos(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("FrmCampos"));
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* v = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Seleccionar Columnas"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    ImgCancelar = new QToolButton(this);
    ImgCancelar->setObjectName(QStringLiteral("ImgCancelar"));
    ImgCancelar->setText(QStringLiteral("✕"));
    ImgCancelar->setToolTip(QStringLiteral("Cerrar"));
    ImgCancelar->setAutoRaise(true);
    arriba->addWidget(label1, 1);
    arriba->addWidget(ImgCancelar);
    m_label1 = label1;
    // The square around the close cross, in the system's scroll-bar colour,
    // behind the cross; shown while the mouse is over the cross.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px solid palette(mid); background: palette(button); }"));
    Shape1->stackUnder(ImgCancelar);
    Shape1->hide();
    setMouseTracking(true);
    label1->setMouseTracking(true);
    ImgCancelar->setMouseTracking(true);
    label1->installEventFilter(this);
    ImgCancelar->installEventFilter(this);
    v->addLayout(arriba);
    auto* label2 = new QLabel(QStringLiteral("Control o Mayúscula para selección Múltiple"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    v->addWidget(label2);
    LstLista = new QListWidget(this);
    LstLista->setObjectName(QStringLiteral("LstLista"));
    v->addWidget(LstLista, 1);
    auto* abajo = new QHBoxLayout;
    ImgSube = new QToolButton(this);
    ImgSube->setObjectName(QStringLiteral("ImgSube"));
    ImgSube->setArrowType(Qt::UpArrow);
    ImgBaja = new QToolButton(this);
    ImgBaja->setObjectName(QStringLiteral("ImgBaja"));
    ImgBaja->setArrowType(Qt::DownArrow);
    CmdAll = new QPushButton(QStringLiteral("Todos"), this);
    CmdAll->setObjectName(QStringLiteral("CmdAll"));
    CmdAplica = new QPushButton(QStringLiteral("Aplicar"), this);
    CmdAplica->setObjectName(QStringLiteral("CmdAplica"));
    for (QWidget* w : std::initializer_list<QWidget*>{ImgSube, ImgBaja, CmdAll, CmdAplica})
        abajo->addWidget(w);
    v->addLayout(abajo);
    resize(243, 421); // 3,645 x 6,315 twips
    connect(CmdAplica, &QPushButton::clicked, this, &FrmCampos::CmdAplica_Click);
    connect(CmdAll, &QPushButton::clicked, this, &FrmCampos::CmdAll_Click);
    connect(ImgSube, &QToolButton::clicked, this, &FrmCampos::ImgSube_Click);
    connect(ImgBaja, &QToolButton::clicked, this, &FrmCampos::ImgBaja_Click);
    connect(ImgCancelar, &QToolButton::clicked, this, &FrmCampos::ImgCancelar_Click);
}

std::vector<EntradaCampo> FrmCampos::ListaInicial(const QString& gCampos, const QString& gCamposSel, QString& campoClave)
{
    QStringList todos;
    for (const QString& n : gCampos.split(QLatin1Char('|')))
        if (!n.trimmed().isEmpty())
            todos << sinCorchetes(n);
    campoClave = todos.isEmpty() ? QString() : todos.takeLast();
    std::vector<EntradaCampo> r;
    QStringList elegidos;
    // A selection of "*" ticks nothing, so every column is listed unticked.
    if (gCamposSel.trimmed() != QLatin1String("*")) {
        QStringList partes = gCamposSel.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!partes.isEmpty() && sinCorchetes(partes.last()).compare(campoClave, Qt::CaseInsensitive) == 0)
            partes.removeLast();
        for (const QString& p : partes) {
            const QString n = sinCorchetes(p);
            // A name repeated in any letter case is listed once, at its first position.
            if (n.isEmpty() || elegidos.contains(n, Qt::CaseInsensitive))
                continue;
            elegidos << n;
            r.push_back({n, true});
        }
    }
    // Trace: with columns a, b, c, key ID and selection "[c], [a], ID", the trailing ID is
    // dropped. The list is then c and a ticked, followed by b unticked.
    for (const QString& n : todos)
        if (!elegidos.contains(n, Qt::CaseInsensitive))
            r.push_back({n, false});
    return r;
}

void FrmCampos::Aplicar(const std::vector<EntradaCampo>& lista)
{
    Cancelar = false;
    gCamposSel.clear();
    gOrdinalSel.clear();
    // gOrdinalSel records positions in the list as shown, counted from 1, not the columns'
    // positions in gCampos.
    for (size_t k = 0; k < lista.size(); ++k) {
        const QString entrada = QLatin1Char('[') + lista[k].texto + QLatin1Char(']');
        if (lista[k].marcada) {
            gCamposSel += (gCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + entrada;
            gOrdinalSel += (gOrdinalSel.isEmpty() ? QString() : QStringLiteral("|")) + QString::number(k + 1);
        }
        gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + entrada;
    }
    // Trace: the list c ticked, a unticked, b ticked, with key ID, gives gCamposSel "[c], [b],
    // [ID]", gOrdinalSel "1|3|" and gCamposOrden "[c], [a], [b], [ID]". With nothing ticked,
    // gCamposSel and gOrdinalSel stay empty, while the order still ends with the key.
    if (!gCamposSel.trimmed().isEmpty())
        gCamposSel += QStringLiteral(", [") + m_campoClave + QLatin1Char(']');
    gCamposOrden += (gCamposOrden.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + m_campoClave + QLatin1Char(']');
    if (!gOrdinalSel.isEmpty())
        gOrdinalSel += QLatin1Char('|');
}

void FrmCampos::MarcarCierre(int estilo)
{
    if (estilo == 1) {
        // The square copies the cross's geometry each time it is shown, so it follows the cross
        // wherever the layout has placed it.
        Shape1->setGeometry(ImgCancelar->geometry());
        Shape1->show();
    } else {
        Shape1->hide();
    }
}

void FrmCampos::mouseMoveEvent(QMouseEvent* e)
{
    // A move the cross leaves unhandled comes on here: over the cross it stays.
    QWidget* debajo = childAt(e->position().toPoint());
    // A move inside the dialog that is over neither the cross nor its square hides the square.
    if (debajo != ImgCancelar && debajo != Shape1)
        MarcarCierre(0);
    QDialog::mouseMoveEvent(e);
}

bool FrmCampos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        if (o == ImgCancelar)
            MarcarCierre(1);
        else if (o == m_label1)
            MarcarCierre(0);
    }
    return QDialog::eventFilter(o, e);
}

void FrmCampos::Form_Load()
{
    Cancelar = false;
    LstLista->clear();
    for (const EntradaCampo& e : ListaInicial(gCampos, gCamposSel, m_campoClave)) {
        auto* item = new QListWidgetItem(e.texto, LstLista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.marcada ? Qt::Checked : Qt::Unchecked);
    }
    // gCampos is cleared once the list is built, so the host must set it again before the next
    // Mostrar.
    gCampos.clear();
}

void FrmCampos::Mostrar()
{
    Form_Load();
    exec();
}

void FrmCampos::CmdAplica_Click()
{
    std::vector<EntradaCampo> lista;
    for (int i = 0; i < LstLista->count(); ++i)
        lista.push_back({LstLista->item(i)->text(), LstLista->item(i)->checkState() == Qt::Checked});
    Aplicar(lista);
    hide();
    accept();
}

void FrmCampos::CmdAll_Click()
{
    for (int i = 0; i < LstLista->count(); ++i)
        LstLista->item(i)->setCheckState(Qt::Checked);
    CmdAplica_Click();
}

// A moved entry keeps its tick.
void FrmCampos::ImgSube_Click()
{
    const int p = LstLista->currentRow();
    // Nothing happens for the first entry or when no entry is current (-1).
    if (p < 1)
        return;
    LstLista->insertItem(p - 1, LstLista->takeItem(p));
    LstLista->setCurrentRow(p - 1);
}

void FrmCampos::ImgBaja_Click()
{
    const int p = LstLista->currentRow();
    // Nothing happens when no entry is current or the current one is the last.
    if (p < 0 || p >= LstLista->count() - 1)
        return;
    LstLista->insertItem(p + 1, LstLista->takeItem(p));
    LstLista->setCurrentRow(p + 1);
}

void FrmCampos::ImgCancelar_Click()
{
    // Cancel sets only Cancelar; the selection strings keep whatever they held before.
    Cancelar = true;
    hide();
    reject();
}
