#pragma once
// "No" as a value: what a rule hands back when it refuses, for its screen to
// show. The operator's message in its classic box (style and title) and the
// entry field to put the focus on afterwards, named by its data field (empty:
// the focus stays where it is). Rules never show it themselves.
//
//   if (const std::optional<Rechazo> r = reglas.Algo(...)) {
//       r->Mostrar();
//       enfocar(campo(r->campo));   // when it names one
//   }
#include "platform/ui/Dialogs.h"
#include <QString>

struct Rechazo {
    Rechazo() = default;
    Rechazo(QString texto_, int estilo_ = ui::vbOKOnly, QString titulo_ = QString(), QString campo_ = QString())
        : texto(std::move(texto_)), estilo(estilo_), titulo(std::move(titulo_)), campo(std::move(campo_))
    {
    }

    QString texto;
    int estilo = ui::vbOKOnly;
    QString titulo;
    QString campo; // data field of the entry field to focus

    int Mostrar() const { return ui::MsgBox(texto, estilo, titulo); }
    // The same refusal, sending the operator to the field whose data field is `datos`.
    Rechazo En(const QString& datos) const
    {
        Rechazo r = *this;
        r.campo = datos;
        return r;
    }
    // The critical "Aviso" box the corrections of recorded rows use.
    static Rechazo Critico() { return {QString(), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso"), QString()}; }

    bool operator==(const Rechazo&) const = default;
};
