#pragma once
// The data-collector import both stations share: every pending code of zone "C"
// is claimed and then handed to the station, which replays it as a piece key
// exactly as if the operator had entered it.
#include <QString>
#include <functional>

class DB_Dll;

// Claims each pending code in the database's order and calls `cargar` with its
// trimmed text. A code is claimed only while nobody else has claimed it, so two
// imports never replay the same code; a claim the database refuses leaves the
// code pending for the next import. Pending window events run before each code;
// each claim is made for the session user `usuario`.
void ImportarCodigosColector(DB_Dll& db, const QString& usuario, const std::function<void(const QString&)>& cargar);
