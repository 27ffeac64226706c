// Production runs: the run shown at start-up, "Nueva ", "Cargar", "Cancelar",
// "Finalizar" and the finished-run banner. The current run is the text of the run
// field; a run's header row may not exist yet.
#include "frmCuartDesp.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModGlobal_Datos.h"
#include "stations/comun/CabeceraEstacion.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QLabel>
#include <QLineEdit>

bool frmCuartDesp::numeroPreparacion(qint64* numero) const
{
    // A run number is a whole number an INT column holds.
    const std::optional<qint64> n = EnteroEnRango(campo(QStringLiteral("IdPreparacion"))->text(), 0);
    *numero = n.value_or(0);
    return bool(n);
}

long frmCuartDesp::UltimoIngresoAbierto()
{
    return preparacion().UltimoIngresoAbierto();
}

CabeceraEstacion frmCuartDesp::cabeceras() const
{
    return CabeceraEstacion(gDB(), gUsuarioActual, DescripcionEstacion::Cuarteo());
}

bool frmCuartDesp::preparacionInexistente()
{
    qint64 numero = 0;
    return !numeroPreparacion(&numero) || cabeceras().Inexistente(numero);
}

bool frmCuartDesp::preparacionAbierta()
{
    const std::optional<Rechazo> no = cabeceras().ExigirAbierta(campo(QStringLiteral("IdPreparacion"))->text());
    if (no)
        no->Mostrar();
    return !no;
}

void frmCuartDesp::mostrarPreparacion(qint64 numero)
{
    campo(QStringLiteral("IdPreparacion"))->setText(QString::number(numero));
    Inicializa();
    campo(QStringLiteral("FECHA"))->setText(Format(Variant(ModGlobal::FechaServidor()), QStringLiteral("dd/mm/yyyy")));
    campo(QStringLiteral("PIEZA"))->clear();
    campo(QStringLiteral("IdTropa"))->clear();
    // Nothing of the previous run's weighing stays on show.
    campo(QStringLiteral("kilos"))->clear();
    for (QLabel* total : lblKGTot)
        total->clear();
    CmdIniciar_Click();
}

void frmCuartDesp::CmdNueva_Click()
{
    const CabeceraEstacion c = cabeceras();
    // The highest run is shown again while it is open and holds nothing; a
    // finished run, or one that took pieces, is never taken again.
    const qint64 mayor = c.Mayor();
    if (c.Reutilizable(mayor)) {
        mostrarPreparacion(mayor);
        return;
    }
    const QString pregunta = QStringLiteral("Inicia un nuevo proceso de produccion \nFecha hora: ")
                             + Variant(ModGlobal::FechaServidor()).toString() + QStringLiteral("\nUsuario ") + gUsuarioActual
                             + QStringLiteral("\n-Confirma? ");
    if (ui::MsgBox(pregunta, ui::vbYesNo, QStringLiteral("Atencion")) == ui::vbNo)
        return;
    // A refused header leaves the run on the screen as it was.
    std::optional<Rechazo> no;
    if (const std::optional<qint64> nueva = c.CrearSiguiente(no))
        mostrarPreparacion(*nueva);
    else if (no)
        no->Mostrar();
}

void frmCuartDesp::CmdIniciar_Click()
{
    // Corrections not yet confirmed would go with the grid.
    if (Edita && m_grillaModificada
        && ui::MsgBox(QStringLiteral("La grilla tiene correcciones sin confirmar.\nDesea descartarlas? "),
                      ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atencion"))
               != ui::vbYes)
        return;
    m_preparacionAbierta = 0; // read again for the run loaded
    m_vigencia.Cargada(gDB());
    runSteps(ErrorMode::Skip, {}, {
        [&] { campo(QStringLiteral("IdTropa"))->clear(); },
        [&] { Inicializa(); },
        [&] { InicializaListV(); },
        [&] { CargarTropasPreparadas(); },
        [&] { cargaTropa(); },
        [&] { MensajeFinalizado(); },
        [&] {
            // A typed number that is no run: said once, and nothing is entered into it.
            qint64 numero = 0;
            if (!Edita && numeroPreparacion(&numero) && preparacionInexistente())
                ui::MsgBox(QStringLiteral("La orden de produccion ") + QString::number(numero)
                               + QStringLiteral(" no existe\nUse \"Nueva \" para iniciar una orden"),
                           ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atencion"));
        },
        [&] { enfocar(campo(QStringLiteral("PIEZA"))); },
    });
}

bool frmCuartDesp::pantallaAlDia()
{
    // Corrections not yet confirmed would go with the grid; the statements that
    // act on a row still find it only as the grid shows it.
    if (Edita && m_grillaModificada)
        return true;
    return m_vigencia.AlDia(gDB(), [this] { return listaMostrada(); }, [this] { CmdIniciar_Click(); });
}

void frmCuartDesp::CmdInicializa_Click()
{
    m_preparacionAbierta = 0;
    runSteps(ErrorMode::Skip, {}, {
        [&] { Inicializa(); },
        [&] { InicializaListV(); },
        [&] { inicializaGrid(); },
        [&] { enfocar(campo(QStringLiteral("IdPreparacion"))); },
    });
}

void frmCuartDesp::CmdFinalizar_Click()
{
    const QString texto = campo(QStringLiteral("IdPreparacion"))->text();
    if (ui::MsgBox(QStringLiteral("Este proceso marca como finalizado la preparacion ") + texto
                       + QStringLiteral("\n-Desea continuar? "),
                   ui::vbYesNo, QStringLiteral("Atencion"))
        == ui::vbNo)
        return;
    qint64 numero = 0;
    if (!numeroPreparacion(&numero)) {
        CabeceraEstacion::NoEsNumero(texto).Mostrar();
        return;
    }
    m_preparacionAbierta = 0;
    if (const std::optional<Rechazo> no = cabeceras().Finalizar(numero)) {
        no->Mostrar();
        return;
    }
    ui::MsgBox(QStringLiteral("Finalizado correctamente!"), ui::vbInformation, QStringLiteral("Aviso"));
    CmdInicializa_Click();
    // A weight shown for the finished run (read, typed or taken from its grid)
    // belongs to none of the next.
    txtfields[2]->clear();
    m_pesoCopiado = false;
    CmdNueva_Click();
    // "Nueva " answered No leaves the finished run on show: nothing more is entered into it.
    MensajeFinalizado();
}

void frmCuartDesp::MensajeFinalizado()
{
    qint64 numero = 0;
    numeroPreparacion(&numero);
    const CabeceraEstacion::Cabecera cabecera = cabeceras().Leer(numero);
    if (!cabecera.existe) {
        // The next free number (shown without a header until its first piece)
        // takes pieces; any other number without a header takes none.
        LblFinalizada->setVisible(false);
        LblFinalizada->clear();
        DetalleOnOff(Edita || !preparacionInexistente());
        return;
    }
    if (cabecera.abierta()) {
        LblFinalizada->setVisible(false);
        LblFinalizada->clear();
        DetalleOnOff(true);
    } else {
        LblFinalizada->setText(QStringLiteral("  FINALIZADA\n") + gUtilidades().ValorATexto(cabecera.finalizacion));
        LblFinalizada->setVisible(true);
        DetalleOnOff(Edita);
    }
}
