// Recording a weighed output piece of the run: "Confirma Pesada".
#include "frmCuartDesp.h"
#include "stations/comun/RegistroPesada.h"
#include "stations/devices/Balanza.h"
#include "stations/devices/frmProps.h" // Balanza.h converts its dialog pointer inline
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/EventosDiferidos.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/ui/Dialogs.h"
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

RegistroPesada frmCuartDesp::registroPesada()
{
    RegistroPesada::Ajustes ajustes{gUsuarioActual, {}, DescripcionEstacion::Cuarteo()};
    ajustes.dadas = &m_secuenciasDadas;
    return RegistroPesada(gDB(), {PesoMinimo, PesoMaximo}, ajustes);
}

short frmCuartDesp::UltimaSecuencia()
{
    return UltimaSecuencia(campo(QStringLiteral("IdPreparacion"))->text());
}

short frmCuartDesp::UltimaSecuencia(const QString& corrida)
{
    return preparacion().UltimaSecuencia(corrida, objectName(), &m_secuenciasDadas);
}

void frmCuartDesp::CmdAgregar_Click()
{
    // The connection lets window events run while it waits, so the button or the
    // weight field's Enter could start a second confirmation of the same weight.
    ui::ReentryGuard guardia(m_confirmando);
    if (!guardia.entered())
        return;
    // The press is a wait from here to its end (the weight field's Enter runs
    // outside the screen's actions): what the operator does to the screen while
    // the scale or another program's lock keeps it waiting is refused, and what
    // it records is what the screen held now.
    kit::Espera espera;
    RegistroPesada::Pesada pesada{campo(QStringLiteral("IdPreparacion"))->text(),
                                  campo(QStringLiteral("Categoria"))->text(),
                                  QString(),
                                  lbltropa->text(),
                                  lblplanilla->text(),
                                  campo(QStringLiteral("pieza"))->text(),
                                  std::nullopt};
    // A new piece comes from an input piece of the run: its lot, sheet and key
    // as its list line holds them.
    const QTreeWidgetItem* linea = Edita ? nullptr : lineaPiezaMostrada();
    const bool conPieza = linea != nullptr;
    if (!Edita) {
        pesada.tropa = linea ? linea->text(0) : QString();
        pesada.planilla = linea ? linea->text(1) : QString();
        pesada.pieza = linea ? linea->text(6) : QString();
    }
    // Edit mode corrects the grid's current row: the piece it shows and whether
    // the packing station took it, as the grid shows them now.
    const int fila = MSFlexGrid5->Row();
    const std::optional<LineaMostrada> lineaFila = Edita ? lineaDeFila(fila) : std::nullopt;
    const bool empacada = Edita && filaEmpacada(fila);
    const Rechazo avisoEmpacada = Edita ? avisoPiezaEmpacada(fila, QStringLiteral("modificar")) : Rechazo();

    // A request to the scale still waiting: its answer, or no weight at all, never
    // the one shown before it.
    const std::optional<QString> peso = balanza().PesoParaConfirmar(CmdInicializa);
    if (!peso) {
        enfocar(txtfields[2]);
        return;
    }
    pesada.kilos = *peso;
    // A weight copied from a grid row serves a correction, not a new piece (a
    // reading the scale gave while the press waited is no copy).
    pesada.pesoCopiado = m_pesoCopiado;
    // Events run once, at the end, while the guard above still turns a second
    // confirmation away.
    EventosDiferidos eventos(gDB());

    QLineEdit* secuencia = txtfields[1];
    QLineEdit* kilos = txtfields[2];
    RegistroPesada registro = registroPesada();
    RegistroPesada::Resultado r;
    qint64 identidad = 0;

    // A refusal: its messages in order, then the focus where it sends the operator.
    auto rechazo = [&](const RegistroPesada::Resultado& resultado) {
        if (resultado.avisos.empty())
            return;
        for (const Rechazo& aviso : resultado.avisos)
            aviso.Mostrar();
        if (!resultado.campo().isEmpty())
            enfocarRechazado(campo(resultado.campo()));
        throw LeaveProcedure{};
    };

    // The next sequence is shown on every confirmation: the one the recording
    // took, or, when it took none, the run's next one.
    auto siguienteSecuencia = [&] { secuencia->setText(QString::number(UltimaSecuencia(pesada.preparacion))); };

    // The steps are written in the calls at the end (no copies of them are made).
    const auto pesar = [&] {
        if (Edita) {
            r = registro.Validar(pesada);
        } else {
            // The run must exist and be open (RegistroPesada::RegistrarEnCorrida).
            const RegistroPesada::Confirmacion c = registro.RegistrarEnCorrida(pesada, conPieza, m_preparacionAbierta);
            if (c.cabecera) {
                c.cabecera->Mostrar();
                siguienteSecuencia();
                throw LeaveProcedure{};
            }
            r = c.pesada;
        }
        // A read that failed was told by its error dialog: the answer leaves.
        if (r.lecturaFallida)
            throw LeaveProcedure{};
        // What the product field's own validation shows and leaves.
        if (!pesada.producto.trimmed().isEmpty()) {
            CampoInvalido = !r.descripcionProducto;
            if (r.descripcionProducto)
                lblCategoria->setText(*r.descripcionProducto);
        }
        if (r.pesoTexto)
            PesadaRegistrada = true;
        // A recorded piece shows the next one's sequence (mostrarRegistrada).
        if (!r.registrada() && r.secuencia > 0)
            secuencia->setText(QString::number(r.secuencia));
        else if (!r.registrada())
            siguienteSecuencia();
        rechazo(r);
        identidad = r.id;
    };

    // Edit mode corrects the weight of the row that was current at the press.
    const auto filaActual = [&] {
        if (empacada) {
            avisoEmpacada.Mostrar();
            throw LeaveProcedure{};
        }
    };
    qint64 preparacionFila = 0;
    bool listaCambiada = false;
    const auto conRegistro = [&] {
        if (!lineaFila) {
            ui::MsgBox(QStringLiteral("No hay ningún registro seleccionado"), ui::vbOKOnly | ui::vbExclamation);
            throw LeaveProcedure{};
        }
        const std::optional<qint64> n = CabeceraEstacion::Numero(pesada.preparacion);
        if (!n) {
            CabeceraEstacion::NoEsNumero(pesada.preparacion).Mostrar();
            throw LeaveProcedure{};
        }
        preparacionFila = *n;
        identidad = lineaFila->id;
    };
    const auto corregir = [&] {
        const RegistroPesada::Resultado c = registro.CorregirPeso(*lineaFila, preparacionFila, *r.pesoTexto, avisoEmpacada);
        listaCambiada = VigenciaLista::ListaCambiada(c.avisos);
        rechazo(c);
    };
    const auto pesoEnFila = [&] {
        // The row still shows that piece unless the grid was loaded again meanwhile.
        qint64 enFila = 0;
        if (idDeFila(fila, &enFila) && enFila == identidad)
            MSFlexGrid5->setTextMatrix(fila, 2, *r.pesoTexto);
    };
    const auto mostrar = [&] { mostrarRegistrada(r, pesada); }; // a new piece
    const auto imprimir = [&] { Imprimir(qint32(identidad)); };
    const auto enfocarKilos = [&] { enfocar(kilos); };

    if (Edita)
        runSteps(ErrorMode::Dialog, &frmCuartDesp::dialogoError,
                 {pesar, filaActual, conRegistro, corregir, pesoEnFila, imprimir, enfocarKilos});
    else
        runSteps(ErrorMode::Dialog, &frmCuartDesp::dialogoError, {pesar, mostrar, imprimir, enfocarKilos});
    // The row corrected was no longer in the file as the grid showed it; or the
    // connection was opened again after a lost link while the run was on show,
    // and the file may hold other pieces than the grid (a copy put in its
    // place): the run is loaded again as the file holds it. Corrections not yet
    // confirmed stay on the grid unless the operator lets them go.
    if (listaCambiada || (m_vigencia.Reconectada(gDB()) && !(Edita && m_grillaModificada)))
        CmdIniciar_Click();
}

void frmCuartDesp::CmdAgregar_KeyPress(int KeyAscii)
{
    (void)KeyAscii;
    runSteps(ErrorMode::Skip, {}, {[&] { enfocar(txtfields[2]); }});
}
