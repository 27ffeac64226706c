#!/usr/bin/env bash
# scripts/sql on a copy of the demo database: the settings row that turns the
# launcher's login hand-over off (the README's statement), then statements that
# need the SQLSRV collation, which the plain sqlite3 shell does not know.
# Usage: ScriptSqlTest.sh SOURCE_DIR BUILD_DIR DEMO_TEMPLATE
set -euo pipefail
source_dir="$1"
export BUILD_DIR="$2"
template="$3"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp "$template" "$tmp/demo.db"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
sql() { "$source_dir/scripts/sql" "$tmp/demo.db" "$1"; }
expect() { # expect STATEMENT WANTED
  local got
  got="$(sql "$1" 2>&1)" || true
  [ "$got" = "$2" ] || fail "$1: got '$got', wanted '$2'"
}

# The plain shell cannot even insert the row (the unique key is SQLSRV).
if sqlite3 "$tmp/demo.db" "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'X', 'Y')" 2>/dev/null; then
  fail "the plain sqlite3 shell wrote a row: the check proves nothing"
fi

sql "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ACEPTATRASPASO', 'NO')" || fail "the insert failed"
# Letter case and trailing blanks do not count; leading blanks do.
expect "SELECT VALOR FROM TA_CONFIGURACION WHERE GRUPO = 'datos' AND CLAVE = 'AceptaTraspaso  ' ORDER BY CLAVE" "NO"
expect "UPDATE V_TA_Unidad SET Descripcion = 'KILOS' WHERE IdUnidad = '  kg'; SELECT changes()" "1"
expect "SELECT count(*) FROM V_TA_Unidad WHERE IdUnidad = 'KG'" "0"
# A second row of the same key is refused, and the failure is the command's status.
if sql "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'aceptatraspaso', 'SI')" 2>/dev/null; then
  fail "a duplicate settings row was accepted"
fi
expect "SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE = 'ACEPTATRASPASO'" "1"
# The shell's catalogue commands read the file as they do without the dialect.
expect ".tables TA_USUARIOS" "TA_USUARIOS"
expect ".indexes TA_USUARIOS" "sqlite_autoindex_TA_USUARIOS_1"
got="$(sql ".schema TA_TIPODOCUMENTO" 2>&1)" || true
[[ "$got" == "CREATE TABLE TA_TIPODOCUMENTO ("* ]] || fail ".schema: got '$got'"
got="$(sql ".dump TA_TIPODOCUMENTO" 2>&1)" || true
[[ "$got" == *"COMMIT;" ]] || fail ".dump: got '$got'"
# A database that is not there is refused, never created empty.
if "$source_dir/scripts/sql" "$tmp/demo2.db" "SELECT 1" 2>/dev/null || [ -e "$tmp/demo2.db" ]; then
  fail "a missing database was opened"
fi

[ "$failures" -eq 0 ]
