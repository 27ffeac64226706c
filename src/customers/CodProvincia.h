#pragma once
// The province the taxpayer registry gives (a name or its own number) as a code of
// the plant's province table TA_ESTADOS.
#include <QString>

class DB_Dll;

namespace ModCuitAFIP {

// A name longer than three characters is first looked up by description; else, or
// when no row has it, the registry's number or name is translated by the fixed
// table and confirmed in TA_ESTADOS (a one-character code also as "0" + code).
// "" when nothing fits.
QString CodProvincia(DB_Dll& db, const QString& prov);

} // namespace ModCuitAFIP
