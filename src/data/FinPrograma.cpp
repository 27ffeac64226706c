#include "FinPrograma.h"
#include <cstdlib>

namespace {
std::function<void()>& finInstalado()
{
    static std::function<void()> fin;
    return fin;
}
} // namespace

void TerminarPrograma()
{
    if (!finInstalado())
        std::_Exit(kSalidaFallida); // committed rows are already durable; nothing else must run
    finInstalado()();
    throw ProgramaTerminado{};
}

std::function<void()> InstalarFinPrograma(std::function<void()> fin)
{
    auto anterior = std::move(finInstalado());
    finInstalado() = std::move(fin);
    return anterior;
}
