#include "CorreccionEstacion.h"
#include "MarcasStock.h"
#include "RegistroPesada.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "data/TransaccionGuardada.h"
#include "data/UsuarioSesion.h"
#include "platform/runtime/NumeroTecleado.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include <algorithm>

CorreccionEstacion::CorreccionEstacion(DB_Dll& db, QString usuario, DescripcionEstacion estacion,
                                       std::function<QDateTime()> fechaServidor)
    : m_db(db), m_usuario(std::move(usuario)), m_estacion(std::move(estacion)), m_fechaServidor(std::move(fechaServidor))
{
}

bool CorreccionEstacion::IdDe(const QString& celda, qint64* id)
{
    return parseWholeNumber(celda, id) && *id > 0;
}

QString CorreccionEstacion::CodigoArticulo(const QString& articulo)
{
    const int guion = articulo.indexOf(QStringLiteral(" - "));
    const QString codigo = guion < 0 ? articulo : articulo.left(guion);
    return gUtilidades().AlinearDerecha(codigo.trimmed(), Variant(25));
}

Rechazo CorreccionEstacion::AvisoCelda(const QString& texto)
{
    return {texto, ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso")};
}

QDateTime CorreccionEstacion::ahora() const
{
    return m_fechaServidor ? m_fechaServidor() : ModGlobal::FechaServidor();
}

SentenciaSQL CorreccionEstacion::borrado(qint64 id, qint64 preparacion) const
{
    // Only the run's own row, and only while no other document took it.
    SentenciaSQL s = SentenciaSQL::Borrar(m_estacion.piezas);
    s.dondeNumero(QStringLiteral("ID"), Variant(id))
        .dondeNumero(QStringLiteral("IDPREPARACION"), Variant(preparacion))
        .donde(MarcasStock::Libre(MarcasStock::Tabla::Salida));
    return s;
}

Rechazo CorreccionEstacion::AvisoTomada(const QString& articulo, const QString& accion) const
{
    return m_estacion.avisoTomada(articulo, accion);
}

CorreccionEstacion::PesoFila CorreccionEstacion::LeerPeso(const QString& kilos, const RegistroPesada::Limites& limites)
{
    PesoFila p;
    const QString texto = kilos.trimmed();
    if (texto.isEmpty())
        return p; // no weight given: only the label is reprinted
    const std::optional<Money> peso = NumeroTecleado(texto);
    if (!peso) {
        // No number ("El peso ingresado no es un numero valido!"), or digits
        // beyond what an amount holds (beyond the limits): nothing is stored.
        p.avisos = limites.Avisos(texto);
        return p;
    }
    p.peso = *peso;
    if (p.peso == Money()) {
        p.accion = PesoFila::Borrar;
        return p;
    }
    p.avisos = limites.Avisos(p.peso);
    if (p.avisos.empty())
        p.accion = PesoFila::Cambiar;
    return p;
}

std::optional<Rechazo> CorreccionEstacion::Modificar(const LineaMostrada& linea, qint64 preparacion, const Cambio& cambio,
                                                     const Rechazo& tomada) const
{
    SentenciaSQL s = SentenciaSQL::Actualizar(m_estacion.piezas);
    s.numero(QStringLiteral("KG"), Variant(cambio.peso))
        .texto(QStringLiteral("IDARTICULO"), Variant(CodigoArticulo(cambio.articulo)));
    if (cambio.observaciones) {
        const QString nota = cambio.observaciones->trimmed();
        s.texto(QStringLiteral("OBSERVACIONES"), nota.isEmpty() ? Variant::null() : Variant(nota));
    }
    if (cambio.planilla)
        s.numero(QStringLiteral("idplanilla"), Variant(*cambio.planilla));
    if (cambio.tropa)
        s.numero(QStringLiteral("idtropa"), Variant(*cambio.tropa));
    // Only the run's row as its line shows it, and only while no other document took it.
    linea.Condiciones(s, preparacion);
    s.donde(MarcasStock::Libre(MarcasStock::Tabla::Salida));
    return cambiarLinea(s, linea, preparacion, tomada);
}

std::optional<Rechazo> CorreccionEstacion::Borrar(const LineaMostrada& linea, qint64 preparacion, const Rechazo& tomada) const
{
    SentenciaSQL s = SentenciaSQL::Borrar(m_estacion.piezas);
    linea.Condiciones(s, preparacion);
    s.donde(MarcasStock::Libre(MarcasStock::Tabla::Salida));
    return cambiarLinea(s, linea, preparacion, tomada);
}

std::optional<Rechazo> CorreccionEstacion::cambiarLinea(const SentenciaSQL& s, const LineaMostrada& linea,
                                                        qint64 preparacion, const Rechazo& tomada) const
{
    EnviarUsuarioSesion(m_db, m_usuario);
    long afectadas = 0;
    m_db.EjecutaConsultaSQL(s.sql(m_db), &afectadas);
    if (std::optional<Rechazo> no = RechazoDe(m_db, nullptr, Rechazo::Critico()))
        return no;
    // Taken by another document since the grid was loaded, or no longer the row
    // the line shows.
    if (afectadas < 1)
        return linea.PorQueNo(m_db, m_estacion, preparacion, tomada);
    return std::nullopt;
}

std::optional<Rechazo> CorreccionEstacion::GrabarGrilla(qint64 preparacion, const std::vector<Fila>& filas,
                                                        const std::vector<qint64>& quitadas,
                                                        const std::function<Rechazo(const Fila&)>& tomada) const
{
    // A blank cell is NULL, so a value the row never had is not stored as an empty text.
    const auto textoONulo = [](const QString& celda) {
        const QString t = celda.trimmed();
        return t.isEmpty() ? Variant::null() : Variant(t);
    };
    const auto numero = [](const QString& celda) { return Variant(celda); };
    const auto negada = [&](TransaccionGuardada* t) { return RechazoDe(m_db, t, Rechazo::Critico()); };

    TransaccionGuardada transaccion(m_db);
    if (!transaccion.Iniciar())
        return negada(&transaccion);
    EnviarUsuarioSesion(m_db, m_usuario);

    std::vector<qint64> enGrilla;
    int posicion = 0;
    for (const Fila& f : filas) {
        ++posicion;
        qint64 id = 0;
        const bool guardada = IdDe(f.id, &id);
        if (guardada)
            enGrilla.push_back(id);
        if (Tomada(f.idComprobante))
            continue;
        // The typed cells are read by the typed-number rule before anything is
        // written: a text that is no number refuses the whole write-back.
        const QString kgTexto = f.kg.trimmed();
        const std::optional<Money> leido = kgTexto.isEmpty() ? std::optional<Money>(Money()) : NumeroTecleado(kgTexto);
        if (!leido) {
            transaccion.Deshacer();
            return AvisoCelda(QStringLiteral("El peso '") + kgTexto + QStringLiteral("' de la fila ") + QString::number(posicion)
                              + QStringLiteral(" no es un numero valido!"));
        }
        if (f.bultos && !f.bultos->trimmed().isEmpty() && !EnteroEnRango(*f.bultos, 0)) {
            transaccion.Deshacer();
            return AvisoCelda(QStringLiteral("Las piezas '") + f.bultos->trimmed() + QStringLiteral("' de la fila ")
                              + QString::number(posicion) + QStringLiteral(" no son un numero entero valido!"));
        }
        const Money kg = *leido;
        // A stored row given a weight of 0 is deleted, as "Reimprimir/Modificar" deletes it.
        if (guardada && !kgTexto.isEmpty() && kg == Money()) {
            long borradas = 0;
            m_db.EjecutaConsultaSQL(borrado(id, preparacion).sql(m_db), &borradas);
            if (std::optional<Rechazo> no = negada(&transaccion))
                return no;
            if (borradas < 1) {
                transaccion.Deshacer();
                return tomada(f);
            }
            continue;
        }
        const bool completa = !f.secuencia.trimmed().isEmpty() && !f.articulo.trimmed().isEmpty() && kg > Money();
        if (!completa)
            continue;
        SentenciaSQL s = guardada ? SentenciaSQL::Actualizar(m_estacion.piezas) : SentenciaSQL::Insertar(m_estacion.piezas);
        if (!guardada)
            s.numero(QStringLiteral("IDPREPARACION"), Variant(preparacion));
        s.numero(QStringLiteral("IDPLANILLA"), numero(f.planilla))
            .numero(QStringLiteral("IDTROPA"), numero(f.tropa))
            .numero(QStringLiteral("ORDEN"), Variant(0));
        if (f.nuevaSecuencia)
            s.numero(QStringLiteral("SECUENCIA"), Variant(*f.nuevaSecuencia));
        else if (!guardada)
            s.numero(QStringLiteral("SECUENCIA"), numero(f.secuencia));
        s.numero(QStringLiteral("KG"), Variant(kg)).texto(QStringLiteral("IDARTICULO"), Variant(CodigoArticulo(f.articulo)));
        if (f.fechaElaboracion)
            s.texto(QStringLiteral("FECHAELABORACION"), textoONulo(*f.fechaElaboracion));
        if (f.bultos)
            s.numero(QStringLiteral("BULTOS"), numero(*f.bultos));
        s.texto(QStringLiteral("OBSERVACIONES"), textoONulo(f.observaciones));
        if (guardada) {
            // A row the grid shows as free must still be free and in this run: the
            // other station may have taken it since the run was loaded.
            s.dondeNumero(QStringLiteral("ID"), Variant(id))
                .dondeNumero(QStringLiteral("IDPREPARACION"), Variant(preparacion))
                .donde(MarcasStock::Libre(MarcasStock::Tabla::Salida));
        } else {
            s.fecha(QStringLiteral("FECHAALTA"), ahora()).texto(QStringLiteral("ClaveRomaneo"), Variant(QString()));
        }
        long afectadas = 0;
        m_db.EjecutaConsultaSQL(s.sql(m_db), &afectadas);
        if (std::optional<Rechazo> no = negada(&transaccion))
            return no;
        if (guardada && afectadas < 1) {
            transaccion.Deshacer();
            return tomada(f);
        }
    }
    // Only rows the operator removed from this grid are deleted: rows recorded by
    // another station meanwhile, or never shown, are not the grid's to remove.
    for (qint64 id : quitadas) {
        if (std::find(enGrilla.begin(), enGrilla.end(), id) != enGrilla.end())
            continue;
        m_db.EjecutaConsultaSQL(borrado(id, preparacion).sql(m_db));
        if (std::optional<Rechazo> no = negada(&transaccion))
            return no;
    }
    transaccion.Confirmar();
    return negada(&transaccion);
}
