#pragma once
// Ending the program at once, as the operator's "No" to the lost-connection
// question does: no screen is closed and no further code runs. Every ending
// through here is a run that did not do its work (a start-up that failed or was
// cancelled, a connection given up), so the program's exit code is
// kSalidaFallida: a script or a scheduler that started it sees the failure. Tests
// replace the ending with a function of their own; whatever that function does,
// the call never returns to the code that asked for the end (it throws
// ProgramaTerminado).
#include <functional>

struct ProgramaTerminado {};

inline constexpr int kSalidaFallida = 1;

[[noreturn]] void TerminarPrograma();

// Installs the ending (an empty function restores the real one); returns the one
// installed before.
std::function<void()> InstalarFinPrograma(std::function<void()> fin);
