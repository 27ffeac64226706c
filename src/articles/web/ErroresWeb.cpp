#include "ErroresWeb.h"

namespace ErroresWeb {

RuntimeError Origen::error(long numero, const char* texto) const
{
    return RuntimeError(numero, QString::fromLatin1(texto), QString::fromLatin1(m_nombre));
}

RuntimeError Origen::ArgumentoNoValido() const { return error(5, "Invalid procedure call or argument"); }
RuntimeError Origen::Desborde() const { return error(6, "Overflow"); }
RuntimeError Origen::FueraDeRango() const { return error(9, "Subscript out of range"); }
RuntimeError Origen::TipoIncorrecto() const { return error(13, "Type mismatch"); }
RuntimeError Origen::UsoDeNulo() const { return error(94, "Invalid use of Null"); }
RuntimeError Origen::ObjetoRequerido() const { return error(424, "Object required"); }

} // namespace ErroresWeb
