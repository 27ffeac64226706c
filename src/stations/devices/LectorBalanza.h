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
//   a byte missing or one byte too many.
// - A reading answers a request: bytes that come while no request's wait runs
//   (before the first, after the wait ran out) answer nothing and are dropped.
//   Requests that wait together are one question: a burst answers every request
//   waiting when it is read, however many replies it holds, and the last reply
//   in it is the reading. While the wait still runs after that, a later burst
//   that is wholly made of replies is read too (the scale's own reply coming
//   after a late one); one that is not answers nothing and is dropped without a
//   word. A request sent while none is unanswered starts afresh. A reply that
//   came late for a request whose wait ran out, read while the next request
//   waits, is past any rule to tell from that request's own reply: when the scale
//   then sends no reply to it, the late one stands as its reading
//   (ConversacionBalanza says what the station does about it).
// - Damage costs at most the readings it touches: the next request, once the line
//   has been quiet, reads right.
//
// What no check catches. Without a checksum, a byte replaced by another that
// leaves a well-formed reply reads as another weight. Of the bytes a reply is
// made of, blank, sign and digit, that happens only at the digits and at the
// place just before them:
// - a digit changed into another digit ("   000567" read as "   000587");
// - the sign changed, dropped or put in: "+" and "-" into each other, a sign
//   into a blank or the blank before the digits into a sign;
// - a sign turned into a digit ("  -123456\r\n" read as "  1123456\r\n",
//   112345,6 for -12345,6; "\x02 +12345\r" read as "\x02 112345\r");
// - the blank before the digits changed into a digit ("      567" read as
//   "     1567", 156,7 for 56,7), or the first digit into a blank or a sign
//   ("    12345" read as "    +2345", 234,5 for 1234,5).
// Any other replaced, lost or added byte leaves no whole reply and is refused (or,
// a CR after the ten-character form turned into a blank, reads the same weight).
// The ten-character negative reply with digits to its end ("   -012345") is
// refused on purpose: it is the plain nine-character form with one digit too
// many, so reading it would read a reply that gained a digit as another weight.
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
    // It grows with the requests waiting, by the longest reply each.
    static constexpr qsizetype kRafagaMaxima = 64;
    static constexpr qsizetype kRespuestaMasLarga = 12; // ten characters, CR and LF

    // A request went out; its wait starts. When none was unanswered, whatever came
    // before it (and the caller empties the port's input as well) answers nothing.
    void Pedir();
    // What the port read. Kept only while a wait runs; a burst beyond Limite() is
    // answered at once with a NoValida (dropped when no request waits).
    std::vector<Respuesta> Recibir(const QString& bytes);
    // The line went quiet: what came since the request is read, all or nothing.
    std::vector<Respuesta> Silencio();
    // The wait ran out, or the port was opened again or lost: the requests
    // waiting go unanswered and what came for them is dropped.
    void Descartar();

    // Requests sent and not answered yet.
    int Pendientes() const { return m_pendientes; }
    // A request's wait runs: what comes is read.
    bool Abierta() const { return m_abierta; }
    // The longest burst taken now.
    qsizetype Limite() const;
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
    bool m_abierta = false; // a request's wait runs
};
