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
    # objcopy writes the current time into the PE header it writes out, unless
    # SOURCE_DATE_EPOCH names one: 0, as the linker leaves it
    # (--no-insert-timestamp), so that a build gives the same bytes each time.
    set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
        COMMAND ${objcopy} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()
