// Packing orders on the screen: the order at start-up, the species menu, "Nueva ",
// "Cargar", "Cancelar", "Finalizar" and the finished-order banner with the
// order's cut.
#include "frmEmpaque2024.h"
#include "CortesEmpaque.h"
#include "OrdenEmpaque.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModGlobal_Datos.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/runtime/Format.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The entry whose last ten characters, trimmed, are `codigo`; -1 when none.
int BuscarIndiceCorte(const QComboBox* combo, const QString& codigo)
{
    for (int i = 0; i < combo->count(); ++i) {
        const QString texto = combo->itemText(i);
        if (texto.size() > 9 && texto.right(10).trimmed().compare(codigo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// While it lives the window is not painted; when it ends the window is painted
// whole, at once. Painting switched back on only asks for a repaint, and the
// window system may count it as done already (a repaint it took while painting
// was off, and dropped): the window would keep its old picture, and show no
// typing, until something else forced one. The repaint is forced here.
class PinturaSuspendida {
public:
    explicit PinturaSuspendida(QWidget& ventana) : m_ventana(ventana), m_pintada(ventana.updatesEnabled())
    {
        m_ventana.setUpdatesEnabled(false);
    }
    ~PinturaSuspendida()
    {
        m_ventana.setUpdatesEnabled(m_pintada);
        if (m_pintada && m_ventana.isVisible())
            m_ventana.repaint();
    }
    PinturaSuspendida(const PinturaSuspendida&) = delete;
    PinturaSuspendida& operator=(const PinturaSuspendida&) = delete;

private:
    QWidget& m_ventana;
    bool m_pintada;
};

} // namespace

OrdenEmpaque frmEmpaque2024::orden() const
{
    return OrdenEmpaque(gDB(), gUsuarioActual);
}

MarcasStock frmEmpaque2024::marcas() const
{
    return MarcasStock(gDB(), gUsuarioActual, DescripcionEstacion::Empaque());
}

std::optional<qint64> frmEmpaque2024::numeroOrden(bool avisar) const
{
    return numeroOrden(campo(QStringLiteral("IdPreparacion"))->text(), avisar);
}

std::optional<qint64> frmEmpaque2024::numeroOrden(const QString& texto, bool avisar)
{
    const std::optional<qint64> n = CabeceraEstacion::Numero(texto);
    if (!n && avisar)
        CabeceraEstacion::NoEsNumero(texto).Mostrar();
    return n;
}

std::optional<bool> frmEmpaque2024::especieDeLaOrden() const
{
    const std::optional<qint64> n = numeroOrden(false);
    return n ? orden().EspecieDeSusMarcas(*n) : std::nullopt;
}

long frmEmpaque2024::UltimoIngresoAbierto()
{
    return orden().UltimoIngresoAbierto(EmpaqueSecundario);
}

void frmEmpaque2024::SeleccionaEspecie()
{
    const QString elegida = gConsulta().MenuOpciones(
        QStringLiteral("SELECCIONE LA ESPECIE "),
        {QStringLiteral("OVINO                     OV"), QStringLiteral("BOVINO                           BO")});
    EsOvino = elegida.right(5).trimmed().compare(QStringLiteral("OV"), Qt::CaseInsensitive) == 0;
}

void frmEmpaque2024::Nuevo()
{
    if (const std::optional<qint64> n = numeroOrden())
        if (const std::optional<Rechazo> aviso = orden().Cabeceras().Crear(*n))
            aviso->Mostrar();
}

void frmEmpaque2024::CmdNueva_Click()
{
    const CabeceraEstacion c = orden().Cabeceras();
    const qint64 mayor = c.Mayor();
    qint64 numero = 1;
    // The highest order is shown again while it is open and holds nothing.
    if (mayor > 0 && !c.Reutilizable(mayor)) {
        const QString pregunta = QStringLiteral("Inicia un nuevo proceso de produccion \r\nFecha hora: ")
                                 + Variant(ModGlobal::FechaServidor()).toString() + QStringLiteral("\r\nUsuario ")
                                 + gUsuarioActual + QStringLiteral("\r\n-Confirma? ");
        if (ui::MsgBox(pregunta, ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atencion")) != ui::vbYes)
            return;
        std::optional<Rechazo> aviso;
        const std::optional<qint64> nueva = c.CrearSiguiente(aviso);
        if (!nueva) {
            if (aviso)
                aviso->Mostrar();
            return;
        }
        numero = *nueva;
    } else if (mayor > 0) {
        numero = mayor;
    }
    campo(QStringLiteral("IdPreparacion"))->setText(QString::number(numero));
    SeleccionaEspecie();
    Inicializa();
    // Nothing of the previous order stays: its pieces per box and its piece weights.
    for (const char* vacio : {"PIEZA", "IdTropa", "Piezas"})
        campo(QString::fromLatin1(vacio))->clear();
    for (QLabel* total : lblKGTot)
        total->clear();
    campo(QStringLiteral("FECHA"))->setText(Format(Variant(ModGlobal::FechaServidor()), QStringLiteral("dd/mm/yyyy")));
    CmdIniciar_Click();
}

void frmEmpaque2024::CmdIniciar_Click()
{
    // The order loads with the window as it stands and is painted once the load
    // is over, not after each of its pieces.
    const PinturaSuspendida sinPintar(*this);
    m_vigencia.Cargada(gDB());
    runSteps(ErrorMode::Skip, {}, {
        [&] { txtfields[7]->clear(); },
        [&] { Inicializa(); },
        [&] {
            // A loaded order is of the species its stamps say.
            if (const std::optional<bool> especie = especieDeLaOrden())
                EsOvino = *especie;
        },
        [&] { InicializaListV(); },
        [&] { CargarTropasPreparadas(); },
        [&] { cargaTropa(); },
        [&] { MensajeFinalizado(); },
        [&] { enfocar(campo(QStringLiteral("Piezas"))); },
        [&] {
            lblCategoria->setText(gDB()
                                      .DatosTabla(QStringLiteral("v_ma_articulos"), CorteActual, QStringLiteral("descripcion"),
                                                  QStringLiteral("idarticulo"))
                                      .toString());
        },
    });
}

void frmEmpaque2024::CmdInicializa_Click()
{
    Inicializa();
    inicializaGrid();
}

void frmEmpaque2024::CmdFinalizar_Click()
{
    const QString texto = campo(QStringLiteral("IdPreparacion"))->text();
    if (ui::MsgBox(QStringLiteral("Este proceso marca como finalizado la preparacion ") + texto
                       + QStringLiteral("\r\n-Desea continuar? "),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atencion"))
        != ui::vbYes)
        return;
    const std::optional<qint64> n = numeroOrden();
    if (!n)
        return;
    if (const std::optional<Rechazo> aviso = orden().Cabeceras().Finalizar(*n)) {
        aviso->Mostrar();
        return;
    }
    ui::MsgBox(QStringLiteral("Finalizado correctamente!"), ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"));
    CmdInicializa_Click();
    CmdNueva_Click();
}

void frmEmpaque2024::MostrarFinalizada(const Variant& finalizacion)
{
    const bool finalizada = !finalizacion.isNull();
    LblFinalizada->setText(finalizada ? QStringLiteral("  FINALIZADA\r\n") + gUtilidades().ValorATexto(finalizacion) : QString());
    LblFinalizada->setVisible(finalizada);
    // A finished order stays closed to work outside edit mode, weighing included.
    DetalleOnOff(!finalizada || Edita);
    if (finalizada && !Edita)
        FrmBalanza->setEnabled(false);
}

void frmEmpaque2024::MensajeFinalizado()
{
    const std::optional<qint64> n = numeroOrden(false);
    const CabeceraEstacion::Cabecera cabecera = orden().Cabeceras().Leer(n.value_or(0));
    if (!cabecera.existe || EmpaqueSecundario)
        return;
    MostrarFinalizada(cabecera.finalizacion);
    if (cabecera.controladoPor.isEmpty())
        return;
    cmbCortes->setCurrentIndex(BuscarIndiceCorte(cmbCortes, cabecera.controladoPor));
    // The code is the text after the entry's separator, whatever its length.
    const QString corte = cortes::Codigo(cmbCortes->currentText());
    CorteActual = corte.compare(QStringLiteral("3C"), Qt::CaseInsensitive) == 0 ? QString() : corte;
    txtfields[3]->setText(CorteActual);
    if (cabecera.controladoPor.compare(QStringLiteral("3C"), Qt::CaseInsensitive) == 0
        || cabecera.controladoPor.compare(QStringLiteral("6C"), Qt::CaseInsensitive) == 0)
        EsOvino = true;
}
