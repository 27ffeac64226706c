#pragma once
// A value given to a field, in the form its column keeps: numbers for numeric
// columns, dates for date columns, text for text columns. Text typed by the
// operator is read as the regional profile writes numbers and dates.
#include "platform/runtime/Variant.h"

namespace ado::detail {

// False when the column cannot take the value (text that is no number for a
// number column, no date for a date column).
bool toFieldValue(const Variant& value, long adoType, Variant* out);

} // namespace ado::detail
