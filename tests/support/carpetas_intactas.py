#!/usr/bin/env python3
"""The folders a test run must leave as they were: the build folder (but for
ctest's own Testing/ folder) and the home folder the tests are given (empty).

    carpetas_intactas.py antes LISTADO CONSTRUCCION HOGAR
        empties HOGAR and writes the listing of CONSTRUCCION to LISTADO
    carpetas_intactas.py despues LISTADO CONSTRUCCION HOGAR
        fails, naming each difference, when CONSTRUCCION no longer matches
        LISTADO or anything was written into HOGAR

ctest runs the first before the tests and the second after them (a fixture,
tests/support/CMakeLists.txt)."""
import os
import shutil
import sys


def listado(carpeta, excluida=None):
    """Path -> (size, modification time) of every file and folder under carpeta."""
    filas = {}
    for raiz, carpetas, archivos in os.walk(carpeta):
        if excluida:
            carpetas[:] = [c for c in carpetas if os.path.join(raiz, c) != excluida]
        for nombre in carpetas + archivos:
            ruta = os.path.join(raiz, nombre)
            estado = os.lstat(ruta)
            es_carpeta = os.path.isdir(ruta) and not os.path.islink(ruta)
            filas[os.path.relpath(ruta, carpeta)] = (0 if es_carpeta else estado.st_size, estado.st_mtime_ns)
    return filas


def leer(archivo):
    filas = {}
    with open(archivo, encoding="utf-8") as f:
        for linea in f:
            ruta, tamano, hora = linea.rstrip("\n").rsplit("\t", 2)
            filas[ruta] = (int(tamano), int(hora))
    return filas


def main(argv):
    if len(argv) != 5 or argv[1] not in ("antes", "despues"):
        print(__doc__, file=sys.stderr)
        return 2
    modo, archivo, construccion, hogar = argv[1:]
    excluida = os.path.join(construccion, "Testing")
    if modo == "antes":
        shutil.rmtree(hogar, ignore_errors=True)
        os.makedirs(hogar)
        os.makedirs(os.path.dirname(archivo), exist_ok=True)
        with open(archivo, "w", encoding="utf-8") as f:
            for ruta, (tamano, hora) in sorted(listado(construccion, excluida).items()):
                f.write(f"{ruta}\t{tamano}\t{hora}\n")
        return 0

    cambios = []
    antes = leer(archivo)
    ahora = listado(construccion, excluida)
    for ruta in sorted(antes.keys() | ahora.keys()):
        if ruta not in ahora:
            cambios.append(f"removed from the build folder: {ruta}")
        elif ruta not in antes:
            cambios.append(f"written into the build folder: {ruta}")
        elif antes[ruta] != ahora[ruta]:
            carpeta = os.path.isdir(os.path.join(construccion, ruta))
            cambios.append(f"changed in the build folder: {ruta}" + ("/ (something was made or removed there)" if carpeta else ""))
    for ruta in sorted(listado(hogar)):
        cambios.append(f"written into the tests' home folder: {ruta}")
    for c in cambios:
        print(c)
    if cambios:
        print(f"the tests wrote outside their own temporary folders ({hogar} is kept to look at)")
        return 1
    shutil.rmtree(hogar, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
