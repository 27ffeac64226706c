#include "Error.h"
#include "AdoError.h"

namespace ado {

const Error& Errors::Item(long index) const
{
    if (index < 0 || index >= Count())
        detail::raise(adErrItemNotFound, detail::kErrorsSource);
    return m_items[size_t(index)];
}

} // namespace ado
