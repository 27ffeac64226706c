#!/usr/bin/env python3
"""A file-local function whose name another file of its unity target uses.

The program's libraries compile in unity batches: several .cpp files of a target
become one translation unit. A helper that a file keeps to itself (in an
anonymous namespace, or `static`) then meets every function of the same name that
another file of the batch defines, its own helper or an ordinary function: with
the same parameters the build stops, but with different ones they become
overloads and a call may bind to the other file's function without a word. This
check lists every such name, so a file's own helpers keep names no other file of
its target uses. Two ordinary functions of one name are left alone: they meet at
the link with or without batches.

Usage: check_unity_names.py SOURCES_LIST
SOURCES_LIST holds one "target<TAB>source file" per line (written by the configure).
Exit status 1, with each clash named, when any target has one.
"""
import re
import sys
from collections import defaultdict

_TOKEN = re.compile(
    r"""
      (?P<space>\s+)
    | (?P<comment>//[^\n]*|/\*.*?\*/)
    | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)")
    | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
    | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
    | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
    | (?P<ident>[A-Za-z_]\w*)
    | (?P<scope>::)
    | (?P<punct>.)
    """,
    re.VERBOSE | re.DOTALL,
)

# Words that stand before a parenthesis at namespace scope without naming a function.
_NOT_A_NAME = {
    "alignas", "alignof", "decltype", "noexcept", "sizeof", "static_assert", "typeid",
    "requires", "__attribute__", "__declspec", "asm", "operator", "return", "if",
    "while", "for", "switch", "template",
}


def _lines_without_directives(text):
    """The text with preprocessor lines (and their continuations) blanked."""
    out = []
    continued = False
    for line in text.split("\n"):
        directive = continued or line.lstrip().startswith("#")
        continued = directive and line.rstrip().endswith("\\")
        out.append("" if directive else line)
    return "\n".join(out)


def tokens(text):
    """(kind, text, line) of every token, comments and blanks left out."""
    text = _lines_without_directives(text)
    line = 1
    pos = 0
    result = []
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        kind = m.lastgroup
        if kind == "delim":
            kind = "raw"
        value = m.group(0)
        if kind not in ("space", "comment"):
            result.append((kind, value, line))
        line += value.count("\n")
        pos = m.end()
    return result


def _skip_braces(toks, i):
    """The index after the brace group that opens at toks[i]."""
    depth = 0
    while i < len(toks):
        v = toks[i][1]
        if v == "{":
            depth += 1
        elif v == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def _closing(stmt, i, open_, close):
    """The index of the token that closes the group opening at stmt[i], or None."""
    depth = 0
    for j in range(i, len(stmt)):
        if stmt[j][1] == open_:
            depth += 1
        elif stmt[j][1] == close:
            depth -= 1
            if depth == 0:
                return j
    return None


def _function_name(stmt):
    """(name, line) when a namespace-scope statement is a function definition, else None.

    `stmt` holds the statement's tokens up to its body's "{". A definition has a
    name followed by a parameter list, with no "=" before it (an initialised
    variable) nor after its ")". A leading template parameter list and macro
    calls before the declaration are passed over."""
    i = 0
    if stmt[:1] and stmt[0][1] == "template" and len(stmt) > 1 and stmt[1][1] == "<":
        close = _closing(stmt, 1, "<", ">")
        if close is None:
            return None
        i = close + 1
    while i < len(stmt):
        value = stmt[i][1]
        if value == "=":
            return None
        if value == "<" and i > 0 and stmt[i - 1][0] == "ident" and stmt[i - 1][1] != "operator":
            close = _closing(stmt, i, "<", ">")  # template arguments, as in std::function<void()>
            if close is None:
                return None
            i = close + 1
            continue
        if value != "(":
            i += 1
            continue
        close = _closing(stmt, i, "(", ")")
        if close is None or i == 0 or stmt[i - 1][0] != "ident":
            return None
        name = stmt[i - 1][1]
        if re.fullmatch(r"[A-Z0-9_]+", name):
            i = close + 1  # a macro call before the declaration
            continue
        if name in _NOT_A_NAME or (i >= 2 and stmt[i - 2][1] == "operator"):
            return None
        if i >= 2 and stmt[i - 2][1] in ("::", "~"):
            return None  # a member or a function of a named namespace, defined here
        if any(v == "=" for _, v, _ in stmt[close + 1:]):
            return None
        return name, stmt[i - 1][2]
    return None


def _is_type_head(stmt):
    """Whether the statement opens a class, struct, union or enum body."""
    i = 0
    if stmt[:1] and stmt[0][1] == "template" and len(stmt) > 1 and stmt[1][1] == "<":
        close = _closing(stmt, 1, "<", ">")
        i = len(stmt) if close is None else close + 1
    while i < len(stmt) and stmt[i][1] in ("typedef", "[", "]"):
        i += 1
    return i < len(stmt) and stmt[i][1] in ("struct", "class", "union", "enum")


def file_local_functions(text):
    """[(name, line)] of the functions a source file defines for itself: in an
    anonymous namespace or declared `static`, at namespace scope."""
    return [(name, line) for name, line, local in namespace_functions(text) if local]


def namespace_functions(text):
    """[(name, line, local)] of the functions a source file defines at namespace
    scope under their bare name; `local` when the file keeps it to itself (an
    anonymous namespace or `static`). Members and functions defined under a
    qualified name (`A::f`) are not listed."""
    toks = tokens(text)
    found = []
    # Each open namespace-like brace: True when it is an anonymous namespace.
    scopes = []
    stmt = []
    i = 0
    while i < len(toks):
        kind, value, line = toks[i]
        if value == ";":
            stmt = []
            i += 1
            continue
        if value == "}":
            if scopes:
                scopes.pop()
            stmt = []
            i += 1
            continue
        if value != "{":
            stmt.append(toks[i])
            i += 1
            continue
        # An opening brace at namespace scope.
        words = [v for k, v, _ in stmt if k == "ident"]
        head = [v for _, v, _ in stmt]
        if head[:1] == ["namespace"] or head[:2] == ["inline", "namespace"]:
            named = len([w for w in words if w not in ("inline", "namespace")]) > 0
            scopes.append(not named)
            stmt = []
            i += 1
            continue
        if head[:1] == ["extern"] and len(stmt) == 2 and stmt[1][0] == "string":
            scopes.append(False)  # a linkage block: its functions are not file-local
            stmt = []
            i += 1
            continue
        after = _skip_braces(toks, i)
        defined = None if _is_type_head(stmt) else _function_name(stmt)
        if defined:
            local = any(scopes) or "static" in words[: words.index(defined[0])]
            found.append((defined[0], defined[1], local))
            stmt = []  # a function body ends its statement
        else:
            stmt.append((kind, "{...}", line))  # a class body or an initialiser: the statement goes on
        i = after
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().split("\n\n")[-2], file=sys.stderr)
        return 2
    per_target = defaultdict(list)
    with open(argv[1], encoding="utf-8") as listing:
        for row in listing:
            row = row.rstrip("\n")
            if row:
                target, path = row.split("\t", 1)
                per_target[target].append(path)
    clashes = []
    files = 0
    for target, paths in sorted(per_target.items()):
        # name -> [(place, local)], one entry per file (its helper when it has both).
        where = defaultdict(list)
        for path in sorted(set(paths)):
            files += 1
            with open(path, encoding="utf-8", errors="replace") as source:
                names = {}
                for name, line, local in namespace_functions(source.read()):
                    if name not in names or (local and not names[name][1]):
                        names[name] = (line, local)
            for name, (line, local) in names.items():
                where[name].append((f"{path}:{line}", local))
        for name, entries in sorted(where.items()):
            helpers = [place for place, local in entries if local]
            ordinary = [place for place, local in entries if not local]
            if len(helpers) > 1 or (helpers and ordinary):
                places = [place + ("" if local else " (an ordinary function)") for place, local in entries]
                clashes.append(f"{target}: '{name}' is defined in {len(entries)} files, in {len(helpers)} as a "
                               "file-local function (one unity batch may join them as overloads):"
                               "\n    " + "\n    ".join(places))
    for clash in clashes:
        print(clash)
    if not files:
        print("no source files listed: the check would pass without looking", file=sys.stderr)
        return 1
    if clashes:
        print(f"{len(clashes)} name(s) clash: give each file's helper a name of its own, "
              "or move what two files share into one header.")
        return 1
    print(f"{files} files of {len(per_target)} unity targets: no file-local function name is shared.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
