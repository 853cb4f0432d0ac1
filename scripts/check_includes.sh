#!/usr/bin/env bash
# The programs' own code (product/, ui/, config/, install/) sees the host only through
# platform/: no system, POSIX or SDL header, and none of the standard library's own ways
# to the host (files, streams, the environment, exit).
set -euo pipefail
cd "$(dirname "$0")/.."
forbidden='#include <([^>]*\.h|filesystem|fstream|iostream|cstdio|cstdlib|csignal|thread|chrono)>'
if hits=$(grep -nE "$forbidden" product/* ui/* config/* install/* 2>/dev/null); then
  echo "These files reach the host around the platform layer:"
  echo "$hits"
  exit 1
fi
# Inside platform/, the DOS file services and the console hold the DOS and console rules
# only: their host calls are behind platform/host/*.h, in the host files of platform/host/posix/ (or
# platform/host/windows/).
host_forbidden='#include <([^>]*\.h|cerrno|csignal|cstdio|ctime|filesystem|fstream)>'
if hits=$(grep -nE "$host_forbidden" platform/dos/* platform/dos/private/* platform/machine/console.* 2>/dev/null); then
  echo "These files call the host around platform/host/*.h:"
  echo "$hits"
  exit 1
fi
echo "include check: the programs' code reaches the host only through platform/"
