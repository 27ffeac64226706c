#pragma once
// Runs a procedure written as its steps under one of the three error modes:
//  - Dialog: a failed step asks the handler. Retry (4) runs exactly that step
//    again, Ignore (5) goes on with the next step, any other answer leaves.
//  - Skip:   a failed step is passed over silently and the next one runs.
//  - None:   the failure reaches the caller (the error is thrown on).
// A step may throw LeaveProcedure to end the procedure without an error.
#include "RuntimeError.h"
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

enum class ErrorMode { Dialog, Skip, None };

namespace Answer {
enum : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

using ErrorHandler = std::function<int(const RuntimeError&)>;
using Step = std::function<void()>;

struct StepsOutcome {
    bool completed = true;                 // every step ran (passed, ignored or skipped)
    std::optional<RuntimeError> lastError; // the last failure seen, if any
    int lastAnswer = 0;                    // the handler's last answer (Dialog mode)
};

// A step written in place, for the list form below: it refers to the callable it
// was made from (which lives as long as the call's braced list) and holds no copy,
// so a list of steps costs no allocation. Never keep one beyond the call: steps
// that are stored or built up go in a std::vector<Step>.
class StepRef {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, StepRef> && std::is_invocable_v<F&>)
    StepRef(F&& step) // NOLINT: made implicitly from each element of a braced list
        : m_step(const_cast<void*>(static_cast<const void*>(std::addressof(step)))),
          m_call([](void* s) { (*static_cast<std::remove_reference_t<F>*>(s))(); })
    {
    }
    void operator()() const { m_call(m_step); }

private:
    void* m_step;
    void (*m_call)(void*);
};

StepsOutcome runSteps(ErrorMode mode, const ErrorHandler& handler, const std::vector<Step>& steps);
// The same, for steps written in the call itself:
//   runSteps(ErrorMode::Skip, {}, {[&] { ... }, [&] { ... }});
// A braced list chooses this form (the language prefers an initializer_list).
StepsOutcome runSteps(ErrorMode mode, const ErrorHandler& handler, std::initializer_list<StepRef> steps);
