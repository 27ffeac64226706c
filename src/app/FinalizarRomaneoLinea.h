#pragma once
// "--finalizar-romaneo=<lot>": a person closes a lot's slaughter list from the
// command line. The usual start-up and login run with the parameter string, no
// station window opens, the expected heads come from the lot's entry detail, and
// the outcome shows in one box. Only administrators may do it (it writes the
// stock and vouchers of a whole lot); one whose login the launcher handed over
// is asked for their password first.
#include <QString>

namespace app {

// The program's exit code: 0 only when the lot was closed.
int FinalizarRomaneoLinea(const QString& tropa, const QString& parametros);

} // namespace app
