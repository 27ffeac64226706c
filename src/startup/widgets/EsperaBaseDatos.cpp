#include "EsperaBaseDatos.h"
#include "platform/ado/LockWait.h"
#include "platform/suite/widgets/Espera.h"
#include <memory>

namespace ModGlobal {

namespace {

// The wait of the statement that waits now (one at a time: the connection
// refuses every other statement while it waits).
std::unique_ptr<kit::Espera> espera;

void esperando()
{
    if (!espera)
        espera = std::make_unique<kit::Espera>(kit::Espera::Opciones{kEsperandoBaseDatos, {}, {}});
    kit::Espera::Bombear();
}

void terminado()
{
    espera.reset();
}

} // namespace

void InstalarAvisoEsperaBase()
{
    ado::installLockWaitNotice({&esperando, &terminado});
}

} // namespace ModGlobal
