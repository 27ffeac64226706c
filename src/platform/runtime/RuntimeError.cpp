/*
 * Turns any standard exception into a RuntimeError, returning a copy of one already thrown as
 * such.
 */
#include "RuntimeError.h"

RuntimeError RuntimeError::from(const std::exception& e, const QString& source)
{
    if (auto* re = dynamic_cast<const RuntimeError*>(&e))
        return *re;
    return RuntimeError(long(ErrorEstandar::ArgumentoNoValido), QString::fromLocal8Bit(e.what()), source);
}
