#!/usr/bin/env python3
"""What the unity check counts as a file's own function, and the clash it reports."""
import contextlib
import io
import os
import sys
import tempfile
import types
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_unity_names  # noqa: E402
from check_unity_names import file_local_functions  # noqa: E402


def names(source):
    return sorted(name for name, _ in file_local_functions(source))


class FileLocalFunctions(unittest.TestCase):
    def test_what_counts(self):
        cases = [
            ("anonymous namespace", "namespace {\nQString textoDe(const JsonValue& v) { return v.text(); }\n}", ["textoDe"]),
            ("inside a named one", "namespace ado {\nnamespace {\nint firstLive(int s) { return s; }\n}\n}", ["firstLive"]),
            ("static at namespace scope", "static bool ok(int rc) { return rc == 0; }", ["ok"]),
            ("template arguments in the type",
             "namespace {\nstd::function<void(int&)>& dialogo()\n{\n    static std::function<void(int&)> d;\n    return d;\n}\n}",
             ["dialogo"]),
            ("a template", "namespace {\ntemplate <typename T, typename U = int>\nT mayor(T a, T b) { return a < b ? b : a; }\n}",
             ["mayor"]),
            ("after a macro without semicolon", "namespace {\nQ_DECLARE_LOGGING_CATEGORY(x)\nint cuenta() { return 1; }\n}",
             ["cuenta"]),
            ("a public function", "int Publica(int x) { return x; }\nnamespace ado {\nint otra() { return 0; }\n}", []),
            ("variables and lambdas",
             "namespace {\nconst QByteArray kEspacio(\"http://x/\");\nconst auto f = [](int a) { return a; };\n"
             "constexpr int kTabla[] = {1, 2};\nQHash<int, int> h{{1, 2}};\n}", []),
            ("members of a file's class",
             "namespace {\nstruct Lector {\n    int leer() { return 0; }\n    static int crear(int);\n};\n}\n"
             "int Lector::crear(int) { return 1; }", []),
            ("a member defined in an anonymous namespace", "namespace {\nint Lector::leer(int x) { return x; }\n}", []),
            ("operators", "namespace {\nbool operator==(const A& a, const B& b) { return true; }\n}", []),
            ("comments, texts and directives",
             "// namespace { int nada(int); }\n/* static int tampoco() { } */\n#define X() { }\n"
             "const char* t = \"namespace { int f() { return 0; } }\";\nconst char* r = R\"x(static int g() {})x\";\n"
             "char c = '{';", []),
            ("a function's own statics", "void F()\n{\n    static int veces = 0;\n    static auto g = [] {};\n}", []),
            ("a linkage block", "extern \"C\" {\nint sqlite3_entrada(int x) { return x; }\n}", []),
        ]
        for case, source, expected in cases:
            with self.subTest(case):
                self.assertEqual(names(source), expected)


class Clash(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as folder:
            listing = os.path.join(folder, "sources.txt")
            with open(listing, "w", encoding="utf-8") as rows:
                for i, (target, text) in enumerate(files):
                    path = os.path.join(folder, f"f{i}.cpp")
                    with open(path, "w", encoding="utf-8") as source:
                        source.write(text)
                    rows.write(f"{target}\t{path}\n")
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                code = check_unity_names.main(["check_unity_names.py", listing])
            return types.SimpleNamespace(returncode=code, stdout=out.getvalue(), stderr=err.getvalue())

    def test_two_helpers_of_one_name_with_other_parameters_in_one_target(self):
        # The overloads one batch would make: a call with a JsonValue could bind to either.
        maestra = "namespace {\nQString textoDe(const JsonValue& v) { return v.text(); }\n}\n"
        producto = "namespace {\nQString textoDe(const JsonValue& v, bool nulo) { return v.text(); }\n}\n"
        r = self.run_check([("articles_web", maestra), ("articles_web", producto)])
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("articles_web: 'textoDe'", r.stdout)

    def test_a_helper_and_an_ordinary_function_of_one_name_in_one_target(self):
        # The batch makes them overloads just the same: the helper's callers may
        # reach the other file's function, whichever file comes first.
        helper = "namespace {\nbool Contiene(const QString& t, QStringView p) { return t.contains(p); }\n}\n"
        for case, ordinaria in [
            ("at global scope", "bool Contiene(const QString& sentencia) { return true; }\n"),
            ("in a named namespace", "namespace MarcadorAdmin {\nbool Contiene(const QString& s) { return true; }\n}\n"),
            ("in a linkage block", "extern \"C\" {\nint Contiene(int x) { return x; }\n}\n"),
        ]:
            with self.subTest(case):
                r = self.run_check([("data", helper), ("data", ordinaria)])
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertIn("data: 'Contiene'", r.stdout)
                self.assertIn("(an ordinary function)", r.stdout)

    def test_what_may_share_a_name(self):
        helper = "namespace {\nQString sinCorchetes(QString s) { return s; }\n}\n"
        publica = "QString sinCorchetes(QString s, int n) { return s; }\n"
        for case, files in [
            ("a helper of each of two targets", [("controls", helper), ("controls_motor", helper)]),
            ("a helper and an ordinary function of another target", [("controls_motor", helper), ("controls", publica)]),
            ("two ordinary functions: the link sees them, batches or not",
             [("controls", publica), ("controls", "QString sinCorchetes(QString s) { return s; }\n")]),
            ("a helper and a member of that name",
             [("controls", helper), ("controls", "QString Grilla::sinCorchetes(QString s) const { return s; }\n")]),
            ("a helper and an ordinary function in one file", [("controls", helper + publica)]),
        ]:
            with self.subTest(case):
                r = self.run_check(files)
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

if __name__ == "__main__":
    unittest.main()
