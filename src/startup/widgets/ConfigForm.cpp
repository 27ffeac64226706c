#include "ConfigForm.h"
#include "EstadoCvDbGrid.h"
#include "startup/FilaConfigForm.h"
#include "startup/LugarEnPantalla.h"
#include "startup/widgets/CentrarAlAbrir.h"
#include "startup/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/RegistroErrores.h"
#include "data/TratarError.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <optional>

namespace ModGlobal {
namespace {

const QString kTextBox = QStringLiteral("TextBox");
const QString kCheckBox = QStringLiteral("CheckBox");
const QString kOptionButton = QStringLiteral("OptionButton");
const QString kComboBox = QStringLiteral("ComboBox");
const QString kListBox = QStringLiteral("ListBox");
const QString kListView = QStringLiteral("ListView");
const QString kCvDbGrid = QStringLiteral("CvDbGrid");

struct Claves {
    QString formulario;
    QString usuario;
};

Claves clavesDe(QWidget* formulario, const QString& prefijo)
{
    UtilidadesComunes& u = gUtilidades();
    return {u.CortarTexto(formulario->objectName() + prefijo, 100),
            u.CortarTexto(prefijo.contains(QLatin1Char('@')) ? QString() : gUsuarioActual, 50)};
}

EstadoCvDbGrid* comoGrilla(QWidget* w) { return dynamic_cast<EstadoCvDbGrid*>(w); }

// The kind of a control, or nothing for controls the form state does not keep.
// The inner editors of combo boxes and spin boxes and everything inside a grid
// belong to their owner, not to the screen.
std::optional<QString> tipoDe(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (comoGrilla(p))
            return std::nullopt;
    if (comoGrilla(w))
        return kCvDbGrid;
    if (qobject_cast<QLineEdit*>(w)) {
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            return std::nullopt;
        return kTextBox;
    }
    if (qobject_cast<QCheckBox*>(w))
        return kCheckBox;
    if (qobject_cast<QRadioButton*>(w))
        return kOptionButton;
    if (qobject_cast<QComboBox*>(w))
        return kComboBox;
    if (qobject_cast<QListWidget*>(w))
        return kListBox;
    if (qobject_cast<QTreeWidget*>(w))
        return kListView;
    return std::nullopt;
}

QString campoDeDatos(QWidget* w) { return w->property("DataField").toString(); }

// DATAFIELD of a control: its index for array members of check boxes and radio
// buttons (so boxes named alike are told apart), a radio button's own name,
// else its data-field name.
QString datafieldDe(QWidget* w, const QString& tipo)
{
    const bool arreglo = gUtilidades().EsArregloDeControles(w);
    if (tipo == kCheckBox)
        return arreglo ? QString::number(w->property("Index").toInt()) : campoDeDatos(w);
    if (tipo == kOptionButton)
        return arreglo ? QString::number(w->property("Index").toInt()) : w->objectName();
    if (tipo == kCvDbGrid)
        return QString();
    return campoDeDatos(w);
}

int valorCasilla(Qt::CheckState estado)
{
    return estado == Qt::Checked ? 1 : estado == Qt::PartiallyChecked ? 2 : 0;
}

QString textoBooleano(bool valor) { return valor ? QStringLiteral("True") : QStringLiteral("False"); }

bool leerBooleano(const QString& texto)
{
    const QString t = texto.trimmed().toUpper();
    return t == QLatin1String("TRUE") || t == QLatin1String("VERDADERO") || t == QLatin1String("-1")
        || t == QLatin1String("1");
}

// The first element of the "Txtfields" array holds the record's key on the
// screens that have one; a key is never kept as a preference.
bool esClaveDeRegistro(QWidget* w)
{
    if (w->objectName().compare(QLatin1String("Txtfields"), Qt::CaseInsensitive) != 0
        || !gUtilidades().EsArregloDeControles(w) || w->property("Index").toInt() != 0)
        return false;
    const QString campo = campoDeDatos(w);
    return gUtilidades().ValorEnLista(campo, {QStringLiteral("Codigo"), QStringLiteral("Cuenta")})
        || gUtilidades().ValorEnLista(campo.left(2), {QStringLiteral("ID")});
}

void filasDe(QWidget* w, const QString& tipo, bool incluirListas, std::vector<FilaConfigForm>& filas)
{
    const QString nombre = w->objectName();
    const QString df = datafieldDe(w, tipo);
    const auto agregar = [&](const QString& propiedad, const QString& valor, const QString& datafield) {
        filas.push_back({tipo, nombre, propiedad, datafield, valor});
    };
    if (tipo == kTextBox) {
        if (!esClaveDeRegistro(w))
            agregar(QStringLiteral("Text"), static_cast<QLineEdit*>(w)->text(), df);
    } else if (tipo == kCheckBox) {
        agregar(QStringLiteral("Value"), QString::number(valorCasilla(static_cast<QCheckBox*>(w)->checkState())), df);
    } else if (tipo == kOptionButton) {
        agregar(QStringLiteral("Value"), textoBooleano(static_cast<QRadioButton*>(w)->isChecked()), df);
    } else if (tipo == kComboBox) {
        agregar(QStringLiteral("ListIndex"), QString::number(static_cast<QComboBox*>(w)->currentIndex()), df);
    } else if (tipo == kListBox) {
        if (!incluirListas)
            return;
        auto* lista = static_cast<QListWidget*>(w);
        for (int i = 0; i < lista->count(); ++i) {
            agregar(QStringLiteral("List"), lista->item(i)->text(), df);
            agregar(QStringLiteral("Selected"), textoBooleano(lista->item(i)->isSelected()), df);
        }
    } else if (tipo == kListView) {
        auto* arbol = static_cast<QTreeWidget*>(w);
        QTreeWidgetItem* cabecera = arbol->headerItem();
        for (int c = 0; c < arbol->columnCount(); ++c)
            agregar(QStringLiteral("ColWidth"), QString::number(arbol->columnWidth(c)), cabecera->text(c));
        for (int c = 0; c < arbol->columnCount(); ++c)
            agregar(QStringLiteral("ColPosition"), QString::number(arbol->header()->visualIndex(c) + 1),
                    cabecera->text(c));
    } else if (tipo == kCvDbGrid) {
        EstadoCvDbGrid* grilla = comoGrilla(w);
        agregar(QStringLiteral("PageSize"), QString::number(grilla->PageSize()), df);
        agregar(QStringLiteral("CamposSel"), grilla->CamposSel(), df);
        // Widths as they are, so every column comes back as the user left it.
        for (int c = 0; c < grilla->MsFlexGridCols(); ++c)
            agregar(QStringLiteral("ColWidth"), QString::number(grilla->MsFlexGridColWidth(c)), df);
    }
}

// The screen's place is its client area's (QWidget::geometry), written and read
// back as such: the program always knows it, while the frame's is known only
// once the window manager has framed the window, so a place read or put as the
// frame's on one side and the client area's on the other moved the window a
// title bar each time it opened.
std::vector<FilaConfigForm> filasPantalla(QWidget* formulario)
{
    const QString nombre = formulario->objectName();
    const QRect lugar = formulario->geometry();
    return {{nombre, nombre, QStringLiteral("Top"), QString(), QString::number(lugar.y())},
            {nombre, nombre, QStringLiteral("Left"), QString(), QString::number(lugar.x())},
            {nombre, nombre, QStringLiteral("Width"), QString(), QString::number(formulario->width())},
            {nombre, nombre, QStringLiteral("Height"), QString(), QString::number(formulario->height())}};
}

// The values of one saved property in the order they were written.
QStringList buscar(const Claves& claves, const QString& tipo, const QString& nombre, const QString& datafield,
                   const QString& propiedad)
{
    return ValoresConfigForm(gDB(), {claves.formulario, claves.usuario, tipo, nombre, propiedad, datafield});
}

void restaurar(QWidget* w, const QString& tipo, const Claves& claves)
{
    const QString nombre = w->objectName();
    const QString df = datafieldDe(w, tipo);
    const auto primero = [&](const QString& propiedad) -> std::optional<QString> {
        const QStringList v = buscar(claves, tipo, nombre, df, propiedad);
        if (v.isEmpty())
            return std::nullopt;
        return v.first();
    };
    if (tipo == kTextBox) {
        if (const auto v = primero(QStringLiteral("Text")))
            static_cast<QLineEdit*>(w)->setText(v->trimmed());
    } else if (tipo == kCheckBox) {
        if (const auto v = primero(QStringLiteral("Value"))) {
            const long n = long(Variant(v->trimmed()).toDouble());
            static_cast<QCheckBox*>(w)->setCheckState(n == 1 ? Qt::Checked : n == 2 ? Qt::PartiallyChecked
                                                                                   : Qt::Unchecked);
        }
    } else if (tipo == kOptionButton) {
        if (const auto v = primero(QStringLiteral("Value")))
            static_cast<QRadioButton*>(w)->setChecked(leerBooleano(*v));
    } else if (tipo == kComboBox) {
        if (nombre.compare(QLatin1String("CboPlantilla"), Qt::CaseInsensitive) == 0)
            return;
        if (const auto v = primero(QStringLiteral("ListIndex"))) {
            auto* combo = static_cast<QComboBox*>(w);
            const int indice = int(Variant(v->trimmed()).toDouble());
            if (indice > 0 && indice < combo->count())
                combo->setCurrentIndex(indice);
        }
    } else if (tipo == kListView) {
        auto* arbol = static_cast<QTreeWidget*>(w);
        for (int c = 0; c < arbol->columnCount(); ++c) {
            const QStringList anchos = buscar(claves, tipo, nombre, arbol->headerItem()->text(c), QStringLiteral("ColWidth"));
            if (!anchos.isEmpty())
                arbol->setColumnWidth(c, int(Variant(anchos.first()).toDouble()));
        }
        for (int c = 0; c < arbol->columnCount(); ++c) {
            const QStringList pos = buscar(claves, tipo, nombre, arbol->headerItem()->text(c), QStringLiteral("ColPosition"));
            if (!pos.isEmpty()) {
                const int destino = int(Variant(pos.first()).toDouble()) - 1;
                if (destino >= 0 && destino < arbol->columnCount())
                    arbol->header()->moveSection(arbol->header()->visualIndex(c), destino);
            }
        }
    } else if (tipo == kCvDbGrid) {
        EstadoCvDbGrid* grilla = comoGrilla(w);
        if (const auto v = primero(QStringLiteral("PageSize")))
            grilla->setPageSize(long(Variant(v->trimmed()).toDouble()));
        if (const auto v = primero(QStringLiteral("CamposSel")))
            grilla->setCamposSel(v->trimmed());
        const QStringList anchos = buscar(claves, tipo, nombre, df, QStringLiteral("ColWidth"));
        for (int c = 0; c < anchos.size() && c < grilla->MsFlexGridCols(); ++c)
            grilla->setMsFlexGridColWidth(c, long(Variant(anchos[c]).toDouble()));
    }
}

bool mismoNombre(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

void ponerEnPantalla(QWidget* ventana, const QPoint& lugar, bool ajustable);
void marcoAlActivarse(QWidget* ventana, std::optional<QPoint> lugar, bool ajustable);

// A window placed before the window manager framed it was kept whole without its
// frame; once it is active, and framed by then, the frame is kept whole too. A
// place an earlier version of the program kept (the frame's) read now as the
// client area's would otherwise leave a window at the top of the screen with its
// title bar above the screen, and so would a window larger than the screen opened
// for the first time (no place kept), which its own keep-whole check put at the
// screen's corner before it had a frame.
// The check starts from the place kept (`lugar`), not from where the window says
// it is: until the window manager has settled it, that is a passing place (the
// frame's origin while it reparents the window, or a place asked for before the
// kept one), and a window placed from it opened at the top of the screen or where
// it was centred before its kept place was read. With no place kept the window
// manager's place is the one there is.
class MarcoEnPantalla final : public QObject {
public:
    MarcoEnPantalla(QWidget* ventana, std::optional<QPoint> lugar, bool ajustable)
        : QObject(ventana), m_lugar(lugar), m_ajustable(ajustable)
    {
        setObjectName(QStringLiteral("MarcoEnPantalla"));
        ventana->installEventFilter(this);
    }
    // The place kept, read again (each reading of the screen's settings).
    void pedir(std::optional<QPoint> lugar, bool ajustable)
    {
        if (lugar)
            m_lugar = lugar;
        m_ajustable = ajustable;
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::WindowActivate) {
            auto* ventana = static_cast<QWidget*>(objeto);
            ventana->removeEventFilter(this);
            deleteLater();
            ponerEnPantalla(ventana, m_lugar.value_or(ventana->geometry().topLeft()), m_ajustable);
        }
        return false;
    }

private:
    std::optional<QPoint> m_lugar;
    bool m_ajustable;
};

// A window put back where it was kept (its client area at `lugar`) stays whole,
// frame and title bar included, on the screen it opens on: the screen under the
// kept place, else the window's own.
void ponerEnPantalla(QWidget* ventana, const QPoint& lugar, bool ajustable)
{
    if (!ventana->isWindow())
        return;
    // The frame around the client area, once the window manager has framed the
    // window (none before), as the window system tells it now: the widget's own
    // copy may be older.
    const QRect cliente = ventana->geometry();
    const QMargins bordes = ventana->windowHandle() ? ventana->windowHandle()->frameMargins()
                                                    : QMargins(cliente.left() - ventana->frameGeometry().left(),
                                                               cliente.top() - ventana->frameGeometry().top(), 0, 0);
    QRect tomado = QRect(lugar, cliente.size()).marginsAdded(bordes);
    const QScreen* pantalla = QGuiApplication::screenAt(tomado.center());
    if (!pantalla)
        pantalla = ventana->screen();
    if (pantalla) {
        const QRect area = pantalla->availableGeometry();
        const QRect dentro = LugarEnPantalla(tomado, area, ajustable);
        if (dentro.size() != tomado.size())
            ventana->resize(dentro.marginsRemoved(bordes).size());
        // Placed for the size it took (never below its minimum).
        tomado = LugarEnPantalla(QRect(lugar, ventana->size()).marginsAdded(bordes), area, false);
    }
    ventana->setGeometry(QRect(tomado.marginsRemoved(bordes).topLeft(), ventana->size()));
    if (bordes.isNull())
        marcoAlActivarse(ventana, lugar, ajustable);
}

// The frame's check once the window manager has framed the window, for a window
// not yet active (none is framed before it is shown), from the place kept if any.
void marcoAlActivarse(QWidget* ventana, std::optional<QPoint> lugar, bool ajustable)
{
    if (ventana->isActiveWindow())
        return;
    if (auto* marco = ventana->findChild<MarcoEnPantalla*>(QStringLiteral("MarcoEnPantalla"), Qt::FindDirectChildrenOnly))
        marco->pedir(lugar, ajustable);
    else
        new MarcoEnPantalla(ventana, lugar, ajustable);
}

} // namespace

void PrepararConfigForm(QWidget*, const QString&) {}

void GrabarConfigForm(QWidget* formulario, const QString& prefijo, const QString& filtro, const Variant& incluirListas)
{
    const Claves claves = clavesDe(formulario, prefijo);
    try {
        std::vector<FilaConfigForm> filas;
        for (QWidget* w : formulario->findChildren<QWidget*>())
            if (const auto tipo = tipoDe(w))
                filasDe(w, *tipo, incluirListas.toBool(), filas);
        if (prefijo.isEmpty()) {
            const auto propias = filasPantalla(formulario);
            filas.insert(filas.end(), propias.begin(), propias.end());
        }
        // A filter keeps the rows of that kind or control; only the control's are cleared.
        if (!filtro.isEmpty())
            std::erase_if(filas, [&](const FilaConfigForm& f) {
                return !mismoNombre(filtro, f.tipo) && !mismoNombre(filtro, f.nombre);
            });
        ReemplazarConfigForm(gDB(), claves.formulario, claves.usuario, filtro, filas);
    } catch (const std::exception& e) {
        // Saving a screen's state is a convenience: it interrupts the operator only
        // to say a value was too long to keep, and the rows saved before stay as
        // they were.
        AvisarValorDemasiadoLargo(RuntimeError::from(e), QStringLiteral("el estado de la pantalla ") + claves.formulario);
        RegistroErrores::AgregarLinea(CarpetaRegistroGlobal() + RegistroErrores::kNombreRegistro,
                                      RegistroErrores::LineaRegistro(QDateTime::currentDateTime(),
                                                                     QStringLiteral("GrabarConfigForm"),
                                                                     RegistroErrores::MensajeError(RuntimeError::from(e)),
                                                                     0));
    }
}

void LeerConfigForm(QWidget* formulario, const QString& prefijo, const QString& filtro)
{
    PrepararConfigForm(formulario, prefijo);
    const Claves claves = clavesDe(formulario, prefijo);
    for (QWidget* w : formulario->findChildren<QWidget*>()) {
        const auto tipo = tipoDe(w);
        if (!tipo || (!filtro.isEmpty() && !mismoNombre(filtro, w->objectName())))
            continue;
        try {
            restaurar(w, *tipo, claves);
        } catch (const std::exception&) {
            // that control keeps its current state
        }
    }
    if (!prefijo.isEmpty())
        return;
    // The window's own place and size, at every reading: a screen that reads its
    // settings each time it shows again (restored from the task bar, shown after
    // being hidden) goes back to the place and size kept for the user.
    try {
        const QString nombre = formulario->objectName();
        const auto valor = [&](const char* propiedad) -> std::optional<int> {
            const QStringList v = buscar(claves, nombre, nombre, QString(), QLatin1String(propiedad));
            if (v.isEmpty())
                return std::nullopt;
            return int(Variant(v.first().trimmed()).toDouble());
        };
        const auto arriba = valor("Top");
        const auto izquierda = valor("Left");
        const QRect cliente = formulario->geometry();
        const bool ajustable = formulario->minimumSize() != formulario->maximumSize();
        bool redimensionada = false;
        if (ajustable) {
            const auto ancho = valor("Width");
            const auto alto = valor("Height");
            redimensionada = ancho || alto;
            if (redimensionada)
                formulario->resize(ancho.value_or(formulario->width()), alto.value_or(formulario->height()));
        }
        if (arriba || izquierda || redimensionada) {
            ponerEnPantalla(formulario, QPoint(izquierda.value_or(cliente.x()), arriba.value_or(cliente.y())), ajustable);
            if (arriba || izquierda)
                DejarDeCentrar(*formulario);
        } else if (formulario->isWindow()
                   && (!formulario->windowHandle() || formulario->windowHandle()->frameMargins().isNull()))
            // No place kept: where the window opened, frame included, once framed.
            marcoAlActivarse(formulario, std::nullopt, ajustable);
    } catch (const std::exception&) {
    }
}

} // namespace ModGlobal
