# Warnings, floating-point rules and sanitizers applied to every target of the project.
option(ZV_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(ZV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

option(ZV_LINE_TABLES_ONLY "Debug information of line tables only: enough for backtraces and the sanitizers'
    reports, at a fraction of the build time of full debug information" OFF)

if(ZV_SANITIZE)
    # -O1, as the sanitizers advise: their checks find the same faults, and it builds in two thirds of the time of -O2.
    add_compile_options(-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(ZV_LINE_TABLES_ONLY)
    add_compile_options(-g1)
endif()

function(zv_target_options target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override
        -Wimplicit-fallthrough -Wnull-dereference -Wdouble-promotion -Wfloat-conversion
        -ffp-contract=off)
    if(ZV_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
