#include "ConversacionBalanza.h"
#include "platform/runtime/Format.h"

QString ConversacionBalanza::AvisoDe(Confirmacion confirmacion, bool automatica)
{
    switch (confirmacion) {
    case Confirmacion::Rechazar: return kPesoNoRecibido;
    case Confirmacion::Mezclado: return automatica ? kMezcladoConAutomatica : kMezclado;
    case Confirmacion::TecleadoConAutomatica: return kTecleadoConAutomatica;
    case Confirmacion::Registrar:
    case Confirmacion::Cancelada: break;
    }
    return {};
}

bool ConversacionBalanza::PuedePedir(Origen) const
{
    return !m_confirmando;
}

bool ConversacionBalanza::Pedir(Origen origen)
{
    // Requests unanswered are answered together: one of the operator's among
    // them makes the answer the operator's.
    const bool primera = m_lector.Pendientes() == 0;
    if (primera)
        m_pesarPedido = false;
    if (origen == Origen::Operador)
        m_pesarPedido = true;
    m_lector.Pedir();
    return primera;
}

ConversacionBalanza::Cambio ConversacionBalanza::Recibir(const QString& bytes)
{
    return mostrar(m_lector.Recibir(bytes));
}

ConversacionBalanza::Cambio ConversacionBalanza::Silencio()
{
    return mostrar(m_lector.Silencio());
}

ConversacionBalanza::Cambio ConversacionBalanza::FinEspera()
{
    Cambio cambio;
    if (!m_lector.Abierta())
        return cambio;
    if (m_lector.EnRafaga()) {
        cambio.prolongar = true;
        return cambio;
    }
    if (m_lector.Pendientes() > 0) {
        vencer(cambio);
        return cambio;
    }
    m_lector.Descartar(); // answered: nothing after the wait answers it
    // A confirmation still waiting was answered only by replies that were no
    // reading, and none came after them within the wait.
    if (m_confirmando)
        resolver(cambio, Confirmacion::Rechazar);
    return cambio;
}

ConversacionBalanza::Cambio ConversacionBalanza::Plazo()
{
    Cambio cambio;
    if (m_confirmando) {
        // The confirmation's limit from the press: a reply still under way is
        // not waited for any longer (a line that never goes quiet), it is no
        // reading.
        if (m_lector.EnRafaga()) {
            m_lector.Descartar();
            cambio = mostrar({LectorBalanza::Respuesta{LectorBalanza::Tipo::NoValida, {}, {}}});
            resolver(cambio, Confirmacion::Rechazar);
            return cambio;
        }
        if (m_lector.Pendientes() > 0) {
            vencer(cambio);
        } else { // answered by no reading only
            m_lector.Descartar();
            resolver(cambio, Confirmacion::Rechazar);
        }
        return cambio;
    }
    if (m_lector.Abierta() && m_lector.EnRafaga()) {
        cambio.prolongar = true;
        return cambio;
    }
    if (m_lector.Abierta() && m_lector.Pendientes() > 0)
        vencer(cambio);
    return cambio;
}

void ConversacionBalanza::vencer(Cambio& cambio)
{
    // No reply to the latest requests: the weight shown before is not theirs, so
    // it goes and is never confirmed for them. A weight the operator typed is no
    // reading of theirs either: it stays.
    m_lector.Descartar();
    if (!m_tecleado)
        cambio.kilos = QString();
    cambio.aviso = kSinRespuesta;
    m_aviso = Aviso::SinRespuesta;
    if (m_confirmando)
        resolver(cambio, Confirmacion::Rechazar);
}

void ConversacionBalanza::Teclear(const QString& texto, bool sobreLectura)
{
    m_entrada = true;
    m_lectura.reset();
    // A field the operator emptied holds no weight of the operator's: the
    // requests go on waiting and their reply fills it.
    if (texto.trimmed().isEmpty()) {
        m_tecleado.reset();
        return;
    }
    if (!m_tecleado)
        m_tecleado = Tecleado{texto, !sobreLectura};
    else
        m_tecleado->texto = texto;
    // Without the automatic reading, typing ends the question: no reply to a
    // request before it overwrites the operator's weight. (A confirmation waiting
    // took the screen at its press: the answer it waits for is still its answer.)
    // With it, every reply takes the field's place.
    if (!m_confirmando && !m_automatica)
        m_lector.Descartar();
}

ConversacionBalanza::Cambio ConversacionBalanza::FinEntrada()
{
    m_entrada = false;
    if (!m_retenida)
        return {};
    Cambio cambio = *m_retenida;
    m_retenida.reset();
    poner(cambio);
    return cambio;
}

void ConversacionBalanza::CampoCambiado(const QString& texto)
{
    if (m_tecleado && m_tecleado->texto != texto)
        m_tecleado.reset();
    if (m_lectura && *m_lectura != texto)
        m_lectura.reset();
}

std::optional<ConversacionBalanza::Confirmacion> ConversacionBalanza::Confirmar()
{
    if (m_confirmando)
        return std::nullopt;
    // With the automatic reading the field is the scale's: a press made while it
    // holds keys the operator typed records nothing, not even the answer a tick
    // waiting would bring (the press is done with what the screen held, and the
    // operator never asked for that tick's weight).
    if (m_tecleado && m_automatica)
        return m_tecleado->entero ? Confirmacion::TecleadoConAutomatica : Confirmacion::Mezclado;
    // A request waiting was sent after anything typed (without the automatic
    // reading, the typing ended the ones before it): its answer is the weight to
    // record.
    if (m_lector.Pendientes() > 0) {
        m_confirmando = true;
        return std::nullopt;
    }
    // Keys typed into the field are a weight only when typed whole.
    if (m_tecleado && !m_tecleado->entero)
        return Confirmacion::Mezclado;
    // The question ends with the press.
    m_lector.Descartar();
    return Confirmacion::Registrar;
}

ConversacionBalanza::Cambio ConversacionBalanza::Descartar()
{
    Cambio cambio;
    m_lector.Descartar();
    if (m_confirmando)
        resolver(cambio, Confirmacion::Rechazar);
    return cambio;
}

ConversacionBalanza::Cambio ConversacionBalanza::Cancelar()
{
    Cambio cambio;
    if (m_confirmando) {
        m_confirmando = false;
        cambio.confirmacion = Confirmacion::Cancelada;
    }
    return cambio;
}

ConversacionBalanza::Cambio ConversacionBalanza::mostrar(const std::vector<LectorBalanza::Respuesta>& respuestas)
{
    Cambio cambio;
    if (respuestas.empty())
        return cambio;
    cambio.leida = true;
    // The scale answered: a "no responde" word goes.
    if (m_aviso == Aviso::SinRespuesta) {
        cambio.quitarAviso = kSinRespuesta;
        m_aviso = Aviso::Ninguno;
    }
    // Replies in flight together answer the requests together: the last is the reading.
    const LectorBalanza::Respuesta& respuesta = respuestas.back();
    switch (respuesta.tipo) {
    case LectorBalanza::Tipo::Lectura:
        // A good reading ends a burst of bad ones: its word goes.
        if (m_aviso == Aviso::LecturaInvalida) {
            cambio.quitarAviso = kLecturaInvalida;
            m_aviso = Aviso::Ninguno;
        }
        cambio.kilos = OperatorText(Variant(respuesta.kilos));
        cambio.pesoLeido = true;
        break;
    case LectorBalanza::Tipo::Blancos:
        // No weight for this request: the one shown before is not confirmed again.
        cambio.kilos = QString();
        break;
    case LectorBalanza::Tipo::NoValida:
        cambio.kilos = QString();
        // A burst of bad replies is told once.
        if (m_aviso != Aviso::LecturaInvalida)
            cambio.aviso = kLecturaInvalida;
        m_aviso = Aviso::LecturaInvalida;
        break;
    }
    // A reading that answers the requests before the press, within their wait, is
    // the confirmation's answer. A reply that is no reading leaves the wait
    // running, as it does for PESAR: a reading after it within the wait still
    // answers, and the wait's end with none refuses (FinEspera).
    if (m_confirmando && m_lector.Pendientes() == 0 && respuesta.tipo == LectorBalanza::Tipo::Lectura) {
        poner(cambio);
        resolver(cambio, Confirmacion::Registrar);
        return cambio;
    }
    // The operator is typing into the field: what the reply puts there waits
    // for the entry to end (FinEntrada); the status line's words do not.
    if (m_entrada && cambio.kilos) {
        m_retenida = Cambio{};
        m_retenida->kilos = cambio.kilos;
        m_retenida->pesoLeido = cambio.pesoLeido;
        cambio.kilos.reset();
        cambio.pesoLeido = false;
        return cambio;
    }
    poner(cambio);
    return cambio;
}

void ConversacionBalanza::poner(const Cambio& cambio)
{
    if (!cambio.kilos)
        return;
    // Whatever answered takes the place of what the operator typed.
    m_tecleado.reset();
    m_retenida.reset();
    if (cambio.pesoLeido)
        m_lectura = *cambio.kilos;
    else
        m_lectura.reset();
}

void ConversacionBalanza::resolver(Cambio& cambio, Confirmacion confirmacion)
{
    m_confirmando = false;
    cambio.confirmacion = confirmacion;
    // A recording ends the question.
    if (confirmacion == Confirmacion::Registrar)
        m_lector.Descartar();
}
