# The debug sections are part of the image: Wine reads them into memory with
# it (they are not page-aligned in the file), so an executable or DLL
# carrying its DWARF costs megabytes in every process that loads it, and on
# Windows they take address space and disk for nothing a user runs. Each
# shipped or loaded binary keeps its debug information in TARGET.debug
# beside it instead, found by debuggers through the link that objcopy
# leaves in the binary.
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
