# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which std::thread and
# Qt need). LANDEX_MINGW_PREFIX is the folder scripts/windows/build-deps filled with the dependencies.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LANDEX_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${LANDEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LANDEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LANDEX_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${LANDEX_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${LANDEX_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

if(NOT LANDEX_MINGW_PREFIX AND DEFINED ENV{LANDEX_MINGW_PREFIX})
    set(LANDEX_MINGW_PREFIX $ENV{LANDEX_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${LANDEX_MINGW_TRIPLE} ${LANDEX_MINGW_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LANDEX_MINGW_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files only, never the build machine's.
if(LANDEX_MINGW_PREFIX)
    set(ENV{PKG_CONFIG_LIBDIR} ${LANDEX_MINGW_PREFIX}/lib/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# Programs built for Windows run here under Wine (tests, the generator steps).
find_program(LANDEX_WINE wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(LANDEX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LANDEX_WINE})
endif()
