#!/usr/bin/env python3
"""What ctest reports for a test program's cases as the suite registers them, and
what scripts/test then lists as skipped: a case is skipped only for a reason the
suite lists, and a program that failed (its test suite's set-up among the ways)
fails, whatever it printed; so do an entry that runs no case, a program that
lists none, and a screen test whose window manager never started
(tests/support/en-xvfb, which starts it again first).

    saltos_test.py CMAKE CTEST GENERATOR SOURCE_DIR MUESTRA

MUESTRA is the program of tests/support/MuestraSaltos.cpp; its cases are
registered in a project of their own, in a temporary folder, through
station_discover_tests (cmake/Station.cmake), the function every test program of
the suite is registered with. The X server and window manager en-xvfb starts are
stand-ins made in that folder (Xvfb, openbox, xprop, xmessage and xwininfo scripts
first in PATH): one
window manager never starts, another only at its second start."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from saltadas import saltadas  # noqa: E402

CMAKE, CTEST, GENERADOR, FUENTES, MUESTRA = sys.argv[1:6]

PROYECTO = """cmake_minimum_required(VERSION 3.25)
project(SaltosDeLaSuite NONE)
enable_testing()
include({fuentes}/cmake/Station.cmake)
add_executable(muestra IMPORTED)
set_target_properties(muestra PROPERTIES IMPORTED_LOCATION {muestra})
station_discover_tests(muestra logic)
# A whole program's run, as the ODBC reruns are: one case passes, one skips.
add_test(NAME Muestra.Varias COMMAND muestra --gtest_filter=Muestra.Pasa:Muestra.SinPantallaX)
set_tests_properties(Muestra.Varias PROPERTIES SKIP_RETURN_CODE ${{STATION_TEST_SKIP_CODE}})
# An entry whose filter matches no case.
add_test(NAME Muestra.NingunCaso COMMAND muestra --gtest_filter=Muestra.YaNoEsta)
set_tests_properties(Muestra.NingunCaso PROPERTIES SKIP_RETURN_CODE ${{STATION_TEST_SKIP_CODE}})
# A program that lists no case.
add_executable(sin_casos IMPORTED)
set_target_properties(sin_casos PROPERTIES IMPORTED_LOCATION {sin_casos})
station_discover_tests(sin_casos logic)
# A case on an X display whose window manager never starts, and one whose window
# manager starts at the second try.
foreach(gestor NoArranca AlSegundoIntento)
  add_test(NAME Muestra.Gestor${{gestor}} COMMAND {fuentes}/tests/support/en-xvfb {muestra}
           --gtest_filter=Muestra.DISABLED_EnPantallaX --gtest_also_run_disabled_tests)
  set_tests_properties(Muestra.Gestor${{gestor}} PROPERTIES SKIP_RETURN_CODE ${{STATION_TEST_SKIP_CODE}}
    ENVIRONMENT "PATH={suplentes}/${{gestor}}:$ENV{{PATH}};STATION_XVFB_GESTOR=1")
endforeach()
"""

# Stand-ins for the X server and the window manager: the server gives display 99
# and waits to be ended; the window manager is ready once its mark is there.
_SERVIDOR = """#!/bin/sh
echo 99 >&3
exec sleep 300
"""
_CONSULTA = """#!/bin/sh
case "$*" in
  *_NET_CLIENT_LIST*) kill -0 "$(cat "{sonda}" 2>/dev/null)" 2>/dev/null && echo "_NET_CLIENT_LIST(WINDOW): window id # 0x400001" ;;
  *) [ -f "{marca}" ] && echo "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # 0x200001" ;;
esac
exit 0
"""
# The window en-xvfb maps to know the window manager frames windows: listed by
# the window manager while it is open.
_SONDA = """#!/bin/sh
echo $$ > "{sonda}"
exec sleep 300
"""
_VENTANA = """#!/bin/sh
echo 'xwininfo: Window id: 0x400001 "gestor-en-marcha"'
"""
_GESTORES = {
    "NoArranca": """#!/bin/sh
echo "openbox: cannot open display" >&2
exit 1
""",
    "AlSegundoIntento": """#!/bin/sh
veces=$(cat "{cuenta}" 2>/dev/null || echo 0)
echo $((veces + 1)) > "{cuenta}"
[ "$veces" -ge 1 ] || exit 1
touch "{marca}"
exec sleep 300
""",
}


def _guion(ruta, texto):
    with open(ruta, "w", encoding="utf-8") as f:
        f.write(texto)
    os.chmod(ruta, 0o755)

_VEREDICTO = re.compile(r"Test\s+#\d+: (\S+) \.*\s*(?:\*\*\*)?(Passed|Failed|Skipped|Not Run)")


class ReglaDeSaltos(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.carpeta = tempfile.TemporaryDirectory(prefix="station-saltos-")
        fuente = os.path.join(cls.carpeta.name, "proyecto")
        construccion = os.path.join(cls.carpeta.name, "construccion")
        suplentes = os.path.join(cls.carpeta.name, "suplentes")
        os.mkdir(fuente)
        for gestor, texto in _GESTORES.items():
            carpeta = os.path.join(suplentes, gestor)
            os.makedirs(carpeta)
            marca = os.path.join(carpeta, "listo")
            _guion(os.path.join(carpeta, "Xvfb"), _SERVIDOR)
            sonda = os.path.join(carpeta, "sonda")
            _guion(os.path.join(carpeta, "xprop"), _CONSULTA.format(marca=marca, sonda=sonda))
            _guion(os.path.join(carpeta, "xmessage"), _SONDA.format(sonda=sonda))
            _guion(os.path.join(carpeta, "xwininfo"), _VENTANA)
            _guion(os.path.join(carpeta, "openbox"), texto.format(marca=marca, cuenta=os.path.join(carpeta, "veces")))
        sin_casos = os.path.join(cls.carpeta.name, "sin_casos")
        _guion(sin_casos, "#!/bin/sh\nexit 0\n")  # lists nothing, as a program of no case
        with open(os.path.join(fuente, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(PROYECTO.format(fuentes=FUENTES, muestra=MUESTRA, sin_casos=sin_casos, suplentes=suplentes))
        subprocess.run([CMAKE, "-G", GENERADOR, "-S", fuente, "-B", construccion], check=True,
                       stdout=subprocess.DEVNULL)
        corrida = subprocess.run([CTEST, "--test-dir", construccion], capture_output=True, text=True)
        cls.salida = corrida.stdout + corrida.stderr
        cls.codigo = corrida.returncode
        cls.veredictos = dict(_VEREDICTO.findall(cls.salida))
        with open(os.path.join(construccion, "Testing", "Temporary", "LastTest.log"), encoding="utf-8") as f:
            cls.registro = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.carpeta.cleanup()

    def test_each_case_as_ctest_reports_it(self):
        casos = [
            ("a test suite whose set-up throws", "PreparacionQueFalla.NoLlegaAProbar", "Failed"),
            ("no X display, a reason the suite lists", "Muestra.SinPantallaX", "Skipped"),
            ("a skip for a reason it does not list", "Muestra.SaltoPorOtroMotivo", "Failed"),
            ("a pass", "Muestra.Pasa", "Passed"),
            ("a failure", "Muestra.Falla", "Failed"),
            ("a whole program's run where one case skipped", "Muestra.Varias", "Passed"),
            ("an entry whose filter matches no case", "Muestra.NingunCaso", "Failed"),
            ("a program that lists no case", "sin_casos.ListsNoCase", "Failed"),
            ("a window manager that never starts", "Muestra.GestorNoArranca", "Failed"),
            ("a window manager that starts at the second try", "Muestra.GestorAlSegundoIntento", "Passed"),
        ]
        for caso, nombre, veredicto in casos:
            with self.subTest(caso):
                self.assertEqual(self.veredictos.get(nombre), veredicto, self.salida)
        self.assertEqual(len(self.veredictos), len(casos), self.salida)
        self.assertNotEqual(self.codigo, 0)

    def test_a_failure_says_why(self):
        for texto in ("no case of this program matches the filter \"Muestra.YaNoEsta\"",
                      "sin_casos lists no case to run",
                      "en-xvfb: no display for muestra_saltos: openbox did not start (openbox: cannot open display ), 3 times",
                      "en-xvfb: try 1: openbox did not start"):
            with self.subTest(texto):
                self.assertTrue(texto in self.registro, "not in ctest's record")

    def test_the_skipped_cases_listed_with_their_reasons(self):
        filas = saltadas(self.registro)
        self.assertEqual(sorted((entrada, caso) for entrada, caso, _ in filas),
                         [("Muestra.SinPantallaX", "Muestra.SinPantallaX"), ("Muestra.Varias", "Muestra.SinPantallaX")],
                         self.registro)
        for _, _, motivo in filas:
            self.assertEqual(motivo, "no X server: Xvfb did not start")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
