/*
 * Raises ADO errors as RuntimeError exceptions. adoError pairs a known ADO error number with its
 * message text, and raise and raiseClosed throw the result, tagged with the caller's source.
 */
#include "AdoError.h"
#include "platform/runtime/RuntimeError.h"

namespace ado::detail {

namespace {

// The error ADO raises with `number`, with its text.
RuntimeError adoError(long number, const char* source)
{
    // A number with no case below keeps this illegal-operation text.
    const char* text = "Operation is not allowed in this context.";
    switch (number) {
    case adErrInvalidArgument: text = "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."; break;
    case adErrNoCurrentRecord: text = "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."; break;
    case adErrIllegalOperation: text = "Operation is not allowed in this context."; break;
    case adErrFeatureNotAvailable: text = "Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."; break;
    case adErrItemNotFound: text = "Item cannot be found in the collection corresponding to the requested name or ordinal."; break;
    case adErrObjectClosed: text = "Operation is not allowed when the object is closed."; break;
    case adErrObjectOpen: text = "Operation is not allowed when the object is open."; break;
    case adErrInvalidConnection: text = "The connection cannot be used to perform this operation. It is either closed or invalid in this context."; break;
    case hresult::MultipleStep: text = "Multiple-step operation generated errors. Check each status value."; break;
    case hresult::CantFetchBackward: text = "Rowset does not support fetching backward."; break;
    default: break;
    }
    // Both the text and the source are Latin-1 C strings converted to QString.
    return RuntimeError(number, QString::fromLatin1(text), QString::fromLatin1(source));
}

} // namespace

void raise(long number, const char* source)
{
    throw adoError(number, source);
}

// An object found closed because its open had failed is thrown as the ComoConsecuencia form of the
// closed-object error; otherwise the plain error is thrown.
void raiseClosed(bool afterFailedOpen, const char* source)
{
    const RuntimeError closed = adoError(adErrObjectClosed, source);
    throw afterFailedOpen ? closed.ComoConsecuencia() : closed;
}

} // namespace ado::detail
