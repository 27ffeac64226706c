#include "DerechoAdministrador.h"
#include "DB_Dll.h"
#include "platform/runtime/Numbers.h"

namespace DerechoAdministrador {
namespace {
bool pendienteDeClave = false;
} // namespace

bool Marcado(DB_Dll& db, const QString& usuario)
{
    const QString valor = db.DatosTabla(QStringLiteral("ta_usuarios"), usuario, QStringLiteral("Administrador"),
                                        QStringLiteral("nombre"), Variant(8), QString(), true, false)
                              .toString();
    // A bit column reads back as "True"; a numeric one as its number.
    return valor.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || Val(valor) == 1;
}

bool PendienteDeClave() { return pendienteDeClave; }

void FijarPendienteDeClave(bool pendiente) { pendienteDeClave = pendiente; }

} // namespace DerechoAdministrador
