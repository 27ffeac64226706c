#pragma once
// The access row: one row in Control_Acceso for each start of a program of the
// suite, with the workstation, the user, the program, the task the user's menu
// rights name for it, the time and how the user got in.
#include <QString>

namespace ModGlobal {

// `programa` empty stands for this program's own executable name. Never stops
// the program: a failing step is passed over (the insert reports its own failure).
void ControlAcceso(const QString& programa = QString());

} // namespace ModGlobal
