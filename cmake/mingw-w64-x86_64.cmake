# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix).
# Programs are linked with libgcc, libstdc++ and winpthread inside, so that each .exe runs
# with no DLL beside it; built programs run on this machine under Wine.
#
#   cmake -S . -B build-windows/project -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DVIQ_WINDOWS_PREFIXES="<SDL2 prefix>;<libpng prefix>;..." \
#         -DVIQ_WINEPREFIX=<folder of the Wine prefix that runs the programs>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VIQ_WINDOWS_TRIPLE x86_64-w64-mingw32)

# The posix thread model: std::thread and std::mutex work (over winpthread).
find_program(CMAKE_C_COMPILER ${VIQ_WINDOWS_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${VIQ_WINDOWS_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${VIQ_WINDOWS_TRIPLE}-windres REQUIRED)
find_program(CMAKE_AR ${VIQ_WINDOWS_TRIPLE}-gcc-ar-posix REQUIRED)
find_program(CMAKE_RANLIB ${VIQ_WINDOWS_TRIPLE}-gcc-ranlib-posix REQUIRED)

# Libraries and headers come only from the cross tree and from the prefixes the build
# script made (SDL2, zlib, libpng, GoogleTest); never from the Linux host's /usr.
set(VIQ_WINDOWS_PREFIXES "" CACHE STRING "Prefixes of the libraries cross-built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${VIQ_WINDOWS_TRIPLE} ${VIQ_WINDOWS_PREFIXES})
set(CMAKE_PREFIX_PATH ${VIQ_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config (used by some find modules) sees only the cross prefixes too.
set(ENV{PKG_CONFIG_LIBDIR} "")
foreach(prefix ${VIQ_WINDOWS_PREFIXES})
  set(ENV{PKG_CONFIG_LIBDIR} "$ENV{PKG_CONFIG_LIBDIR}:${prefix}/lib/pkgconfig")
endforeach()

# One .exe, no DLL beside it: the compiler's run-time libraries are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Built programs (tests, generators run at build time) run under Wine, in a prefix of
# the build tree so that the user's own ~/.wine is never touched.
set(VIQ_WINEPREFIX "" CACHE PATH "Wine prefix that runs the built programs")
find_program(VIQ_WINE wine)
if(VIQ_WINE)
  if(VIQ_WINEPREFIX)
    set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${VIQ_WINEPREFIX} WINEDEBUG=-all
        WINEDLLOVERRIDES=mscoree,mshtml= ${VIQ_WINE})
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
        ${VIQ_WINE})
  endif()
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIQ_WINDOWS_PREFIXES VIQ_WINEPREFIX)
