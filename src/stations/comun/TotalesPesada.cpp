#include "TotalesPesada.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/Numbers.h"

TotalesPesada TotalesPesada::Calcular(const QString& pieza, const QStringList& pesos)
{
    Money suma;
    for (const QString& peso : pesos)
        suma = suma + TextToMoney(peso);
    const Money kilos = TextToMoney(pieza);
    const Money diferencia = kilos - suma;
    return {OperatorText(Variant(kilos)), OperatorText(Variant(suma)), OperatorText(Variant(diferencia)),
            diferencia < Money()};
}
