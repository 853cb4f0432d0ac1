#!/usr/bin/env python3
"""The link check against small libraries compiled here: calls of the C library, of the
standard library's ways to the host and of C++ that is not ours are each named with the
library member that makes them; calls of ours, of the standard library and of memcpy and
strlen pass. CXX, AR and NM name the tools (CMake passes its own)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check_symbols.py")
LIBRARIES = ["product", "ui", "config", "install"]

# Code that keeps the rules: ours, the standard library's strings, memcpy and strlen.
KEEPS = r"""
#include <cstring>
#include <string>
namespace platform::dos { void Close(int handle); }
std::string Joined(const std::string& a, const char* b) {
  platform::dos::Close(1);
  return a + b;
}
void Copy(char* to, const char* from, unsigned long n) { std::memcpy(to, from, n); }
unsigned long Length(const char* text) { return std::strlen(text); }
"""

# (library, code that breaks a rule, the start of what the check says of it, its rule).
BREAKS = [
    ("ui", "#include <cstdio>\nvoid* Open(const char* name) { return std::fopen(name, \"rb\"); }",
     "references fopen", "a C library, POSIX or Windows function"),
    ("config", "#include <fstream>\nvoid Write(const char* name) { std::ofstream out(name); }",
     "references std::basic_filebuf", "the standard library's way to the host"),
    ("install", "#include <cstdlib>\nconst char* Home() { return std::getenv(\"HOME\"); }",
     "references getenv", "a C library, POSIX or Windows function"),
    ("install", "namespace other { void Call(); }\nvoid Use() { other::Call(); }",
     "references other::Call()", "a C++ name neither ours nor the standard library's"),
]


def tool(variable, default):
    return os.environ.get(variable) or default


def build_libraries(folder, sources, compiler, archiver):
    """Compiles each library's sources (one member each) into folder/libviq_NAME.a."""
    for library in LIBRARIES:
        members = []
        for index, code in enumerate(sources.get(library, [KEEPS])):
            source = os.path.join(folder, f"{library}{index}.cpp")
            with open(source, "w", encoding="utf-8") as file:
                file.write(code + "\n")
            members.append(f"{library}{index}.cpp.o")
            subprocess.run([compiler, "-std=c++20", "-O1", "-c", source, "-o",
                            os.path.join(folder, members[-1])], check=True)
        subprocess.run([archiver, "rcs", f"libviq_{library}.a"] + members, cwd=folder,
                       check=True)


def run_check(folder, nm):
    result = subprocess.run([sys.executable, CHECKER, folder, "--nm", nm], capture_output=True,
                            text=True)
    return result.returncode, result.stdout.splitlines(), result.stderr


class LinkCheck(unittest.TestCase):
    compiler, archiver, nm = tool("CXX", "c++"), tool("AR", "ar"), tool("NM", "nm")

    def check_breaks(self, compiler, archiver, nm, breaks):
        sources = {}
        for library, code, _, _ in breaks:
            sources.setdefault(library, [KEEPS]).append(code)
        with tempfile.TemporaryDirectory() as folder:
            build_libraries(folder, sources, compiler, archiver)
            code, lines, errors = run_check(folder, nm)
        self.assertEqual(code, 1, f"expected exit 1, got {code}: {errors}")
        expected_members = set()
        for library, code_text, said, rule in breaks:
            member = f"libviq_{library}.a({library}{sources[library].index(code_text)}.cpp.o)"
            expected_members.add(member)
            self.assertTrue(any(line.startswith(f"{member}: {said}") and rule in line
                                for line in lines),
                            f"expected \"{member}: {said}...: {rule}\", got:\n" + "\n".join(lines))
        # Nothing else: the members that keep the rules are not named.
        named = {line.split(": ")[0] for line in lines}
        self.assertEqual(named, expected_members)

    def test_each_broken_rule_is_named_with_its_member(self):
        self.check_breaks(self.compiler, self.archiver, self.nm, BREAKS)

    def test_libraries_that_keep_the_rules_pass(self):
        with tempfile.TemporaryDirectory() as folder:
            build_libraries(folder, {}, self.compiler, self.archiver)
            code, lines, errors = run_check(folder, self.nm)
        self.assertEqual(code, 0, errors)
        self.assertEqual(len(lines), 1)
        self.assertTrue(lines[0].startswith("link check: the "), lines)

    def test_a_library_not_built_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            build_libraries(folder, {}, self.compiler, self.archiver)
            os.remove(os.path.join(folder, "libviq_ui.a"))
            code, lines, errors = run_check(folder, self.nm)
        self.assertEqual((code, lines), (2, []))
        self.assertIn("libviq_ui.a missing", errors)

    @unittest.skipUnless(shutil.which("x86_64-w64-mingw32-g++-posix"), "no mingw-w64")
    def test_a_windows_call_through_its_import_is_named(self):
        mingw = "x86_64-w64-mingw32-"
        self.check_breaks(f"{mingw}g++-posix", f"{mingw}ar", f"{mingw}nm", [
            ("ui", "#include <windows.h>\nvoid* Out() { return GetStdHandle(STD_OUTPUT_HANDLE); }",
             "references __imp_GetStdHandle", "a C library, POSIX or Windows function")])


if __name__ == "__main__":
    unittest.main()
