# Warnings for our own targets only.
function(landex_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
    if(LANDEX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
