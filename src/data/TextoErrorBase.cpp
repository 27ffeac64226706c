#include "TextoErrorBase.h"
#include "platform/ado/Enums.h"

QString TextoErrorBase(const ado::Error& error)
{
    return error.NativeError() == 1222 ? kBaseOcupada : error.Description();
}

QString TextoErrorBase(const RuntimeError& error)
{
    return error.Number() == ado::hresult::Timeout ? kBaseOcupada : error.Description();
}
