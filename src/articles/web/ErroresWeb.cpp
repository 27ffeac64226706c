/*
 * Builds each standard run-time error with the object's name as its source; each named method
 * passes one catalogue number to the private helper.
 */
#include "ErroresWeb.h"

namespace ErroresWeb {

// The name is read as Latin-1, so only such characters come through as written.
RuntimeError Origen::error(ErrorEstandar numero) const { return RuntimeError(numero, QString::fromLatin1(m_nombre)); }

RuntimeError Origen::ArgumentoNoValido() const { return error(ErrorEstandar::ArgumentoNoValido); }
RuntimeError Origen::Desborde() const { return error(ErrorEstandar::Desbordamiento); }
RuntimeError Origen::FueraDeRango() const { return error(ErrorEstandar::SubindiceFueraDeIntervalo); }
RuntimeError Origen::TipoIncorrecto() const { return error(ErrorEstandar::TiposNoCoinciden); }
RuntimeError Origen::UsoDeNulo() const { return error(ErrorEstandar::UsoNoValidoDeNull); }
RuntimeError Origen::ObjetoRequerido() const { return error(ErrorEstandar::ObjetoRequerido); }

} // namespace ErroresWeb
