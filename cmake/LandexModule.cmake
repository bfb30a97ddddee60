# The modules the programs load at run time by their portable name (the engine, GDAL's, SQLite's): nothing
# links them, each shows only its entry point and keeps the static libraries it carries to itself.
# LandexStore.so on Linux, LandexStore.dll on Windows.
function(landex_module target)
    add_library(${target} MODULE ${ARGN})
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ${CMAKE_SHARED_MODULE_SUFFIX}
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
    # clang links its sanitizer runtime into the program only, so a sanitized module has undefined symbols.
    if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (LANDEX_SANITIZE OR LANDEX_FUZZ)))
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    landex_warnings(${target})
    landex_install_program(${target})
endfunction()
