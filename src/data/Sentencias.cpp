#include "Sentencias.h"
#include "TextoABooleano.h"
#include "CarpetaPrograma.h"
#include "DB_Dll.h"
#include "ModGlobal_Datos.h"
#include "TextoErrorBase.h"
#include "TransaccionGuardada.h"
#include "TratarError.h"
#include "platform/runtime/Format.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"

std::vector<CampoValor> gCamposValores;
QStringList gLineasScript;

namespace {

// The suite's article program keeps its picture path under another column name.
const QString kProgramaConFotografia = QStringLiteral("AltaArticulos");

void ExigirCampos(const std::vector<CampoValor>& campos)
{
    if (campos.empty())
        throw RuntimeError(ErrorEstandar::SubindiceFueraDeIntervalo, QStringLiteral("ArmarSentencia"));
}

QString Unir(const std::vector<CampoValor>& campos, QString CampoValor::*miembro)
{
    QStringList partes;
    for (const CampoValor& c : campos)
        partes << c.*miembro;
    return partes.join(QLatin1Char(','));
}

QString MensajeConversion(const QString& campo)
{
    const QString par = QStringLiteral("\r\n");
    return QStringLiteral("Verifique las siguientes opciones: ") + par + par
           + QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + par + par
           + QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + par + par
           + QStringLiteral("En el campo: ") + campo;
}

} // namespace

namespace ModGlobal {

void AgregarCampo(const QString& Campo, QString& Valor, const QString& Tipo, bool NuevaLista)
{
    Valor.remove(QLatin1Char('\''));
    AgregarCampo(gCamposValores, gDB(), Campo, Valor, Tipo, NuevaLista);
}

void AgregarCampo(std::vector<CampoValor>& Campos, DB_Dll& db, const QString& Campo, QString Valor, const QString& Tipo,
                  bool NuevaLista)
{
    if (NuevaLista)
        Campos.assign(1, CampoValor{});
    else
        Campos.push_back(CampoValor{});
    Valor.remove(QLatin1Char('\''));
    CampoValor& ultimo = Campos.back();
    ultimo.Campo = Campo;
    ultimo.Valor = Valor.toUpper() == QLatin1String("NULL") ? QStringLiteral("Null") : db.SQLValue(Variant(Valor), Tipo);
}

void AgregarCampo(const QString& Campo, const QString& Valor, const QString& Tipo, bool NuevaLista)
{
    QString copia = Valor;
    AgregarCampo(Campo, copia, Tipo, NuevaLista);
}

void AgregarValorCampo(const ado::Recordset& Rs, QString& Campo, QString& Valor, bool NuevaLista)
{
    Campo.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (NombreEjecutable().compare(kProgramaConFotografia, Qt::CaseInsensitive) == 0
        && Campo.compare(QStringLiteral("RutaImagen"), Qt::CaseInsensitive) == 0)
        Campo = QStringLiteral("Fotografia");

    const ado::Field campo = Rs.Fields(Campo);
    const Variant tipo(qint64(campo.Type()));
    const QString comilla = QStringLiteral("'");
    if (DB_Dll::ADOText(tipo)) {
        if (Valor.trimmed().isEmpty())
            AgregarCampo(Campo, QStringLiteral("Null"), comilla, NuevaLista);
        else if (campo.DefinedSize() < 30)
            AgregarCampo(Campo, gUtilidades().AlinearDerecha(Valor, Variant(qint64(campo.DefinedSize()))), comilla, NuevaLista);
        else
            AgregarCampo(Campo, Valor.trimmed(), comilla, NuevaLista);
    } else if (DB_Dll::ADONumeric(tipo) || DB_Dll::ADOCurrency(tipo)) {
        AgregarCampo(Campo, Valor, QStringLiteral("@"), NuevaLista);
    } else if (DB_Dll::ADOBoolean(tipo)) {
        AgregarCampo(Campo, ModGlobal::TextoABooleano(Valor) ? QStringLiteral("1") : QStringLiteral("0"), comilla, NuevaLista);
    } else if (QDateTime fecha; DB_Dll::adodate(tipo) && !parseDate(Valor.trimmed(), &fecha)) {
        AgregarCampo(Campo, QStringLiteral("Null"), comilla, NuevaLista);
    } else {
        AgregarCampo(Campo, Valor, comilla, NuevaLista);
    }
}

void ArmarSentencia(std::vector<CampoValor>& Campos, QStringList& Lineas, const QString& Tabla, bool EsUpdate,
                    QString& Condicion, bool Mantener)
{
    ExigirCampos(Campos);
    QString sentencia;
    if (EsUpdate) {
        QStringList asignaciones;
        for (const CampoValor& c : Campos)
            asignaciones << c.Campo + QStringLiteral(" = ") + c.Valor;
        if (!Condicion.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive))
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(','))
                    + QLatin1Char(' ') + Condicion;
    } else {
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QLatin1Char(' ');
        ArmarInsert(sentencia, Campos, false);
    }
    Lineas << sentencia << QString();
    if (!Mantener)
        Campos.assign(1, CampoValor{});
}

void ArmarSentencia(std::vector<CampoValor>& Campos, QStringList& Lineas, const QString& Tabla, bool EsUpdate,
                    const QString& Condicion, bool Mantener)
{
    QString copia = Condicion;
    ArmarSentencia(Campos, Lineas, Tabla, EsUpdate, copia, Mantener);
}

void ArmarInsert(QString& Sentencia, std::vector<CampoValor>& Campos, bool Limpiar)
{
    ExigirCampos(Campos);
    Sentencia += QLatin1Char('(') + Unir(Campos, &CampoValor::Campo) + QLatin1Char(')');
    Sentencia += QStringLiteral(" VALUES (") + Unir(Campos, &CampoValor::Valor) + QLatin1Char(')');
    if (Limpiar)
        Campos.clear();
}

QString AdaptarSQL(const QString& Sql)
{
    if (!gDB().gConnString.contains(QStringLiteral("oracle"), Qt::CaseInsensitive))
        return Sql;
    if (gUtilidades().ContarPalabras(Sql) <= 1)
        return Sql.toUpper() == QLatin1String("LEN") ? QStringLiteral("LENGTH") : Sql;
    if (!Sql.contains(QStringLiteral("top "), Qt::CaseInsensitive))
        return Sql;
    const int p = Sql.indexOf(QStringLiteral("top"), 0, Qt::CaseInsensitive);
    const QString resto = Sql.mid(p + 3);
    const int asterisco = resto.indexOf(QLatin1Char('*'));
    if (asterisco < 0)
        throw RuntimeError(ErrorEstandar::ArgumentoNoValido, QStringLiteral("AdaptarSQL"));
    return Sql.left(p) + QStringLiteral(" * ") + resto.mid(asterisco + 1) + QStringLiteral(" WHERE ROWNUM <= ")
           + resto.left(asterisco);
}

void GActualizarDatoScript(const QStringList& Lineas, bool& HayError, long& NumeroError, bool ManejaDuplicado,
                           bool ManejaReferencia, QString& TextoLote, QString& Mensaje, bool MostrarMensaje)
{
    GActualizarDatoScript(gDB(), Lineas, HayError, NumeroError, ManejaDuplicado, ManejaReferencia, TextoLote, Mensaje,
                          MostrarMensaje);
}

void GActualizarDatoScript(DB_Dll& db, const QStringList& Lineas, bool& HayError, long& NumeroError,
                           bool ManejaDuplicado, bool ManejaReferencia, QString& TextoLote, QString& Mensaje,
                           bool MostrarMensaje)
{
    HayError = false;
    QString cuerpo;
    for (const QString& linea : Lineas) {
        if (!linea.trimmed().isEmpty())
            cuerpo += QLatin1Char('\r') + linea;
    }
    if (cuerpo.isEmpty())
        return;
    // Joining an open transaction: the lines alone, the outer guard commits.
    const bool unida = TransaccionGuardada::HayAbierta(db);
    const QString lote = unida ? cuerpo + QLatin1Char('\r')
                               : QStringLiteral("BEGIN TRANSACTION ") + QStringLiteral("\r\r") + cuerpo + QLatin1Char('\r');

    TransaccionGuardada transaccion(db);
    long nativo = 0;
    QString copiaLote;
    QString coleccion;

    // Gathers the server's errors after a statement; true when there were any.
    auto hayErrores = [&]() -> bool {
        ado::Errors& errores = db.gCnn.Errors();
        if (errores.Count() < 1)
            return false;
        nativo = errores[0].NativeError();
        HayError = true;
        coleccion.clear();
        // With several errors the last one only says that the statement ended.
        // Each is listed once; one the program words itself reads as that text
        // alone, without the server's number in front of it.
        const long hasta = errores.Count() == 1 ? 1 : errores.Count() - 1;
        for (long i = 0; i < hasta; ++i) {
            const QString texto = TextoErrorBase(errores[i]);
            const QString linea = EnPalabrasDelPrograma(errores[i])
                                      ? texto
                                      : QString::number(errores[i].NativeError()) + QStringLiteral(" : ") + texto;
            if (!coleccion.contains(linea + QStringLiteral("\r\n")))
                coleccion += linea + QStringLiteral("\r\n");
            Mensaje = coleccion;
        }
        if ((ManejaDuplicado && nativo == 2627) || (ManejaReferencia && nativo == 547)) {
            Mensaje = errores[0].Description();
            coleccion.clear();
        }
        errores.Clear();
        return true;
    };

    auto informarFallo = [&] {
        runSteps(ErrorMode::Skip, nullptr, {[&] { transaccion.Deshacer(); }});
        QString proceso = NombreEjecutable();
        RegistrarErrorAuxErr(copiaLote, proceso, nativo, coleccion);
        if (!coleccion.trimmed().isEmpty() && MostrarMensaje)
            ui::MsgBox(coleccion, ui::vbCritical, QStringLiteral("Aviso al Operador!"));
    };

    const std::vector<Step> pasos = {
        [&] {
            runSteps(ErrorMode::Skip, nullptr,
                     {[&] { TextoLote = lote; },
                      [&] {
                          transaccion.MarcarAbierta(); // the batch opens it itself, or joins
                          db.EjecutaConsultaSQL(lote);
                      },
                      [&] { copiaLote = lote; }});
        },
        [&] {
            if (hayErrores()) {
                informarFallo();
                return;
            }
            transaccion.Confirmar();
            // A commit the server refused is a failed save too.
            if (hayErrores())
                informarFallo();
        },
        [&] { NumeroError = nativo; },
    };
    runSteps(ErrorMode::Dialog, ManejadorTratarError(QStringLiteral("GActualizarDatoScript")), pasos);
}

int TratarErrorActualizacion(const RuntimeError& Error, const QString& Campo)
{
    if (Error.Number() == 3421) {
        ui::MsgBox(MensajeConversion(Campo), ui::vbCritical, QStringLiteral("Error en conversion de datos"));
        return 0;
    }
    ado::Errors& errores = gDB().gCnn.Errors();
    if (errores.Count() >= 1) {
        const ado::Error primero = errores[0];
        const QString descripcion = QStringLiteral("Descripcion del Error: ") + QString::number(primero.NativeError())
                                    + QStringLiteral(" - ") + primero.Description();
        switch (primero.NativeError()) {
        case 1010:
            ui::MsgBox(MensajeConversion(Campo), ui::vbCritical, QStringLiteral("Error en conversion de datos "));
            errores.Clear();
            return 0;
        case 515:
            ui::MsgBox(descripcion, ui::vbCritical, QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
            errores.Clear();
            return 0;
        case 2627:
            ui::MsgBox(descripcion + QStringLiteral("\r\n\r\n")
                           + QStringLiteral("La grabacion se ha cancelado... Cambie el campo principal e intente grabar nuevamente"),
                       ui::vbCritical, QStringLiteral("Clave Duplicada"));
            errores.Clear();
            return 0;
        default:
            break;
        }
    }
    const int respuesta = TratarError(Error, 18, QStringLiteral("Actualizar Datos"));
    return (respuesta == Answer::Retry || respuesta == Answer::Ignore || respuesta == Answer::Abort) ? respuesta : 0;
}

} // namespace ModGlobal
