#!/usr/bin/env bash
# The restore the README gives plant IT, while a station writes: a copy taken with
# scripts/sql's ".backup" and put back with its ".restore" (the engine's own
# backup, run against the live file), while a station (ado_test_child, the data
# layer) records one row a transaction. The station fails no write and is never
# told its file was lost; the file is whole and holds the copy's rows, none of the
# rows recorded after the copy and before the restore, of the rows recorded while
# the restore ran those after its moment and none before (it is one transaction),
# and every row recorded after it. Once on the embedded engine, once through the
# SQLite ODBC driver.
# Usage: ScriptSqlRestoreTest.sh SOURCE_DIR BUILD_DIR STATION_PROGRAM
set -euo pipefail
source_dir="$1"
export BUILD_DIR="$2"
station="$3"
export STATION_SQLSRV_EXTENSION="$BUILD_DIR/bin/libstation_sqlsrv.so"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export STATION_DATA_DIR="$tmp"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
sql() { "$source_dir/scripts/sql" "$tmp/planta.db" "$1"; }
# One order to the station, its answer without the mark.
ask() {
  local answer
  echo "$1" >&"${STATION[1]}"
  read -r answer <&"${STATION[0]}" || answer="(no answer)"
  echo "${answer#@ }"
}
expect_answer() { # expect_answer ORDER WANTED
  local got
  got="$(ask "$1")"
  [ "$got" = "$2" ] || fail "$route: $1: got '$got', wanted '$2'"
}

for route in embedded odbc; do
  rm -f "$tmp"/planta.db* "$tmp/copia.db"
  : >"$tmp/planta.db"
  sql ".read $source_dir/tests/platform/ado/engine.sql" >/dev/null
  if [ "$route" = odbc ]; then export STATION_ODBC_SQLITE=1; else unset STATION_ODBC_SQLITE; fi
  coproc STATION { "$station" station "$tmp" planta; }
  read -r hello <&"${STATION[0]}" || hello="(no answer)"
  [ "$hello" = "@ abierta" ] || { fail "$route: the station did not open: $hello"; continue; }

  expect_answer "graba A 100" "grabadas 100"
  sql ".backup '$tmp/copia.db'"
  expect_answer "graba B 50" "grabadas 50"
  # The restore starts once the station has recorded a row of this order.
  echo "graba S 4000" >&"${STATION[1]}"
  until [ "$(sql "SELECT count(*) FROM PERSONAS WHERE CODIGO GLOB 'S[0-9][0-9][0-9][0-9]'")" != 0 ]; do sleep 0.05; done
  sql ".restore '$tmp/copia.db'" || fail "$route: the restore failed"
  read -r answer <&"${STATION[0]}" || answer="(no answer)"
  [ "$answer" = "@ grabadas 4000" ] || fail "$route: the station while the restore ran: '$answer'"
  expect_answer "graba T 50" "grabadas 50"
  expect_answer "cierra" "cerrada"
  exec {STATION[1]}>&-
  wait "$STATION_PID" || fail "$route: the station ended with an error"

  got="$(sql "PRAGMA integrity_check")"
  [ "$got" = ok ] || fail "$route: integrity_check: $got"
  got="$(sql "SELECT (SELECT count(*) FROM PERSONAS WHERE CODIGO GLOB 'A[0-9][0-9][0-9][0-9]') || ' ' ||
                     (SELECT count(*) FROM PERSONAS WHERE CODIGO GLOB 'B[0-9][0-9][0-9][0-9]') || ' ' ||
                     (SELECT count(*) FROM PERSONAS WHERE CODIGO GLOB 'T[0-9][0-9][0-9][0-9]')")"
  [ "$got" = "100 0 50" ] || fail "$route: rows A B T: got '$got', wanted '100 0 50'"
  # The rows of the order the restore cut: S0001 to some S(k-1) went with it, S(k)
  # to S4000 are there (none, when the restore came after the whole order).
  got="$(sql "SELECT count(*) = 0 OR (count(*) = 4001 - min(CAST(substr(CODIGO, 2) AS INT))
                                       AND max(CODIGO) = 'S4000' AND min(CODIGO) > 'S0001')
              FROM PERSONAS WHERE CODIGO GLOB 'S[0-9][0-9][0-9][0-9]'")"
  [ "$got" = 1 ] || fail "$route: the rows recorded while the restore ran: $(sql "SELECT count(*), min(CODIGO), max(CODIGO) FROM PERSONAS WHERE CODIGO GLOB 'S[0-9][0-9][0-9][0-9]'")"
done

[ "$failures" -eq 0 ]
