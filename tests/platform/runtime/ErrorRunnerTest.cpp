/*
 * Tests runSteps, which runs steps in order and handles a RuntimeError from a step according to
 * ErrorMode. Dialog asks a handler for an Answer, Skip keeps the error and goes on, and None lets
 * it escape. Procedure supplies three steps and a trace of which ones ran. Each case compares that
 * trace, the completed flag and, where it matters, lastError. LeaveProcedure ends a run without
 * counting as an error.
 */
#include "platform/runtime/ErrorRunner.h"
#include <gtest/gtest.h>

namespace {
// Three steps; the second fails the first `failures` times it runs.
struct Procedure {
    // Step b decrements this each time it runs and throws error 91 while the value before
    // decrementing is positive. So 2 gives two failures and then a success.
    int failures = 1;
    std::vector<std::string> trace;
    // The lambdas capture this, so the Procedure must outlive any run of the steps it returns.
    std::vector<Step> steps()
    {
        return {
            [this] { trace.push_back("a"); },
            [this] { trace.push_back("b"); if (failures-- > 0) throw RuntimeError(91, QStringLiteral("fallo"), QStringLiteral("src")); },
            [this] { trace.push_back("c"); },
        };
    }
};
}

TEST(ErrorRunner, DialogAnswersDecideWhatRunsNext)
{
    // Each failure takes one answer. asked counts them, so a case fails if the handler is called
    // more or fewer times than the list holds.
    struct Case { std::vector<int> answers; int failures; std::vector<std::string> trace; bool completed; };
    const Case cases[] = {
        {{Answer::Retry}, 1, {"a", "b", "b", "c"}, true},             // Retry repeats only the failed step
        {{Answer::Retry, Answer::Retry}, 2, {"a", "b", "b", "b", "c"}, true},
        {{Answer::Ignore}, 1, {"a", "b", "c"}, true},                 // Ignore goes on with the next
        {{Answer::Abort}, 1, {"a", "b"}, false},                      // anything else leaves
        {{Answer::Cancel}, 1, {"a", "b"}, false},
        {{}, 0, {"a", "b", "c"}, true},                               // no failure, no dialog
    };
    for (const Case& c : cases) {
        Procedure p;
        p.failures = c.failures;
        std::size_t asked = 0;
        const StepsOutcome out = runSteps(ErrorMode::Dialog, [&](const RuntimeError& e) {
            EXPECT_EQ(e.Number(), 91);
            EXPECT_EQ(e.Source(), QStringLiteral("src"));
            // at() throws if the handler is asked more often than the case has answers.
            return c.answers.at(asked++);
        }, p.steps());
        EXPECT_EQ(p.trace, c.trace);
        EXPECT_EQ(out.completed, c.completed);
        EXPECT_EQ(asked, c.answers.size());
    }
}

TEST(ErrorRunner, SkipAndNoneModes)
{
    Procedure skip;
    // With Skip and no handler, the failed step b is passed over and c still runs. The run counts
    // as completed, and error 91 is kept in lastError.
    const StepsOutcome out = runSteps(ErrorMode::Skip, nullptr, skip.steps());
    EXPECT_EQ(skip.trace, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(out.completed);
    ASSERT_TRUE(out.lastError);
    EXPECT_EQ(out.lastError->Number(), 91);

    Procedure none;
    // With None the RuntimeError leaves runSteps, so step c never runs.
    EXPECT_THROW(runSteps(ErrorMode::None, nullptr, none.steps()), RuntimeError);
    EXPECT_EQ(none.trace, (std::vector<std::string>{"a", "b"}));
}

TEST(ErrorRunner, LeaveProcedureAndForeignExceptions)
{
    std::vector<std::string> trace;
    // A step that throws LeaveProcedure ends the run early: it is not completed, there is no
    // lastError, and later steps are skipped.
    auto out = runSteps(ErrorMode::Dialog, nullptr, {
        [&] { trace.push_back("a"); throw LeaveProcedure{}; },
        [&] { trace.push_back("b"); },
    });
    EXPECT_FALSE(out.completed);
    EXPECT_FALSE(out.lastError);
    EXPECT_EQ(trace, std::vector<std::string>{"a"});

    // In Skip mode an exception that is not a RuntimeError still becomes lastError, with its
    // message as the Description.
    out = runSteps(ErrorMode::Skip, nullptr, {[] { throw std::runtime_error("boom"); }});
    ASSERT_TRUE(out.lastError);
    EXPECT_EQ(out.lastError->Description(), QStringLiteral("boom"));
}

// Steps written in the call (the allocation-free list) follow the same rules as a
// vector of steps: each mode and answer gives the same trace and outcome.
TEST(ErrorRunner, StepsWrittenInTheCallRunAsAVectorOfThem)
{
    struct Case { ErrorMode mode; int answer; };
    const Case cases[] = {{ErrorMode::Dialog, Answer::Retry}, {ErrorMode::Dialog, Answer::Ignore},
                          {ErrorMode::Dialog, Answer::Abort}, {ErrorMode::Skip, 0}, {ErrorMode::None, 0}};
    for (const Case& c : cases) {
        const ErrorHandler handler = [&](const RuntimeError&) { return c.answer; };
        // Each call builds fresh steps and a fresh failure counter, so both forms start from the
        // same state. The steps are: a, a b that fails once, a step that leaves, and a final a
        // that should never run.
        auto run = [&](bool list, std::vector<std::string>& trace) {
            int failures = 1;
            auto a = [&] { trace.push_back("a"); };
            auto b = [&] { trace.push_back("b"); if (failures-- > 0) throw RuntimeError(91, QStringLiteral("fallo")); };
            auto leave = [&] { trace.push_back("c"); throw LeaveProcedure{}; };
            try {
                return list ? runSteps(c.mode, handler, {a, b, leave, a}) : runSteps(c.mode, handler, std::vector<Step>{a, b, leave, a});
            } catch (const RuntimeError&) {
                trace.push_back("thrown");
                return StepsOutcome{};
            }
        };
        std::vector<std::string> porLista, porVector;
        const StepsOutcome lista = run(true, porLista);
        const StepsOutcome vector = run(false, porVector);
        EXPECT_EQ(porLista, porVector) << int(c.mode) << " " << c.answer;
        EXPECT_EQ(lista.completed, vector.completed);
        EXPECT_EQ(lista.lastError.has_value(), vector.lastError.has_value());
        EXPECT_EQ(lista.lastAnswer, vector.lastAnswer);
    }
}
