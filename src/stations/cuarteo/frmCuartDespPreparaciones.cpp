// Production runs: the run shown at start-up, "Nueva ", "Cargar", "Cancelar",
// "Finalizar" and the finished-run banner. The current run is the text of the run
// field; a run's header row may not exist yet.
#include "frmCuartDesp.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/TransaccionGuardada.h"
#include "stations/comun/MarcasStock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/EntornoSistema.h"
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

bool frmCuartDesp::preparacionReutilizable(qint64 numero)
{
    // The highest run is shown again only while it is open and no piece has joined
    // it yet; a finished run, or one that has no header, is never taken again.
    if (numero <= 0)
        return false;
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = ")
                             + QString::number(numero),
                         rs);
    if (rs.EOF_() || !rs.Fields(QStringLiteral("FECHA_FINALIZACION")).Value().isNull())
        return false;
    return !ModGlobal::BuscarRegistro(QStringLiteral("V_MV_TROPA_STOCK"), QString::number(numero), QStringLiteral("nroRemito"),
                           nullptr, Variant(8),
                           MarcasStock::TomadaPor(MarcasStock::Estacion::Cuarteo, MarcasStock::Tabla::Stock,
                                                  QString::number(numero)),
                           false);
}

namespace {

QString textoNoExiste(qint64 numero)
{
    return QStringLiteral("La orden de produccion ") + QString::number(numero)
           + QStringLiteral(" no existe\nUse \"Nueva \" para iniciar una orden");
}

} // namespace

bool frmCuartDesp::preparacionInexistente()
{
    qint64 numero = 0;
    if (!numeroPreparacion(&numero))
        return true;
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT IDPREPARACION FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = ")
                             + QString::number(numero),
                         rs);
    if (!rs.EOF_())
        return false;
    // The next free number is shown without a header until its first piece.
    return numero != gDB().BuscaMaximo(QStringLiteral("v_mv_tropa_cuarteo_cab"), QStringLiteral("idpreparacion"), Variant(3))
                             .toLong() + 1;
}

bool frmCuartDesp::preparacionAbierta()
{
    qint64 numero = 0;
    const QString texto = campo(QStringLiteral("IdPreparacion"))->text();
    if (!numeroPreparacion(&numero) || numero <= 0) {
        ui::MsgBox(QStringLiteral("La orden de produccion '") + texto + QStringLiteral("' no es un numero valido"),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
        return false;
    }
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = ")
                             + QString::number(numero),
                         rs);
    if (!rs.EOF_()) {
        if (rs.Fields(QStringLiteral("FECHA_FINALIZACION")).Value().isNull())
            return true;
        ui::MsgBox(QStringLiteral("La orden de produccion ") + QString::number(numero) + QStringLiteral(" esta finalizada"),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
        return false;
    }
    // The next free number, shown without a header, gets it with its first piece.
    return crearPreparacion(numero).has_value();
}

std::optional<qint64> frmCuartDesp::crearPreparacion(std::optional<qint64> esperada)
{
    // The number is taken and written in one transaction, and the insert only
    // writes while nobody holds that number, so two stations pressing "Nueva " at
    // once never share a run. Every way out that did not commit rolls back.
    TransaccionGuardada transaccion(gDB());
    auto rechazada = [&] { return Rechazada(gDB(), &transaccion); };
    transaccion.Iniciar();
    if (rechazada())
        return std::nullopt;
    const qint64 numero =
        gDB().BuscaMaximo(QStringLiteral("v_mv_tropa_cuarteo_cab"), QStringLiteral("idpreparacion"), Variant(3)).toLong() + 1;
    if (esperada && *esperada != numero) {
        transaccion.Deshacer();
        ui::MsgBox(textoNoExiste(*esperada), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atencion"));
        return std::nullopt;
    }
    const QString n = QString::number(numero);
    const QString sql =
        QStringLiteral(" INSERT INTO v_mv_tropa_cuarteo_cab (IDPREPARACION,FECHA_INICIO,USUARIO,CONTROLADOPOR,OBSERVACIONES,DEPOSITO) ")
        + QStringLiteral("SELECT ") + n + QStringLiteral(",") + gDB().SQLValue(Variant(ModGlobal::FechaServidor()))
        + QStringLiteral(",") + gDB().SQLValue(Variant(gUsuarioActual)) + QStringLiteral(",")
        + gDB().SQLValue(Variant(QStringLiteral("CUARTEO"))) + QStringLiteral(",")
        + gDB().SQLValue(Variant(gEntorno().NombreMaquina())) + QStringLiteral(",''")
        + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM v_mv_tropa_cuarteo_cab WHERE IDPREPARACION = ") + n
        + QStringLiteral(")");
    long afectadas = 0;
    gDB().EjecutaConsultaSQL(sql, &afectadas);
    if (rechazada())
        return std::nullopt;
    if (afectadas != 1) {
        transaccion.Deshacer();
        ui::MsgBox(QStringLiteral("La orden de produccion ") + n + QStringLiteral(" ya fue iniciada en otro puesto"),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atencion"));
        return std::nullopt;
    }
    transaccion.Confirmar();
    if (rechazada())
        return std::nullopt;
    return numero;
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
    const qint64 mayor =
        gDB().BuscaMaximo(QStringLiteral("v_mv_tropa_cuarteo_cab"), QStringLiteral("idpreparacion"), Variant(3)).toLong();
    if (preparacionReutilizable(mayor)) {
        mostrarPreparacion(mayor);
        return;
    }
    const QString pregunta = QStringLiteral("Inicia un nuevo proceso de produccion \nFecha hora: ")
                             + Variant(ModGlobal::FechaServidor()).toString() + QStringLiteral("\nUsuario ") + gUsuarioActual
                             + QStringLiteral("\n-Confirma? ");
    if (ui::MsgBox(pregunta, ui::vbYesNo, QStringLiteral("Atencion")) == ui::vbNo)
        return;
    // A refused header leaves the run on the screen as it was.
    if (const std::optional<qint64> nueva = crearPreparacion())
        mostrarPreparacion(*nueva);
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
                ui::MsgBox(textoNoExiste(numero), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atencion"));
        },
        [&] { enfocar(campo(QStringLiteral("PIEZA"))); },
    });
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
        ui::MsgBox(QStringLiteral("La orden de produccion '") + texto + QStringLiteral("' no es un numero valido"),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
        return;
    }
    long afectadas = 0;
    gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA_CUARTEO_CAB SET FECHA_FINALIZACION = ")
                                 + gDB().SQLValue(Variant(ModGlobal::FechaServidor())) + QStringLiteral(" where idpreparacion = ")
                                 + QString::number(numero),
                             &afectadas);
    m_preparacionAbierta = 0;
    if (Rechazada(gDB()))
        return;
    if (afectadas < 1) {
        ui::MsgBox(QStringLiteral("No se encontro la orden de produccion ") + QString::number(numero)
                       + QStringLiteral(": no fue finalizada"),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
        return;
    }
    ui::MsgBox(QStringLiteral("Finalizado correctamente!"), ui::vbInformation, QStringLiteral("Aviso"));
    CmdInicializa_Click();
    CmdNueva_Click();
    // "Nueva " answered No leaves the finished run on show: nothing more is entered into it.
    MensajeFinalizado();
}

void frmCuartDesp::MensajeFinalizado()
{
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION=")
                             + gDB().SQLValue(Variant(campo(QStringLiteral("IdPreparacion"))->text().trimmed()),
                                              QStringLiteral("@")),
                         rs);
    if (rs.BOF() || rs.EOF_()) {
        // The next free number (shown without a header until its first piece)
        // takes pieces; any other number without a header takes none.
        LblFinalizada->setVisible(false);
        LblFinalizada->clear();
        DetalleOnOff(Edita || !preparacionInexistente());
        return;
    }
    const Variant fin = rs.Fields(QStringLiteral("FECHA_FINALIZACION")).Value();
    if (fin.isNull()) {
        LblFinalizada->setVisible(false);
        LblFinalizada->clear();
        DetalleOnOff(true);
    } else {
        LblFinalizada->setText(QStringLiteral("  FINALIZADA\n") + gUtilidades().ValorATexto(fin));
        LblFinalizada->setVisible(true);
        DetalleOnOff(Edita);
    }
}
