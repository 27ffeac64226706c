#include "ConversacionBalanza.h"
#include "platform/runtime/Format.h"
#include <utility>

bool ConversacionBalanza::Pedir()
{
    // A fresh question after a wait that ran out: a reply in it may be the late
    // one of that wait.
    if (!m_lector.Abierta())
        m_tardia = m_vencida;
    m_leida = false;
    // A confirmation waiting keeps the time limit it started.
    const bool primera = m_lector.Pendientes() == 0 && !m_confirmando;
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
    m_lector.Descartar();
    m_vencida = false;
    m_tardia = false;
    if (m_confirmando)
        resolver(cambio, m_leida ? Confirmacion::Registrar : Confirmacion::Rechazar);
    return cambio;
}

ConversacionBalanza::Cambio ConversacionBalanza::Plazo()
{
    Cambio cambio;
    if (m_lector.Abierta() && m_lector.EnRafaga()) {
        cambio.prolongar = true;
        return cambio;
    }
    if (m_lector.Abierta() && m_lector.Pendientes() > 0)
        vencer(cambio);
    else if (m_confirmando)
        resolver(cambio, m_leida ? Confirmacion::Registrar : Confirmacion::Rechazar);
    return cambio;
}

void ConversacionBalanza::vencer(Cambio& cambio)
{
    // No reply to the latest requests: the weight shown before is not theirs, so
    // it goes and is never confirmed for them.
    m_lector.Descartar();
    m_vencida = true;
    m_tardia = false;
    m_leida = false;
    cambio.kilos = QString();
    cambio.aviso = kSinRespuesta;
    m_aviso = Aviso::SinRespuesta;
    if (m_confirmando)
        resolver(cambio, Confirmacion::Rechazar);
}

std::optional<ConversacionBalanza::Confirmacion> ConversacionBalanza::Confirmar()
{
    if (m_confirmando)
        return std::nullopt;
    if (pendiente()) {
        m_confirmando = true;
        return std::nullopt;
    }
    cerrar();
    return Confirmacion::Registrar;
}

ConversacionBalanza::Cambio ConversacionBalanza::Descartar()
{
    Cambio cambio;
    m_lector.Descartar();
    m_tardia = false;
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
        m_leida = true;
        break;
    case LectorBalanza::Tipo::Blancos:
        // No weight for this request: the one shown before is not confirmed again.
        cambio.kilos = QString();
        m_leida = false;
        break;
    case LectorBalanza::Tipo::NoValida:
        cambio.kilos = QString();
        m_leida = false;
        // A burst of bad replies is told once.
        if (m_aviso != Aviso::LecturaInvalida)
            cambio.aviso = kLecturaInvalida;
        m_aviso = Aviso::LecturaInvalida;
        break;
    }
    if (m_confirmando && !pendiente())
        resolver(cambio, m_leida ? Confirmacion::Registrar : Confirmacion::Rechazar);
    return cambio;
}

bool ConversacionBalanza::pendiente() const
{
    return m_lector.Abierta() && (m_lector.Pendientes() > 0 || m_tardia);
}

void ConversacionBalanza::resolver(Cambio& cambio, Confirmacion confirmacion)
{
    m_confirmando = false;
    cambio.confirmacion = confirmacion;
    if (confirmacion == Confirmacion::Registrar)
        cerrar();
}

void ConversacionBalanza::cerrar()
{
    m_lector.Descartar();
    m_tardia = false;
    m_vencida = false;
}
