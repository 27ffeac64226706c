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
#include "stations/comun/ClaveRomaneo.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kFaenaAbierta = QStringLiteral("LA FAENA AUN NO ESTA FINALIZADA O NO EXISTE, DEBE FINALIZAR EL ROMANEO "
                                             "ANTES DE PROCESAR ESTA PIEZA");

// A column as the operator reads it: a weight with the regional decimal separator.
QString columna(const ado::Recordset& rs, const char* nombre)
{
    return OperatorText(rs.Fields(QString::fromLatin1(nombre)).Value());
}

// The value of a row's column that the validation cannot do without.
QString requerida(const ado::Recordset& rs, const char* nombre)
{
    const Variant v = rs.Fields(QString::fromLatin1(nombre)).Value();
    if (v.isNull())
        throw RuntimeError(94, QStringLiteral("Uso no valido de Null"), QStringLiteral("frmEmpaque2024"));
    return OperatorText(v);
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
            if (txtfields[2]->text().trimmed().isEmpty())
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
        enfocar(Texto);
    }
}

void frmEmpaque2024::validarPeso(QLineEdit* Texto)
{
    // The same limits, and messages, as the recording of a box.
    const std::vector<Rechazo> avisos = registro().AvisosLimites(gUtilidades().TextoAMoneda(Texto->text().trimmed()));
    if (!avisos.empty())
        rechazar(avisos.front().texto);
}

void frmEmpaque2024::validarPieza()
{
    QLineEdit* pieza = txtfields[0];
    QLineEdit* kilosAnimal = txtfields[5];
    const ClaveRomaneo clave = ClaveRomaneo::leer(pieza->text(), objectName());
    // The key says where the piece lives; an order packs one species.
    if (clave.esSalida() == EsOvino)
        rechazar(EsOvino ? QStringLiteral("LA ORDEN ES OVINA: SOLO ADMITE MEDIAS RESES (D o I)")
                         : QStringLiteral("LA ORDEN ES BOVINA: SOLO ADMITE PIEZAS DE CUARTEO (C)"));
    auto articulo = [&](const QString& codigo) {
        auto dato = [&](const char* c) {
            return gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), codigo, QString::fromLatin1(c), QStringLiteral("IDARTICULO")).toString();
        };
        LblEspecie->setText(dato("IDRUBRO"));
        lblDetalle->setText(dato("DESCRIPCION"));
    };
    auto llenar = [&](const ado::Recordset& rs, const QString& kg, const QString& categoria) {
        lbltropa->setText(columna(rs, "idtropa").trimmed());
        lblplanilla->setText(columna(rs, "IdPLanilla").trimmed());
        lblLado->setText(clave.lado);
        lblSecuencia->setText(requerida(rs, "secuencia"));
        lblKg->setText(kg);
        if (txtfields[7]->text().isEmpty())
            txtfields[7]->setText(columna(rs, "idtropa"));
        kilosAnimal->setText(kg);
        lblKGTot[0]->setText(kg);
        lblCategoriaTropa->setText(categoria.trimmed());
        articulo(lblCategoriaTropa->text());
    };
    const QString preparacion = campo(QStringLiteral("IdPreparacion"))->text().trimmed();
    ado::Recordset rs;
    if (clave.esSalida()) {
        gDB().AbrirRecordset(QStringLiteral("select * from v_mv_tropa_CUARTEODESP where id = ") + clave.idTexto(), rs);
        if (rs.EOF_())
            rechazar(kFaenaAbierta);
        llenar(rs, requerida(rs, "kg"), columna(rs, "IdArticulo"));
        LblFhFaena->setText(columna(rs, "FechaElaboracion").trimmed());
        lblIdSTock->setText(columna(rs, "ID").trimmed());
        const QString marca = columna(rs, "IdComprobante");
        const QString tc = columna(rs, "TC");
        if (!MarcasStock::EsLibre(marca) && !MarcasStock::LaTiene(MarcasStock::Estacion::Empaque, marca, tc, preparacion))
            rechazar(MarcasStock::AvisoProcesada(MarcasStock::Tenedor(marca, tc)).texto);
    } else {
        gDB().AbrirRecordset(QStringLiteral("select * from v_mv_tropa_romaneo where id = ") + clave.idTexto(), rs);
        if (rs.EOF_())
            rechazar(QStringLiteral("Pieza inexistente!"));
        llenar(rs, requerida(rs, clave.esDerecho() ? "kgd" : "kgi"), columna(rs, "Categoria"));
        ado::Recordset stock;
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK WHERE IDTROPA = ")
                                 + gDB().SQLValue(Variant(lbltropa->text()), QStringLiteral("@"))
                                 + QStringLiteral(" AND IDPLANILLA = ")
                                 + gDB().SQLValue(Variant(lblplanilla->text()), QStringLiteral("@"))
                                 + QStringLiteral(" AND CATEGORIA = ") + gDB().SQLValue(Variant(lblCategoriaTropa->text()))
                                 + QStringLiteral(" AND LADO = ") + gDB().SQLValue(Variant(lblLado->text()))
                                 + QStringLiteral("  AND SECUENCIA = ")
                                 + gDB().SQLValue(Variant(lblSecuencia->text()), QStringLiteral("@")),
                             stock);
        if (stock.EOF_())
            rechazar(kFaenaAbierta);
        const QString marca = columna(stock, "NROREMITO");
        const QString tc = columna(stock, "TC");
        if (!MarcasStock::EsLibre(marca) && !MarcasStock::LaTiene(MarcasStock::Estacion::Empaque, marca, tc, preparacion))
            rechazar(MarcasStock::AvisoProcesada(MarcasStock::Tenedor(marca, tc)).texto);
        LblFhFaena->setText(columna(stock, "fecha").trimmed());
        lblIdSTock->setText(columna(stock, "ID").trimmed());
        const QString ingreso = columna(stock, "KgCuarteoIngreso");
        if (gUtilidades().TextoAMoneda(ingreso) > Money())
            kilosAnimal->setText(ingreso);
    }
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
