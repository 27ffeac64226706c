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

# Another program keeps the file open in its journal; a copy is renamed over it.
# The shell is refused on the copy while the journal beside it is still the other
# file's (it would read the copy under it, and its close copy that journal into
# it), and the copy is left as it was; once nobody is on the file that went, the
# shell opens the copy.
cp "$template" "$tmp/otra.db"
sqlite3 "$tmp/otra.db" "CREATE TABLE PROPIA (X); INSERT INTO PROPIA VALUES (7)" >/dev/null
python3 - "$tmp/demo.db" "$tmp/listo" <<'PY' &
import sqlite3, sys, time
base = sqlite3.connect(sys.argv[1])
base.execute("PRAGMA journal_mode=WAL")
base.execute("CREATE TABLE IF NOT EXISTS DE_ANTES (X)")
base.commit()
base.execute("SELECT count(*) FROM sqlite_master").fetchall()
open(sys.argv[2], "w").close()
time.sleep(3600)
PY
holder=$!
while [ ! -e "$tmp/listo" ] && kill -0 "$holder" 2>/dev/null; do sleep 0.05; done
mv "$tmp/otra.db" "$tmp/demo.db"
before="$(sha256sum < "$tmp/demo.db")"
if sql "SELECT count(*) FROM PROPIA" >/dev/null 2>"$tmp/err"; then
  fail "the shell opened a copy under the journal of the file it replaced"
fi
grep -q "still that file's" "$tmp/err" || fail "refusal: got '$(cat "$tmp/err")'"
[ "$(sha256sum < "$tmp/demo.db")" = "$before" ] || fail "the refused shell changed the copy"
[ -e "$tmp/demo.db-wal" ] || fail "the refused shell removed the journal the other file's program uses"
kill "$holder"
wait "$holder" 2>/dev/null || true
rm -f "$tmp/demo.db-wal" "$tmp/demo.db-shm"
expect "SELECT count(*) FROM PROPIA" "1"

# Another program keeps the file open in its journal; the file gets a second name
# (a link, then a move). The shell is refused on that name (its journal would sit
# beside the second name, apart from the program's, both on one file) and writes
# nothing; under the name the program uses it opens.
python3 - "$tmp/demo.db" "$tmp/listo2" <<'PY' &
import sqlite3, sys, time
base = sqlite3.connect(sys.argv[1])
base.execute("PRAGMA journal_mode=WAL")
base.execute("INSERT INTO PROPIA VALUES (8)")
base.commit()
open(sys.argv[2], "w").close()
time.sleep(3600)
PY
holder=$!
while [ ! -e "$tmp/listo2" ] && kill -0 "$holder" 2>/dev/null; do sleep 0.05; done
ln "$tmp/demo.db" "$tmp/segundo.db"
for name in segundo.db movido.db; do
  [ "$name" = movido.db ] && rm "$tmp/segundo.db" && mv "$tmp/demo.db" "$tmp/movido.db"
  before="$(sha256sum < "$tmp/$name")"
  if "$source_dir/scripts/sql" "$tmp/$name" "INSERT INTO PROPIA VALUES (9)" >/dev/null 2>"$tmp/err"; then
    fail "the shell wrote into $name, the program's file under another name"
  fi
  grep -q "under another name" "$tmp/err" || fail "refusal on $name: got '$(cat "$tmp/err")'"
  [ "$(sha256sum < "$tmp/$name")" = "$before" ] || fail "the refused shell changed $name"
  [ ! -e "$tmp/$name-wal" ] || fail "the refused shell made a journal beside $name"
done
mv "$tmp/movido.db" "$tmp/demo.db"
expect "SELECT group_concat(X) FROM PROPIA" "7,8"
kill "$holder"
wait "$holder" 2>/dev/null || true

[ "$failures" -eq 0 ]
