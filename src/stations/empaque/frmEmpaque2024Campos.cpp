// The entry fields' one validation, keyed by data-field name: the order reloads,
// a piece key is checked against the slaughter list or the quartering output and
// its holder, weights against the limits, the box is recorded, the product is
// checked against the order's species.
#include "frmEmpaque2024.h"
#include "CortesEmpaque.h"
#include "data/DB_Dll.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Money.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include "stations/comun/ValidacionPieza.h"
#include "stations/devices/Balanza.h"
#include "stations/devices/ControlesPieza.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// A column as the operator reads it: a weight with the regional decimal separator.
QString columna(const ado::Recordset& rs, const char* nombre)
{
    return OperatorText(rs.Fields(QString::fromLatin1(nombre)).Value());
}

} // namespace

void frmEmpaque2024::rechazar(const QString& mensaje)
{
    // The message waits for the end of the validation, which shows it once.
    ErrorValidacion = !(m_mensaje = mensaje).isEmpty();
    throw LeaveProcedure{};
}

void frmEmpaque2024::CampoValida(QLineEdit* Texto)
{
    const QString nombre = arreglo::campoDeDatos(Texto).trimmed();
    m_mensaje.clear();
    ErrorValidacion = false;
    auto caso = [&](const char* n) { return nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    std::vector<Step> pasos;
    if (caso("IdPreparacion"))
        pasos = {[&] { Inicializa(); }, [&] { CmdIniciar_Click(); }};
    else if (caso("Pieza"))
        pasos = {[&] { validarPieza(); }};
    else if (caso("kgp"))
        pasos = {[&] { validarPeso(Texto); }};
    else if (caso("Kilos"))
        pasos = {[&] {
            // An empty KILOS with no weight the operator asked for moves on to
            // the product. With the operator's PESAR waiting for its answer
            // (Enter typed right behind Alt+P) the Enter is the confirmation: it
            // waits for that answer and records it, as "Confirma Pesada" does.
            // A tick of the automatic reading alone does not make it one: the
            // scale may still hold the box just recorded.
            if (txtfields[2]->text().trimmed().isEmpty() && !balanza().PesarPendiente())
                enfocar(txtfields[3]);
            else
                CmdAgregar_Click();
        }};
    else if (caso("KilosAnimal"))
        pasos = {[&] { validarPeso(Texto); }, [&] { Diferencia(); }, [&] { CmdOtro_Click(); }};
    else if (caso("Categoria"))
        pasos = {[&] { validarCategoria(Texto); }};
    const bool completa =
        pasos.empty()
        || runSteps(ErrorMode::Dialog,
                    [](const RuntimeError& e) { return e.Number() == 5 ? int(Answer::Ignore) : dialogoError(e); }, pasos)
               .completed;
    if (!completa)
        ErrorValidacion = true;
    if (ErrorValidacion && !m_mensaje.isEmpty()) {
        ui::MsgBox(m_mensaje, ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso al operador..."));
        m_mensaje.clear();
        enfocarRechazado(Texto);
    }
}

void frmEmpaque2024::validarPeso(QLineEdit* Texto)
{
    // The same limits, and messages, as the recording of a box.
    const std::vector<Rechazo> avisos = registro().AvisosLimites(Texto->text());
    if (!avisos.empty())
        rechazar(avisos.front().texto);
}

ControlesPieza frmEmpaque2024::controlesPieza()
{
    return {lbltropa,          lblplanilla, lblLado,    lblSecuencia, lblKg,       lblKGTot[0], lblCategoriaTropa,
            LblEspecie,        lblDetalle,  LblFhFaena, lblIdSTock,   txtfields[7], txtfields[5]};
}

ValidacionPieza::Resultado frmEmpaque2024::validarClave(const QString& clave)
{
    const QString orden = campo(QStringLiteral("IdPreparacion"))->text();
    if (m_reproduccion && m_reproduccion->fila && clave == m_reproduccion->clave)
        return m_reproduccion->tabla == MarcasStock::Tabla::Salida
                   ? m_reproduccion->validacion.ValidarSalidaLeida(*m_reproduccion->fila, orden)
                   : m_reproduccion->validacion.ValidarMediaTomada(m_reproduccion->lado, *m_reproduccion->fila, orden);
    // The key says where the piece lives; an order packs one species.
    const auto piezas = EsOvino ? ValidacionPieza::Piezas::Medias : ValidacionPieza::Piezas::Salida;
    if (m_reproduccion)
        return m_reproduccion->validacion.Validar(clave, orden, piezas);
    return ValidacionPieza(gDB(), DescripcionEstacion::Empaque()).Validar(clave, orden, piezas);
}

void frmEmpaque2024::validarPieza()
{
    QLineEdit* pieza = txtfields[0];
    const ValidacionPieza::Resultado r = validarClave(pieza->text());
    // The piece on show: the one accepted, or a half refused while its lot's
    // slaughter list is still open.
    if (r.detalle)
        controlesPieza().mostrar(*r.detalle);
    if (r.rechazo)
        rechazar(r.rechazo->texto);
    CmdOtro_Click();
    Diferencia();
    pieza->clear();
    enfocar(pieza);
}

void frmEmpaque2024::validarCategoria(QLineEdit* Texto)
{
    ado::Recordset rs;
    const QString codigo = Texto->text().trimmed();
    if (codigo.isEmpty()) // an empty product is valid: nothing is read
        return;
    if (!gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), codigo, QStringLiteral("idarticulo"), &rs, Variant(8)))
        rechazar(QStringLiteral("El articulo ingresado no existe!"));
    if (EsOvino) {
        // The codes as typed in any letter case, as every comparison here.
        if (!gUtilidades().ValorEnLista(Variant(codigo.toUpper()), {QStringLiteral("COC"), QStringLiteral("COT"), QStringLiteral("COD"),
                                                          QStringLiteral("6C")})) {
            lblCategoria->clear();
            rechazar(QStringLiteral("VALORES PERMITIDO PARA OVINOS: COC   COT    COD   6C"));
        }
    } else {
        const QString tipo = ModGlobal::Cfg(QStringLiteral("TipoDesposte"));
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS  WHERE IDTIPO=")
                                 + gDB().SQLValue(Variant(gUtilidades().AlinearDerecha(tipo, Variant(4))))
                                 + QStringLiteral(" AND IDRUBRO=") + gDB().SQLValue(Variant(gUtilidades().AlinearDerecha(QStringLiteral("B"), Variant(4))))
                                 + QStringLiteral(" AND RTRIM(LTRIM(IDARTICULO)) = ") + gDB().SQLValue(Variant(codigo)),
                             rs);
        if (rs.EOF_()) {
            lblCategoria->clear();
            rechazar(QStringLiteral("VALORES NO PERMITIDOS (VERIFIQUE LA CATEGORIA SEA ") + tipo + QStringLiteral(" Y RUBRO B"));
        }
    }
    const QString descripcion = columna(rs, "Descripcion");
    lblCategoria->setText(descripcion);
    cmbCortes->setEditText(cortes::Entrada(descripcion, columna(rs, "IdArticulo")));
}
