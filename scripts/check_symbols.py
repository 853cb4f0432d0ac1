#!/usr/bin/env python3
"""The link rules: the static libraries of the programs' code (product/, ui/, config/,
install/) call the host only through platform/. Every symbol they leave undefined must be
ours, the C++ standard library's (but none of its ways to the host) or the C++ run time's,
or one of the few C library functions below (docs/include-rules.md).

    scripts/check_symbols.py BUILD_DIR [--nm NM]

BUILD_DIR is a build tree (build/, build-windows/); NM its nm, by default the one its
CMakeCache.txt names. Prints each broken rule as "LIBRARY(MEMBER): references SYMBOL:
RULE" and exits 1; exits 0 when every library keeps the rules, 2 when a library or a tool
is missing.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

LIBRARIES = ["libviq_product.a", "libviq_ui.a", "libviq_config.a", "libviq_install.a"]

# The C library functions the programs' code may reference: those the standard library's
# strings and containers compile to (copies, comparisons, lengths), with the fortified
# forms (__memcpy_chk) the hardened build may make of them. Nothing else of the C library,
# POSIX or Windows: the host is platform/'s business.
C_LIBRARY = ["memchr", "memcmp", "memcpy", "memmove", "memset", "strlen"]

# The C++ run time the compiler calls by itself: exceptions, unwinding, static objects'
# destruction (mingw-w64 registers it with atexit, ELF with __cxa_atexit), stack guards
# and mingw-w64's stack probe for frames larger than a page.
RUN_TIME = ["__cxa_*", "__gxx_personality_*", "_Unwind_*", "__dso_handle", "__stack_chk_fail",
            "__stack_chk_guard", "atexit", "___chkstk_ms", "__chkstk_ms"]

# C++ names: ours (by namespace; the C names of ours start with viq_), and the standard
# library's and its run time's.
OURS = ["platform::", "product::", "ui::", "config::", "install::"]
OURS_C = ["viq_*"]
STANDARD = ["std::", "__gnu_cxx::", "__cxxabiv1::", "operator new", "operator delete"]

# The standard library's ways to the host, which the programs' code never takes: files and
# streams, the file system, threads, the clocks, the host's random source, the host's
# locale.
STANDARD_HOST = [
    r"std::(__cxx11::)?basic_(i|o)?fstream", r"std::(__cxx11::)?basic_filebuf",
    r"std::filesystem::", r"std::(w?cin|w?cout|w?cerr|w?clog)\b", r"std::ios_base::Init",
    r"std::thread\b", r"std::this_thread::", r"std::chrono::(_V2::)?\w+_clock::now",
    r"std::random_device", r"std::locale::locale\(char const\*"]

# The words before a C++ name that say which part of it is meant.
SPECIAL_NAMES = re.compile(
    r"^(typeinfo name for |typeinfo for |vtable for |VTT for |construction vtable for .*-in-"
    r"|guard variable for |non-virtual thunk to |virtual thunk to |covariant return thunk to "
    r"|reference temporary #\d+ for |TLS init function for |TLS wrapper function for "
    r"|transaction clone for )")


def matches(name, patterns):
    return any(re.fullmatch(re.escape(p).replace(r"\*", ".*"), name) for p in patterns)


def undefined_symbols(nm, archive):
    """(member, symbol) of each symbol the archive's members leave undefined."""
    listing = subprocess.run([nm, "-A", "-u", "--format=posix", archive], capture_output=True,
                             text=True, check=True).stdout
    found = []
    for line in listing.splitlines():
        # "libviq_ui.a[button.cpp.o]: memcpy U"
        place = re.match(r"^.*?\[([^\]]+)\]: (\S+) ", line)
        if place:
            found.append((place.group(1), place.group(2)))
    return found


def demangled(cxxfilt, symbols):
    names = subprocess.run([cxxfilt], input="\n".join(symbols) + "\n", capture_output=True,
                           text=True, check=True).stdout.splitlines()
    if len(names) != len(symbols):
        raise RuntimeError(f"{cxxfilt} gave {len(names)} names for {len(symbols)} symbols")
    return dict(zip(symbols, names))


def broken_rule(symbol, name):
    """Why the symbol breaks the rules, or None when it keeps them."""
    if symbol.startswith("__imp_"):  # a function of a Windows DLL, called through its import
        symbol = symbol[len("__imp_"):]
    if symbol.startswith("_Z"):
        entity = SPECIAL_NAMES.sub("", name)
        if any(entity.startswith(p) for p in OURS):
            return None
        if any(entity.startswith(p) for p in STANDARD):
            if any(re.match(p, entity) for p in STANDARD_HOST):
                return "the standard library's way to the host: the programs' code has platform/ for it"
            return None
        return "a C++ name neither ours nor the standard library's"
    fortified = re.fullmatch(r"__(\w+)_chk", symbol)
    if matches(symbol, C_LIBRARY) or (fortified and matches(fortified.group(1), C_LIBRARY)):
        return None
    if matches(symbol, RUN_TIME) or matches(symbol, OURS_C):
        return None
    return ("a C library, POSIX or Windows function: the programs' code reaches the host only "
            "through platform/ (C_LIBRARY in scripts/check_symbols.py allows "
            + ", ".join(C_LIBRARY) + ")")


def cache_value(build, key):
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
            for line in cache:
                if line.startswith(key + ":"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--nm")
    arguments = parser.parse_args()
    nm = arguments.nm or cache_value(arguments.build, "CMAKE_NM") or "nm"
    # The demangler of the same binutils (x86_64-w64-mingw32-nm: x86_64-w64-mingw32-c++filt).
    cxxfilt = re.sub(r"nm$", "c++filt", nm)
    if not shutil.which(cxxfilt):
        cxxfilt = "c++filt"
    for tool in (nm, cxxfilt):
        if not shutil.which(tool):
            print(f"link check: {tool} is missing (binutils)", file=sys.stderr)
            return 2
    archives = [os.path.join(arguments.build, name) for name in LIBRARIES]
    missing = [a for a in archives if not os.path.isfile(a)]
    if missing:
        print(f"link check: {', '.join(missing)} missing: build first", file=sys.stderr)
        return 2
    broken = []
    count = 0
    for archive in archives:
        symbols = undefined_symbols(nm, archive)
        names = demangled(cxxfilt, sorted({s for _, s in symbols}))
        count += len(symbols)
        for member, symbol in symbols:
            rule = broken_rule(symbol, names[symbol])
            if rule:
                shown = names[symbol] if names[symbol] != symbol else symbol
                broken.append(f"{os.path.basename(archive)}({member}): references {shown}: {rule}")
    for line in broken:
        print(line)
    if broken:
        print(f"link check: {len(broken)} of the {count} references of {len(archives)} "
              f"libraries in {arguments.build} break the rules", file=sys.stderr)
        return 1
    print(f"link check: the {count} references of {len(archives)} libraries in "
          f"{arguments.build} are ours, the standard library's and {', '.join(C_LIBRARY)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
