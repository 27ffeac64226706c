#pragma once
// The scale's replies read out of what its port hands over between a request and
// the moment the line goes quiet. No port, no timer and no widget: the scale
// (Balanza) tells it when a request goes out, what the port read, when the line
// went quiet and when a request's wait ran out, and shows what it answers.
//
// Why silence and not characters: a serial line loses and adds bytes (a scale
// switched off mid-reply, a loose connector, noise), and in the plain form no rule
// on characters tells a reply that lost its last byte from a whole one followed by
// the head of the next. So a reply ends where the line goes quiet, as unframed
// serial protocols are read elsewhere, and what came between a request and that
// silence is read all or nothing.
//
// What it promises:
// - A reading is exactly one reply the scale sent, whole: what came between a
//   request and the silence is read only when it is wholly made of replies of
//   exactly their form's width and shape (below); otherwise none of it is a
//   reading and it is refused once. Never a head, a tail, a splice, a reply with
//   a byte missing or one byte too many. (A digit changed into another digit, or a
//   sign into another sign, leaves another well-formed reply: beyond any check
//   without a checksum.)
// - A reading answers a request: bytes that come while no request waits (before
//   the first, after a request was answered, after its wait ran out) answer
//   nothing and are dropped; a request sent while none waits starts afresh. With
//   one request waiting the reading after it is its reply or nothing; when a burst
//   holds more replies than requests wait, the last ones answer them.
// - Damage costs at most the readings it touches: the next request, once the line
//   has been quiet, reads right.
//
// Reply forms, the weight in tenths of a kilogram with its sign:
// - plain: 9 characters, blanks, an optional sign directly before the digits,
//   the digits to the end ("   012345", "-00000055", "      567"); 10 when a "-"
//   stands among the first nine after the first one, the tenth a blank or CR
//   (" -0012345 ", "  -012345\r"); then an optional CR and an optional LF;
// - framed: STX, 7 characters of the same shape, then ETX, CR or ETX CR LF (an ETX
//   or CR may be followed by a CR and a LF as a plain reply may);
// - a reply of blanks only is the scale having no weight to give.
// A decimal point is no part of any form: the number counts tenths, and a point
// that took a digit's place would read as a weight ten times off.
#include "platform/runtime/Money.h"
#include <QString>
#include <optional>
#include <vector>

class LectorBalanza {
public:
    enum class Tipo {
        Lectura,  // a weight
        Blancos,  // a reply of blanks: the scale had no weight to give
        NoValida, // what came is no whole reply
    };
    struct Respuesta {
        Tipo tipo;
        QString texto; // the reply's characters, its framing left out; all that came for a NoValida
        Money kilos;   // the weight of a Lectura
    };

    // Longest burst a few replies in flight make; beyond it the line is not a
    // scale answering requests (it is refused and dropped until it goes quiet).
    static constexpr qsizetype kRafagaMaxima = 64;

    // A request went out. When none was waiting, whatever came before it (and the
    // caller empties the port's input as well) answers nothing.
    void Pedir();
    // What the port read. Kept only while a request waits; a burst beyond
    // kRafagaMaxima is answered at once with a NoValida.
    std::vector<Respuesta> Recibir(const QString& bytes);
    // The line went quiet: what came since the request is read, all or nothing.
    std::vector<Respuesta> Silencio();
    // The wait ran out, or the port was opened again or lost: the requests
    // waiting go unanswered and what came for them is dropped.
    void Descartar();

    // Requests waiting for their reply.
    int Pendientes() const { return m_pendientes; }
    // Bytes have come for the requests waiting and the line has not gone quiet yet.
    bool EnRafaga() const { return !m_rafaga.isEmpty(); }

    // The replies a burst is wholly made of, in order; nothing when it is not.
    static std::optional<std::vector<Respuesta>> Descomponer(const QString& rafaga);
    // The weight a reply's characters give, in kilograms: the cleaned number of
    // tenths divided by 10; nothing when they hold no number.
    static std::optional<Money> Kilos(const QString& texto);

private:
    QString m_rafaga;      // what came since the request, until the silence
    int m_pendientes = 0;  // requests not yet answered
};
