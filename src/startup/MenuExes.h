#pragma once
// Starting another program of the suite as a process of its own, handing it the
// current connection and user in the parameter string (the launcher's hand-over,
// never a password). Programs are taken only from the program folder.
#include <QString>

namespace ModGlobal {

// `programa`: "SHELL:NAME", "NAME" or "SHELL:folder\NAME" (only NAME counts: it is
// looked for in the program folder). `parametroAdicional` becomes the text after
// its first blank when it has one. `idProceso` receives the new process's id.
// A program that is not in the program folder is skipped without a message; a
// start that fails asks the error dialog (Retry starts it again).
void MenuExes(const QString& programa, QString& parametroAdicional, qint64& idProceso);

// The program file MenuExes would start ("" when the name is empty).
QString RutaProgramaSuite(const QString& programa);

} // namespace ModGlobal
