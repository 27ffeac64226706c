#pragma once
// Runs a procedure written as its steps under one of the three error modes:
//  - Dialog: a failed step asks the handler. Retry (4) runs exactly that step
//    again, Ignore (5) goes on with the next step, any other answer leaves.
//  - Skip:   a failed step is passed over silently and the next one runs.
//  - None:   the failure reaches the caller (the error is thrown on).
// A step may throw LeaveProcedure to end the procedure without an error.
#include "RuntimeError.h"
#include <functional>
#include <optional>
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

StepsOutcome runSteps(ErrorMode mode, const ErrorHandler& handler, const std::vector<Step>& steps);
