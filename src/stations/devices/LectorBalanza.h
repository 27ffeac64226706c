#pragma once
// The scale's replies read out of the bytes its port hands over, in whatever pieces
// they come, and out of the ticks of the reply wait. No port and no widget: the
// scale (Balanza) feeds it what the port read and tells it when a request went
// unanswered too long, and shows what it answers.
//
// A reply is the weight in tenths of a kilogram with its sign, padded with blanks,
// alone or framed: STX before it, ETX or a line end (CR, LF) after it. Its reading
// begins at the first character that is no control byte and is complete at 9
// characters, or 10 when a "-" stands among them after the first one, or earlier
// at its ETX or line end.
//
// What it promises: a reading is exactly one reply the scale sent, whole. Bytes are
// never thrown away in the middle of a reply, so the head of the next reply that
// came in the same read stays the head of that reply; a head, a tail or a splice of
// two replies is never a reading:
// - a reply cut by a line end before its 9 characters, by the STX of another frame
//   or by another control byte is refused (a frame, whose STX marks where it
//   begins, may be shorter);
// - a reply whose characters run on past a blank into other characters (what is
//   left of a reply that stopped short, followed by the next one) is cut at that
//   blank and refused; the next reply begins there, whole;
// - a reply still under way when its wait runs out is no longer shown, whenever
//   its rest arrives: the rest completes it and both go together.
#include "platform/runtime/Money.h"
#include <QString>
#include <optional>
#include <vector>

class LectorBalanza {
public:
    enum class Tipo {
        Lectura,  // a weight
        Blancos,  // a reply of blanks: the scale had no weight to give
        NoValida, // a reply that is no reading
    };
    struct Respuesta {
        Tipo tipo;
        QString texto; // the reply's characters, its framing left out
        Money kilos;   // the weight of a Lectura
    };

    // The bytes the port read, in order; the replies they complete, in order.
    std::vector<Respuesta> Recibir(const QString& bytes);
    // The reply under way, if any, is never shown: its wait ran out, or the port
    // was opened again or lost. It still ends where it would have ended, so its
    // rest, when it comes, goes with it and the reply after it is read whole.
    void DescartarEnCurso();
    // Part of a reply has been received.
    bool EnCurso() const { return m_marco || !m_buffer.isEmpty(); }

    // The weight a reply's characters give, in kilograms: the cleaned number of
    // tenths divided by 10; nothing when they hold no number.
    static std::optional<Money> Kilos(const QString& texto);

private:
    // Takes the reply at the front of the buffer out of it once it is complete and
    // adds it to `salida` unless it is to be dropped; false while it may still grow.
    bool tomarRespuesta(std::vector<Respuesta>& salida);
    // The control bytes before a reply: a frame's STX opens it, the rest end or
    // separate replies.
    void saltarControles();

    QString m_buffer;          // from the first character of the reply under way
    bool m_marco = false;      // the reply under way was opened by STX
    bool m_descartar = false;  // the reply under way outlived its wait
};
