# What the Windows build makes, from the top-level CMakeLists: every layer and both programs, over the
# libraries scripts/windows/build-deps cross-builds. Without GDAL (the GIS export reports its module missing)
# and without Qt SVG (the card's sketches).
add_compile_definitions(_FILE_OFFSET_BITS=64 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
# localtime_r and gmtime_r, which MinGW's time.h gives on request.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)
# The longest name a folder entry may have, as Linux's limits.h gives it (Windows takes 255 UTF-16 units,
# never fewer than the 255 bytes the base's names are held to).
add_compile_definitions(NAME_MAX=255)
set(LANDEX_WITH_GDAL OFF)
set(LANDEX_WITH_QT_SVG OFF)

include(LandexLayers)

# The libraries the program folder carries, as windeployqt would copy them: a fixed list, so a library
# that goes missing fails the build rather than the user's start.
set(LANDEX_WINDOWS_DLLS zlib1.dll libzip.dll libxml2-2.dll libxslt-1.dll libpcre2-16.dll libxlsxwriter.dll
    libcrypto-3-x64.dll libsqlite3-0.dll libintl-8.dll)
# The GOST engine, which the signature check takes from engines-3/ beside the program.
set(LANDEX_WINDOWS_ENGINES gost.dll)
# Qt's libraries and the plugins the window needs: the Windows platform and style, and the offscreen
# platform the tests start it on.
set(LANDEX_WINDOWS_QT Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll)
set(LANDEX_WINDOWS_QT_PLUGINS platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll)
if(LANDEX_BUILD_FRONTEND)
    list(APPEND LANDEX_WINDOWS_DLLS ${LANDEX_WINDOWS_QT})
endif()

function(landex_windows_file source)
    if(NOT EXISTS ${source})
        message(FATAL_ERROR "${source} is missing: run scripts/windows/build-deps")
    endif()
endfunction()
# MinGW's runtime, which Qt's libraries link: one C++ runtime for the programs, the modules and Qt, so
# exceptions and objects cross between them.
find_file(LANDEX_WINPTHREAD libwinpthread-1.dll PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(copies COMMAND ${CMAKE_COMMAND} -E make_directory ${LANDEX_PROGRAM_DIR}/engines-3
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LANDEX_WINPTHREAD} ${LANDEX_PROGRAM_DIR})
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE runtime
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    landex_windows_file(${runtime})
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${runtime} ${LANDEX_PROGRAM_DIR})
endforeach()
foreach(dll IN LISTS LANDEX_WINDOWS_DLLS)
    landex_windows_file(${LANDEX_MINGW_PREFIX}/bin/${dll})
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LANDEX_MINGW_PREFIX}/bin/${dll}
        ${LANDEX_PROGRAM_DIR})
endforeach()
foreach(dll IN LISTS LANDEX_WINDOWS_ENGINES)
    landex_windows_file(${LANDEX_MINGW_PREFIX}/lib/engines-3/${dll})
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LANDEX_MINGW_PREFIX}/lib/engines-3/${dll}
        ${LANDEX_PROGRAM_DIR}/engines-3)
endforeach()
if(LANDEX_BUILD_FRONTEND)
    foreach(plugin IN LISTS LANDEX_WINDOWS_QT_PLUGINS)
        landex_windows_file(${LANDEX_MINGW_PREFIX}/plugins/${plugin})
        get_filename_component(folder ${plugin} DIRECTORY)
        list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory ${LANDEX_PROGRAM_DIR}/${folder}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LANDEX_MINGW_PREFIX}/plugins/${plugin}
            ${LANDEX_PROGRAM_DIR}/${folder})
    endforeach()
    # Qt's own Russian texts for the standard dialogs, from Debian's qt6-translations-l10n (the files are
    # the same on every system); Qt looks for them in translations/ beside the program.
    landex_windows_file(/usr/share/qt6/translations/qtbase_ru.qm)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory ${LANDEX_PROGRAM_DIR}/translations
        COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/qt6/translations/qtbase_ru.qm
        ${LANDEX_PROGRAM_DIR}/translations)
    # Qt takes its folders from qt.conf beside the program, not from where it was built.
    file(WRITE ${LANDEX_PROGRAM_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
endif()
add_custom_target(landex_windows_runtime ALL ${copies} COMMENT "Copying the libraries the programs need")

if(LANDEX_BUILD_TESTS)
    enable_testing()
    include(LandexWindowsTests)
endif()
