# Install rules shared by the programs: each ships into the one program folder under lib/landex/, and
# the two commands get a relative link in bin/ so they work from PATH.
include(GNUInstallDirs)
set(LANDEX_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/landex)

# A built program or the engine module, into the installed program folder.
function(landex_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${LANDEX_INSTALL_DIR} LIBRARY DESTINATION ${LANDEX_INSTALL_DIR})
endfunction()

# bin/<name> -> ../lib/landex/<name>: the program still finds its folder (and the engine) through
# /proc/self/exe, which names the link's target.
function(landex_install_command name)
    install(CODE "
        set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(MAKE_DIRECTORY \"\${bin}\")
        message(STATUS \"Installing: \${bin}/${name}\")
        file(CREATE_LINK \"../${LANDEX_INSTALL_DIR}/${name}\" \"\${bin}/${name}\" SYMBOLIC)
    ")
endfunction()
