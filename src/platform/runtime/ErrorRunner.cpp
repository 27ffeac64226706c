/*
 * Both runSteps forms go through one template loop, so a step list held in a vector and one
 * written in the call behave the same. Each step runs inside a try block. The error mode and the
 * handler's answer then decide whether the index moves on, stays for a retry, or the procedure
 * ends early with completed set to false.
 */
#include "ErrorRunner.h"

namespace {

template <class Pasos>
StepsOutcome correr(ErrorMode mode, const ErrorHandler& handler, const Pasos& steps)
{
    StepsOutcome outcome;
    // The index advances only inside the body, so a Retry answer leaves it where it is and the
    // same step runs again.
    for (std::size_t i = 0; i < steps.size();) {
        std::optional<RuntimeError> failure;
        try {
            // begin()[i] indexes both a vector and an initializer_list, which has no operator[].
            steps.begin()[i]();
        } catch (const LeaveProcedure&) {
            outcome.completed = false;
            return outcome;
        } catch (const std::exception& e) {
            if (mode == ErrorMode::None)
                throw;
            failure = RuntimeError::from(e);
        }
        if (!failure) {
            ++i;
            continue;
        }
        outcome.lastError = failure;
        if (mode == ErrorMode::Skip) {
            ++i;
            continue;
        }
        // With no handler the answer is Abort, which ends the procedure just as any answer other
        // than Retry or Ignore does.
        const int answer = handler ? handler(*failure) : Answer::Abort;
        outcome.lastAnswer = answer;
        if (answer == Answer::Retry)
            continue;
        if (answer == Answer::Ignore) {
            ++i;
            continue;
        }
        outcome.completed = false;
        return outcome;
    }
    return outcome;
}

} // namespace

StepsOutcome runSteps(ErrorMode mode, const ErrorHandler& handler, const std::vector<Step>& steps)
{
    return correr(mode, handler, steps);
}

StepsOutcome runSteps(ErrorMode mode, const ErrorHandler& handler, std::initializer_list<StepRef> steps)
{
    return correr(mode, handler, steps);
}
