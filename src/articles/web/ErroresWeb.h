#pragma once
// The run-time errors of the web layer's objects (JSON values, the script
// interpreter, the string builder, the product-information client): the
// standard errors of the catalogue (ErroresEstandar.h), each object named as
// the errors' source.
#include "platform/runtime/RuntimeError.h"

namespace ErroresWeb {

class Origen {
public:
    explicit constexpr Origen(const char* nombre) : m_nombre(nombre) {}

    RuntimeError ArgumentoNoValido() const; // 5
    RuntimeError Desborde() const;          // 6
    RuntimeError FueraDeRango() const;      // 9
    RuntimeError TipoIncorrecto() const;    // 13
    RuntimeError UsoDeNulo() const;         // 94
    RuntimeError ObjetoRequerido() const;   // 424

private:
    RuntimeError error(ErrorEstandar numero) const;

    const char* m_nombre;
};

inline constexpr Origen kJson("JSON");
inline constexpr Origen kScript("cJSONScript");
inline constexpr Origen kConstructorTexto("cStringBuilder");
inline constexpr Origen kInfoProducto("ProductInfo");

} // namespace ErroresWeb
