#pragma once
// Ending the program at once, as the operator's "No" to the lost-connection
// question does: no screen is closed and no further code runs. Tests replace the
// ending with a function of their own; whatever that function does, the call never
// returns to the code that asked for the end (it throws ProgramaTerminado).
#include <functional>

struct ProgramaTerminado {};

[[noreturn]] void TerminarPrograma();

// Installs the ending (an empty function restores the real one); returns the one
// installed before.
std::function<void()> InstalarFinPrograma(std::function<void()> fin);
