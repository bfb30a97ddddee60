# The layers and the programs over them, in the order they build on each other: the same for the Linux and
# the Windows build.
add_subdirectory(common)
add_subdirectory(platform)
add_subdirectory(engine)
add_subdirectory(app)
add_subdirectory(data)
add_subdirectory(cli)
if(LANDEX_BUILD_FRONTEND)
    add_subdirectory(frontend)
endif()
