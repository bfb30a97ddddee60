# The tests the Windows build runs under Wine: the parts of the platform, common and engine tests that need
# nothing of POSIX (links, FIFOs, modes, the system-call seam's faults, forked workers, iconv).
find_package(GTest REQUIRED)

set(LANDEX_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/tests/data)
set(LANDEX_WINDOWS_TEST_SOURCES
    tests/common/MSStringParserTest.cpp
    tests/platform/NativeFilesTest.cpp
    tests/platform/NaturalOrderTest.cpp
    tests/platform/TextTest.cpp
    tests/platform/WildcardTest.cpp
    tests/engine/ModuleLoadTest.cpp
    tests/engine/InformationTest.cpp
    tests/engine/LookupTest.cpp
    tests/engine/NamingTest.cpp
    tests/engine/OrderTest.cpp
    tests/engine/TransformTest.cpp
    tests/engine/XmlClassesTest.cpp
)
list(TRANSFORM LANDEX_WINDOWS_TEST_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
add_executable(windows_tests ${LANDEX_WINDOWS_TEST_SOURCES})
target_link_libraries(windows_tests PRIVATE landex_engine_core landex_common landex_platform landex_platform_xml
    GTest::gtest
    GTest::gtest_main GTest::gmock)
target_include_directories(windows_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(windows_tests PRIVATE LANDEX_TEST_DATA_DIR="${LANDEX_TEST_DATA_DIR}"
    LANDEX_PROGRAM_DIR="${LANDEX_PROGRAM_DIR}" LANDEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_target_properties(windows_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
landex_warnings(windows_tests)
add_dependencies(windows_tests LandexStore landex_data landex_windows_runtime)
# One test per program: each start of Wine costs seconds, too many for one per case.
# Windows names are UTF-16: a name of bytes that are not UTF-8 cannot be made there.
add_test(NAME windows_tests COMMAND windows_tests --gtest_brief=1
    --gtest_filter=-Lookup.NamesThatAreNotUtf8AreListedAndUsable)
# The program folder's libraries, found as a program of that folder finds them (Z: is the root under Wine).
set_tests_properties(windows_tests PROPERTIES ENVIRONMENT "WINEPATH=Z:${LANDEX_PROGRAM_DIR}")

# The window's import, driven the way the window tests drive it; scripts/windows/window-session runs it.
if(LANDEX_BUILD_FRONTEND)
    add_executable(window_session ${PROJECT_SOURCE_DIR}/tests/windows/WindowSession.cpp)
    target_link_libraries(window_session PRIVATE landex_frontend)
    target_include_directories(window_session PRIVATE ${PROJECT_SOURCE_DIR}/tests/frontend)
    set_target_properties(window_session PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    landex_warnings(window_session)
endif()
