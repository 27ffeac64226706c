#!/usr/bin/env python3
"""What ctest reports for a test program's cases as the suite registers them, and
what scripts/test then lists as skipped: a case is skipped only for a reason the
suite lists, and a program that failed (its test suite's set-up among the ways)
fails, whatever it printed.

    saltos_test.py CMAKE CTEST GENERATOR SOURCE_DIR MUESTRA

MUESTRA is the program of tests/support/MuestraSaltos.cpp; its cases are
registered in a project of their own, in a temporary folder, through
station_discover_tests (cmake/Station.cmake), the function every test program of
the suite is registered with."""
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
"""

_VEREDICTO = re.compile(r"Test\s+#\d+: (\S+) \.*\s*(?:\*\*\*)?(Passed|Failed|Skipped|Not Run)")


class ReglaDeSaltos(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.carpeta = tempfile.TemporaryDirectory(prefix="station-saltos-")
        fuente = os.path.join(cls.carpeta.name, "proyecto")
        construccion = os.path.join(cls.carpeta.name, "construccion")
        os.mkdir(fuente)
        with open(os.path.join(fuente, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(PROYECTO.format(fuentes=FUENTES, muestra=MUESTRA))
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
        ]
        for caso, nombre, veredicto in casos:
            with self.subTest(caso):
                self.assertEqual(self.veredictos.get(nombre), veredicto, self.salida)
        self.assertEqual(len(self.veredictos), len(casos), self.salida)
        self.assertNotEqual(self.codigo, 0)

    def test_the_skipped_cases_listed_with_their_reasons(self):
        filas = saltadas(self.registro)
        self.assertEqual(sorted((entrada, caso) for entrada, caso, _ in filas),
                         [("Muestra.SinPantallaX", "Muestra.SinPantallaX"), ("Muestra.Varias", "Muestra.SinPantallaX")],
                         self.registro)
        for _, _, motivo in filas:
            self.assertEqual(motivo, "no X server: Xvfb did not start")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
