#pragma once
// The errors ADO itself raises (closed object, no current record ...): thrown as
// RuntimeError with ADO's numbers and texts, never put in a connection's Errors.
#include "Enums.h"

namespace ado::detail {

// The objects named as the source of the errors ADO raises and of a provider's.
inline constexpr char kConnectionSource[] = "ADODB.Connection";
inline constexpr char kRecordsetSource[] = "ADODB.Recordset";
inline constexpr char kFieldSource[] = "ADODB.Field";
inline constexpr char kFieldsSource[] = "ADODB.Fields";
inline constexpr char kErrorsSource[] = "ADODB.Errors";

[[noreturn]] void raise(long number, const char* source);

// The closed-object error (3704) of a recordset or its fields. After an open
// that failed it is only that failure's consequence (RuntimeError::Consecuencia):
// whoever handled the failed open has told it already.
[[noreturn]] void raiseClosed(bool afterFailedOpen, const char* source);

} // namespace ado::detail
