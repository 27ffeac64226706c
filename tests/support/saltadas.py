#!/usr/bin/env python3
"""The tests a ctest run skipped, each with its reason, as scripts/test prints them
at its end.

    saltadas.py LASTTEST_LOG

LASTTEST_LOG is ctest's record of the run (Testing/Temporary/LastTest.log in the
build folder), which holds every test's output. A test program prints a line
"[ SKIP ] Suite.Case: reason" for each case it skipped for a reason the suite
lists (tests/support/TestMain.cpp); ctest reports the program skipped when every
case it ran did, and passed when others ran too (a whole program's run, such as
the ODBC reruns): both are listed, a failed run's lines are not."""
import re
import sys

_ENTRADA = re.compile(r"^\d+/\d+ Test: (.+)$")
_SALTO = re.compile(r"^\[ SKIP \] (\S+): (.*)$")
_FALLIDA = re.compile(r"^Test (Failed|Fail)\b")


def saltadas(texto):
    """[(ctest entry, case, reason)] in the order of the record."""
    filas = []
    entrada, propias = None, []
    for linea in texto.splitlines():
        m = _ENTRADA.match(linea)
        if m:
            filas.extend(propias)
            entrada, propias = m.group(1), []
            continue
        m = _SALTO.match(linea)
        if m and entrada:
            propias.append((entrada, m.group(1), m.group(2)))
        elif _FALLIDA.match(linea):
            propias = []
    filas.extend(propias)
    return filas


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8", errors="replace") as f:
            filas = saltadas(f.read())
    except FileNotFoundError:
        print(f"no record of the run: {argv[1]}", file=sys.stderr)
        return 1
    if not filas:
        print("No test skipped.")
        return 0
    print(f"Skipped ({len(filas)}; the README lists the reasons a test may skip):")
    for entrada, caso, motivo in filas:
        nombre = entrada if entrada == caso else f"{entrada} ({caso})"
        print(f"  {nombre}: {motivo}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
