# Warnings, floating-point rules and sanitizers applied to every target of the project.
option(ZV_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(ZV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(ZV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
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
