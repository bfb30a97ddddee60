# Fails when a folder includes what the architecture forbids it:
# common -> platform -> engine | app -> frontend, cli.
function(check folder regex what)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${file} hits REGEX "${regex}")
        if(hits)
            message(SEND_ERROR "${file}: ${what}: ${hits}")
        endif()
    endforeach()
endfunction()

# Above the engine, only its interface header is seen.
function(check_engine_headers folder)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${file} hits REGEX "#include \"engine/")
        foreach(hit IN LISTS hits)
            if(NOT hit MATCHES "#include \"engine/DataBase\\.Intf\\.h\"")
                message(SEND_ERROR "${file}: only the engine's interface header may be included: ${hit}")
            endif()
        endforeach()
    endforeach()
endfunction()

set(qt "#include <Q|#include \"Q")
check(common "${qt}|#include \"(platform|engine|app|frontend|cli)/" "common depends on nothing of ours")
check(platform "${qt}|#include \"(common|engine|app|frontend|cli)/" "platform depends on nothing of ours")
check(engine "${qt}|#include \"(app|frontend|cli)/" "the engine uses neither Qt, the application layer nor the programs")
check(app "${qt}|#include \"(frontend|cli)/" "the application layer uses neither Qt nor the programs")
check(cli "${qt}|#include \"frontend/" "the command line does not use the window")
# Which system the programs run on is the platform layer's business alone.
foreach(folder common engine app frontend cli)
    check(${folder} "#include <windows\\.h>|defined\\(_WIN32\\)|#if(n?def)? _WIN32|__linux__"
        "only platform/ knows which system it runs on")
endforeach()
check_engine_headers(app)
check_engine_headers(frontend)
check_engine_headers(cli)
# engine/ holds the engine and its interface header only: nothing there is for the programs alone.
file(GLOB program_side ${SOURCE_DIR}/engine/DataBase.Binding.h ${SOURCE_DIR}/engine/DataBase.Settings.h)
if(program_side)
    message(SEND_ERROR "program-side headers belong in app/: ${program_side}")
endif()
