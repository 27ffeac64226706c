#pragma once
// Keeps a connection's Errors collection across housekeeping statements (a
// rollback, a query of the transaction nesting): when the keeper goes out of
// scope the collection holds again what it held when the keeper was made, so
// the caller still reads the failure it is handling, and a housekeeping
// statement that finds nothing to do does not look like a new failure.
//
//   {
//       ado::KeptErrors kept(cn.Errors());
//       try { cn.RollbackTrans(); } catch (const std::exception&) {}
//   } // cn.Errors() is as it was
#include "Error.h"
#include <vector>

namespace ado {

class KeptErrors {
public:
    explicit KeptErrors(Errors& errors) : m_errors(errors), m_items(errors.begin(), errors.end()) {}
    ~KeptErrors() { m_errors.assign(std::move(m_items)); }
    KeptErrors(const KeptErrors&) = delete;
    KeptErrors& operator=(const KeptErrors&) = delete;

private:
    Errors& m_errors;
    std::vector<Error> m_items;
};

} // namespace ado
