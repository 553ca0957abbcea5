# A Windows loader maps every section of an image, debug sections included,
# so an executable or DLL carrying its DWARF costs megabytes of memory in
# every process that loads it. Each shipped or installed binary keeps its
# debug information in TARGET.debug beside it instead, found by debuggers
# through the link that objcopy leaves in the binary.
function(oskal_split_debug_info target)
    if(NOT WIN32 OR NOT CMAKE_OBJCOPY)
        return()
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()
