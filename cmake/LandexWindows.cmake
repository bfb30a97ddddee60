# What the Windows build makes, from the top-level CMakeLists: the layers and programs whose libraries
# scripts/windows/build-deps cross-builds. The parts on GDAL and SQLite (the GIS export, the history, the
# content index) and the programs that link them are not cross-built yet.
add_compile_definitions(_FILE_OFFSET_BITS=64 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
# The longest name a folder entry may have, as Linux's limits.h gives it (Windows takes 255 UTF-16 units,
# never fewer than the 255 bytes the base's names are held to).
add_compile_definitions(NAME_MAX=255)
# The C++ runtime inside each program and the engine: the program folder carries no MinGW runtime DLLs
# but the thread library's.
add_link_options(-static-libgcc -static-libstdc++)

add_subdirectory(common)
add_subdirectory(platform)
add_subdirectory(engine)
set_target_properties(LandexStore PROPERTIES SUFFIX ".dll")
add_subdirectory(data)

# The libraries the program folder carries, as windeployqt would copy them: a fixed list, so a library
# that goes missing fails the build rather than the user's start.
set(LANDEX_WINDOWS_DLLS zlib1.dll libzip.dll libxml2-2.dll libxslt-1.dll libpcre2-16.dll)
find_file(LANDEX_WINPTHREAD libwinpthread-1.dll PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(LANDEX_WINDOWS_RUNTIME ${LANDEX_WINPTHREAD})
foreach(dll IN LISTS LANDEX_WINDOWS_DLLS)
    if(NOT EXISTS ${LANDEX_MINGW_PREFIX}/bin/${dll})
        message(FATAL_ERROR "${dll} is not in ${LANDEX_MINGW_PREFIX}/bin: run scripts/windows/build-deps")
    endif()
    list(APPEND LANDEX_WINDOWS_RUNTIME ${LANDEX_MINGW_PREFIX}/bin/${dll})
endforeach()
add_custom_target(landex_windows_runtime ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LANDEX_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LANDEX_WINDOWS_RUNTIME} ${LANDEX_PROGRAM_DIR}
    COMMENT "Copying the libraries the programs need")

if(LANDEX_BUILD_TESTS)
    enable_testing()
    include(LandexWindowsTests)
endif()
