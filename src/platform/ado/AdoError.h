#pragma once
// The errors ADO itself raises (closed object, no current record ...): thrown as
// RuntimeError with ADO's numbers and texts, never put in a connection's Errors.
#include "Enums.h"

namespace ado::detail {

[[noreturn]] void raise(long number, const char* source);

} // namespace ado::detail
