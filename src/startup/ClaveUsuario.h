#pragma once
// The stored form of an application user's password in TA_USUARIOS: a salted,
// slow hash, "pbkdf2$sha256$<iterations>$<salt hex>$<hash hex>" (PBKDF2 with
// HMAC-SHA-256 over the UTF-8 password, a 32-byte key). Only the hash is kept;
// a password is checked by deriving it again and comparing exactly.
#include <QString>

namespace ClaveUsuario {

inline constexpr int kIteraciones = 20000;

// True when `almacenada` is a well-formed stored form and `clave` gives the same key.
// Anything else (an empty or plain-text column, a malformed row) never matches.
bool Verificar(const QString& clave, const QString& almacenada);

// A new stored form with a fresh random 16-byte salt.
QString Generar(const QString& clave, int iteraciones = kIteraciones);

} // namespace ClaveUsuario
