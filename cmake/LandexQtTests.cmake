# Registers each test function of a built Qt Test program as a CTest test of its own (program.function), so a
# failure names its function and each function has its own timeout. Run after the program is linked.
# In: PROGRAM, NAME, OUTPUT (the CTest file written), ENVIRONMENT (a list of NAME=value), TIMEOUT (seconds).
# A sanitizer build's leak report at exit would fail the listing; the tests themselves still report leaks.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ASAN_OPTIONS=detect_leaks=0 ${PROGRAM} -functions
    OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -functions failed (${status}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
        set(function ${CMAKE_MATCH_1})
        string(APPEND script "add_test([=[${NAME}.${function}]=] [==[${PROGRAM}]==] ${function})\n")
        string(APPEND script "set_tests_properties([=[${NAME}.${function}]=] PROPERTIES TIMEOUT ${TIMEOUT} "
            "ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
    endif()
endforeach()
if(script STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} -functions listed no test function:\n${listing}")
endif()
file(WRITE ${OUTPUT} "${script}")
